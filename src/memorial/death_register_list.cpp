/*
 * Shows one household's death register as a paged grid and opens two further screens for the
 * picked person. load() copies the household from HandOverRecord, and the grid's query and cell
 * writer use that copy, so it must run before loadFromFile() fills the first page. Opening a
 * screen writes the copy back into the record with the picked name, waits for that screen to
 * close, and then lists afresh.
 */
#include "death_register_list.h"

#include <database/database.h>
#include <death_register.h>
#include <era_calendar.h>
#include <hand_over_record.h>
#include <household_header.h>
#include <households.h>
#include <memorial_services.h>
#include <screens/screen_registry.h>
#include <widgets/list_layout.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "service_widgets.h"

namespace {

const QString kTitle = QStringLiteral("過去帳一覧");
const QString kEntryScreen = QStringLiteral("過去登");
const QString kServicesScreen = QStringLiteral("法要個");
const QString kNoEntry = QStringLiteral("照会の過去帳は登録されていません");

// The grid shows this many rows; a page of 30 scrolls.
constexpr int kVisibleRows = 20;

widgets::PagedListSettings listSettings() {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("俗名"), 1400, {}},       {QStringLiteral("命日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("戒名"), 2000, {}},       {QStringLiteral("享年"), 500, {}},
        {QStringLiteral("関係者"), 1400, {}},     {QStringLiteral("続柄"), 600, {}},
        {QStringLiteral("次回の法要"), 2000, {}}, {QStringLiteral("次回の法要日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // The rowid tells apart entries of one name and date of death (stored
    // under former household names).
    s.keyParts = {{QStringLiteral("tblkak_mei_ymd"), widgets::KeyType::Date},
                  {QStringLiteral("tblkak_zokunameg"), widgets::KeyType::Text},
                  {records::listRowKey, widgets::KeyType::Int64}};
    // A history slot holds a key when it holds the same name and row.
    s.comparedParts = {1, 2};
    // An index into keyParts: part 1 is the secular name.
    s.emptySlotPart = 1;
    s.previousPage = widgets::PreviousPageSearch::AllSlots;
    // The first page is searched from this key, so it has to sort before the entries to be listed.
    // It gives the date and the name but no row id.
    s.firstPageKey = [] { return widgets::PageKey{QDate(1600, 1, 1), QStringLiteral(" ")}; };
    // Column 8 is the last of the nine, so the highlight covers the whole row.
    s.highlightToColumn = 8;
    s.noRowMessage = kNoEntry;
    return s;
}

}  // namespace

過去一::過去一() : Screen(QStringLiteral("過去一"), kTitle) {
    setFont(widgets::ResultGrid::listFont(9.75));
    // After the font: the boxes are as wide as their texts in it.
    header = makeHouseholdHeaderBoxes(this);

    widgets::PagedListSettings settings = listSettings();
    // The lambda reads ScreenHouseholdNo when the list runs its query, not here: in the
    // constructor the number is still 0. The page key is not used to narrow the query.
    settings.query = [this](db::Database& db, const widgets::PageKey&) {
        return records::deathRegisterByDeath(db, ScreenHouseholdNo);
    };
    settings.writeCells = [this](const db::Row& row, widgets::RowCells& cells) { WriteEntryCells(row, cells); };
    // A pick alone hands over only the name; the household follows in openForPicked().
    settings.onPicked = [](const widgets::PickedRow& pick) { HandOverRecord.DeceasedName = pick.cells.value(0); };
    list = new widgets::PagedListGrid(std::move(settings), this);

    故人照会 = new QPushButton(QStringLiteral("故人照会"), this);
    故人照会->setObjectName(QStringLiteral("故人照会"));
    個別照会 = new QPushButton(QStringLiteral("個別法要"), this);
    個別照会->setObjectName(QStringLiteral("個別照会"));
    終了 = makeCloseButton();
    onClicked(故人照会, [this] { openForPicked(kEntryScreen); });
    onClicked(個別照会, [this] { openForPicked(kServicesScreen); });

    buildLayout();
}

void 過去一::buildLayout() {
    QGridLayout* top = layOutHouseholdHeader(header, this);
    widgets::layOutListScreen(this, top, list, {故人照会, 個別照会, list->previousPageButton(), list->nextPageButton()},
                              終了, kVisibleRows, 6);
}

void 過去一::load() {
    opensScreens(故人照会, {kEntryScreen});
    opensScreens(個別照会, {kServicesScreen});

    // Taken once, so every page is judged by the same day even when the screen stays open past
    // midnight.
    Today = QDate::currentDate();
    ScreenHouseholdNo = HandOverRecord.HouseholdNo;
    ScreenHouseholdName = HandOverRecord.HouseholdName;
}

void 過去一::loadFromFile() {
    ShowHouseholdHeader(*this, header);
    showListedName(list->fillFirstPage());
}

// A filled list puts the name from the hand-over over the one the header shows; with an empty list
// the header's text stays.
void 過去一::showListedName(bool filled) {
    if (filled) header.frm21_dankag->setText(ScreenHouseholdName);
}

void 過去一::WriteEntryCells(const db::Row& row, widgets::RowCells& cells) const {
    const QString name = row.text(QStringLiteral("tblkak_zokunameg"));
    cells.set(0, name);
    // The date is joined from its stored era parts, not converted: 令和, 5, 3 and 12 give 令和5年3月12日.
    cells.set(1, row.text(QStringLiteral("tblkak_mei_gname")) + row.text(QStringLiteral("tblkak_mei_gyy")) +
                     QStringLiteral("年") + row.text(QStringLiteral("tblkak_mei_gmm")) + QStringLiteral("月") +
                     row.text(QStringLiteral("tblkak_mei_gdd")) + QStringLiteral("日"));
    cells.set(2, row.text(QStringLiteral("tblkak_kaimyoug")));
    // A field without value shows an empty cell.
    const QString age = QStringLiteral("tblkak_kyounen");
    // Null is tested first so that a stored age of 0 still shows as 0.
    cells.set(3, row.isNull(age) ? QString() : QString::number(row.integer(age)));
    cells.set(4, row.text(QStringLiteral("tblkak_kankeisha")));
    cells.set(5, row.text(QStringLiteral("tblkak_zokugara")), Qt::AlignCenter);

    db::Database db;
    QString serviceName;
    QString serviceDate;
    // One lookup for each row written. It goes by household and secular name, not by row id, so
    // two entries of one name show the same service.
    if (const auto next = records::nextPendingService(db, ScreenHouseholdNo, ScreenHouseholdName, name, Today)) {
        serviceName = next->tblhoy_kaiki_mei;
        QString era;
        QString eraYear;
        // The dereference relies on a pending service having its scheduled date. Only the full
        // text is shown; era and eraYear just receive the other results.
        DateToEraText(*next->tblhoy_kaiki_yymd, serviceDate, era, eraYear);
    }
    cells.set(6, serviceName, Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(7, serviceDate);
    cells.set(8, row.text(QStringLiteral("tblkak_bikou")), Qt::AlignLeft | Qt::AlignVCenter);
}

void 過去一::openForPicked(const QString& screen) {
    const widgets::PickedRow* picked = list->selectedRow();
    if (!picked) return;
    // Written again at each opening, because other screens may have changed the record since
    // load().
    HandOverRecord.HouseholdNo = ScreenHouseholdNo;
    HandOverRecord.HouseholdName = ScreenHouseholdName;
    HandOverRecord.DeceasedName = picked->cells.value(0);

    const QPointer<過去一> self(this);
    screens::ScreenRegistry::instance().openModal(screen);
    // The screen may be destroyed while the modal one is open, so no member may be touched before
    // self is tested.
    if (!self) return;
    showListedName(list->startListing(widgets::Histories::Erase));
}
