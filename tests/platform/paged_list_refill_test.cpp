// A page filled into a grid that held another page shows exactly what a new
// grid filled with the same rows shows: texts, alignments and colours, the
// cells of the rows the page has no more emptied.
#include <database/database.h>
#include <database/row_set.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QWidget>
#include <memory>
#include <string>

#include "test_support.h"

using widgets::Histories;
using widgets::KeyType;
using widgets::PagedListGrid;
using widgets::PagedListSettings;
using widgets::PageKey;

namespace {

// Plots by section, keyed by section and number; the marker name is set
// right-aligned only for tied plots, so cells differ in alignment from row
// to row and from page to page.
PagedListSettings plotsBySection() {
    PagedListSettings s;
    s.title = "試験一覧";
    s.columns = {{"番地", 800, {}}, {"管理NO", 800, Qt::AlignRight}, {"墓標", 1600, {}}};
    s.keyParts = {{"tblhak_banchi1", KeyType::Text}, {"tblhak_no", KeyType::Int16}};
    s.highlightToColumn = 2;
    s.query = [](db::Database& db, const PageKey&) {
        return db::RowSet(db, "SELECT * FROM tbl_ohaka ORDER BY tblhak_banchi1, tblhak_no");
    };
    s.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
        cells.set(0, row.text("tblhak_banchi1"));
        cells.set(1, row.text("tblhak_no"));
        if (row.text("tblhak_bohyo_kbn") == "家") cells.set(2, row.text("tblhak_bohyo_mei"), Qt::AlignRight);
    };
    return s;
}

struct CellState {
    QString text;
    int alignment;
    QColor background;
    bool operator==(const CellState&) const = default;
};

std::vector<CellState> cellsOf(const widgets::ResultGrid& grid) {
    std::vector<CellState> out;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            out.push_back({grid.text(r, c), static_cast<int>(grid.cellAlignment(r, c)), grid.cellBackground(r, c)});
    return out;
}

std::string differences(const std::vector<CellState>& a, const std::vector<CellState>& b, int cols) {
    std::string out;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        out += "row " + std::to_string(i / cols) + " col " + std::to_string(i % cols) + ": '" +
               a[i].text.toStdString() + "' " + std::to_string(a[i].alignment) + " " +
               a[i].background.name().toStdString() + " vs '" + b[i].text.toStdString() + "' " +
               std::to_string(b[i].alignment) + " " + b[i].background.name().toStdString() + "\n";
    }
    return out;
}

class PagedListRefillTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Section A: 40 plots, every third tied; section B: 3 plots, only
        // the second tied, one without a number.
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
            "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_bohyo_kbn, tblhak_bohyo_mei) "
            "SELECT i, 'A', CASE WHEN i % 3 = 0 THEN '家' ELSE '空' END, '墓' || i FROM n");
        sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_bohyo_kbn, tblhak_bohyo_mei) VALUES "
            "(101, 'B', '空', 'x'), (102, 'B', '家', '山田家'), (NULL, 'B', '空', 'y')");
    }
};

TEST_F(PagedListRefillTest, ARefilledGridShowsWhatANewGridShows) {
    struct Case {
        const char* what;
        PageKey before;  // the page shown first (and picked on)
        PageKey after;   // the page filled over it
    };
    const Case cases[] = {
        {"a short page over a full one", {"A", 0}, {"B", 0}},
        {"a full page over a short one", {"B", 0}, {"A", 0}},
        {"the next page of the same section", {"A", 0}, {"A", 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        PagedListGrid refilled(plotsBySection(), &owner);
        ASSERT_TRUE(refilled.startListing(Histories::Erase, c.before));
        refilled.pickRow(3);  // paints row 3 light green
        ASSERT_TRUE(refilled.startListing(Histories::Erase, c.after));

        PagedListGrid fresh(plotsBySection(), &owner);
        fresh.grid()->setRows(0);  // no cells yet: the fill makes every one
        ASSERT_TRUE(fresh.startListing(Histories::Erase, c.after));

        const int cols = refilled.grid()->cols();
        EXPECT_EQ(differences(cellsOf(*refilled.grid()), cellsOf(*fresh.grid()), cols), "");
        EXPECT_EQ(refilled.rowsShown(), fresh.rowsShown());
        EXPECT_EQ(refilled.grid()->currentRow(), fresh.grid()->currentRow());
    }
}

// A fill that finds nothing for a new listing empties the grid to its header
// as a new grid is.
TEST_F(PagedListRefillTest, ANewListingFindingNothingLeavesTheGridAsNew) {
    QWidget owner;
    PagedListGrid list(plotsBySection(), &owner);
    ASSERT_TRUE(list.startListing(Histories::Erase, PageKey{"A", 0}));
    list.pickRow(2);
    EXPECT_FALSE(list.startListing(Histories::Erase, PageKey{"C", 0}));

    PagedListGrid fresh(plotsBySection(), &owner);
    fresh.grid()->setRows(0);
    fresh.setupGrid();
    EXPECT_EQ(differences(cellsOf(*list.grid()), cellsOf(*fresh.grid()), list.grid()->cols()), "");
}

}  // namespace
