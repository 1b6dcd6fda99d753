#include "field_style.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QWidget>

#include "../screens/screen.h"
#include "era_date_entry.h"

namespace field_style {

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
    // An editable combo box draws its text with its line edit's palette.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) combo->lineEdit()->setPalette(p);
}

QColor textColour(const QWidget* widget) { return widget->palette().color(QPalette::Text); }

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QColor background(const QWidget* widget) { return widget->palette().color(QPalette::Base); }

int textWidth(const QWidget* widget, int characters, bool fullWidth) {
    const QFontMetrics metrics(widget->font());
    const QChar sample = fullWidth ? QChar(0x3042) : QLatin1Char('0');
    return metrics.horizontalAdvance(QString(characters, sample)) + 14;
}

QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    if (halfWidth) box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    return box;
}

QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth, int characters) {
    QLineEdit* box = makeEntryBox(parent, name, maxLength, halfWidth);
    box->setFixedWidth(textWidth(box, characters, !halfWidth));
    return box;
}

QComboBox* makePickBox(QWidget* parent, const QString& name, int characters, bool halfWidth) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    widgets::makeTypable(combo);
    if (halfWidth) combo->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    combo->setFixedWidth(textWidth(combo, characters, !halfWidth) + 24);
    return combo;
}

QListWidget* makeListBox(QWidget* parent, const QString& name, int characters) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    setBackground(list, kDisplayBox);
    list->setFixedWidth(textWidth(list, characters, true) + 24);
    return list;
}

QLineEdit* makeDisplayBox(QWidget* parent, const QString& name, int characters, bool fullWidth) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    setBackground(box, kDisplayBox);
    box->setFixedWidth(textWidth(box, characters, fullWidth));
    return box;
}

QList<QWidget*> tabOrder(QWidget* window) { return screens::tabOrderOf(window); }

void moveToTabFront(QWidget* widget) {
    if (auto* screen = dynamic_cast<screens::Screen*>(widget->window())) screen->moveToTabFront(widget);
}

}  // namespace field_style
