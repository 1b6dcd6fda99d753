#include "field_style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "../screens/screen.h"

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

QList<QWidget*> tabOrder(QWidget* window) {
    if (auto* screen = dynamic_cast<screens::Screen*>(window); screen && !screen->tabChain().isEmpty())
        return screen->tabChain();
    QList<QWidget*> order;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && window->isAncestorOf(w) && !order.contains(w))
            order << w;
    }
    return order;
}

void moveToTabFront(QWidget* widget) {
    if (auto* screen = dynamic_cast<screens::Screen*>(widget->window())) screen->moveToTabFront(widget);
}

}  // namespace field_style
