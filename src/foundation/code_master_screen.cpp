/*
 * Keeps one category of code entries on screen and lets the user add, change or delete an entry by
 * its number. Choosing a category reads its rows into both the grid and shown_; picking a row
 * reads that single entry again and puts it in the boxes. Storing and deleting work from the
 * number box, not from the highlighted row, and hand over the copy in shown_ so that the records
 * functions can compare it with the database. After a success the category is listed again, which
 * replaces shown_ and clears the highlight.
 */
#include "code_master_screen.h"

#include <code_master.h>
#include <database/database.h>
#include <record_values.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kNoMessage = QStringLiteral("登録NOに正しく入力してください");
const QString kNotRegistered = QStringLiteral("指定された名称は登録されていません。");

// Widths in twips, 1440 to the inch, so the four columns take 5000 twips or about 3.5 inches.
// SetupGrid indexes this array by column and needs one width for each.
constexpr int kColumnTwips[] = {500, 500, 1000, 3000};
const QColor kListTitle{0, 0, 255};

// An entry number: a whole number from 0 that fits 16 bits. The lists read a
// category from number 0 on, so an entry below 0 would never be listed.
std::optional<qint16> entryNumber(const QString& text) {
    // The conversion rejects text that is no 16-bit number, such as "40000", which still fits the
    // five-character box. The sign test then turns away "-1", while "0" passes.
    const std::optional<qint16> no = records::toInt16(text);
    if (!no || *no < 0) return std::nullopt;
    return no;
}

// A box as wide as `shownCharacters` full-width characters.
QLineEdit* entryBox(QWidget* parent, const QString& name, int maxLength, int shownCharacters, bool halfWidth) {
    QLineEdit* edit = field_style::makeEntryBox(parent, name, maxLength, halfWidth);
    // The width is measured in the box's own font with a full-width kana, plus 12 pixels of
    // margin. The number box asks for 4 such characters yet accepts 5, as half-width digits take
    // about half the room.
    const QFontMetrics metrics(edit->font());
    edit->setFixedWidth(metrics.horizontalAdvance(QString(shownCharacters, QChar(0x3042))) + 12);
    return edit;
}

}  // namespace

// The order matters: the three make functions create the controls whose pointers the layouts, the
// tab chain and the connections use afterwards. No entry is read here; that waits for load().
マスター登::マスター登() : Screen(QStringLiteral("マスター登"), QStringLiteral("マスター登録")) {
    setMessageTitle(QStringLiteral("ｺｰﾄﾞﾏｽﾀｰ情報"));
    setFont(widgets::ResultGrid::listFont(9.75));
    makeCategoryFrame();
    makeList();
    makeEntryBoxes();

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(listBand());
    QGridLayout* fields = fieldRows();
    QHBoxLayout* buttons = buttonRow();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addSpacing(8);
    outer->addLayout(fields);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    setTabChain({登録NO, 登録略称, 登録名称, 続柄, 地区, 更新, 削除, 終了, マスタ一, 場所});
    connectControls();

    // The columns must exist with their widths before fitToColumns can size the grid to them, so
    // an empty grid is set up first.
    SetupGrid(0);
    // The header and fourteen entry rows, the four columns and room for the
    // scroll bar a longer category needs.
    マスタ一->fitToColumns(kVisibleEntries);
}

void マスター登::makeCategoryFrame() {
    Frame1 = new QGroupBox(QStringLiteral("マスター種類"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    field_style::setTextColour(Frame1, field_style::kRequiredLabel);
    続柄 = field_style::makeOption(Frame1, QStringLiteral("続柄"), QStringLiteral("続柄"));
    地区 = field_style::makeOption(Frame1, QStringLiteral("地区"), QStringLiteral("地区"));
    場所 = field_style::makeOption(Frame1, QStringLiteral("場所"), QStringLiteral("場所"));
    auto* options = new QVBoxLayout(Frame1);
    for (QRadioButton* option : {続柄, 地区, 場所}) {
        // Only the frame's caption is red.
        field_style::setTextColour(option, field_style::kPassingText);
        options->addWidget(option);
    }
    // Checked before connectControls runs, so this sets off no listing. load() therefore has to
    // choose the first category itself.
    続柄->setChecked(true);
}

void マスター登::makeList() {
    Label1 = field_style::makeLabel(this, QStringLiteral("マスター一覧"), kListTitle, QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("ＭＳ ゴシック"));
    // The second family is the fallback on a system where the first is not installed.
    titleFont.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP")});
    titleFont.setPointSizeF(9.75);
    Label1->setFont(titleFont);

    マスタ一 = new widgets::ResultGrid(this);
    マスタ一->setObjectName(QStringLiteral("マスタ一"));
    // The tab chain names the grid widget, and the proxy passes the focus on to the table inside
    // it.
    マスタ一->setFocusProxy(マスタ一->view());
    マスタ一->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void マスター登::makeEntryBoxes() {
    // Entry numbers are typed as half-width digits; the names in Japanese.
    // The number box holds any 16-bit entry number, so that an entry the
    // pick lists numbered past 99 is shown and changed under its own number.
    登録NO = entryBox(this, QStringLiteral("登録NO"), 5, 4, true);
    登録略称 = entryBox(this, QStringLiteral("登録略称"), 20, 20, false);
    登録名称 = entryBox(this, QStringLiteral("登録名称"), 25, 25, false);

    更新 = field_style::makeButton(this, QStringLiteral("更新"), QStringLiteral("確定"));
    削除 = field_style::makeButton(this, QStringLiteral("削除"), QStringLiteral("削除"));
    終了 = makeCloseButton();
}

QVBoxLayout* マスター登::listBand() {
    auto* list = new QVBoxLayout;
    list->addWidget(Label1);
    list->addWidget(マスタ一);
    return list;
}

QGridLayout* マスター登::fieldRows() {
    auto* fields = new QGridLayout;
    int row = 0;
    for (QLineEdit* box : {登録NO, 登録略称, 登録名称}) {
        // The caption is the box's object name, so renaming the object also changes the text the
        // user sees.
        fields->addWidget(field_style::makeLabel(this, box->objectName(), field_style::kRequiredLabel,
                                                 QStringLiteral("Label_") + box->objectName()),
                          row, 0);
        // The label above used the same row; the increment here moves on to the next pair.
        fields->addWidget(box, row++, 1, Qt::AlignLeft);
    }
    fields->setColumnStretch(2, 1);
    return fields;
}

QHBoxLayout* マスター登::buttonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {更新, 削除, 終了}) {
        button->setMinimumSize(90, 30);
        buttons->addWidget(button);
    }
    return buttons;
}

void マスター登::connectControls() {
    for (auto [option, category] :
         {std::pair{続柄, records::MasterCategory::続柄}, std::pair{地区, records::MasterCategory::地区},
          std::pair{場所, records::MasterCategory::場所}}) {
        // Changing the option emits toggled twice, once for the button going off and once for the
        // one going on. Acting on the checked one alone gives a single listing. The category is
        // captured by value because the loop variable is gone when the signal arrives.
        QObject::connect(option, &QRadioButton::toggled, this, [this, category](bool checked) {
            if (checked) guarded([this, category] { chooseCategory(category); });
        });
    }
    マスタ一->onClicked([this](int row, int col) { guarded([this, row, col] { PickRow(row, col); }); });
    onClicked(更新, [this] { confirm(); });
    onClicked(削除, [this] { deleteEntry(); });
}

void マスター登::load() {
    check_.start();
    chooseCategory(records::MasterCategory::続柄);
}

// CurrentCategory must be set before ListCategory, which reads it to decide what to list. The
// boxes are reset first, so names from the previous category cannot be stored under the new one by
// mistake.
void マスター登::chooseCategory(qint16 category) {
    登録NO->setText(QStringLiteral("1"));
    登録名称->clear();
    登録略称->clear();
    CurrentCategory = category;
    ListCategory();
}

// Makes the rows for a listing and forgets the pick. With 0 entries the grid gets 15 rows, with 20
// entries 21, the header included.
void マスター登::SetupGrid(int entryCount) {
    マスタ一->setRows(0);
    マスタ一->setCols(0);
    // Rows for every entry of the category, at least the fourteen the
    // screen shows; the grid scrolls when there are more.
    マスタ一->setRows(std::max(kVisibleEntries, entryCount) + 1);
    マスタ一->setCols(4);
    // The header is the grid's fixed row, so that it stays in sight while
    // a long category scrolls; a click on it still reports row 0.
    マスタ一->setFixedRows(1);
    マスタ一->setHeaderColour(kHeaderRow);
    const QString headers[] = {QStringLiteral("区分"), QStringLiteral("NO"), QStringLiteral("略称"),
                               QStringLiteral("名称")};
    for (int c = 0; c < 4; ++c) {
        マスタ一->setColumnWidthTwips(c, kColumnTwips[c]);
        マスタ一->setText(0, c, headers[c]);
    }
    // Row 0 is the header, so 0 also stands for "no row" in these positions. ListCategory counts
    // up from here, and a highlight left from a longer category could point past the new last row.
    GridRow = 0;
    ClickedColumn = 0;
    HighlightedRow = 0;
    HighlightedColumn = 0;
}

void マスター登::ListCategory() {
    db::Database database;
    shown_ = records::masterEntriesOf(database, CurrentCategory);
    // Set after the read has returned: if the read throws, this still names the category that
    // shown_ really holds, and unlistedEntry() can tell the difference.
    listedCategory_ = CurrentCategory;
    SetupGrid(static_cast<int>(shown_.size()));
    CurrentNo = 0;
    for (const records::CodeMasterEntry& entry : shown_) {
        // Incremented before use, so three entries fill rows 1 to 3 and rows 4 to 14 stay as blank
        // filler.
        ++GridRow;
        マスタ一->setText(GridRow, 0, QString::number(entry.マ_区分));
        マスタ一->setText(GridRow, 1, QString::number(entry.マ_NO));
        マスタ一->setText(GridRow, 2, entry.マ_略称);
        マスタ一->setText(GridRow, 3, entry.マ_名称);
    }
}

void マスター登::PickRow(int row, int col) {
    ClickedColumn = col;
    GridRow = row;
    // The clicked cell itself must hold text, which turns away the filler rows below the last
    // entry as well as the header.
    if (row == 0 || マスタ一->text(row, col).isEmpty()) {
        exclaim(QStringLiteral("指示位置が有効範囲外です。"));
        return;
    }
    // The key is read back from the grid's text, so columns 0 and 1 must go on holding the
    // category and the number.
    CurrentCategory = static_cast<qint16>(マスタ一->text(row, 0).toInt());
    CurrentNo = static_cast<qint16>(マスタ一->text(row, 1).toInt());
    // The earlier pick is painted white before the new one is coloured, which keeps one row
    // highlighted at a time.
    if (HighlightedRow != 0) {
        マスタ一->fillBackground(HighlightedRow, 0, HighlightedRow, 3, field_style::kWhite);
        HighlightedRow = 0;
        HighlightedColumn = 0;
    }
    マスタ一->fillBackground(GridRow, 0, GridRow, 3, kPickedRow);
    HighlightedColumn = ClickedColumn;
    HighlightedRow = GridRow;
    ShowEntry();
}

// Reads the entry again instead of using the listed copy, so the boxes can show newer values than
// the grid row. When the entry is gone, the boxes keep what they held.
void マスター登::ShowEntry() {
    db::Database database;
    const std::optional<records::CodeMasterEntry> entry =
        records::findMasterEntry(database, CurrentCategory, CurrentNo);
    if (!entry) {
        exclaim(kNotRegistered);
        return;
    }
    // From here a store or delete compares with what the boxes show, not with the older listed
    // copy.
    remember(*entry);
    登録NO->setText(QString::number(entry->マ_NO));
    登録名称->setText(entry->マ_名称);
    登録略称->setText(entry->マ_略称);
}

std::optional<qint16> マスター登::CheckNo() {
    const std::optional<qint16> no = entryNumber(登録NO->text());
    if (no)
        check_.PassField(登録NO);
    else
        check_.FailField(登録NO, kNoMessage);
    return no;
}

void マスター登::CheckName() {
    if (登録名称->text().isEmpty())
        check_.FailField(登録名称, QStringLiteral("登録名称に入力してください"));
    else
        check_.PassField(登録名称);
}

void マスター登::CheckShortName() {
    if (登録略称->text().isEmpty())
        check_.FailField(登録略称, QStringLiteral("登録略称に入力してください"));
    else
        check_.PassField(登録略称);
}

// The three checks run without stopping at the first failure, so each box gets its own mark; one
// message follows at the end.
bool マスター登::ValidateEntry() {
    check_.start();
    CheckNo();
    CheckName();
    CheckShortName();
    if (!check_.failed()) return true;
    exclaim(check_.message());
    return false;
}

void マスター登::confirm() {
    if (!ValidateEntry()) return;
    if (!ask(QStringLiteral("入力内容で更新します。"))) return;
    // The dereference rests on ValidateEntry having accepted the same text through the same
    // function.
    CurrentNo = *entryNumber(登録NO->text());
    records::CodeMasterEntry entry;
    entry.マ_区分 = CurrentCategory;
    entry.マ_NO = CurrentNo;
    entry.マ_名称 = 登録名称->text();
    entry.マ_略称 = 登録略称->text();
    // Empty for a number the screen has not shown, such as a new one. The store takes it as a
    // changeable variable, and remember() below relies on it holding an entry once the store was
    // not refused.
    std::optional<records::CodeMasterEntry> reading = shownEntry(CurrentNo);
    db::Database database;
    if (refused(records::storeMasterEntry(database, entry, reading, unlistedEntry()))) return;
    remember(*reading);
    exclaim(QStringLiteral("名称は更新(登録)されました。"));
    ListCategory();
}

// Replaces the copy with the same key, so shown_ keeps one per entry. The copy moves to the end,
// which does no harm because shownEntry() searches by key.
void マスター登::remember(const records::CodeMasterEntry& entry) {
    std::erase_if(shown_, [&](const records::CodeMasterEntry& e) {
        return e.マ_区分 == entry.マ_区分 && e.マ_NO == entry.マ_NO;
    });
    shown_.push_back(entry);
}

// Say the list showed numbers 1 to 3 and number 4 was added elsewhere since: typing 4 finds no
// shown copy, and the call gets Refuse. Write applies while the current category has not been
// listed.
records::Unread マスター登::unlistedEntry() const {
    // A number the listed category did not hold is an entry added elsewhere.
    return listedCategory_ == CurrentCategory ? records::Unread::Refuse : records::Unread::Write;
}

bool マスター登::refused(records::Rewrite result) {
    const std::optional<QString> refusal = records::refusalOf(result, kNotRegistered);
    if (!refusal) return false;
    exclaim(*refusal);
    // The list shows the category as it now is, to act on once seen.
    if (result == records::Rewrite::Changed) ListCategory();
    return true;
}

std::optional<records::CodeMasterEntry> マスター登::shownEntry(qint16 no) const {
    // The category is compared too: after a listing that failed, shown_ still holds the previous
    // category, where the same number is a different entry.
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const records::CodeMasterEntry& e) {
        return e.マ_区分 == CurrentCategory && e.マ_NO == no;
    });
    if (it == shown_.end()) return std::nullopt;
    return *it;
}

// Checks the number alone, since the names play no part in a delete. If row 3 was picked and 5 is
// then typed, entry 5 is the one removed.
void マスター登::deleteEntry() {
    check_.start();
    const std::optional<qint16> no = CheckNo();
    if (!no) {
        exclaim(check_.message());
        return;
    }
    if (!ask(QStringLiteral("入力内容を削除します。"))) return;
    CurrentNo = *no;
    db::Database database;
    if (refused(
            records::removeMasterEntry(database, CurrentCategory, CurrentNo, shownEntry(CurrentNo), unlistedEntry())))
        return;
    exclaim(QStringLiteral("表示内容は削除されました。"));
    ListCategory();
}
