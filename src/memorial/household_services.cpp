/*
 * Lists the memorial services of one household and opens either the picked service or the deceased
 * person's register entry. load() takes the household number from HandOverRecord, fills the header
 * from the record or from the household's row, and then starts the list, whose query reads that
 * number. Both buttons go through handOverPick(), which puts the household and the picked row into
 * the record for the next screen. The service screen is waited for and the list restarted; the
 * register entry is opened without either.
 */
#include "household_services.h"

#include <hand_over_record.h>
#include <households.h>
#include <memorial_services.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>
#include <widgets/list_layout.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

using field_style::makeDisplayBox;
using field_style::makeLabel;

const QString kTitle = QStringLiteral("檀家法要一覧");
const QString kNoService = QStringLiteral("照会の檀家に法要はありません。登録内容を確認して下さい");
const QString kServiceScreen = QStringLiteral("法要明");
const QString kDeathRegisterScreen = QStringLiteral("過去登");

// Names under which pickKeys stores a row's values and handOverPick() reads them back; both sides
// must use the same ones.
const QString kSecularName = QStringLiteral("secularName");
const QString kScheduled = QStringLiteral("scheduled");

widgets::PagedListSettings listSettings() {
    widgets::PagedListSettings s;
    s.title = kTitle;
    // The twelfth column, index 11, has no caption and lies outside the highlight; WriteCells()
    // puts the scheduled date there in plain year/month/day form.
    s.columns = {
        {QStringLiteral("俗名"), 1400, {}},
        {QStringLiteral("戒名"), 1400, {}},
        {QStringLiteral("回忌名"), 1200, {}},
        {QStringLiteral("回忌日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("区分"), 500, {}},
        {QStringLiteral("法要日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("場所"), 1000, {}},
        {QStringLiteral("施主"), 1400, {}},
        {QStringLiteral("予約日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("開始時間"), kStartTimeTwips, {}},
        {QStringLiteral("備考"), 2500, {}},
        {QString(), -1, {}},
    };
    // Several of the household's dead may have a service on one date.
    s.keyParts = {{QStringLiteral("tblhoy_kaiki_yymd"), widgets::KeyType::Date},
                  {records::listRowKey, widgets::KeyType::Int64}};
    // An index into keyParts: here part 0, the scheduled date.
    s.emptySlotPart = 0;
    s.previousPage = widgets::PreviousPageSearch::StopsAtEmptySlot;
    s.firstPageKey = [] { return widgets::PageKey{QDate(1600, 1, 1)}; };
    s.historySize = 50;
    // Column 10 holds the remarks, the last column with a caption.
    s.highlightToColumn = 10;
    s.noRowMessage = kNoService;
    // Keeps the name and the date as values beside the cells, so the hand-over need not turn era
    // text back into a date. A row without a scheduled date yields an invalid QDate.
    s.pickKeys = [](const db::Row& row) {
        return QVariantMap{{kSecularName, row.text(QStringLiteral("tblhoy_zokunameg"))},
                           {kScheduled, row.date(QStringLiteral("tblhoy_kaiki_yymd")).value_or(QDate())}};
    };
    return s;
}

}  // namespace

法要檀::法要檀() : Screen(QStringLiteral("法要檀"), QStringLiteral("檀家・法要一覧")) {
    // Messages carry kTitle, which differs from the window caption given to the base class by the
    // missing middle dot.
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    frm21_dankag = makeDisplayBox(this, QStringLiteral("frm21_dankag"), 12, true);
    frm21_toshug = makeDisplayBox(this, QStringLiteral("frm21_toshug"), 12, true);
    frm21_toshuk = makeDisplayBox(this, QStringLiteral("frm21_toshuk"), 12, true);
    frm21_jyusho1 = makeDisplayBox(this, QStringLiteral("frm21_jyusho1"), 25, true);
    frm21_chiku = makeDisplayBox(this, QStringLiteral("frm21_chiku"), 10, true);
    frm21_bikou = makeDisplayBox(this, QStringLiteral("frm21_bikou"), 25, true);

    widgets::PagedListSettings settings = listSettings();
    // householdNo_ is read each time the query runs, so load() must set it before the listing
    // starts. The page key does not narrow the query.
    settings.query = [this](db::Database& db, const widgets::PageKey&) {
        return records::servicesOfHousehold(db, householdNo_);
    };
    // Needs no screen object: the cells depend on the row alone.
    settings.writeCells = &法要檀::WriteCells;
    list = new widgets::PagedListGrid(std::move(settings), this);

    個別照会 = new QPushButton(QStringLiteral("法要詳細"), this);
    個別照会->setObjectName(QStringLiteral("個別照会"));
    故人照会 = new QPushButton(QStringLiteral("故人照会"), this);
    故人照会->setObjectName(QStringLiteral("故人照会"));
    終了 = makeCloseButton();

    onClicked(個別照会, [this] { openService(); });
    onClicked(故人照会, [this] { openDeceased(); });
    buildLayout();
}

void 法要檀::buildLayout() {
    auto* header = new QGridLayout;
    // Places a caption right-aligned in its grid cell, next to the box it names, and gives it an
    // object name.
    auto addLabel = [&](const char* name, const QString& caption, int row, int col) {
        QLabel* l = makeLabel(this, caption);
        l->setObjectName(QString::fromUtf8(name));
        header->addWidget(l, row, col, Qt::AlignRight | Qt::AlignVCenter);
    };
    addLabel("Label1", QStringLiteral("檀家名"), 0, 0);
    header->addWidget(frm21_dankag, 0, 1, Qt::AlignLeft);
    addLabel("Label5", QStringLiteral("当主氏名"), 0, 2);
    // The head's name and kana share one grid cell, so they stay side by side whatever the column
    // widths.
    auto* head = new QHBoxLayout;
    head->addWidget(frm21_toshug);
    head->addWidget(frm21_toshuk);
    header->addLayout(head, 0, 3, Qt::AlignLeft);
    addLabel("Label13", QStringLiteral("住所1"), 1, 0);
    header->addWidget(frm21_jyusho1, 1, 1, Qt::AlignLeft);
    addLabel("Label7", QStringLiteral("地区"), 1, 2);
    header->addWidget(frm21_chiku, 1, 3, Qt::AlignLeft);
    addLabel("Label6", QStringLiteral("備考"), 2, 0);
    header->addWidget(frm21_bikou, 2, 1, Qt::AlignLeft);
    // The empty column 4 takes the spare width, which keeps the boxes together at the left.
    header->setColumnStretch(4, 1);

    widgets::layOutListScreen(this, header, list,
                              {個別照会, 故人照会, list->previousPageButton(), list->nextPageButton()}, 終了);
}

void 法要檀::load() {
    opensScreens(個別照会, {kServiceScreen});
    opensScreens(故人照会, {kDeathRegisterScreen});

    // The grid is set up and the number taken before startListing() at the end, which needs both.
    list->setupGrid();
    householdNo_ = HandOverRecord.HouseholdNo;
    // A kana in the record tells that its household part is filled.
    if (!HandOverRecord.HouseholdKana.isEmpty()) {
        frm21_dankag->setText(HandOverRecord.HouseholdName);
        frm21_toshug->setText(HandOverRecord.HeadName);
        frm21_toshuk->setText(HandOverRecord.HeadKana);
        frm21_jyusho1->setText(HandOverRecord.Address1);
        frm21_chiku->setText(HandOverRecord.District);
        frm21_bikou->setText(HandOverRecord.HouseholdRemarks);
    } else {
        LoadHouseholdHeader();
    }
    list->startListing(widgets::Histories::Erase);
}

// Used when the record brings no household data. If no household is found the boxes keep their
// text, and load() goes on to list by the number all the same.
void 法要檀::LoadHouseholdHeader() {
    const std::optional<records::Household> household = service_widgets::householdOfService(*this, householdNo_);
    if (!household) return;
    frm21_dankag->setText(household->tbldnk_nameg);
    frm21_toshug->setText(household->tbldnk_toshug);
    frm21_toshuk->setText(household->tbldnk_toshuk);
    frm21_jyusho1->setText(household->tbldnk_jyusho1);
    frm21_chiku->setText(household->tbldnk_chiku);
    frm21_bikou->setText(household->tbldnk_bikou);
}

void 法要檀::WriteCells(const db::Row& row, widgets::RowCells& cells) {
    const std::optional<QDate> scheduled = row.date(QStringLiteral("tblhoy_kaiki_yymd"));
    cells.set(0, row.text(QStringLiteral("tblhoy_zokunameg")));
    cells.set(1, row.text(QStringLiteral("tblhoy_kaimyog")));
    cells.set(2, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(3, eraDateText(scheduled));
    // The same date as column 3, as in 2024/03/05, or empty when the row has none.
    cells.set(11, scheduled ? scheduled->toString(QStringLiteral("yyyy/MM/dd")) : QString());
    // Performed is tested before booked, so a service that was booked and then held shows 済 with
    // its actual date and leaves the booking date and start time unset. One that is neither leaves
    // columns 4, 5, 8 and 9 unset.
    if (row.integer(QStringLiteral("tblhoy_kaiki_s")) == records::PerformedFlag::Performed) {
        cells.set(4, QStringLiteral("済"));
        cells.set(5, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_jymd"))));
    } else if (row.integer(QStringLiteral("tblhoy_kaiki_rs")) == records::BookedFlag::Booked) {
        cells.set(4, QStringLiteral("予"));
        cells.set(8, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_rymd"))));
        // The start time is stored in three fields, the half of the day, the hour and the minute,
        // and joined to one text here.
        cells.set(9, startTimeText(row.text(QStringLiteral("tblhoy_kaiki_ampm")),
                                   static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_hour"))),
                                   static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_mint")))));
    }
    cells.set(6, row.text(QStringLiteral("tblhoy_kaiki_basho")));
    cells.set(7, row.text(QStringLiteral("tblhoy_kaiki_seshug")));
    cells.set(10, row.text(QStringLiteral("tblhoy_bikou")), Qt::AlignLeft | Qt::AlignVCenter);
}

// The household and the picked row's person into the record; false when no
// row of the page shown is picked.
bool 法要檀::handOverPick() {
    const widgets::PickedRow* pick = list->selectedRow();
    if (!pick) return false;
    // Nothing is written before a pick is certain, so a false return leaves the record as it was.
    HandOverRecord.HouseholdNo = householdNo_;
    HandOverRecord.HouseholdNo2 = 0;
    // The name comes from the box, which holds it whether the header was filled from the record or
    // from the database.
    HandOverRecord.HouseholdName = frm21_dankag->text();
    HandOverRecord.HouseholdClass = records::HouseholdClass::檀家;
    HandOverRecord.DeceasedName = pick->keys.value(kSecularName).toString();
    HandOverRecord.ServiceDate = pick->keys.value(kScheduled).toDate();
    return true;
}

void 法要檀::openService() {
    if (!handOverPick()) return;
    // The service screen reads the person from the death register.
    HandOverRecord.DeceasedKana.clear();
    // The modal screen may outlive this one; the guard is tested before the list is used again.
    const QPointer<法要檀> self(this);
    screens::ScreenRegistry::instance().openModal(kServiceScreen);
    if (!self) return;
    // The service may have been changed meanwhile, so the rows are read again from page 1 and the
    // old page history is dropped.
    list->startListing(widgets::Histories::Erase);
}

void 法要檀::openDeceased() {
    // Saved first because handOverPick() overwrites it. If the record holds 2024/05/01 and the
    // picked row is scheduled for 2025/03/10, the record holds 2024/05/01 again when the register
    // entry opens.
    const QDate serviceDate = HandOverRecord.ServiceDate;
    if (!handOverPick()) return;
    // Only 個別照会 hands a service over.
    HandOverRecord.ServiceDate = serviceDate;
    // No member is used after this call, so no guard is needed as in openService().
    screens::ScreenRegistry::instance().open(kDeathRegisterScreen);
}
