/*
 * Stacks a list screen from top to bottom, fitting the grid first and then adding it between the
 * top row and the buttons.
 */
#include "list_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "paged_list_grid.h"
#include "result_grid.h"

namespace widgets {

void layOutListScreen(QWidget* screen, QLayout* top, PagedListGrid* list, const QList<QPushButton*>& buttons,
                      QPushButton* close, int visibleRows, int gap) {
    list->grid()->fitToColumns(visibleRows);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        b->setMinimumSize(90, 30);
        row->addWidget(b);
    }
    // The stretch takes the spare width, which pushes the close button to the right edge.
    row->addStretch();
    close->setMinimumSize(90, 30);
    row->addWidget(close);

    // Installs itself on the screen, which must not have a layout yet.
    auto* outer = new QVBoxLayout(screen);
    outer->addLayout(top);
    if (gap > 0) outer->addSpacing(gap);
    outer->addWidget(list->grid());
    if (gap > 0) outer->addSpacing(gap);
    outer->addLayout(row);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace widgets
