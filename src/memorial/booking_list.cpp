#include "booking_list.h"

#include <death_register.h>
#include <hand_over_record.h>
#include <households.h>
#include <screens/screen_registry.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

const QString kTitle = QStringLiteral("法要 予定");
const QString kNoHousehold = QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい");
const QString kDeathRegisterScreen = QStringLiteral("過去登");
const QString kHouseholdScreen = QStringLiteral("檀家登");
// An era date ("令和10年12月31日") needs more than the old 1600 twips in the
// Japanese faces this machine has.
constexpr int kEraDateTwips = 1800;
constexpr int kVisibleRows = 20;

const QString kNo = QStringLiteral("no");
const QString kHouseholdName = QStringLiteral("householdName");
const QString kSecularName = QStringLiteral("secularName");

widgets::PagedListSettings listSettings() {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("予約日"), kEraDateTwips, {}},
        {QStringLiteral("開始時間"), 1000, {}},
        {QStringLiteral("檀家名"), 1000, {}},
        {QStringLiteral("檀家NO"), 800, {}},
        {QStringLiteral("俗名"), 1400, {}},
        {QStringLiteral("回忌名"), 1400, {}},
        {QStringLiteral("回忌日"), kEraDateTwips, {}},
        {QStringLiteral("場所"), 1000, {}},
        {QStringLiteral("施主"), 1400, {}},
        {QStringLiteral("住所"), 2500, {}},
        {QStringLiteral("TEL"), 1600, {}},
        {QStringLiteral("備考"), 2500, {}},
        {QString(), -1, {}},
    };
    s.keyParts = {{QStringLiteral("tblhoy_kaiki_rymd"), widgets::KeyType::Date},
                  {records::bookingListHalfDayKey, widgets::KeyType::Text},
                  {records::bookingListHourKey, widgets::KeyType::Int16}};
    s.emptySlotPart = 1;
    s.previousPage = widgets::PreviousPageSearch::StopsAtEmptySlot;
    s.previousPageStopParts = {0, 1, 2};
    s.highlightToColumn = 11;
    s.counts = [](const db::Row& row) { return records::isBookedNotPerformed(row); };
    s.pickKeys = [](const db::Row& row) {
        return QVariantMap{{kNo, row.integer(QStringLiteral("tblhoy_no"))},
                           {kHouseholdName, row.text(QStringLiteral("tblhoy_danknameg"))},
                           {kSecularName, row.text(QStringLiteral("tblhoy_zokunameg"))}};
    };
    return s;
}

}  // namespace

法要一::法要一() : Screen(QStringLiteral("法要一"), QStringLiteral("法要予定")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    range = new widgets::DateRangeFilter(widgets::DateRangeVariant::法要一, this);
    表示 = new QPushButton(QStringLiteral("表示"), this);
    表示->setObjectName(QStringLiteral("表示"));

    widgets::PagedListSettings settings = listSettings();
    settings.firstPageKey = [this] { return widgets::PageKey{range->rangeStartDate(), QString(), 0}; };
    settings.query = [this](db::Database& db, const widgets::PageKey& key) {
        return records::bookedServices(db, key.value(0).toDate(), range->rangeEndDate());
    };
    settings.writeCells = [this](const db::Row& row, widgets::RowCells& cells) { WriteCells(row, cells); };
    list = new widgets::PagedListGrid(std::move(settings), this);

    故人照会 = new QPushButton(QStringLiteral("故人照会"), this);
    故人照会->setObjectName(QStringLiteral("故人照会"));
    檀家照会 = new QPushButton(QStringLiteral("檀家照会"), this);
    檀家照会->setObjectName(QStringLiteral("檀家照会"));
    終了 = makeCloseButton();

    onClicked(表示, [this] { showList(); });
    onClicked(故人照会, [this] { openDeceased(); });
    onClicked(檀家照会, [this] { openHousehold(); });
    buildLayout();
}

void 法要一::buildLayout() {
    auto* top = new QHBoxLayout;
    top->addWidget(range);
    top->addWidget(表示);
    top->addStretch();

    service_widgets::fitGrid(list->grid(), kVisibleRows);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {list->previousPageButton(), list->nextPageButton(), 故人照会, 檀家照会}) {
        b->setMinimumSize(90, 30);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    終了->setMinimumSize(90, 30);
    buttons->addWidget(終了);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(list->grid());
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void 法要一::load() {
    const auto& registry = screens::ScreenRegistry::instance();
    故人照会->setEnabled(registry.has(kDeathRegisterScreen));
    檀家照会->setEnabled(registry.has(kHouseholdScreen));
    range->loadDefaults(QDate::currentDate());
    list->setupGrid();
}

void 法要一::showList() {
    if (!range->recheck()) return;
    list->startListing(widgets::Histories::Keep);
}

void 法要一::WriteCells(const db::Row& row, widgets::RowCells& cells) {
    const qint16 no = static_cast<qint16>(row.integer(QStringLiteral("tblhoy_no")));
    cells.set(0, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_rymd"))));
    cells.set(1, startTimeText(row.text(QStringLiteral("tblhoy_kaiki_ampm")),
                               static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_hour"))),
                               static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_mint")))));
    cells.set(2, row.text(QStringLiteral("tblhoy_danknameg")));
    cells.set(3, QString::number(no));
    cells.set(4, row.text(QStringLiteral("tblhoy_zokunameg")));
    cells.set(5, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(6, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_yymd"))));
    cells.set(7, row.text(QStringLiteral("tblhoy_kaiki_basho")));
    cells.set(8, row.text(QStringLiteral("tblhoy_kaiki_seshug")));
    cells.set(11, row.text(QStringLiteral("tblhoy_bikou")));
    const std::optional<QDate> scheduled = row.date(QStringLiteral("tblhoy_kaiki_yymd"));
    cells.set(12, scheduled ? scheduled->toString(QStringLiteral("yyyy/MM/dd")) : QString());
    FillHouseholdCells(no, cells);
}

void 法要一::FillHouseholdCells(qint16 no, widgets::RowCells& cells) {
    db::Database db;
    const std::optional<records::Household> household = records::findHousehold(db, no, 0);
    if (!household) {
        exclaim(kNoHousehold);
        return;
    }
    cells.set(9, household->tbldnk_jyusho1);
    cells.set(10, household->tbldnk_tel, Qt::AlignLeft | Qt::AlignVCenter);
}

void 法要一::openDeceased() {
    const widgets::PickedRow* pick = list->selectedRow();
    auto& registry = screens::ScreenRegistry::instance();
    if (!pick || !registry.has(kDeathRegisterScreen)) return;
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick->keys.value(kNo).toInt());
    HandOverRecord.HouseholdNo2 = 0;
    HandOverRecord.HouseholdName = pick->keys.value(kHouseholdName).toString();
    HandOverRecord.HouseholdClass = records::HouseholdClass::檀家;
    HandOverRecord.DeceasedName = pick->keys.value(kSecularName).toString();
    const QPointer<法要一> self(this);
    registry.openModal(kDeathRegisterScreen);
    if (!self) return;
    // Page 1 of the range again, with what the entry screen changed.
    list->startListing(widgets::Histories::Keep);
}

void 法要一::openHousehold() {
    const widgets::PickedRow* pick = list->selectedRow();
    auto& registry = screens::ScreenRegistry::instance();
    if (!pick || !registry.has(kHouseholdScreen)) return;
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick->keys.value(kNo).toInt());
    registry.openModal(kHouseholdScreen);
}
