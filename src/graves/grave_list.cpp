/*
 * Lists the plots of one section and opens the picked one for editing. Choosing a section stores
 * it in section_ and starts the list, whose query reads section_ back; each row carries its grave
 * and household numbers as pick keys. The two buttons pass these numbers on through the global
 * HandOverRecord, open another screen modally and list the section afresh once it has closed. The
 * settings must be complete before the grid is made, since they are moved into it.
 */
#include "grave_list.h"

#include <hand_over_record.h>
#include <plots.h>
#include <screens/screen_registry.h>
#include <section_list.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/list_layout.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "plot_form.h"

namespace {

const QString kTitle = QStringLiteral("お墓一覧");
const QString kNoPlot = QStringLiteral("照会の区画にお墓はありません。登録内容を確認して下さい");
const QString kNotTied = QStringLiteral("お墓と檀家さんの紐付けができていません");
const QString kNoKey = QStringLiteral("tblhak_no");
const QString kHouseholdKey = QStringLiteral("tblhak_dnk_no");

// Household 0 means no household here. A key the row does not carry also comes out as 0, because
// an invalid QVariant converts to 0.
qint16 pickedValue(const widgets::PickedRow& pick, const QString& key) {
    return static_cast<qint16>(pick.keys.value(key).toInt());
}

}  // namespace

お墓一::お墓一() : Screen(QStringLiteral("お墓一"), kTitle) {
    setFont(widgets::ResultGrid::listFont(9.75));
    frm21_block = makeSectionBox(this);

    widgets::PagedListSettings s;
    s.title = kTitle;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    s.columns = {
        {QStringLiteral("管理NO"), 800, {}},       {QStringLiteral("区画"), 1200, {}},
        {QStringLiteral("番地"), 800, left},       {QStringLiteral("檀家NO"), 800, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("区分"), 600, {}},         {QStringLiteral("檀家名"), 800, {}},
        {QStringLiteral("墓標名"), 2000, {}},      {QStringLiteral("使用開始日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("使用料"), kFeeTwips, {}}, {QStringLiteral("管理費請求日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("管理費"), kFeeTwips, {}}, {QStringLiteral("廃棄日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // Lots are not unique (a plot entered on a disposed one's place): the
    // number, by which the query orders plots of one lot, ends the key.
    s.keyParts = {{QStringLiteral("tblhak_banchi1"), widgets::KeyType::Text},
                  {QStringLiteral("tblhak_banchi2"), widgets::KeyType::Text},
                  {kNoKey, widgets::KeyType::Int16}};
    s.previousPageStopParts = {0, 1};
    // Reads section_ when called, not when the settings are built, so it follows the section
    // chosen last.
    s.firstPageKey = [this] { return widgets::PageKey{section_, QString()}; };
    s.highlightToColumn = 12;
    s.noRowMessage = kNoPlot;
    s.refuseHeaderClick = true;
    // The page key is ignored: the query is put for the whole section, whichever page is wanted.
    s.query = [this](db::Database& db, const widgets::PageKey&) { return records::plotsOfSection(db, section_); };
    s.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
        writePlotListCells(row, cells, {.zeroHouseholdShown = false, .disposalDateOfInUsePlots = false});
    };
    // The numbers come from the row, not from the cells: the 檀家NO cell stays blank for household
    // 0, yet OpenPlot needs that 0 to choose its screen.
    s.pickKeys = [](const db::Row& row) {
        return QVariantMap{{kNoKey, row.integer(kNoKey)}, {kHouseholdKey, row.integer(kHouseholdKey)}};
    };
    list = new widgets::PagedListGrid(std::move(s), this);

    お墓 = field_style::makeButton(this, QStringLiteral("お墓"), QStringLiteral("お墓情報"));
    檀家 = field_style::makeButton(this, QStringLiteral("檀家"), QStringLiteral("檀家情報"));
    終了 = makeCloseButton();
    buildLayout();

    QObject::connect(frm21_block, &QComboBox::activated, this, [this] { guarded([this] { SelectSection(); }); });
    widgets::fillWhenOpenedEmpty(frm21_block, [this] { guarded([this] { FillSectionList(frm21_block); }); });
    onClicked(お墓, [this] { OpenPlot(); });
    onClicked(檀家, [this] { OpenHousehold(); });
}

void お墓一::buildLayout() {
    auto* head = new QHBoxLayout;
    head->addWidget(field_style::makeLabel(this, QStringLiteral("お墓の位置(区画）")));
    head->addWidget(frm21_block);
    for (QPushButton* b : {list->previousPageButton(), list->nextPageButton()}) {
        b->setMinimumSize(90, 30);
        head->addWidget(b);
    }
    head->addStretch();
    widgets::layOutListScreen(this, head, list, {お墓, 檀家}, 終了, kListRows);
}

void お墓一::load() {
    opensScreens(お墓, {QStringLiteral("お墓新"), QStringLiteral("お墓登")});
    opensScreens(檀家, {QStringLiteral("檀家登")});
    list->setupGrid();
}

void お墓一::loadFromFile() { FillSectionList(frm21_block); }

void お墓一::SelectSection() { ::SelectSection(frm21_block, *list, section_, messageTitle()); }

void お墓一::OpenPlot() {
    const widgets::PickedRow* pick = list->selectedRow();
    if (!pick) return;
    const qint16 household = pickedValue(*pick, kHouseholdKey);
    // The record is global and may still hold another screen's numbers, so it is reset before the
    // new ones go in; resetting afterwards would lose them.
    ResetHandOverRecord();
    HandOverRecord.GraveNo = pickedValue(*pick, kNoKey);
    HandOverRecord.HouseholdNo = household;
    HandOverRecord.HouseholdKana.clear();  // お墓登 reads the household afresh
    // A pick with household 0 opens お墓新, which looks the plot up by HandOverRecord.GraveNo; one
    // with household 12 opens お墓登.
    openAndRelist(household < 1 ? QStringLiteral("お墓新") : QStringLiteral("お墓登"));
}

void お墓一::OpenHousehold() {
    const widgets::PickedRow* pick = list->selectedRow();
    if (!pick) return;
    const qint16 household = pickedValue(*pick, kHouseholdKey);
    // An untied plot has no household to show, so this stops before the hand-over record is
    // touched.
    if (household < 1) {
        exclaim(kNotTied);
        return;
    }
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = household;
    openAndRelist(QStringLiteral("檀家登"));
}

void お墓一::openAndRelist(const QString& screen) {
    // The modal call returns after the other screen has closed, and this screen may have been
    // destroyed meanwhile. QPointer turns null then, so list is not reached through a dead object.
    const QPointer<お墓一> self(this);
    screens::ScreenRegistry::instance().openModal(screen);
    if (!self) return;
    list->startListing(widgets::Histories::Erase);
}
