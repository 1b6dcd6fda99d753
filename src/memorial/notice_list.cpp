#include "notice_list.h"

#include <address_labels.h>
#include <death_register.h>
#include <hand_over_record.h>
#include <households.h>
#include <screens/screen_registry.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

const QString kTitle = QStringLiteral("法要通知");
const QString kNoService = QStringLiteral("法要予定はありません");
const QString kNoHousehold = QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい");
const QString kDeathRegisterScreen = QStringLiteral("過去登");
const QString kHouseholdScreen = QStringLiteral("檀家登");
constexpr int kEraDateTwips = 1800;
constexpr int kVisibleRows = 20;

const QString kNo = QStringLiteral("no");
const QString kHouseholdName = QStringLiteral("householdName");
const QString kSecularName = QStringLiteral("secularName");

widgets::PagedListSettings listSettings() {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("檀家NO"), 800, {}},
        {QStringLiteral("檀家名"), 1000, {}},
        {QStringLiteral("俗名"), 1400, {}},
        {QStringLiteral("回忌名"), 1400, {}},
        {QStringLiteral("回忌日"), kEraDateTwips, {}},
        {QStringLiteral("当主"), 1400, {}},
        {QStringLiteral("住所"), 2500, {}},
        {QStringLiteral("TEL"), 1600, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // By date and then name: services of one date keep one order, so no
    // page skips or repeats one.
    s.keyParts = {{QStringLiteral("tblhoy_kaiki_yymd"), widgets::KeyType::Date},
                  {records::noticeListNameKey, widgets::KeyType::Text}};
    s.emptySlotPart = 1;
    s.previousPage = widgets::PreviousPageSearch::StopsAtEmptySlot;
    s.highlightToColumn = 8;
    s.headerColour = QColor(255, 255, 128);
    s.noRowMessage = kNoService;
    s.counts = [](const db::Row& row) { return records::isDueNotice(row); };
    s.pickKeys = [](const db::Row& row) {
        return QVariantMap{{kNo, row.integer(QStringLiteral("tblhoy_no"))},
                           {kHouseholdName, row.text(QStringLiteral("tblhoy_danknameg"))},
                           {kSecularName, row.text(QStringLiteral("tblhoy_zokunameg"))}};
    };
    return s;
}

}  // namespace

法要通::法要通() : Screen(QStringLiteral("法要通"), QStringLiteral("法要通知")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    range = new widgets::DateRangeFilter(widgets::DateRangeVariant::法要通, this);
    表示 = new QPushButton(QStringLiteral("表示"), this);
    表示->setObjectName(QStringLiteral("表示"));
    通知 = new QPushButton(QStringLiteral("通知処理"), this);
    通知->setObjectName(QStringLiteral("通知"));

    widgets::PagedListSettings settings = listSettings();
    settings.firstPageKey = [this] { return widgets::PageKey{range->rangeStartDate(), QString()}; };
    settings.query = [this](db::Database& db, const widgets::PageKey&) {
        return records::servicesScheduledBetween(db, range->rangeStartDate(), range->rangeEndDate());
    };
    settings.writeCells = [this](const db::Row& row, widgets::RowCells& cells) { WriteCells(row, cells); };
    list = new widgets::PagedListGrid(std::move(settings), this);

    故人照会 = new QPushButton(QStringLiteral("故人照会"), this);
    故人照会->setObjectName(QStringLiteral("故人照会"));
    檀家照会 = new QPushButton(QStringLiteral("檀家照会"), this);
    檀家照会->setObjectName(QStringLiteral("檀家照会"));
    終了 = makeCloseButton();

    onClicked(表示, [this] { showList(); });
    onClicked(通知, [this] { runNotice(); });
    onClicked(故人照会, [this] { openDeceased(); });
    onClicked(檀家照会, [this] { openHousehold(); });
    buildLayout();
}

void 法要通::buildLayout() {
    auto* top = new QHBoxLayout;
    top->addWidget(range);
    top->addWidget(表示);
    top->addSpacing(20);
    top->addWidget(通知);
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

void 法要通::load() {
    const auto& registry = screens::ScreenRegistry::instance();
    故人照会->setEnabled(registry.has(kDeathRegisterScreen));
    檀家照会->setEnabled(registry.has(kHouseholdScreen));
    range->loadDefaults(QDate::currentDate());
    list->setupGrid();
}

void 法要通::showList() {
    if (!range->recheck()) return;
    list->startListing(widgets::Histories::Keep);
}

void 法要通::WriteCells(const db::Row& row, widgets::RowCells& cells) {
    const qint16 no = static_cast<qint16>(row.integer(QStringLiteral("tblhoy_no")));
    cells.set(0, QString::number(no));
    cells.set(1, row.text(QStringLiteral("tblhoy_danknameg")));
    cells.set(2, row.text(QStringLiteral("tblhoy_zokunameg")));
    cells.set(3, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(4, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_yymd"))));
    FillHouseholdCells(no, cells);
}

void 法要通::FillHouseholdCells(qint16 no, widgets::RowCells& cells) {
    db::Database db;
    const std::optional<records::Household> household = records::findHousehold(db, no, 0);
    if (!household) {
        exclaim(kNoHousehold);
        return;
    }
    cells.set(5, household->tbldnk_toshug);
    cells.set(6, household->tbldnk_jyusho1);
    cells.set(7, household->tbldnk_tel, Qt::AlignLeft | Qt::AlignVCenter);
    if (!household->tbldnk_bikou.isEmpty()) cells.set(8, household->tbldnk_bikou);
}

// Labels first, then the marking of exactly the services that got one: a
// job that failed, or printed nothing, marks nothing.
void 法要通::runNotice() {
    const QDate start = range->rangeStartDate();
    const QDate end = range->rangeEndDate();
    const 宛名出力::PrintedLabels printed = 宛名出力::PrintAddressLabels(start, end, 宛名出力::MemorialNoticeLabels);
    if (!printed.succeeded || printed.services.empty()) return;
    std::vector<records::ServiceKey> labelled;
    for (const 宛名出力::LabelledService& s : printed.services)
        labelled.push_back({s.tblhoy_no, s.tblhoy_zokunameg, s.tblhoy_kaiki_yymd.value_or(QDate())});
    db::Database db;
    if (!records::markServicesNoticed(db, start, end, labelled, QDate::currentDate())) exclaim(kNoService);
}

void 法要通::openDeceased() {
    const widgets::PickedRow* pick = list->selectedRow();
    auto& registry = screens::ScreenRegistry::instance();
    if (!pick || !registry.has(kDeathRegisterScreen)) return;
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick->keys.value(kNo).toInt());
    HandOverRecord.HouseholdName = pick->keys.value(kHouseholdName).toString();
    HandOverRecord.HouseholdClass = records::HouseholdClass::檀家;
    HandOverRecord.DeceasedName = pick->keys.value(kSecularName).toString();
    registry.open(kDeathRegisterScreen);
}

void 法要通::openHousehold() {
    const widgets::PickedRow* pick = list->selectedRow();
    auto& registry = screens::ScreenRegistry::instance();
    if (!pick || !registry.has(kHouseholdScreen)) return;
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick->keys.value(kNo).toInt());
    registry.open(kHouseholdScreen);
}
