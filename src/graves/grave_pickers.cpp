/*
 * Builds two modal pick lists that share one frame: a paged grid, its paging buttons, 紐付け and 終了.
 * Each derived constructor completes commonSettings with its own key and query, hands the result
 * to GravePicker, then calls buildLayout once its extra widgets exist. A pick travels through
 * HandOverRecord.PickedGraveNo, written at the moment of picking, so the buttons merely keep or
 * clear it before closing. 紐区画 waits for a section, whereas 紐墓標 fills its first page at load.
 */
#include "grave_pickers.h"

#include <database/database.h>
#include <hand_over_record.h>
#include <plots.h>
#include <section_list.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "plot_form.h"

namespace {

const QString kNoPlot = QStringLiteral("照会の区画にお墓はありません。登録内容を確認して下さい");
const QColor kLightYellow{255, 255, 192};
const QString kNoKey = QStringLiteral("tblhak_no");

// Fills the seven columns declared in commonSettings, by position. The household goes through
// QString::number, so household 0 shows as 0 here, where お墓一覧 leaves the cell blank.
void writePlotCells(const db::Row& row, widgets::RowCells& cells) {
    cells.set(0, row.text(QStringLiteral("tblhak_no")));
    cells.set(1, row.text(QStringLiteral("tblhak_banchi1")));
    cells.set(2, row.text(QStringLiteral("tblhak_banchi2")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(3, QString::number(row.integer(QStringLiteral("tblhak_dnk_no"))));
    cells.set(4, row.text(QStringLiteral("tblhak_dnk_kbn")));
    cells.set(5, row.text(QStringLiteral("tblhak_dnk_nameg")));
    cells.set(6, row.text(QStringLiteral("tblhak_bohyo_mei")));
}

}  // namespace

// Static because the derived constructors call it while their GravePicker base does not exist yet.
// The caller still has to add keyParts and query.
widgets::PagedListSettings GravePicker::commonSettings(const QString& title, double fontPointSize) {
    widgets::PagedListSettings s;
    s.title = title;
    s.columns = {
        {QStringLiteral("管理NO"), 800, {}},  {QStringLiteral("区画"), 1500, {}}, {QStringLiteral("番地"), 800, {}},
        {QStringLiteral("檀家NO"), 800, {}},  {QStringLiteral("区分"), 600, {}},  {QStringLiteral("檀家名"), 800, {}},
        {QStringLiteral("墓標名"), 2000, {}},
    };
    s.highlightToColumn = 6;
    s.fontPointSize = fontPointSize;
    s.noRowMessage = kNoPlot;
    s.writeCells = &writePlotCells;
    s.pickKeys = [](const db::Row& row) { return QVariantMap{{kNoKey, row.integer(kNoKey)}}; };
    // Each pick overwrites the last: after picking 7 and then 12, the record already holds 12
    // before 紐付け is pressed.
    s.onPicked = [](const widgets::PickedRow& pick) {
        HandOverRecord.PickedGraveNo = static_cast<qint16>(pick.keys.value(kNoKey).toInt());
    };
    return s;
}

GravePicker::GravePicker(const QString& name, const QString& caption, const QString& title,
                         widgets::PagedListSettings settings)
    : Screen(name, caption) {
    setMessageTitle(title);
    setFont(widgets::ResultGrid::listFont(9.75));
    field_style::setBackground(this, kLightYellow);
    setAutoFillBackground(true);
    list = new widgets::PagedListGrid(std::move(settings), this);
    紐付け = new QPushButton(QStringLiteral("紐付け"), this);
    紐付け->setObjectName(QStringLiteral("紐付け"));
    終了 = new QPushButton(QStringLiteral("終了"), this);
    終了->setObjectName(QStringLiteral("終了"));
    onClicked(紐付け, [this] { closeScreen(); });
    onClicked(終了, [this] {
        // Cleared before closing, because the screen that opened this one goes on once it closes
        // and would find the abandoned pick.
        HandOverRecord.PickedGraveNo = 0;
        closeScreen();
    });
}

// The grid gets its size first, as SetFixedSize holds the window to the layout's size hint. The
// derived constructors call this rather than GravePicker, since top is made there; a null top
// leaves the paging buttons alone in the head row.
void GravePicker::buildLayout(QWidget* top) {
    list->grid()->fitToColumns(kListRows);
    widgets::ResultGrid* grid = list->grid();

    auto* head = new QHBoxLayout;
    if (top) head->addWidget(top);
    head->addStretch();
    for (QPushButton* b : {list->previousPageButton(), list->nextPageButton()}) {
        b->setMinimumSize(90, 30);
        head->addWidget(b);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {紐付け, 終了}) {
        b->setMinimumSize(90, 30);
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(grid);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// This lambda runs before the base class and section_ are constructed. It may store this in the
// callbacks but must not read a member; the callbacks read section_ later, when they are called.
紐区画::紐区画()
    : GravePicker(QStringLiteral("紐区画"), QStringLiteral("お墓紐付区画"), QStringLiteral("お墓紐付･区画"), [this] {
          widgets::PagedListSettings s = commonSettings(QStringLiteral("お墓紐付･区画"), 9);
          // Plots of one lot follow one another by number.
          s.keyParts = {{QStringLiteral("tblhak_banchi1"), widgets::KeyType::Text},
                        {QStringLiteral("tblhak_banchi2"), widgets::KeyType::Text},
                        {kNoKey, widgets::KeyType::Int16}};
          s.firstPageKey = [this] { return widgets::PageKey{section_, QString()}; };
          s.query = [this](db::Database& db, const widgets::PageKey&) { return records::plotsOfSection(db, section_); };
          // A vacant plot, or one tied to no household, disposed or not.
          s.counts = [](const db::Row& row) { return records::isVacantOrUntied(row); };
          return s;
      }()) {
    frm21_block = makeSectionBox(this);
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("お墓の位置(区画）"), top);
    field_style::setBackground(caption, kLightYellow);
    row->addWidget(caption);
    row->addWidget(frm21_block);
    buildLayout(top);
    QObject::connect(frm21_block, &QComboBox::activated, this, [this] { guarded([this] { SelectSection(); }); });
    widgets::fillWhenOpenedEmpty(frm21_block, [this] { guarded([this] { FillSectionList(frm21_block); }); });
}

// No page is filled here, as no section has been chosen yet; SelectSection starts the listing.
void 紐区画::load() { list->setupGrid(); }

void 紐区画::loadFromFile() { FillSectionList(frm21_block); }

// The leading :: reaches the shared function of plot_form; the member's own name would hide it.
void 紐区画::SelectSection() { ::SelectSection(frm21_block, *list, section_, messageTitle()); }

紐墓標::紐墓標()
    : GravePicker(QStringLiteral("紐墓標"), QStringLiteral("お墓紐付墓標"), QStringLiteral("お墓紐付･墓標"), [] {
          widgets::PagedListSettings s = commonSettings(QStringLiteral("お墓紐付･墓標"), 9.75);
          // Many graves share a marker name ("先祖代々之墓"): the number, by
          // which the query orders those, makes the key find each page's
          // first row again.
          s.keyParts = {{QStringLiteral("tblhak_bohyo_mei"), widgets::KeyType::Text},
                        {kNoKey, widgets::KeyType::Int16}};
          s.query = [](db::Database& db, const widgets::PageKey&) { return records::plotsWithMarkerName(db); };
          const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
          // These indexes follow the column order of commonSettings, so a column moved there must
          // be moved here too.
          s.columns[1].headerAlignment = left;
          s.columns[2].headerAlignment = left;
          s.columns[3].headerAlignment = Qt::AlignRight | Qt::AlignVCenter;
          s.columns[4].headerAlignment = left;
          s.columns[5].headerAlignment = Qt::AlignCenter;
          s.columns[6].headerAlignment = left;
          return s;
      }()) {
    buildLayout(nullptr);
}

// The grid is set up before rows go into it. No choice precedes this list, so it fills at once.
void 紐墓標::load() {
    list->setupGrid();
    list->fillFirstPage();
}
