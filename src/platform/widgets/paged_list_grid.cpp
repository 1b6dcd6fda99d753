#include "paged_list_grid.h"

#include <QDate>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "../database/database_error.h"
#include "../messages/messages.h"
#include "../screens/screen.h"
#include "field_style.h"

namespace widgets {

namespace {

// A fill changes a hundred cells and more: the view hears of them once, at
// the end, rather than once a cell. Only texts, alignments and colours
// change meanwhile, never the grid's shape.
class QuietCells {
public:
    explicit QuietCells(ResultGrid& grid) : grid_(grid), blocker_(grid.view()->model()) {}
    ~QuietCells() {
        blocker_.unblock();
        grid_.view()->viewport()->update();
    }
    QuietCells(const QuietCells&) = delete;
    QuietCells& operator=(const QuietCells&) = delete;

private:
    ResultGrid& grid_;
    QSignalBlocker blocker_;
};

}  // namespace

PagedListGrid::PagedListGrid(PagedListSettings settings, QWidget* parent)
    : QObject(parent), settings_(std::move(settings)) {
    if (settings_.historySize < 1) settings_.historySize = 1;

    grid_ = new ResultGrid(parent);
    grid_->setObjectName(QStringLiteral("frm21_tbl"));
    grid_->setGridFont(ResultGrid::listFont(settings_.fontPointSize));
    grid_->setHeaderColour(settings_.headerColour);
    grid_->setEmptyAreaColour(settings_.emptyAreaColour);
    grid_->setGridLineColour(QColor(192, 192, 192));
    grid_->setCellColour(field_style::kWhite);
    grid_->setRows(kGridRows);
    grid_->setCols(static_cast<int>(settings_.columns.size()));
    grid_->setFixedRows(1);
    for (int c = 0; c < grid_->cols(); ++c) grid_->setColumnWidthTwips(c, settings_.columns[c].widthTwips);
    grid_->onClicked([this](int row, int) { guarded([this, row] { pickRow(row); }); });

    next_ = new QPushButton(QStringLiteral("後ページ"), parent);
    next_->setObjectName(QStringLiteral("後ページ"));
    QObject::connect(next_, &QPushButton::clicked, this, [this] { guarded([this] { nextPage(); }); });
    previous_ = new QPushButton(QStringLiteral("前ページ"), parent);
    previous_->setObjectName(QStringLiteral("前ページ"));
    QObject::connect(previous_, &QPushButton::clicked, this, [this] { guarded([this] { previousPage(); }); });

    pageKey_ = emptyKey();
    startKeys_.assign(settings_.historySize, emptyKey());
    endKeys_.assign(settings_.historySize, emptyKey());
}

void PagedListGrid::guarded(const std::function<void()>& handler) {
    if (auto* screen = dynamic_cast<screens::Screen*>(grid_->window())) {
        screen->guarded(handler);
        return;
    }
    screens::runGuarded(settings_.title, handler);
}

// --- keys ---------------------------------------------------------------

QVariant PagedListGrid::normalised(int part, const QVariant& value) const {
    switch (settings_.keyParts[part].type) {
        case KeyType::Text:
            return value.isNull() ? QString() : value.toString();
        case KeyType::Date: {
            const QDate date = value.toDate();
            return date.isValid() ? date : db::zeroDate();
        }
        case KeyType::Int16:
            return static_cast<int>(static_cast<qint16>(value.toInt()));
        case KeyType::Int64:
            return value.toLongLong();
    }
    return value;
}

PageKey PagedListGrid::emptyKey() const {
    PageKey key;
    for (int i = 0; i < static_cast<int>(settings_.keyParts.size()); ++i) key << normalised(i, QVariant());
    return key;
}

PageKey PagedListGrid::firstPageKey() const {
    if (!settings_.firstPageKey) return emptyKey();
    const PageKey given = settings_.firstPageKey();
    PageKey key;
    for (int i = 0; i < static_cast<int>(settings_.keyParts.size()); ++i)
        key << normalised(i, i < given.size() ? given[i] : QVariant());
    return key;
}

void PagedListGrid::setPageKey(const PageKey& key) {
    PageKey normal;
    for (int i = 0; i < static_cast<int>(settings_.keyParts.size()); ++i)
        normal << normalised(i, i < key.size() ? key[i] : QVariant());
    pageKey_ = normal;
}

void PagedListGrid::keyValuesOf(const db::Row& row, PageKey& values) const {
    const int parts = static_cast<int>(settings_.keyParts.size());
    if (values.size() != parts) values = PageKey(parts);
    for (int i = 0; i < parts; ++i) values[i] = row.value(settings_.keyParts[i].field);
}

PageKey PagedListGrid::keyFromValues(const PageKey& values) const {
    PageKey key;
    key.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        switch (settings_.keyParts[i].type) {
            case KeyType::Text:
                key << db::Row::textOf(v);
                break;
            case KeyType::Date:
                key << db::Row::dateOf(v).value_or(db::zeroDate());
                break;
            case KeyType::Int16:
            case KeyType::Int64:
                key << normalised(i, db::Row::integerOf(v));
                break;
        }
    }
    return key;
}

bool PagedListGrid::partEmpty(const PageKey& key, int part) const {
    const QVariant& v = key[part];
    switch (settings_.keyParts[part].type) {
        case KeyType::Text:
            return v.toString().isEmpty();
        case KeyType::Date:
            return !v.toDate().isValid() || v.toDate() == db::zeroDate();
        case KeyType::Int16:
        case KeyType::Int64:
            return v.toLongLong() == 0;
    }
    return false;
}

bool PagedListGrid::sameKey(const PageKey& a, const PageKey& b) const {
    const int parts = static_cast<int>(settings_.keyParts.size());
    auto same = [&](int i) {
        switch (settings_.keyParts[i].type) {
            case KeyType::Text:
                return a[i].toString() == b[i].toString();
            case KeyType::Date:
                return a[i].toDate() == b[i].toDate();
            case KeyType::Int16:
            case KeyType::Int64:
                return a[i].toLongLong() == b[i].toLongLong();
        }
        return false;
    };
    if (settings_.comparedParts.empty()) {
        for (int i = 0; i < parts; ++i)
            if (!same(i)) return false;
        return true;
    }
    for (int i : settings_.comparedParts)
        if (!same(i)) return false;
    return true;
}

bool PagedListGrid::slotEmpty(const PageKey& slot) const { return partEmpty(slot, settings_.emptySlotPart); }

bool PagedListGrid::slotEndsPreviousSearch(const PageKey& slot) const {
    if (settings_.previousPage != PreviousPageSearch::StopsAtEmptySlot) return false;
    if (settings_.previousPageStopParts.empty()) return slotEmpty(slot);
    for (int i : settings_.previousPageStopParts)
        if (!partEmpty(slot, i)) return false;
    return true;
}

void PagedListGrid::eraseHistories() {
    startKeys_.assign(settings_.historySize, emptyKey());
    endKeys_.assign(settings_.historySize, emptyKey());
}

// AddPageStart and AddPageEnd: the key goes into the first free slot unless
// it is there already; with every slot taken it is not recorded.
void PagedListGrid::addPageKey(std::vector<PageKey>& history) {
    for (PageKey& slot : history) {
        if (slotEmpty(slot)) {
            slot = pageKey_;
            return;
        }
        if (sameKey(slot, pageKey_)) return;
    }
}

// --- filling --------------------------------------------------------------

bool PagedListGrid::gridInShape() const {
    return grid_->rows() == kGridRows && grid_->cols() == static_cast<int>(settings_.columns.size()) &&
           grid_->fixedRows() == 1;
}

// The header row, the widths and the current cell as a new grid has them.
void PagedListGrid::setupHeader() {
    grid_->setCurrentCell(0, 0);
    for (int c = 0; c < grid_->cols(); ++c) {
        const GridColumn& column = settings_.columns[c];
        grid_->setColumnWidthTwips(c, column.widthTwips);
        grid_->setText(0, c, column.header);
        if (column.headerAlignment) grid_->setCellAlignment(0, c, *column.headerAlignment);
    }
    rowKeys_.assign(kGridRows, {});
}

void PagedListGrid::setupGrid() {
    if (gridInShape()) {
        // The grid has its shape already: emptying the cells in place gives
        // the same grid without making every cell anew.
        {
            const QuietCells quiet(*grid_);
            for (int r = 1; r < kGridRows; ++r)
                for (int c = 0; c < grid_->cols(); ++c) grid_->resetCell(r, c);
        }
        setupHeader();
        return;
    }
    grid_->setRows(0);
    grid_->setCols(0);
    grid_->setRows(kGridRows);
    grid_->setCols(static_cast<int>(settings_.columns.size()));
    grid_->setFixedRows(1);
    setupHeader();
}

bool PagedListGrid::fillFirstPage() {
    pageKey_ = firstPageKey();
    return fillPage(FillKind::Page);
}

bool PagedListGrid::startListing(Histories histories, const std::optional<PageKey>& key) {
    if (histories == Histories::Erase) eraseHistories();
    if (key)
        setPageKey(*key);
    else
        pageKey_ = firstPageKey();
    return fillPage(FillKind::NewListing);
}

bool PagedListGrid::fillPage(FillKind kind) {
    db::Database db;
    db::RowSet rows = settings_.query(db, pageKey_);
    // A page is read once, row after row, and only the cells it shows.
    rows.readForwardOnly();
    rowsRead_ = 0;

    std::vector<std::pair<QString, QVariant>> bounds;
    for (int i = 0; i < static_cast<int>(settings_.keyParts.size()); ++i)
        bounds.emplace_back(settings_.keyParts[i].field, pageKey_[i]);
    // The list's query is in the order of its key, so the first part of the
    // page key can position the query in the index.
    const bool found = rows.findFirstInOrder(bounds, db::atLeastTieBrokenByLast(bounds));

    if (!found) {
        if (kind == FillKind::NewListing) {
            // The listing before is gone: none of its rows may stay on show
            // or be acted upon.
            setupGrid();
            rowCount_ = 0;
            rowsShown_ = 0;
        }
        if (!settings_.noRowMessage.isEmpty()) messages::exclamation(settings_.title, settings_.noRowMessage);
        return false;
    }

    rowCount_ = 0;
    // A grid in its shape is filled in place: each cell written is made as
    // new with its text, and the cells no row wrote are emptied afterwards
    // (also when reading fails half way), so the grid ends as a grid set up
    // afresh and then filled.
    const bool inPlace = gridInShape();
    if (inPlace)
        setupHeader();
    else
        setupGrid();
    const int cols = grid_->cols();
    std::vector<char> written(static_cast<std::size_t>(kGridRows * cols), 0);
    struct EmptyTheRest {
        ResultGrid& grid;
        const std::vector<char>& written;
        int cols;
        bool active;
        ~EmptyTheRest() {
            if (!active) return;
            for (int r = 1; r < kGridRows; ++r)
                for (int c = 0; c < cols; ++c)
                    if (!written[static_cast<std::size_t>(r * cols + c)]) grid.resetCell(r, c);
        }
    };
    const QuietCells quiet(*grid_);
    const EmptyTheRest emptyTheRest{*grid_, written, cols, inPlace};
    // The page key ends as the key of the last row shown: the values of each
    // row shown are kept over those of the one before.
    PageKey lastShown;
    while (!rows.eof()) {
        const db::Row& row = rows.row();
        ++rowsRead_;
        if (!settings_.counts || settings_.counts(row)) {
            ++rowCount_;
            if (rowCount_ > kRowsPerPage) break;  // counted, not shown: a page follows
            keyValuesOf(row, lastShown);
            rowsShown_ = rowCount_;
            if (rowCount_ == 1) {
                pageKey_ = keyFromValues(lastShown);
                addPageKey(startKeys_);
            }
            RowCells cells(*grid_, rowCount_, inPlace ? &written[static_cast<std::size_t>(rowCount_ * cols)] : nullptr);
            if (settings_.writeCells) settings_.writeCells(row, cells);
            if (settings_.pickKeys) rowKeys_[rowCount_] = settings_.pickKeys(row);
        }
        rows.moveNext();
    }
    if (!lastShown.isEmpty()) pageKey_ = keyFromValues(lastShown);
    addPageKey(endKeys_);
    return true;
}

// --- paging ---------------------------------------------------------------

void PagedListGrid::nextPage() {
    for (const PageKey& slot : endKeys_) {
        if (!sameKey(slot, pageKey_)) continue;
        if (rowCount_ < kRowsPerPage) return;  // the page shown is the last one
        pageKey_ = slot;
        break;
    }
    // A key in no slot (more pages than the history holds) fills without the
    // last-page test.
    fillPage(FillKind::Page);
}

void PagedListGrid::previousPage() {
    for (int i = 0; i < static_cast<int>(endKeys_.size()); ++i) {
        if (slotEndsPreviousSearch(endKeys_[i])) {
            pageKey_ = firstPageKey();
            break;
        }
        if (sameKey(endKeys_[i], pageKey_)) {
            pageKey_ = i == 0 ? firstPageKey() : startKeys_[i - 1];
            break;
        }
    }
    fillPage(FillKind::Page);
}

// --- picking --------------------------------------------------------------

void PagedListGrid::pickRow(int row) {
    if (row == 0) {
        if (!settings_.refuseHeaderClick) return;
        clickedRow_ = 0;
        messages::exclamation(settings_.title, settings_.outOfRangeMessage);
        return;
    }
    clickedRow_ = row;
    if (row > rowsShown_) {
        messages::exclamation(settings_.title, settings_.outOfRangeMessage);
        return;
    }
    // After a fill that counted no row the grid is empty although RowsShown
    // still holds the page before: there is nothing to pick.
    if (row > rowCount_) return;
    highlightRow();
    highlightedRow_ = row;
    PickedRow pick;
    pick.row = row;
    pick.cells = grid_->rowTexts(row);
    if (row < static_cast<int>(rowKeys_.size())) pick.keys = rowKeys_[row];
    picked_ = std::move(pick);
    if (settings_.onPicked) settings_.onPicked(*picked_);
}

void PagedListGrid::highlightRow() {
    const int last = settings_.highlightToColumn;
    if (highlightedRow_ != 0) grid_->fillBackground(highlightedRow_, 0, highlightedRow_, last, field_style::kWhite);
    grid_->fillBackground(clickedRow_, 0, clickedRow_, last, field_style::kSelectedRow);
}

const PickedRow* PagedListGrid::selectedRow() const {
    if (clickedRow_ < 1 || clickedRow_ > rowsShown_ || clickedRow_ > rowCount_ || !picked_) return nullptr;
    return &*picked_;
}

}  // namespace widgets
