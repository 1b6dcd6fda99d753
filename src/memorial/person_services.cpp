/*
 * Shows one person's services under a header and opens the record of the picked one. At load the
 * person's key is copied from HandOverRecord, and the header and the list are both looked up with
 * that copy. A click stores the row and hands over its scheduled date; opening writes the whole
 * key back to the record, waits, and fills the list again. Grid row 0 is the header, so service
 * row n belongs to scheduledDates_[n - 1], and a row number of 0 means none.
 */
#include "person_services.h"

#include <death_register.h>
#include <hand_over_record.h>
#include <memorial_services.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

using field_style::makeDisplayBox;
using field_style::makeLabel;

const QString kTitle = QStringLiteral("法要 記録");
const QString kNoDeathRegister = QStringLiteral("過去帳が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kNoService = QStringLiteral("照会者の法要は登録されていません");
const QString kServiceScreen = QStringLiteral("法要明");
constexpr int kVisibleRows = 16;

// The header is UTF-8 text, converted in setupGrid; the width is in twips.
struct Column {
    const char* header;
    int twips;
};
// The order here fixes the column numbers that FillList writes to, and kColumns must equal the
// number of entries. Moving or adding a column means changing all three together.
constexpr Column kColumnsOfGrid[] = {
    {"回忌名", 1500},
    {"回忌日", widgets::kEraDateTwips},
    {"法要日", widgets::kEraDateTwips},
    {"通知日", widgets::kEraDateTwips},
    {"予約日", widgets::kEraDateTwips},
    {"開始時間", 1200},
    {"施主", 1500},
    {"場所", 1500},
    {"備考", 2500},
};

}  // namespace

// The grid gets its columns from setupGrid before buildLayout fits its size to them, and
// buildLayout comes last because it places the widgets made here.
法要個::法要個() : Screen(QStringLiteral("法要個"), QStringLiteral("法要記録")) {
    setMessageTitle(kTitle);
    setFont(widgets::ResultGrid::listFont(9.75));

    frm21_dankag = makeDisplayBox(this, QStringLiteral("frm21_dankag"), 12, true);
    frm21_zoknameg = makeDisplayBox(this, QStringLiteral("frm21_zoknameg"), 12, true);
    frm21_zoknamek = makeDisplayBox(this, QStringLiteral("frm21_zoknamek"), 12, true);
    frm21_kaimyog = makeDisplayBox(this, QStringLiteral("frm21_kaimyog"), 12, true);
    frm21_kaimyok = makeDisplayBox(this, QStringLiteral("frm21_kaimyok"), 12, true);
    frm21_meigymd = makeDisplayBox(this, QStringLiteral("frm21_meigymd"), 10, true);
    frm21_kyounen = makeDisplayBox(this, QStringLiteral("frm21_kyounen"), 4, false);
    frm21_bikou = makeDisplayBox(this, QStringLiteral("frm21_bikou"), 25, true);

    frm21_tbl = new widgets::ResultGrid(this);
    frm21_tbl->setObjectName(QStringLiteral("frm21_tbl"));
    frm21_tbl->setGridFont(widgets::ResultGrid::listFont(9.75));
    frm21_tbl->setHeaderColour(QColor(255, 255, 0));
    frm21_tbl->setCellColour(field_style::kWhite);
    setupGrid(kMinimumServiceRows);
    // The column of the click is dropped: a click on any cell of a row picks the row.
    frm21_tbl->onClicked([this](int row, int) { guarded([this, row] { PickRow(row); }); });

    個別照会 = new QPushButton(QStringLiteral("個別照会"), this);
    個別照会->setObjectName(QStringLiteral("個別照会"));
    終了 = makeCloseButton();
    onClicked(個別照会, [this] { openService(); });
    buildLayout();
}

void 法要個::buildLayout() {
    auto* header = new QGridLayout;
    // Puts the caption in column 0 and the boxes side by side in column 1; the stretch takes the
    // spare width, so the boxes stay at the left.
    auto row = [&](int r, const QString& caption, const QList<QWidget*>& widgets) {
        header->addWidget(makeLabel(this, caption), r, 0, Qt::AlignRight | Qt::AlignVCenter);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) h->addWidget(w);
        h->addStretch();
        header->addLayout(h, r, 1);
    };
    row(0, QStringLiteral("檀家名"), {frm21_dankag, makeLabel(this, QStringLiteral("家"))});
    row(1, QStringLiteral("俗名"), {frm21_zoknameg, frm21_zoknamek});
    row(2, QStringLiteral("戒名"), {frm21_kaimyog, frm21_kaimyok});
    row(3, QStringLiteral("命日"),
        {frm21_meigymd, makeLabel(this, QStringLiteral("享年")), frm21_kyounen, makeLabel(this, QStringLiteral("備考")),
         frm21_bikou});

    // kVisibleRows sizes only the view: the grid itself holds 50 rows or more, header included.
    frm21_tbl->fitToColumns(kVisibleRows);

    auto* buttons = new QHBoxLayout;
    個別照会->setMinimumSize(90, 30);
    buttons->addWidget(個別照会);
    buttons->addStretch();
    終了->setMinimumSize(90, 30);
    buttons->addWidget(終了);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(header);
    outer->addWidget(frm21_tbl);
    outer->addLayout(buttons);
    // Holds the window at the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void 法要個::load() {
    opensScreens(個別照会, {kServiceScreen});
    // Copied before anything else, because other screens write to the same record while this one
    // is open.
    householdNo_ = HandOverRecord.HouseholdNo;
    householdName_ = HandOverRecord.HouseholdName;
    secularName_ = HandOverRecord.DeceasedName;
    RowsShown = ClickedRow = HighlightedRow = 0;
    LoadPersonHeader();
    FillList();
}

// Ends in one of three ways: the header from the entry, the header handed over, or a message.
// After the message the boxes keep what they held.
void 法要個::LoadPersonHeader() {
    db::Database db;
    const std::optional<records::DeathRegisterEntry> entry =
        records::findDeathRegisterEntry(db, householdNo_, householdName_, secularName_);
    if (!entry) {
        // A death checked but not registered yet has no entry: its opener
        // handed over the header it shows.
        if (!HandOverRecord.PosthumousName.isEmpty()) {
            ShowHandedOverHeader();
            return;
        }
        exclaim(kNoDeathRegister);
        return;
    }
    const records::DeathRegisterEntry& e = *entry;
    frm21_dankag->setText(e.tblkak_dnknameg);
    frm21_zoknameg->setText(e.tblkak_zokunameg);
    frm21_zoknamek->setText(e.tblkak_zokunamek);
    // Joins the stored parts as they are: 昭和, 50, 3 and 5 give 昭和50年3月5日.
    frm21_meigymd->setText(e.tblkak_mei_gname + e.tblkak_mei_gyy + QStringLiteral("年") + e.tblkak_mei_gmm +
                           QStringLiteral("月") + e.tblkak_mei_gdd + QStringLiteral("日"));
    frm21_kyounen->setText(QString::number(e.tblkak_kyounen));
    frm21_kaimyog->setText(e.tblkak_kaimyoug);
    frm21_kaimyok->setText(e.tblkak_kaimyouk);
    frm21_bikou->setText(e.tblkak_bikou);
}

// The two names come from the key kept at load, the other boxes from the record as it stands now.
void 法要個::ShowHandedOverHeader() {
    const HandOverRecordFields& r = HandOverRecord;
    frm21_dankag->setText(householdName_);
    frm21_zoknameg->setText(secularName_);
    frm21_zoknamek->setText(r.DeceasedKana);
    frm21_kaimyog->setText(r.PosthumousName);
    frm21_kaimyok->setText(r.PosthumousKana);
    frm21_meigymd->setText(eraDateText(r.DeathDate));
    frm21_kyounen->setText(QString::number(r.AgeAtDeath));
    frm21_bikou->setText(r.DeceasedRemarks);
}

// Goes down to no rows and columns first, so that nothing of the earlier list remains. FillList
// relies on this, since it leaves some cells unwritten and does not whiten the old highlight.
void 法要個::setupGrid(int serviceRows) {
    frm21_tbl->setRows(0);
    frm21_tbl->setCols(0);
    frm21_tbl->setRows(1 + serviceRows);
    frm21_tbl->setCols(kColumns);
    frm21_tbl->setFixedRows(1);
    for (int c = 0; c < kColumns; ++c) {
        frm21_tbl->setColumnWidthTwips(c, kColumnsOfGrid[c].twips);
        frm21_tbl->setText(0, c, QString::fromUtf8(kColumnsOfGrid[c].header));
    }
}

void 法要個::FillList() {
    db::Database db;
    const std::optional<std::vector<records::MemorialService>> services =
        records::servicesOfPerson(db, householdNo_, householdName_, secularName_);
    // No services or 3 give 49 service rows; 60 services give 60.
    setupGrid(std::max<int>(kMinimumServiceRows, services ? static_cast<int>(services->size()) : 0));
    RowsShown = 0;
    scheduledDates_.clear();
    // The refilled rows need not stand where they stood (a service deleted
    // on the record screen moves the later ones up): the pick and its
    // highlight go, and 個別照会 waits for a new click.
    ClickedRow = 0;
    HighlightedRow = 0;
    // By now the grid is blank and the counters are 0, so no row can be opened.
    if (!services) {
        exclaim(kNoService);
        return;
    }
    for (const records::MemorialService& s : *services) {
        // The first service goes to row 1 and its date to element 0. A service without a date
        // still adds an invalid one, or the later rows would hand over the wrong date.
        const int r = ++RowsShown;
        scheduledDates_.push_back(s.tblhoy_kaiki_yymd.value_or(QDate()));
        frm21_tbl->setText(r, 0, s.tblhoy_kaiki_mei);
        frm21_tbl->setCellAlignment(r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        frm21_tbl->setText(r, 1, eraDateText(s.tblhoy_kaiki_yymd));
        // The performed, notice and booking dates appear only when their flag is set, whatever the
        // date field holds.
        if (s.tblhoy_kaiki_s == records::PerformedFlag::Performed)
            frm21_tbl->setText(r, 2, eraDateText(s.tblhoy_kaiki_jymd));
        if (s.tblhoy_tsuchi_s == records::NoticeFlag::Noticed)
            frm21_tbl->setText(r, 3, eraDateText(s.tblhoy_tsuchi_ymd));
        if (s.tblhoy_kaiki_rs == records::BookedFlag::Booked) {
            frm21_tbl->setText(r, 4, eraDateText(s.tblhoy_kaiki_rymd));
            frm21_tbl->setText(r, 5, startTimeText(s.tblhoy_kaiki_ampm, s.tblhoy_kaiki_hour, s.tblhoy_kaiki_mint));
        }
        frm21_tbl->setText(r, 6, s.tblhoy_kaiki_seshug);
        frm21_tbl->setText(r, 7, s.tblhoy_kaiki_basho);
        frm21_tbl->setText(r, 8, s.tblhoy_bikou);
    }
}

// A click on the header changes nothing. ClickedRow is stored before the range check: with 5
// services, a click on row 7 shows the message, and openService then refuses 7.
void 法要個::PickRow(int row) {
    if (row == 0) return;
    ClickedRow = row;
    if (row > RowsShown) {
        exclaim(widgets::kOutOfRangeTryAgain);
        return;
    }
    HandOverRecord.ServiceDate = scheduledDates_[row - 1];
    // Must run before HighlightedRow changes, as it whitens the row stored there.
    HighlightRow();
    HighlightedRow = row;
}

// Whitens first and colours second, so that clicking the same row twice leaves it coloured.
void 法要個::HighlightRow() {
    if (HighlightedRow != 0)
        frm21_tbl->fillBackground(HighlightedRow, 0, HighlightedRow, kColumns - 1, field_style::kWhite);
    frm21_tbl->fillBackground(ClickedRow, 0, ClickedRow, kColumns - 1, field_style::kSelectedRow);
}

void 法要個::openService() {
    // Refuses both 0, left by a refill, and a blank row below the list; it also keeps the index
    // into scheduledDates_ in range.
    if (ClickedRow < 1 || ClickedRow > RowsShown) return;
    HandOverRecord.HouseholdNo = householdNo_;
    HandOverRecord.HouseholdName = householdName_;
    HandOverRecord.DeceasedName = secularName_;
    // The service picked here, whatever another screen wrote meanwhile; and
    // the service screen reads the person from the death register, so that
    // it never shows another person's data.
    HandOverRecord.ServiceDate = scheduledDates_[ClickedRow - 1];
    HandOverRecord.DeceasedKana.clear();
    // The screen may be destroyed while the modal one is open; its members may be touched only if
    // the pointer is still set.
    const QPointer<法要個> self(this);
    screens::ScreenRegistry::instance().openModal(kServiceScreen);
    if (!self) return;
    FillList();
}
