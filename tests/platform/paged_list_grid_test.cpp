/*
 * Drives PagedListGrid over a table of plots with simulated mouse clicks and checks paging,
 * picking, listings without rows and the grid's look. plotsByNumber supplies the settings, which
 * single tests alter before handing them to TestList, a screen that holds the component and
 * records which plot its open button acts on. addPlots fills the table first, then a first fill
 * has to run before the page buttons are pressed. Results are read back from the grid's texts and
 * colours, the component's counters and the messages collected by the fixture.
 */
#include <database/database.h>
#include <database/row_set.h>
#include <gtest/gtest.h>
#include <screens/screen.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "test_support.h"

using widgets::Histories;
using widgets::KeyType;
using widgets::PagedListGrid;
using widgets::PagedListSettings;
using widgets::PageKey;

namespace {

const QString kTitle = QStringLiteral("試験一覧");
const QColor kGreen = field_style::kSelectedRow;

// A small list over tbl_ohaka in the shape of the fee-notice list: plots in
// order of number, keyed by (next billing date, number), the number compared.
PagedListSettings plotsByNumber() {
    PagedListSettings s;
    s.title = kTitle;
    s.columns = {{"管理NO", 800, {}}, {"番地", 800, {}}, {"請求日", 1600, {}}, {"備考", 1000, {}}};
    s.keyParts = {{"tblhak_kanri_nxymd", KeyType::Date}, {"tblhak_no", KeyType::Int16}};
    s.comparedParts = {1};
    s.emptySlotPart = 1;
    // Number 0 lies below plot 1, so the first page starts at the lowest plot.
    s.firstPageKey = [] { return PageKey{QDate(2026, 1, 1), 0}; };
    s.highlightToColumn = 2;
    // The key is ignored and each fill gets the whole list by number, so where a page begins has
    // to come from comparing the key with the rows.
    s.query = [](db::Database& db, const PageKey&) {
        return db::RowSet(db, "SELECT * FROM tbl_ohaka ORDER BY tblhak_no");
    };
    // Column 3 stays unwritten. Columns 0 and 2 pass no alignment and so get the grid's general
    // one: numbers right, texts left.
    s.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
        cells.set(0, row.text("tblhak_no"));
        cells.set(1, row.text("tblhak_banchi2"), Qt::AlignLeft);
        cells.set(2, row.text("tblhak_kanri_nxymd"));
    };
    s.pickKeys = [](const db::Row& row) { return QVariantMap{{"no", row.integer("tblhak_no")}}; };
    return s;
}

// A list screen made of the component and one button that acts on the pick.
class TestList : public screens::Screen {
public:
    explicit TestList(PagedListSettings settings) : Screen(kTitle, kTitle) {
        // The tests create the screen as a local variable, so closing it must not make Qt delete
        // it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        list = new PagedListGrid(std::move(settings), this);
        open = new QPushButton("開く", this);
        open->setObjectName("開く");
        // Without a pick selectedRow() is null and nothing is recorded, so an empty opened shows
        // that the button found nothing to act on.
        onClicked(open, [this] {
            if (const widgets::PickedRow* pick = list->selectedRow()) opened.push_back(pick->keys.value("no").toInt());
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list->previousPageButton());
        layout->addWidget(list->nextPageButton());
        layout->addWidget(list->grid());
        layout->addWidget(open);
        resize(900, 500);
        show();
        QApplication::setActiveWindow(this);
    }

    QPushButton* button(const char* name) const { return findChild<QPushButton*>(name); }
    void press(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Clicks grid row `row` the way a user does (row 0: the header).
    void click(int row) const {
        QTableWidget* view = list->grid()->view();
        if (row == 0) {
            QHeaderView* header = view->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        } else {
            // Grid row 0 is the header view, so grid row 7 is row 6 of the table widget. Scrolling
            // comes first because visualItemRect gives viewport coordinates, and a row out of
            // sight has no point there to click.
            QTableWidgetItem* item = view->item(row - 1, 0);
            view->scrollToItem(item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        }
    }

    // The numbers in column 0 of the data rows, as shown.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int r = 1; r < PagedListGrid::kGridRows; ++r)
            if (const QString t = list->grid()->text(r, 0); !t.isEmpty()) out.push_back(t.toInt());
        return out;
    }
    bool highlighted(int row) const { return list->grid()->cellBackground(row, 0) == kGreen; }

    PagedListGrid* list;
    QPushButton* open;
    std::vector<int> opened;
};

class PagedListGridTest : public DbTest {
protected:
    // Plots 1..n of section `section`, one billing date a day; every plot
    // whose number is a multiple of `tiedEvery` is tied ("家"), the others
    // vacant ("空").
    void addPlots(int n, const QString& section = "A", int firstNo = 1, int tiedEvery = 0) {
        // Lots are padded to three digits, 7 becoming L007, so that text order and number order
        // agree up to 999. A quote in the section is doubled because the name is spliced into an
        // SQL literal. With n 40 and firstNo 101 the plots are 101 to 140; plot i is billed i days
        // after 2026-01-01.
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, "
                           "tblhak_kanri_nxymd, tblhak_bohyo_kbn) "
                           "SELECT i, '%3', 'L' || substr('000' || i, -3), date('2026-01-01', '+' || i || ' days'), "
                           "CASE WHEN %4 > 0 AND i % %4 = 0 THEN '家' ELSE '空' END FROM n")
                .arg(firstNo)
                .arg(firstNo + n - 1)
                .arg(QString(section).replace("'", "''"))
                .arg(tiedEvery));
    }
};

// --- paging -----------------------------------------------------------------

enum class Act { Load, Next, Previous };

struct Step {
    Act act;
    // The first and last plot shown after the step and the expected rowCount(), which also counts
    // the one row found beyond a full page: 31 means that another page follows.
    int first, last, rowCount;
    // False when the button is expected to leave the page alone, without a new fill.
    bool refilled;
};

struct PagingCase {
    const char* name;
    int rows;
    std::vector<Step> steps;
};

TEST_F(PagedListGridTest, PagesOverlapByOneRowAndTheLastPageStaysPut) {
    // A page shows up to 30 rows and the next begins with its last one: 1 to 30, 30 to 59, 59 to
    // 88. A page of fewer than 30 rows stays put on 後ページ, while one of exactly 30 still moves on
    // to a page holding just its last row. With 59 rows, pages 2 and 3 both end on plot 59 and so
    // share a key, and 前ページ from page 3 lands on page 1.
    std::vector<PagingCase> cases = {
        {"30 rows", 30, {{Act::Load, 1, 30, 30, true}, {Act::Next, 30, 30, 1, true}, {Act::Next, 30, 30, 1, false}}},
        {"31 rows", 31, {{Act::Load, 1, 30, 31, true}, {Act::Next, 30, 31, 2, true}, {Act::Next, 30, 31, 2, false}}},
        {"29 rows", 29, {{Act::Load, 1, 29, 29, true}, {Act::Next, 1, 29, 29, false}}},
        {"59 rows",
         59,
         {{Act::Load, 1, 30, 31, true},
          {Act::Next, 30, 59, 30, true},
          {Act::Next, 59, 59, 1, true},
          {Act::Previous, 1, 30, 31, true}}},
        {"前ページ on page 1", 100, {{Act::Load, 1, 30, 31, true}, {Act::Previous, 1, 30, 31, true}}},
        {"前ページ on page 3",
         100,
         {{Act::Load, 1, 30, 31, true},
          {Act::Next, 30, 59, 31, true},
          {Act::Next, 59, 88, 31, true},
          {Act::Previous, 30, 59, 31, true},
          {Act::Previous, 1, 30, 31, true}}},
    };
    // Going back and forth records each key once, so the ten slots still
    // hold the pages that follow.
    PagingCase backAndForth{"back and forth", 100, {{Act::Load, 1, 30, 31, true}}};
    // Six round trips make twelve page changes, more than the ten slots could take if each change
    // were recorded anew.
    for (int i = 0; i < 6; ++i) {
        backAndForth.steps.push_back({Act::Next, 30, 59, 31, true});
        backAndForth.steps.push_back({Act::Previous, 1, 30, 31, true});
    }
    backAndForth.steps.push_back({Act::Next, 30, 59, 31, true});
    backAndForth.steps.push_back({Act::Next, 59, 88, 31, true});
    backAndForth.steps.push_back({Act::Previous, 30, 59, 31, true});
    cases.push_back(backAndForth);

    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM tbl_ohaka");
        addPlots(c.rows);
        TestList screen(plotsByNumber());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            if (step.act == Act::Load) {
                screen.list->fillFirstPage();
            } else {
                // A highlight survives only when no fill happened.
                screen.click(1);
                ASSERT_TRUE(screen.highlighted(1));
                screen.press(step.act == Act::Next ? "後ページ" : "前ページ");
                EXPECT_EQ(!screen.highlighted(1), step.refilled);
            }
            const std::vector<int> rows = screen.shown();
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), step.first);
            EXPECT_EQ(rows.back(), step.last);
            // With the first and last number right, the matching count shows that no plot is
            // missing in between.
            EXPECT_EQ(static_cast<int>(rows.size()), step.last - step.first + 1);
            EXPECT_EQ(screen.list->rowCount(), step.rowCount);
            EXPECT_EQ(screen.list->rowsShown(), std::min(step.rowCount, 30));
            EXPECT_EQ(screen.list->pageKey().at(1).toInt(), step.last) << "PageKey is the last row shown";
        }
        EXPECT_TRUE(messages_.shown().empty());
    }
}

TEST_F(PagedListGridTest, BeyondTheHistoryPreviousPageRefillsFromTheLastRowAndEachFillReadsAtMost31Rows) {
    addPlots(350);
    TestList screen(plotsByNumber());
    screen.list->fillFirstPage();
    // Page p starts at plot 29 * (p - 1) + 1, so ten presses lead to page 11 with plots 291 to
    // 320.
    for (int page = 2; page <= 11; ++page) screen.press("後ページ");
    ASSERT_EQ(screen.shown().front(), 291);
    ASSERT_EQ(screen.shown().back(), 320);
    EXPECT_EQ(screen.list->rowsReadByLastFill(), 31) << "30 rows shown and the one that tells a page follows";
    // Ten pages filled the ten slots; the eleventh page is recorded nowhere.
    EXPECT_EQ(screen.list->pageEndKeys().back().at(1).toInt(), 291);
    for (const PageKey& slot : screen.list->pageEndKeys()) EXPECT_NE(slot.at(1).toInt(), 320);

    // The current end key 320 is in no slot, so the way back to page 10 is unknown and the fill
    // starts from 320 itself. It shows 320 to 349, with plot 350 as the 31st row.
    screen.press("前ページ");
    EXPECT_EQ(screen.shown().front(), 320) << "the page 後ページ would show";
    EXPECT_EQ(screen.shown().back(), 349);
    EXPECT_LE(screen.list->rowsReadByLastFill(), 31);
}

TEST_F(PagedListGridTest, AListOfTextKeysPagesBackWithinItsOwnSection) {
    // Sections by lot, as the grave list: the section is fixed by the query,
    // a new section starts with empty histories.
    QString section = "O'Hara";
    PagedListSettings s = plotsByNumber();
    s.keyParts = {{"tblhak_banchi1", KeyType::Text}, {"tblhak_banchi2", KeyType::Text}};
    s.comparedParts = {};
    s.emptySlotPart = 0;
    s.previousPageStopParts = {0, 1};
    // section is captured by reference, so assigning it below moves the next listing to another
    // section. It is declared before the screen and outlives it.
    s.firstPageKey = [&section] { return PageKey{section, QString()}; };
    // Rows of one section carry that section in their key, so the filter stays the same from page
    // to page.
    s.query = [](db::Database& db, const PageKey& key) {
        return db::RowSet(db, "SELECT * FROM tbl_ohaka WHERE tblhak_banchi1 = ? ORDER BY tblhak_banchi2", {key.at(0)});
    };
    addPlots(45, "O'Hara");
    addPlots(40, "B", 101);
    TestList screen(s);

    screen.list->startListing(Histories::Erase);
    EXPECT_EQ(screen.shown().front(), 1);
    screen.press("後ページ");
    EXPECT_EQ(screen.shown().front(), 30);
    EXPECT_EQ(screen.shown().back(), 45);

    // Section B holds 101 to 140, so its page 2 begins at 101 + 29 = 130. Keys left over from the
    // first section would mislead 前ページ here.
    section = "B";
    screen.list->startListing(Histories::Erase);
    screen.press("後ページ");
    EXPECT_EQ(screen.shown().front(), 130);
    screen.press("前ページ");
    EXPECT_EQ(screen.shown().front(), 101);
    EXPECT_EQ(screen.shown().back(), 130);

    section = "O'Hara";
    screen.list->startListing(Histories::Erase);
    screen.press("後ページ");
    screen.press("前ページ");
    EXPECT_EQ(screen.shown().front(), 1);
    EXPECT_EQ(screen.shown().back(), 30);
    EXPECT_TRUE(messages_.shown().empty());
}

// --- picking ----------------------------------------------------------------

TEST_F(PagedListGridTest, TheHighlightMovesAndAButtonActsOnTheRowPickedBeforeAPageChange) {
    addPlots(59);
    TestList screen(plotsByNumber());
    screen.list->fillFirstPage();

    screen.click(5);
    // The second click moves the highlight, so row 5 has to turn white again in columns 0 to 2,
    // the range set by highlightToColumn.
    screen.click(7);
    widgets::ResultGrid* grid = screen.list->grid();
    for (int c = 0; c <= 2; ++c) {
        EXPECT_EQ(grid->cellBackground(5, c), field_style::kWhite);
        EXPECT_EQ(grid->cellBackground(7, c), kGreen);
    }
    EXPECT_EQ(grid->cellBackground(7, 3), field_style::kWhite) << "the highlight ends at its column";
    EXPECT_EQ(screen.list->highlightedRow(), 7);

    // Page 2 starts at plot 30, which puts 36 on row 7. The fill removes the highlight but keeps
    // the pick, with the keys taken at the click.
    screen.press("後ページ");
    ASSERT_EQ(grid->text(7, 0), "36");
    for (int r = 1; r <= 30; ++r) EXPECT_FALSE(screen.highlighted(r));
    EXPECT_EQ(screen.list->clickedRow(), 7);
    screen.press("開く");
    EXPECT_EQ(screen.opened, std::vector<int>{7}) << "the row picked, not the one standing there now";
}

struct ClickCase {
    const char* name;
    std::function<void(PagedListSettings&)> configure;
    int row;
    QString message;  // empty: none
    // What the open button records after a click on row 3 and then one on row: nothing once the
    // second click is refused, 3 when it is merely ignored.
    std::vector<int> openedAfter;
};

TEST_F(PagedListGridTest, AClickOutsideTheRowsShownIsRefusedAndLeavesNothingToActOn) {
    // With 20 plots on the page, row 25 lies below the last one. A header click is refused only
    // when refuseHeaderClick is set; otherwise it passes silently and the earlier pick stays.
    const std::vector<ClickCase> cases = {
        {"below the rows", [](PagedListSettings&) {}, 25, widgets::kOutOfRangeTryAgain, {}},
        {"below, fee-notice wording",
         [](PagedListSettings& s) { s.outOfRangeMessage = widgets::kOutOfRangeChooseAgain; },
         25,
         widgets::kOutOfRangeChooseAgain,
         {}},
        {"header, refused",
         [](PagedListSettings& s) { s.refuseHeaderClick = true; },
         0,
         widgets::kOutOfRangeTryAgain,
         {}},
        {"header, no pick", [](PagedListSettings&) {}, 0, {}, {3}},
    };
    addPlots(20);
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        PagedListSettings s = plotsByNumber();
        c.configure(s);
        TestList screen(s);
        screen.list->fillFirstPage();
        screen.click(3);
        screen.click(c.row);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.shown().empty());
        } else {
            ASSERT_EQ(messages_.shown().size(), 1u);
            EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
            EXPECT_EQ(messages_.shown()[0].title, kTitle);
            EXPECT_EQ(messages_.shown()[0].text, c.message);
            EXPECT_EQ(screen.list->clickedRow(), c.row) << "the refused row is kept";
        }
        // The colour alone does not tell whether a pick exists: after a refusal row 3 is still
        // green although its pick is gone.
        EXPECT_TRUE(screen.highlighted(3)) << "the highlight stays where it was";
        screen.press("開く");
        EXPECT_EQ(screen.opened, c.openedAfter);
    }
}

// --- new listings that find nothing -------------------------------------------

TEST_F(PagedListGridTest, ANewListingThatFindsNoRowEmptiesTheGridWhileAPageButtonChangesNothing) {
    for (const QString& noRowMessage : {QStringLiteral("該当する区画はありません"), QString()}) {
        SCOPED_TRACE(noRowMessage.toStdString());
        messages_.clear();
        sql("DELETE FROM tbl_ohaka");
        addPlots(40);
        PagedListSettings s = plotsByNumber();
        s.noRowMessage = noRowMessage;
        TestList screen(s);
        screen.list->fillFirstPage();
        screen.click(3);
        sql("DELETE FROM tbl_ohaka");
        const std::vector<QString> expected =
            noRowMessage.isEmpty() ? std::vector<QString>{} : std::vector<QString>{noRowMessage};

        // Paging within the listing: nothing found, nothing changes.
        screen.press("後ページ");
        EXPECT_EQ(messages_.texts(), expected);
        EXPECT_EQ(screen.shown().size(), 30u);
        EXPECT_TRUE(screen.highlighted(3));
        EXPECT_EQ(screen.list->rowsShown(), 30);

        // A new listing: the rows of the listing before are gone.
        messages_.clear();
        // startListing returns false when it finds no row. Unlike a page button it drops the old
        // page and the pick with it, so the open button does nothing and row 3 is now out of
        // range.
        EXPECT_FALSE(screen.list->startListing(Histories::Erase));
        EXPECT_EQ(messages_.texts(), expected);
        EXPECT_TRUE(screen.shown().empty());
        EXPECT_EQ(screen.list->grid()->text(0, 0), "管理NO") << "emptied to its header";
        EXPECT_EQ(screen.list->rowsShown(), 0);
        EXPECT_EQ(screen.list->rowCount(), 0);
        screen.press("開く");
        EXPECT_TRUE(screen.opened.empty());
        messages_.clear();
        screen.click(3);
        EXPECT_EQ(messages_.texts(), std::vector<QString>{widgets::kOutOfRangeTryAgain});
    }
}

TEST_F(PagedListGridTest, RowsThatDoNotCountArePassedOverAndAFillThatCountsNoneLeavesNothingToPick) {
    addPlots(40, "A", 1, 8);  // 35 vacant plots, 8, 16, 24, 32 and 40 tied
    PagedListSettings s = plotsByNumber();
    s.counts = [](const db::Row& row) { return row.text("tblhak_bohyo_kbn") == "空"; };
    TestList screen(s);
    screen.list->fillFirstPage();
    // Of plots 1 to 34, the tied 8, 16, 24 and 32 are passed over, which leaves 30. Plot 35 is the
    // 31st row counted.
    std::vector<int> rows = screen.shown();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.back(), 34);
    EXPECT_EQ(screen.list->rowCount(), 31);
    screen.press("後ページ");
    EXPECT_EQ(screen.shown(), (std::vector<int>{34, 35, 36, 37, 38, 39}));
    screen.click(2);

    // The query still returns all 40 rows but counts rejects each of them, which is a different
    // case from a query without rows.
    sql("UPDATE tbl_ohaka SET tblhak_bohyo_kbn = '家'");
    screen.list->startListing(Histories::Erase);
    EXPECT_TRUE(screen.shown().empty());
    EXPECT_EQ(screen.list->rowCount(), 0);
    messages_.clear();
    // The page before held six rows. Row 2 lies within them and is ignored without a message; row
    // 10 lies beyond them and is refused.
    screen.click(2);
    EXPECT_TRUE(messages_.shown().empty()) << "a row of the page before is no pick";
    EXPECT_FALSE(screen.highlighted(2));
    screen.press("開く");
    EXPECT_TRUE(screen.opened.empty());
    screen.click(10);
    EXPECT_EQ(messages_.texts(), std::vector<QString>{widgets::kOutOfRangeTryAgain});
}

// --- the grid itself ----------------------------------------------------------

TEST_F(PagedListGridTest, TheGridTakesTheListsLookAndClearsWithZeroRowsAndColumns) {
    addPlots(3);
    PagedListSettings s = plotsByNumber();
    s.headerColour = QColor(255, 255, 128);
    s.fontPointSize = 9;
    s.columns[1].headerAlignment = Qt::AlignRight;
    TestList screen(s);
    widgets::ResultGrid* grid = screen.list->grid();
    EXPECT_EQ(grid->objectName(), "frm21_tbl");
    EXPECT_EQ(grid->text(0, 0), "") << "design state until the first fill";

    screen.list->fillFirstPage();
    EXPECT_EQ(grid->rows(), 31);
    EXPECT_EQ(grid->cols(), 4);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(grid->rowTexts(0), (QStringList{"管理NO", "番地", "請求日", "備考"}));
    EXPECT_EQ(grid->headerColour(), QColor(255, 255, 128));
    EXPECT_EQ(grid->gridLineColour(), QColor(192, 192, 192));
    EXPECT_EQ(grid->emptyAreaColour(), QColor(224, 224, 224));
    EXPECT_EQ(grid->gridFont().pointSizeF(), 9.0);
    EXPECT_TRUE(grid->gridFont().families().contains("Noto Sans CJK JP"));
    // Column widths are given in twips, 1440 to the inch, so 1600 twips are 10/9 of the horizontal
    // DPI.
    EXPECT_EQ(grid->view()->columnWidth(2), grid->twipsToPixels(1600));
    EXPECT_EQ(grid->twipsToPixels(1440), grid->logicalDpiX());
    EXPECT_EQ(grid->cellAlignment(0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(grid->cellAlignment(1, 0) & Qt::AlignHorizontal_Mask, Qt::AlignRight) << "a number, general alignment";
    EXPECT_EQ(grid->cellAlignment(1, 2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << "a text, general alignment";

    // Green is painted first so that a colour surviving the reset would show. Going through zero
    // rows and columns has to discard texts, header and colours alike.
    grid->fillBackground(1, 0, 2, 3, kGreen);
    grid->setRows(0);
    grid->setCols(0);
    grid->setRows(3);
    grid->setCols(2);
    EXPECT_EQ(grid->text(1, 0), "");
    EXPECT_EQ(grid->text(0, 0), "");
    EXPECT_EQ(grid->cellBackground(1, 0), field_style::kWhite);
}

// Outside a screen the grid reports a failure of a page change under its
// list's title, whatever was thrown, and keeps the page it showed.
TEST_F(PagedListGridTest, AFailedPageChangeOutsideAScreenIsReportedUnderTheListsTitle) {
    addPlots(40);
    PagedListSettings s = plotsByNumber();
    bool failing = false;
    // A copy of the working query, captured by value below: s.query is replaced by the next
    // statement, and a call through s would end in the new lambda itself.
    const auto query = s.query;
    s.query = [&failing, query](db::Database& db, const PageKey& key) {
        if (failing) throw std::runtime_error("page lost");
        return query(db, key);
    };
    // A plain QWidget, so no Screen is there to handle the error. The list is declared after its
    // window and is therefore destroyed first.
    QWidget window;
    PagedListGrid list(std::move(s), &window);
    list.fillFirstPage();
    const QString firstRow = list.grid()->text(1, 0);
    // Set only after the first page has loaded, so that a filled page exists which the failed
    // change must leave standing.
    failing = true;
    list.nextPageButton()->click();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    EXPECT_TRUE(messages_.shown()[0].text.contains("page lost"));
    EXPECT_EQ(list.grid()->text(1, 0), firstRow);
}

}  // namespace
