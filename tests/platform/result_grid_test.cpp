#include <gtest/gtest.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <functional>

#include "test_support.h"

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

// A cell written outside a page fill is repainted: the view hears of that
// cell, and of nothing when the write changes nothing.
TEST(ResultGrid, EachCellWriteTellsTheViewOfThatCell) {
    struct Case {
        const char* name;
        std::function<void(widgets::ResultGrid&)> write;
        int told;
    };
    const Case cases[] = {
        {"text", [](widgets::ResultGrid& g) { g.setText(2, 1, QStringLiteral("山田")); }, 1},
        {"same text", [](widgets::ResultGrid& g) { g.setText(2, 1, QStringLiteral("元")); }, 0},
        {"alignment", [](widgets::ResultGrid& g) { g.setCellAlignment(2, 1, Qt::AlignHCenter); }, 1},
        {"background", [](widgets::ResultGrid& g) { g.fillBackground(2, 1, 2, 1, QColor(255, 0, 0)); }, 1},
        {"reset", [](widgets::ResultGrid& g) { g.resetCell(2, 1, QStringLiteral("12")); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::ResultGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        grid.setFixedRows(1);
        grid.setText(2, 1, QStringLiteral("元"));
        QSignalSpy told(grid.view(), &QTableWidget::itemChanged);
        c.write(grid);
        ASSERT_EQ(told.count(), c.told);
        for (const QList<QVariant>& signal : told)
            EXPECT_EQ(signal.at(0).value<QTableWidgetItem*>(), grid.view()->item(1, 1));
    }
}

// Setting a column's width again gives it that width, whatever happened to
// the column since: dragged by the user, or the columns made anew.
TEST(ResultGrid, AWidthSetAgainIsTheColumnsWidth) {
    struct Case {
        const char* name;
        std::function<void(widgets::ResultGrid&)> between;
    };
    const Case cases[] = {
        {"dragged", [](widgets::ResultGrid& g) { g.view()->horizontalHeader()->resizeSection(1, 7); }},
        {"columns made anew",
         [](widgets::ResultGrid& g) {
             g.setCols(0);
             g.setCols(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::ResultGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setColumnWidthTwips(1, 1200);
        c.between(grid);
        ASSERT_NE(grid.view()->columnWidth(1), grid.twipsToPixels(1200));
        grid.setColumnWidthTwips(1, 1200);
        EXPECT_EQ(grid.view()->columnWidth(1), grid.twipsToPixels(1200));
        grid.setColumnWidthTwips(1, 2000);
        EXPECT_EQ(grid.view()->columnWidth(1), grid.twipsToPixels(2000));
    }
}

// A cell without an alignment of its own is right-aligned only when its
// text is a number: optional blanks and sign, digits plain or grouped in
// threes by commas, an optional fraction.
TEST(ResultGrid, GeneralAlignmentRightAlignsNumbersOnly) {
    struct Case {
        const char16_t* text;
        bool right;
    };
    const Case cases[] = {
        {u"1234", true},      {u"1,234", true},       {u" -1,234,567.50 ", true},
        {u"+12", true},       {u"\t7\n", true},       {u"0.5", true},
        {u"12,34", false},    {u"1234,567", false},   {u"1,2345", false},
        {u"1,234,", false},   {u"2045-06-01", false}, {u"1.", false},
        {u".5", false},       {u"+-1", false},        {u"\uFF11\uFF12", false},
        {u"12\u3000", false}, {u"1 2", false},        {u"", false},
        {u"abc", false},      {u"- ", false},
    };
    widgets::ResultGrid grid;
    grid.setRows(1);
    grid.setCols(1);
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        grid.setText(0, 0, text);
        EXPECT_EQ(grid.cellAlignment(0, 0) & Qt::AlignHorizontal_Mask, c.right ? Qt::AlignRight : Qt::AlignLeft)
            << "\"" << text.toStdString() << "\"";
    }
}

}  // namespace

namespace {

// A cell too narrow for its text shows the whole text as its tip; one that
// shows its text whole has none. (The cell that fits is asked first: a tip
// once shown fades out only after a while.)
TEST(ResultGrid, CellCutShortShowsItsWholeTextAsItsTip) {
    const QString address = QStringLiteral("東京都千代田区千代田一丁目一番一号 寺町マンション三〇一号室");
    widgets::ResultGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setColumnWidthTwips(0, 1000);
    grid.setColumnWidthTwips(1, 2500);
    grid.setText(1, 0, QStringLiteral("北町"));
    grid.setText(1, 1, address);
    grid.setText(2, 1, QStringLiteral("本町1-2"));
    grid.fitToColumns(2);
    grid.show();
    QApplication::processEvents();

    QTableWidget* view = grid.view();
    ASSERT_GT(QFontMetrics(view->font()).horizontalAdvance(address), view->columnWidth(1));
    EXPECT_EQ(tipOver(view, 0, 0), QString());
    EXPECT_EQ(tipOver(view, 1, 1), QString());
    EXPECT_EQ(tipOver(view, 0, 1), address);
}

}  // namespace
