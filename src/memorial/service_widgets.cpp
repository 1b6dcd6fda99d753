#include "service_widgets.h"

#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace service_widgets {

int widthOf(const QWidget* widget, int characters, bool fullWidth) {
    const QFontMetrics metrics(widget->font());
    const QChar sample = fullWidth ? QChar(0x3042) : QLatin1Char('0');
    return metrics.horizontalAdvance(QString(characters, sample)) + 12;
}

QLineEdit* displayBox(const QString& name, int characters, bool fullWidth, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    field_style::setBackground(box, field_style::kDisplayBox);
    box->setFixedWidth(widthOf(box, characters, fullWidth));
    return box;
}

QLabel* label(const QString& caption, QWidget* parent) { return new QLabel(caption, parent); }

void fitGrid(widgets::ResultGrid* grid, int visibleRows) {
    QTableWidget* view = grid->view();
    int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < view->columnCount(); ++c) width += view->columnWidth(c);
    const int height = 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height() +
                       visibleRows * view->verticalHeader()->defaultSectionSize();
    grid->setFixedSize(width, height);
}

}  // namespace service_widgets
