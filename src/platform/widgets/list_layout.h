#pragma once

#include <QList>

class QLayout;
class QPushButton;
class QWidget;

namespace widgets {

class PagedListGrid;

// The layout of a paged list screen: its top row, the grid fitted to its
// columns and `visibleRows` rows with `gap` pixels above and below it, then
// the buttons from the left and the close button at the right, each at
// least 90 × 30. The screen is as large as what it holds.
void layOutListScreen(QWidget* screen, QLayout* top, PagedListGrid* list, const QList<QPushButton*>& buttons,
                      QPushButton* close, int visibleRows = 20, int gap = 0);

}  // namespace widgets
