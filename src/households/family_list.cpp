#include "family_list.h"

#include <hand_over_record.h>
#include <household_header.h>
#include <households.h>
#include <screens/screen_registry.h>
#include <widgets/list_layout.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("家族一覧");
const QString kMemberScreen = QStringLiteral("家族登");
const QString kDeathRegisterScreen = QStringLiteral("過去登");
const QString kNoMember = QStringLiteral("照会の家族情報は登録されていません");
// Compared with the stored relationship text: a living member with exactly this text gets the mark
// 当主.
const QString kHead = QStringLiteral("本人");

// The grid shows this many member rows; a page of 30 scrolls.
constexpr int kVisibleRows = 20;

widgets::PagedListSettings listSettings() {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("当主"), 600, {}},
        {QStringLiteral("氏名"), 1400, {}},
        {QStringLiteral("続柄"), 600, {}},
        {QStringLiteral("生死"), 600, {}},
        {QStringLiteral("生年月日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("年齢"), 500, {}},
        {QStringLiteral("同居"), 600, {}},
        {QStringLiteral("住所"), 2500, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // The rowid tells apart members of one name and birth date (stored
    // under former household names).
    s.keyParts = {{records::familyListNameKey, widgets::KeyType::Text},
                  {records::familyListBirthKey, widgets::KeyType::Date},
                  {records::listRowKey, widgets::KeyType::Int64}};
    s.comparedParts = {0, 2};
    s.emptySlotPart = 0;
    s.previousPage = widgets::PreviousPageSearch::AllSlots;
    // The lowest key: page 1 begins with the first member, also one without
    // a birth date.
    s.firstPageKey = [] { return widgets::PageKey{QString(), records::noBirthDateKey()}; };
    s.highlightToColumn = 8;
    s.noRowMessage = kNoMember;
    return s;
}

}  // namespace

家族一::家族一() : Screen(QStringLiteral("家族一"), kTitle) {
    setFont(widgets::ResultGrid::listFont(9.75));
    // After the font: the boxes are as wide as their texts in it.
    header = makeHouseholdHeaderBoxes(this);

    widgets::PagedListSettings settings = listSettings();
    // The page key is not used: the query depends on the household alone. ScreenHouseholdNo is
    // read when the query runs, not when the lambda is made, so it sees the number load has set.
    settings.query = [this](db::Database& db, const widgets::PageKey&) {
        return records::familyMembersByBirth(db, ScreenHouseholdNo);
    };
    settings.writeCells = &家族一::WriteMemberCells;
    // Living or deceased is told from the cell, not from the record: WriteMemberCells leaves
    // column 3 empty for a living member and writes 死 for a deceased one. A change of that text
    // must keep the living cell empty, or OpenPickedMember would choose the wrong screen.
    settings.onPicked = [this](const widgets::PickedRow& pick) {
        PickedMemberName = pick.cells.value(1);
        PickedMemberDeceased = pick.cells.value(3).isEmpty() ? 0 : 1;
    };
    list = new widgets::PagedListGrid(std::move(settings), this);

    個別照会 = new QPushButton(QStringLiteral("個別照会"), this);
    個別照会->setObjectName(QStringLiteral("個別照会"));
    終了 = makeCloseButton();
    onClicked(個別照会, [this] { OpenPickedMember(); });

    buildLayout();
}

void 家族一::buildLayout() {
    QGridLayout* top = layOutHouseholdHeader(header, this);
    widgets::layOutListScreen(this, top, list, {個別照会, list->previousPageButton(), list->nextPageButton()}, 終了,
                              kVisibleRows, 6);
}

void 家族一::load() {
    opensScreens(個別照会, {kMemberScreen, kDeathRegisterScreen}, Opens::Any);

    ScreenHouseholdNo = HandOverRecord.HouseholdNo;
    ScreenHouseholdName = HandOverRecord.HouseholdName;
}

// The header is shown first, because showListedName then writes over its name box. If the page
// lists nobody, the name ShowHouseholdHeader gave stays.
void 家族一::loadFromFile() {
    ShowHouseholdHeader(*this, header);
    showListedName(list->fillFirstPage());
}

// Each fill that lists members writes the household name of the list into
// the header, as the grid's set-up did.
void 家族一::showListedName(bool filled) {
    if (filled) header.frm21_dankag->setText(ScreenHouseholdName);
}

// A deceased member gets only name, relationship, 死 and remarks; columns 4 to 7 stay empty for
// him. 当主 needs both a living member and the relationship 本人, so a deceased head is not marked.
void 家族一::WriteMemberCells(const db::Row& row, widgets::RowCells& cells) {
    const QString relationship = row.text(QStringLiteral("tblkzk_zokugara"));
    const bool living = records::isLivingMember(row);
    cells.set(0, living && relationship == kHead ? QStringLiteral("当主") : QString());
    cells.set(1, row.text(QStringLiteral("tblkzk_nameg")));
    cells.set(2, relationship);
    cells.set(3, living ? QString() : QStringLiteral("死"));
    if (living) {
        // The date is put together from the stored era texts, not from the Western date: 昭和, 30, 5
        // and 3 show as 昭和30年5月3日. The age below uses the Western date instead, so either cell can
        // be filled without the other.
        const QString era = row.text(QStringLiteral("tblkzk_sei_gname"));
        const QString year = row.text(QStringLiteral("tblkzk_sei_gyy"));
        const QString month = row.text(QStringLiteral("tblkzk_sei_gmm"));
        const QString day = row.text(QStringLiteral("tblkzk_sei_gdd"));
        // A member registered without a birth date shows none, rather than
        // the bare "年月日".
        if (!(era + year + month + day).isEmpty())
            cells.set(4, era + year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日"));
        // Calendar years, not completed years of age.
        if (const std::optional<QDate> born = row.date(QStringLiteral("tblkzk_sei_ymd")))
            cells.set(5, QString::number(QDate::currentDate().year() - born->year()));
        // Any code other than 同居 counts as living apart. Only then is the address shown, as the
        // others live at the household's own.
        const bool together = row.text(QStringLiteral("tblkzk_dohkyokbn")) == records::Cohabitation::同居;
        cells.set(6, together ? QStringLiteral("同") : QStringLiteral("別"));
        if (!together) cells.set(7, row.text(QStringLiteral("tblkzk_jusho1")));
    }
    cells.set(8, row.text(QStringLiteral("tblkzk_bikou")), Qt::AlignLeft | Qt::AlignVCenter);
}

// Does nothing without a selected row, so a pick remembered from an earlier listing is not opened.
// HandOverRecord is written only after canOpen has agreed; a refusal leaves it as it was.
void 家族一::OpenPickedMember() {
    if (!list->selectedRow()) return;
    const QString target = PickedMemberDeceased == 0 ? kMemberScreen : kDeathRegisterScreen;
    // The button stands for either screen; the pick says which one opens.
    if (!canOpen(target)) return;

    // The opened screen works on the household listed here.
    HandOverRecord.HouseholdNo = ScreenHouseholdNo;
    HandOverRecord.HouseholdName = ScreenHouseholdName;
    // Only the name field of the opened screen is written; the other keeps its earlier value.
    if (PickedMemberDeceased == 0)
        HandOverRecord.MemberName = PickedMemberName;
    else
        HandOverRecord.DeceasedName = PickedMemberName;

    // This screen may be destroyed while the modal one runs. The pointer turns null in that case,
    // and no member may be touched afterwards.
    const QPointer<家族一> self(this);
    screens::ScreenRegistry::instance().openModal(target);
    if (!self) return;
    showListedName(list->startListing(widgets::Histories::Erase));
}
