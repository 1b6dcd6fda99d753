/*
 * Lists the plots whose management fee falls due within a date range and prints the address labels
 * for that range. The constructor gives the grid callbacks that read the range each time they run,
 * so a listing follows the range as it stands then. A picked row leaves its plot and household
 * numbers in two members, and the buttons pass these on through HandOverRecord to the screens they
 * open. load prepares the grid and the default range; rows are listed by showList, or by
 * openAndRelist after the opened screen has closed.
 */
#include "fee_notices.h"

#include <address_labels.h>
#include <hand_over_record.h>
#include <plots.h>
#include <screens/screen_registry.h>
#include <widgets/date_range_filter.h>
#include <widgets/field_style.h>
#include <widgets/list_layout.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include "plot_form.h"

namespace {

const QString kTitle = QStringLiteral("お墓管理費通知");
const QString kNothingDue = QStringLiteral("管理費通知予定はありません。");
// These two column names serve twice: pickKeys reads the row by them and files the values under
// them, and onPicked looks the values up again. Both sides must use the same name, because a key
// not found in the map would come back as 0.
const QString kNoKey = QStringLiteral("tblhak_no");
const QString kHouseholdKey = QStringLiteral("tblhak_dnk_no");
constexpr qint16 kFeeNoticeLabels = 2;

}  // namespace

お墓通::お墓通() : Screen(QStringLiteral("お墓通"), QStringLiteral("管理費通知")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));
    range = new widgets::DateRangeFilter(widgets::DateRangeVariant::お墓通, this);
    表示 = field_style::makeButton(this, QStringLiteral("表示"), QStringLiteral("表示"));

    widgets::PagedListSettings s;
    s.title = kTitle;
    // The cells are written by writePlotListCells, which お墓一 also uses with its columns in this
    // same order, so a column cannot be moved in one list alone.
    s.columns = {
        {QStringLiteral("管理番号"), kNumberTwips, {}},
        {QStringLiteral("区画"), 1200, {}},
        {QStringLiteral("番地"), 800, {}},
        {QStringLiteral("檀家番号"), kNumberTwips, {}},
        {QStringLiteral("区分"), 500, {}},
        {QStringLiteral("檀家名"), 800, {}},
        {QStringLiteral("墓標名"), 2000, {}},
        {QStringLiteral("使用開始日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("使用料"), kFeeTwips, {}},
        {QStringLiteral("管理費請求日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("管理費"), kFeeTwips, {}},
        {QStringLiteral("廃棄日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // Plots billed on the same day follow one another by number, so the key
    // (date, number) finds each page's first row again.
    s.keyParts = {{QStringLiteral("tblhak_kanri_nxymd"), widgets::KeyType::Date}, {kNoKey, widgets::KeyType::Int16}};
    s.comparedParts = {1};
    s.emptySlotPart = 1;
    s.firstPageKey = [this] { return widgets::PageKey{range->rangeStartDate(), 0}; };
    // Counted from 0, 12 is 備考, the last of the thirteen columns above. The number does not follow
    // the list when a column is added or removed.
    s.highlightToColumn = 12;
    s.noRowMessage = kNothingDue;
    s.outOfRangeMessage = widgets::kOutOfRangeChooseAgain;
    // Every page is queried from its own key date.
    s.query = [this](db::Database& db, const widgets::PageKey& key) {
        // Of the page key only the date goes into the query. With the key (1 April, 57) and a
        // range ending on 30 April it asks for the plots between those two days, and the 57 takes
        // no part in it.
        return records::plotsDueBetween(db, key.value(0).toDate(), range->rangeEndDate());
    };
    s.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
        writePlotListCells(row, cells, {.zeroHouseholdShown = true, .disposalDateOfInUsePlots = true});
    };
    s.pickKeys = [](const db::Row& row) {
        return QVariantMap{{kNoKey, row.integer(kNoKey)}, {kHouseholdKey, row.integer(kHouseholdKey)}};
    };
    s.onPicked = [this](const widgets::PickedRow& pick) {
        // Nothing in this class sets the two numbers back to 0, so a pick outlives a new listing
        // until another row is picked.
        PickedGraveNo = static_cast<qint16>(pick.keys.value(kNoKey).toInt());
        PickedHouseholdNo = static_cast<qint16>(pick.keys.value(kHouseholdKey).toInt());
    };
    list = new widgets::PagedListGrid(std::move(s), this);

    お墓照会 = field_style::makeButton(this, QStringLiteral("お墓照会"), QStringLiteral("お墓情報"));
    檀家照会 = field_style::makeButton(this, QStringLiteral("檀家照会"), QStringLiteral("檀家情報"));
    通知 = field_style::makeButton(this, QStringLiteral("通知"), QStringLiteral("通知処理"));
    終了 = makeCloseButton();
    // The layout takes the page buttons from list and places the other buttons as well, so it has
    // to follow their creation.
    buildLayout();

    onClicked(表示, [this] { showList(); });
    onClicked(お墓照会, [this] {
        // The plot picked last, or none, whatever the grid shows now.
        HandOverRecord.GraveNo = PickedGraveNo;
        HandOverRecord.HouseholdNo = PickedHouseholdNo;
        HandOverRecord.HouseholdKana.clear();  // お墓登 reads the household afresh
        openAndRelist(QStringLiteral("お墓登"));
    });
    onClicked(檀家照会, [this] {
        HandOverRecord.HouseholdNo = PickedHouseholdNo;
        openAndRelist(QStringLiteral("檀家登"));
    });
    onClicked(通知, [this] {
        // The range listed last (or the load's), not what the boxes show now.
        宛名出力::PrintAddressLabels(range->rangeStartDate(), range->rangeEndDate(), kFeeNoticeLabels);
    });
}

void お墓通::buildLayout() {
    auto* top = new QHBoxLayout;
    top->addWidget(range);
    top->addWidget(表示);
    top->addSpacing(20);
    for (QPushButton* b : {list->previousPageButton(), list->nextPageButton()}) {
        b->setMinimumSize(90, 30);
        top->addWidget(b);
    }
    top->addStretch();
    widgets::layOutListScreen(this, top, list, {お墓照会, 檀家照会, 通知}, 終了, kListRows);
}

void お墓通::load() {
    opensScreens(お墓照会, {QStringLiteral("お墓登")});
    opensScreens(檀家照会, {QStringLiteral("檀家登")});
    list->setupGrid();
    range->loadDefaults(QDate::currentDate());
    list->eraseHistories();
}

void お墓通::showList() {
    if (!range->recheck()) return;
    // The listing stands on the left of || so that it runs each time; with listed_ first, a second
    // press would be cut short. Once one listing has succeeded, listed_ stays true even if a later
    // one returns false.
    listed_ = list->startListing(widgets::Histories::Erase) || listed_;
}

void お墓通::openAndRelist(const QString& screen) {
    // The opened screen runs while this method waits, and this screen may be destroyed meanwhile.
    // The guarded pointer is then null, and no member may be touched.
    const QPointer<お墓通> self(this);
    screens::ScreenRegistry::instance().openModal(screen);
    if (!self) return;
    // From the date of the last row shown, so the opened screen's changes
    // show; the histories begin anew from that page.
    if (listed_) {
        const QDate from = list->pageKey().value(0).toDate();
        // Number 0 is also what the first-page key uses, so the page is sought from the start of
        // that day and not from the last row's own number.
        list->startListing(widgets::Histories::Erase, widgets::PageKey{from, 0});
    }
    // This is reached also when nothing was listed yet, so the numbers handed over do not linger
    // for a screen opened later.
    ResetHandOverRecord();
}
