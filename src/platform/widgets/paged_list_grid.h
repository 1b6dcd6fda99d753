#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "../database/database.h"
#include "../database/row.h"
#include "../database/row_set.h"
#include "result_grid.h"

namespace widgets {

// The paged result grid of the list screens: 30 rows a page of a query under
// one header row in the grid frm21_tbl, the buttons 後ページ and 前ページ, the
// page histories that make paging back possible, and one row picked by a
// click and painted light green. A list screen configures it with a
// PagedListSettings; everything in which the lists differ is a setting.
//
// Paging: each page is searched in the list's query, in its order, from the
// key of the last row of the page before (pages overlap by one row); the
// first and last key of each page shown go into two histories of 10 (or 50)
// slots, from which 前ページ finds where the page before began.
//
// The key's last part tells every row of the query apart (a unique number or
// the rowid, last in the query's order too): with rows equal in all parts a
// page would be searched from the first of them again, and 後ページ would
// never get past them. It is searched for only among the rows equal to the
// key in the other parts: a row that another screen deleted or changed
// between two pages would otherwise make every row after it with a lower
// number fail the search.

// Int64: a row's number in its table (rowid), which does not fit 16 bits.
enum class KeyType { Text, Date, Int16, Int64 };

// One part of the list's sort key: the query's field that holds it.
struct KeyPart {
    QString field;
    KeyType type = KeyType::Text;
};

// The values of a key, one per part in the order of the parts: a QString, a
// QDate or a number. An empty part is the empty text, the zero date
// (1899-12-30) or 0.
using PageKey = QVariantList;

struct GridColumn {
    QString header;
    int widthTwips = -1;                           // negative: the grid's default width
    std::optional<Qt::Alignment> headerAlignment;  // unset: the general alignment
};

// Where 前ページ looks for the page shown: an empty slot ends the search with
// the first-page key, or every slot is looked at.
enum class PreviousPageSearch { StopsAtEmptySlot, AllSlots };

// What a new listing does to the page histories.
enum class Histories { Keep, Erase };

// The cells of the grid row being filled, handed to the list's cell writer.
// A fill in place hands it the row's marks of the columns written, and each
// cell written starts as a new cell.
class RowCells {
public:
    RowCells(ResultGrid& grid, int row, char* written = nullptr) : grid_(grid), row_(row), written_(written) {}
    int gridRow() const { return row_; }
    void set(int column, const QString& text) { write(column, text, std::nullopt); }
    void set(int column, const QString& text, Qt::Alignment alignment) { write(column, text, alignment); }

private:
    void write(int column, const QString& text, std::optional<Qt::Alignment> alignment) {
        if (written_) {
            grid_.resetCell(row_, column, text, alignment);
            if (column >= 0 && column < grid_.cols()) written_[column] = 1;
            return;
        }
        grid_.setText(row_, column, text);
        if (alignment) grid_.setCellAlignment(row_, column, *alignment);
    }

    ResultGrid& grid_;
    int row_;
    char* written_;
};

// What the list keeps of the row picked, taken at the click: the row's cells
// as shown and the keys the list's pickKeys took from the query's row when
// the page was filled. A button that acts on the pick uses these, so it
// never acts on whatever row stands at that place after a page change.
struct PickedRow {
    int row = 0;
    QStringList cells;
    QVariantMap keys;
};

inline const QString kOutOfRangeTryAgain = QStringLiteral("有功範囲外を指定しています。やり直して下さい");
inline const QString kOutOfRangeChooseAgain = QStringLiteral("有功範囲外を指定しています。選択し直して下さい");

struct PagedListSettings {
    QString title;  // of the list's message boxes
    std::vector<GridColumn> columns;

    // The sort key, ending in a part unique to the row. The search of a
    // page is: every other part's field >= the part's value, and the last
    // part's too where the row equals the key in all the others.
    std::vector<KeyPart> keyParts;
    // The parts that decide whether a history slot holds a key; empty: all.
    // They include the unique part, so that two pages never share a slot.
    std::vector<int> comparedParts;
    // The part whose empty value marks a free history slot.
    int emptySlotPart = 0;
    PreviousPageSearch previousPage = PreviousPageSearch::StopsAtEmptySlot;
    // With StopsAtEmptySlot: the parts that must all be empty for a slot to
    // end the search; empty: the emptySlotPart.
    std::vector<int> previousPageStopParts;
    // The first-page key of the current selection, asked for each time it is
    // needed (it follows the range or the section chosen). Unset: empty key.
    std::function<PageKey()> firstPageKey;
    int historySize = 10;

    int highlightToColumn = 0;  // the highlight runs from column 0 to this one
    QColor headerColour{255, 255, 0};
    QColor emptyAreaColour{224, 224, 224};
    double fontPointSize = 9.75;

    // Shown when a fill finds no row from its key; empty: nothing is shown.
    QString noRowMessage;
    QString outOfRangeMessage = kOutOfRangeTryAgain;
    // A click on the header row gives the out-of-range message; otherwise
    // such a click is no pick and does nothing.
    bool refuseHeaderClick = false;

    // The list's query in the order of its key, run afresh for every fill.
    std::function<db::RowSet(db::Database&, const PageKey&)> query;
    // Rows that do not count are passed over (not shown, not counted
    // towards the 30); unset: every row counts.
    std::function<bool(const db::Row&)> counts;
    // Writes the cells of one row of the query into a grid row.
    std::function<void(const db::Row&, RowCells&)> writeCells;
    // What the list keeps of a row when it is picked; unset: only its cells.
    std::function<QVariantMap(const db::Row&)> pickKeys;
    // Called after an accepted pick (the lists that write the pick into the
    // hand-over record at once).
    std::function<void(const PickedRow&)> onPicked;
};

class PagedListGrid : public QObject {
public:
    static constexpr int kRowsPerPage = 30;
    static constexpr int kGridRows = kRowsPerPage + 1;

    // Makes the grid frm21_tbl and the buttons 後ページ and 前ページ as
    // children of the parent; the screen lays them out. The grid starts in
    // its design state: 31 rows, the list's columns and widths, no header
    // texts.
    PagedListGrid(PagedListSettings settings, QWidget* parent);

    ResultGrid* grid() const { return grid_; }
    QPushButton* nextPageButton() const { return next_; }
    QPushButton* previousPageButton() const { return previous_; }
    const PagedListSettings& settings() const { return settings_; }

    // SetupGrid: an empty grid of 31 rows with the header texts.
    void setupGrid();
    // The first fill of a list whose screen fills at load: the page key is set
    // to the first-page key; a fill that finds nothing leaves the grid as it is.
    bool fillFirstPage();
    // A new listing: a new selection (section, date range) or the restart
    // after a detail screen. The page key becomes `key` (or the first-page
    // key), then a fill. When it finds no row the grid is emptied to its header and
    // nothing stays pickable, so that no row of the listing before can be
    // acted upon; the list's message is shown when it has one.
    bool startListing(Histories histories, const std::optional<PageKey>& key = std::nullopt);
    // 後ページ and 前ページ. A page fill that finds nothing leaves everything
    // as it was.
    void nextPage();
    void previousPage();
    // A click on grid row `row`.
    void pickRow(int row);

    // The pick a button acts on: only when 1 <= ClickedRow <= RowsShown and
    // the page now shown holds that row; null otherwise.
    const PickedRow* selectedRow() const;
    // The last accepted pick, whatever the grid shows now (the lists whose
    // buttons act without testing ClickedRow); null before the first.
    const PickedRow* lastPick() const { return picked_ ? &*picked_ : nullptr; }

    void setPageKey(const PageKey& key);
    const PageKey& pageKey() const { return pageKey_; }
    PageKey firstPageKey() const;
    PageKey emptyKey() const;
    void eraseHistories();
    const std::vector<PageKey>& pageStartKeys() const { return startKeys_; }
    const std::vector<PageKey>& pageEndKeys() const { return endKeys_; }

    int rowCount() const { return rowCount_; }
    int rowsShown() const { return rowsShown_; }
    int clickedRow() const { return clickedRow_; }
    int highlightedRow() const { return highlightedRow_; }
    // Rows the last fill read from its query after it had positioned on the
    // first row of the page (that row included).
    int rowsReadByLastFill() const { return rowsRead_; }

private:
    enum class FillKind { Page, NewListing };

    bool fillPage(FillKind kind);
    bool gridInShape() const;
    void setupHeader();
    // The row's values of the key's fields, written into values, and the key
    // they make.
    void keyValuesOf(const db::Row& row, PageKey& values) const;
    PageKey keyFromValues(const PageKey& values) const;
    QVariant normalised(int part, const QVariant& value) const;
    bool partEmpty(const PageKey& key, int part) const;
    bool sameKey(const PageKey& a, const PageKey& b) const;
    bool slotEmpty(const PageKey& slot) const;
    bool slotEndsPreviousSearch(const PageKey& slot) const;
    void addPageKey(std::vector<PageKey>& history);
    void highlightRow();
    void guarded(const std::function<void()>& handler);

    PagedListSettings settings_;
    QPointer<ResultGrid> grid_;
    QPointer<QPushButton> next_;
    QPointer<QPushButton> previous_;

    PageKey pageKey_;
    std::vector<PageKey> startKeys_;
    std::vector<PageKey> endKeys_;
    int rowCount_ = 0;
    int rowsShown_ = 0;
    int clickedRow_ = 0;
    int highlightedRow_ = 0;
    int rowsRead_ = 0;
    std::vector<QVariantMap> rowKeys_;  // pickKeys of each grid row shown
    std::optional<PickedRow> picked_;
};

}  // namespace widgets
