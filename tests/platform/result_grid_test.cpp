#include <gtest/gtest.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// A grid fitted to its columns shows every column whole, without a
// horizontal scroll bar, and exactly the rows asked for; the rest scrolls.
TEST(ResultGrid, FittedToItsColumnsItShowsThemAllAndTheRowsAskedFor) {
    widgets::ResultGrid grid;
    grid.setRows(31);
    grid.setCols(4);
    grid.setFixedRows(1);
    for (int c = 0; c < 4; ++c) {
        grid.setColumnWidthTwips(c, 1000 + 400 * c);
        grid.setText(0, c, QStringLiteral("見出し"));
    }
    for (int r = 1; r <= 30; ++r) grid.setText(r, 0, QString::number(r));

    constexpr int kVisibleRows = 12;
    grid.fitToColumns(kVisibleRows);
    grid.show();
    QApplication::processEvents();

    QTableWidget* view = grid.view();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    const int lastColumnEnd = view->columnViewportPosition(3) + view->columnWidth(3);
    EXPECT_LE(lastColumnEnd, view->viewport()->width());

    const int rowHeight = view->rowHeight(0);
    EXPECT_EQ(view->viewport()->height() / rowHeight, kVisibleRows)
        << "viewport " << view->viewport()->height() << " px, rows of " << rowHeight << " px";
}

}  // namespace
