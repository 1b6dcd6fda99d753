/*
 * Drives the screen that keeps numbered names in three categories (続柄 1, 地区 2, 場所 3) as a user
 * would, then checks its boxes, grid, messages and the rows of マスタ. The fixture only registers the
 * screens; a test inserts its rows with sql() and then calls open(), so the first list already
 * shows them. Rows changed with sql() after open() play the part of another screen. The answer to
 * a Yes/No question is queued on messages_ before the button press that raises it. listed() reads
 * what the screen shows and stored() what the table holds, so a test can tell a stale list from a
 * wrong write.
 */
#include <code_master.h>
#include <master_screens.h>
#include <menu.h>
#include <pick_lists.h>
#include <record_columns.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <ostream>

#include "test_support.h"

namespace {

using screens::ScreenRegistry;

// The title of the message boxes, in half-width kana. The window itself is titled マスター登録, so the
// two texts are checked separately.
const QString kTitle = QStringLiteral("ｺｰﾄﾞﾏｽﾀｰ情報");
const QString kOutOfRange = QStringLiteral("指示位置が有効範囲外です。");
const QString kNotRegistered = QStringLiteral("指定された名称は登録されていません。");
const QString kNoMessage = QStringLiteral("登録NOに正しく入力してください");
const QColor kPicked{0, 255, 0};
// The colour of a box that failed its check. The era screen marks its boxes with a darker red, so
// the two test files can't share this constant.
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

// Leaves opening the screen to each test, because the list is filled on opening and on choosing a
// category: what a test inserts before open() is in the first list, and what it changes later is
// unknown to the screen.
class MasterScreenTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerMasterScreens();
    }

    // Returns void because ASSERT_NE can only be used in a void function. Calling it again points
    // screen_ at the newly opened screen, which the test with several rounds relies on.
    void open() {
        screen_ = ScreenRegistry::instance().open(QStringLiteral("マスター登"));
        ASSERT_NE(screen_, nullptr);
        QApplication::processEvents();
    }

    template <class T>
    T* child(const QString& name) const {
        // findChild matches the object name exactly and also the type T, so a widget of the right
        // name but another class counts as missing. EXPECT_NE is used because an ASSERT can't
        // return from a function with a result.
        T* widget = screen_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(QString::fromUtf8(name)); }
    // The grid's object name ends in the kanji 一, not in the long vowel mark ー of the screen name
    // マスター登. Typing the usual spelling would find nothing.
    widgets::ResultGrid* grid() const { return child<widgets::ResultGrid>(QStringLiteral("マスタ一")); }
    // Looks for QAbstractButton, so push buttons and radio buttons are both found. click() does
    // nothing on a disabled button, so a button disabled by mistake shows up as a missing effect.
    void press(const char* name) { child<QAbstractButton>(QString::fromUtf8(name))->click(); }

    void type(const char* name, const QString& text) {
        QLineEdit* edit = box(name);
        // Emptied first so that the new text replaces the old one instead of being added to it.
        edit->clear();
        typeInto(edit, text);
    }
    void fill(const QString& no, const QString& shortName, const QString& name) {
        type("登録NO", no);
        type("登録略称", shortName);
        type("登録名称", name);
    }
    QStringList boxes() const { return {box("登録NO")->text(), box("登録略称")->text(), box("登録名称")->text()}; }

    // Clicks a grid cell as the user does, scrolling it into sight first;
    // row 0 is the header.
    void clickCell(int row, int col) {
        QTableWidget* view = grid()->view();
        if (row == 0) {
            // The header is a widget of its own with its own viewport, so the click goes there.
            // The point lies 4 pixels inside the left edge of the section and halfway down.
            QHeaderView* header = view->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(col) + 4, header->height() / 2));
            return;
        }
        // Grid rows count the header as 0, while QTableWidget counts data rows from 0: grid row 17
        // is item row 16. An empty cell must still have an item to be clickable here.
        QTableWidgetItem* item = view->item(row - 1, col);
        ASSERT_NE(item, nullptr);
        // Must come before visualItemRect, which gives viewport coordinates for the current scroll
        // position. Without it the centre of row 17 could lie outside the visible part and the
        // click would miss.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // The grid's entry rows as "category|number|short name|name", up to the
    // first empty row.
    QStringList listed() const {
        QStringList rows;
        // The category cell decides where the list ends, so an entry with an empty short name is
        // still counted. The check against rows() comes first and stops the loop when the last row
        // of the grid is filled.
        for (int r = 1; r < grid()->rows() && !grid()->text(r, 0).isEmpty(); ++r)
            rows << grid()->rowTexts(r).join(QLatin1Char('|'));
        return rows;
    }
    QColor rowColour(int row) const {
        const QColor first = grid()->cellBackground(row, 0);
        // Compares the other three cells with the first. If one differs, the result is an invalid
        // QColor, which equals neither kPicked nor white, so a row highlighted in part fails both
        // expectations.
        for (int c = 1; c < 4; ++c)
            if (grid()->cellBackground(row, c) != first) return QColor();
        return first;
    }
    // Reads the table directly as "number|short name|name" in number order. The category is left
    // out, so a row here is a row of listed() without its first field: "3|南|南地区" against
    // "2|3|南|南地区".
    QStringList stored(int category) {
        return column(QStringLiteral("SELECT マ_NO || '|' || マ_略称 || '|' || マ_名称 FROM マスタ "
                                     "WHERE マ_区分 = %1 ORDER BY マ_NO")
                          .arg(category));
    }
    // Every message so far had the screen's title and the exclamation icon.
    void expectExclamationsWithTitle() const {
        for (const messages::Shown& shown : messages_.shown()) {
            // Questions are of another kind and are skipped before both checks, so their titles
            // aren't compared either.
            if (shown.kind == messages::Kind::YesNo) continue;
            EXPECT_EQ(shown.kind, messages::Kind::Exclamation) << shown.text.toStdString();
            EXPECT_EQ(shown.title, kTitle) << shown.text.toStdString();
        }
    }
    // Tests use this after a failed check, when the failing box is expected to have moved to the
    // front.
    QString firstInTabOrder() const { return field_style::tabOrder(screen_).value(0)->objectName(); }

    screens::Screen* screen_ = nullptr;
};

TEST_F(MasterScreenTest, OpensOnRelationshipsWithTheHeaderAndTheEntries) {
    // The row of category 2 is there to show that the opening list leaves other categories out. 本人
    // is not inserted here: number 1 of category 1 is already in the table when a test starts.
    sql("INSERT INTO マスタ VALUES (1, 2, '長男', '長男'), (2, 1, '北', '北地区')");
    open();
    EXPECT_EQ(screen_->windowTitle(), "マスター登録");
    EXPECT_TRUE(child<QRadioButton>("続柄")->isChecked());
    EXPECT_EQ(boxes(), (QStringList{"1", "", ""}));

    EXPECT_EQ(grid()->rowTexts(0), (QStringList{"区分", "NO", "略称", "名称"}));
    EXPECT_EQ(grid()->cellBackground(0, 0), QColor(255, 255, 0));
    EXPECT_EQ(listed(), (QStringList{"1|1|本人|本人", "1|2|長男|長男"}));
    EXPECT_EQ(grid()->rows(), 15) << "the header and fourteen entry rows";

    QStringList order;
    for (QWidget* w : field_style::tabOrder(screen_)) order << w->objectName();
    EXPECT_EQ(order, (QStringList{"登録NO", "登録略称", "登録名称", "続柄", "地区", "更新", "削除", "終了", "マスタ一",
                                  "場所"}));
    EXPECT_EQ(field_style::typedLimit(box("登録略称")), 20);
    EXPECT_EQ(field_style::typedLimit(box("登録名称")), 25);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MasterScreenTest, ChoosingACategoryListsItAndResetsTheBoxesWithoutAsking) {
    sql("INSERT INTO マスタ VALUES (2, 4, '南', '南地区'), (3, 1, '本堂', '本堂')");
    open();
    // Typed but not stored. Choosing another category must drop these texts and put the number
    // back to 1, and no question may warn about it.
    fill("7", "入力中", "入力中の名称");
    child<QRadioButton>("地区")->click();
    EXPECT_EQ(boxes(), (QStringList{"1", "", ""}));
    EXPECT_EQ(listed(), (QStringList{"2|4|南|南地区"}));
    child<QRadioButton>("場所")->click();
    EXPECT_EQ(listed(), (QStringList{"3|1|本堂|本堂"}));
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
}

// The grid has rows for fourteen entries; a longer category grows the grid,
// and every entry can be scrolled to and picked.
TEST_F(MasterScreenTest, ACategoryOfMoreThanFourteenEntriesIsListedWholeAndEveryRowPicks) {
    QStringList expected;
    for (int n = 1; n <= 17; ++n) {
        // arg() replaces both kinds of use of %1 in one call, so n = 3 inserts (2, 3, '地区3',
        // '第3地区').
        sql(QStringLiteral("INSERT INTO マスタ VALUES (2, %1, '地区%1', '第%1地区')").arg(n));
        expected << QStringLiteral("2|%1|地区%1|第%1地区").arg(n);
    }
    open();
    child<QRadioButton>("地区")->click();
    EXPECT_EQ(listed(), expected);

    // With 17 entries the last one sits in grid row 17, beyond the fifteen rows the grid opens
    // with. Going back to row 1 afterwards makes the view scroll the other way.
    clickCell(17, 3);
    EXPECT_EQ(boxes(), (QStringList{"17", "地区17", "第17地区"}));
    EXPECT_EQ(rowColour(17), kPicked);
    clickCell(1, 0);
    EXPECT_EQ(boxes(), (QStringList{"1", "地区1", "第1地区"}));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MasterScreenTest, PickingShowsTheEntryAndMovesTheHighlight) {
    // The short name and the name differ, so a box filled from the wrong column would be noticed.
    sql("INSERT INTO マスタ VALUES (1, 2, '長男', '長男（嫡出）')");
    open();
    clickCell(2, 1);
    EXPECT_EQ(boxes(), (QStringList{"2", "長男", "長男（嫡出）"}));
    EXPECT_EQ(rowColour(2), kPicked);
    EXPECT_EQ(rowColour(1), field_style::kWhite);

    clickCell(1, 2);
    EXPECT_EQ(boxes(), (QStringList{"1", "本人", "本人"}));
    EXPECT_EQ(rowColour(1), kPicked);
    EXPECT_EQ(rowColour(2), field_style::kWhite) << "the first pick loses its highlight";
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MasterScreenTest, AClickOutsideTheEntriesChangesNothing) {
    // An entry whose short name is empty gives an empty cell in an entry row.
    sql("INSERT INTO マスタ VALUES (1, 2, '', '名称だけ')");
    open();
    // Picks 本人 first, so that there are box texts and a highlight that a wrong click could
    // disturb. The loop then expects both to survive.
    clickCell(1, 0);
    messages_.clear();
    // Two entries are listed, so row 5 is an empty row inside the grid. Cell (2, 2) belongs to a
    // real entry, number 2, but its short name is empty, and that alone puts the click out of
    // range.
    const struct {
        int row, col;
        const char* what;
    } cases[] = {{0, 1, "the header row"}, {5, 0, "an empty row"}, {2, 2, "an empty cell"}};
    for (const auto& c : cases) {
        clickCell(c.row, c.col);
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kOutOfRange}) << c.what;
        EXPECT_EQ(boxes(), (QStringList{"1", "本人", "本人"})) << c.what;
        EXPECT_EQ(rowColour(1), kPicked) << c.what;
        messages_.clear();
    }
    // The loop cleared the messages after each case, so one more click on the header leaves a
    // message whose title and icon can be checked.
    clickCell(0, 0);
    expectExclamationsWithTitle();
}

TEST_F(MasterScreenTest, PickingAnEntryRemovedSinceTheListFilledSaysSo) {
    sql("INSERT INTO マスタ VALUES (1, 2, '長男', '長男')");
    open();
    // Deleted behind the open screen, so the grid still shows 長男 and row 2 can be clicked. The
    // pick has to go by the table: filling the boxes from the grid's text would pass unnoticed by
    // the user.
    sql("DELETE FROM マスタ WHERE マ_区分 = 1 AND マ_NO = 2");
    clickCell(2, 0);
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNotRegistered});
    EXPECT_EQ(boxes(), (QStringList{"1", "", ""}));
    expectExclamationsWithTitle();
}

// One set of texts for the three boxes, with what 更新 must make of it. message belongs to the first
// failure in the order of the checks, while failing names every box that turns red.
struct EntryCheckCase {
    const char* no;
    const char* shortName;
    const char* name;
    const char* message;
    QStringList failing;  // boxes in red; the first one comes first in the tab order
};

// GoogleTest prints a parameter with this operator, so a failed case is reported by its three
// texts instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const EntryCheckCase& c) {
    return os << "NO '" << c.no << "' 略称 '" << c.shortName << "' 名称 '" << c.name << "'";
}

class MasterEntryChecks : public MasterScreenTest, public ::testing::WithParamInterface<EntryCheckCase> {};

// The three checks run in the order number, name, short name; the first
// failure's message is shown once all three ran, and nothing is asked or
// written.
TEST_P(MasterEntryChecks, ShowTheFirstFailureAndWriteNothing) {
    const EntryCheckCase& c = GetParam();
    open();
    const QStringList before = stored(1);
    fill(QString::fromUtf8(c.no), QString::fromUtf8(c.shortName), QString::fromUtf8(c.name));
    press("更新");
    // The texts of questions are recorded here too, so a list with just the error message also
    // proves that no question came up.
    EXPECT_EQ(messages_.texts(), std::vector<QString>{QString::fromUtf8(c.message)});
    expectExclamationsWithTitle();
    EXPECT_EQ(stored(1), before);
    for (const char* name : {"登録NO", "登録名称", "登録略称"})
        EXPECT_EQ(field_style::textColour(box(name)), c.failing.contains(name) ? kRed : kBlack) << name;
    EXPECT_EQ(firstInTabOrder(), c.failing.first());

    // Put right, the same boxes pass and turn black.
    messages_.clear();
    // Valid texts whose question is answered No. Seeing the question proves that the checks
    // passed, and the table must still be as it was before.
    fill("5", "略", "名");
    messages_.answer(false);
    press("更新");
    for (const char* name : {"登録NO", "登録名称", "登録略称"}) EXPECT_EQ(field_style::textColour(box(name)), kBlack);
    EXPECT_EQ(messages_.texts(), std::vector<QString>{"入力内容で更新します。"});
    EXPECT_EQ(stored(1), before) << "answered No";
}

// The number is checked before the names, and the name before the short name. So {"3", "", ""}
// shows the message for 登録名称 and puts that box first, although 登録略称 precedes it in the usual tab
// order. In the first case the short name is filled, so only the number and the name turn red.
// 65537 is 65536 + 1: cut to 16 bits it would turn into 1, a valid number.
INSTANTIATE_TEST_SUITE_P(
    Cases, MasterEntryChecks,
    ::testing::Values(EntryCheckCase{"", "略", "", "登録NOに正しく入力してください", {"登録NO", "登録名称"}},
                      EntryCheckCase{"x1", "略", "名", "登録NOに正しく入力してください", {"登録NO"}},
                      EntryCheckCase{"1.5", "略", "名", "登録NOに正しく入力してください", {"登録NO"}},
                      EntryCheckCase{"-1", "略", "名", "登録NOに正しく入力してください", {"登録NO"}},
                      EntryCheckCase{"65537", "略", "名", "登録NOに正しく入力してください", {"登録NO"}},
                      EntryCheckCase{"3", "", "", "登録名称に入力してください", {"登録名称", "登録略称"}},
                      EntryCheckCase{"3", "", "名", "登録略称に入力してください", {"登録略称"}}));

TEST_F(MasterScreenTest, ConfirmAddsOrChangesByNumberAndThePickListsSeeIt) {
    open();
    child<QRadioButton>("地区")->click();

    // One Yes for each of the three presses. The first stores number 3 as new, the second finds 3
    // held and changes it, and the third adds 12 under the names that 3 already has.
    messages_.answers({true, true, true});
    fill("3", "北", "北地区");
    press("更新");
    fill("3", "北町", "北町地区");
    press("更新");
    fill("12", "北町", "北町地区");
    press("更新");

    EXPECT_EQ(messages_.texts(), (std::vector<QString>{"入力内容で更新します。", "名称は更新(登録)されました。",
                                                       "入力内容で更新します。", "名称は更新(登録)されました。",
                                                       "入力内容で更新します。", "名称は更新(登録)されました。"}));
    expectExclamationsWithTitle();
    // Numbers sort as numbers: 3 comes before 12, where sorting as text would put 12 first.
    EXPECT_EQ(stored(2), (QStringList{"3|北町|北町地区", "12|北町|北町地区"}))
        << "a held number is changed; a free one is added, also under names held by another";
    EXPECT_EQ(stored(1), (QStringList{"1|本人|本人"}));
    EXPECT_EQ(listed(), (QStringList{"2|3|北町|北町地区", "2|12|北町|北町地区"}));
    EXPECT_EQ(boxes(), (QStringList{"12", "北町", "北町地区"})) << "the boxes keep their texts";

    // Filled after the stores, as another screen would fill it. It shows short names, so the two
    // entries appear as 北町 twice.
    QComboBox list;
    FillMasterList(records::MasterCategory::地区, &list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
    EXPECT_EQ(items, (QStringList{"北町", "北町"}));
}

TEST_F(MasterScreenTest, ConfirmChangesTheCategoryOfThePickedRow) {
    sql("INSERT INTO マスタ VALUES (3, 1, '本堂', '本堂')");
    open();
    child<QRadioButton>("場所")->click();
    // Category 1 has an entry numbered 1 as well. The store must go to number 1 of the category
    // chosen, which is why stored(1) is checked at the end.
    clickCell(1, 2);
    type("登録名称", "本堂（大）");
    messages_.answer(true);
    press("更新");
    EXPECT_EQ(stored(3), (QStringList{"1|本堂|本堂（大）"}));
    EXPECT_EQ(stored(1), (QStringList{"1|本人|本人"}));
}

TEST_F(MasterScreenTest, DeleteRemovesTheTypedNumberOfTheCategory) {
    sql("INSERT INTO マスタ VALUES (2, 1, '北', '北地区'), (2, 2, '南', '南地区'), (1, 2, '長男', '長男')");
    open();
    child<QRadioButton>("地区")->click();

    // No answer is queued for this press, so a question asked in spite of the wrong number would
    // be counted as unexpected.
    type("登録NO", "ab");
    press("削除");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoMessage});
    EXPECT_EQ(field_style::textColour(box("登録NO")), kRed);
    EXPECT_EQ(messages_.unexpectedQuestions(), 0) << "a wrong number asks nothing";
    messages_.clear();

    type("登録NO", "9");
    messages_.answer(true);
    press("削除");
    // A well-formed number that isn't held is found out after the Yes, so the question precedes
    // the message. The era screen reports an unknown name before asking.
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{"入力内容を削除します。", kNotRegistered}));
    EXPECT_EQ(field_style::textColour(box("登録NO")), kBlack);
    messages_.clear();

    type("登録NO", "2");
    messages_.answer(false);
    press("削除");
    EXPECT_EQ(stored(2), (QStringList{"1|北|北地区", "2|南|南地区"})) << "answered No";
    messages_.clear();

    // The names play no part: the number within the category listed is deleted.
    type("登録略称", "別の名前");
    // Number 2 exists in category 1 too, as 長男. After the delete it must still be there, which
    // shows that the category limits what is removed.
    messages_.answer(true);
    press("削除");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{"入力内容を削除します。", "表示内容は削除されました。"}));
    EXPECT_EQ(stored(2), (QStringList{"1|北|北地区"}));
    EXPECT_EQ(stored(1), (QStringList{"1|本人|本人", "2|長男|長男"}));
    EXPECT_EQ(listed(), (QStringList{"2|1|北|北地区"}));
    expectExclamationsWithTitle();

    QComboBox list;
    FillMasterList(records::MasterCategory::地区, &list);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.itemText(0), "北");
}

// The list is the screen's reading of its category: a number it did not
// list, learnt by another screen since, is not deleted unseen; once listed
// it is.
TEST_F(MasterScreenTest, DeleteOfANumberLearntElsewhereSinceTheListFilledIsRefused) {
    sql("INSERT INTO マスタ VALUES (2, 1, '北', '北地区')");
    open();
    child<QRadioButton>("地区")->click();
    // Added after the list was filled, so the list shows number 2 as free while the table holds
    // it.
    sql("INSERT INTO マスタ VALUES (2, 2, '南', '南')");

    type("登録NO", "2");
    messages_.answer(true);
    press("削除");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{"入力内容を削除します。", records::changedElsewhereMessage}));
    EXPECT_EQ(stored(2), (QStringList{"1|北|北地区", "2|南|南"}));
    EXPECT_EQ(listed(), (QStringList{"2|1|北|北地区", "2|2|南|南"}));
    messages_.clear();

    // The number box isn't typed again: it still holds 2 after the refusal. The refusal has
    // refreshed the list, so the same press now deletes an entry the user can see.
    messages_.answer(true);
    press("削除");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{"入力内容を削除します。", "表示内容は削除されました。"}));
    EXPECT_EQ(stored(2), (QStringList{"1|北|北地区"}));
    expectExclamationsWithTitle();
}

// 確定 stores over an entry only while it is as the list showed it: an
// entry changed or deleted by another screen since, or one learnt under a
// number the list showed free, is kept, and the list shows the category as
// it now is; seen there, the entry is stored, and the screen's own store is
// its next reading.
TEST_F(MasterScreenTest, AStoreOverAnEntryChangedSinceTheListFilledIsRefused) {
    // One way each for the table to move on behind the list. In "deleted" the number typed is free
    // again by the time of the store, yet that is refused too, since the list showed it held. In
    // "learnt" the list shows 1 and 3, so 2 looks free.
    const struct {
        const char* what;
        const char* change;
        const char* no;
        QStringList kept;  // category 2 after the refusal
    } cases[] = {
        {"changed",
         "UPDATE マスタ SET マ_名称 = '北町地区' WHERE マ_区分 = 2 AND マ_NO = 1",
         "1",
         {"1|北|北町地区", "3|南|南地区"}},
        {"deleted", "DELETE FROM マスタ WHERE マ_区分 = 2 AND マ_NO = 1", "1", {"3|南|南地区"}},
        {"learnt", "INSERT INTO マスタ VALUES (2, 2, '東', '東')", "2", {"1|北|北地区", "2|東|東", "3|南|南地区"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one test and one database, so the screens are reset and registered
        // again and category 2 is rebuilt. Until open() runs, screen_ still holds the pointer of
        // the round before.
        resetScreens();
        registerMasterScreens();
        sql("DELETE FROM マスタ WHERE マ_区分 = 2");
        sql("INSERT INTO マスタ VALUES (2, 1, '北', '北地区'), (2, 3, '南', '南地区')");
        open();
        child<QRadioButton>("地区")->click();
        clickCell(1, 3);
        messages_.clear();

        sql(QString::fromUtf8(c.change));
        fill(QString::fromUtf8(c.no), "西", "西地区");
        messages_.answer(true);
        press("更新");
        EXPECT_EQ(messages_.texts(),
                  (std::vector<QString>{"入力内容で更新します。", records::changedElsewhereMessage}));
        EXPECT_EQ(stored(2), c.kept);
        QStringList kept;
        for (const QString& row : c.kept) kept << QStringLiteral("2|") + row;
        EXPECT_EQ(listed(), kept);
        EXPECT_EQ(boxes(), (QStringList{QString::fromUtf8(c.no), "西", "西地区"})) << "the boxes keep their texts";
        messages_.clear();

        // Two stores in a row. The first works because the refusal refreshed the list, the second
        // because the screen took its own first store as its latest reading. Without that, the
        // second would be refused as a change made elsewhere.
        for (const char* name : {"西地区", "西町地区"}) {
            type("登録名称", QString::fromUtf8(name));
            messages_.answer(true);
            press("更新");
            // Messages of both turns pile up here, so the last one is compared.
            EXPECT_EQ(messages_.texts().back(), "名称は更新(登録)されました。") << name;
            EXPECT_TRUE(
                stored(2).contains(QStringLiteral("%1|西|%2").arg(QString::fromUtf8(c.no), QString::fromUtf8(name))));
        }
        EXPECT_TRUE(stored(2).contains("3|南|南地区"));
        expectExclamationsWithTitle();
    }
}

TEST_F(MasterScreenTest, AnEntryNumberedPastNinetyNineIsShownAndChangedUnderItsOwnNumber) {
    sql("INSERT INTO マスタ VALUES (1, 10, '十', '十'), (1, 100, '百', '百')");
    open();
    // In number order the entries are 1, 10 and 100, so 100 is in row 3. A number shortened to two
    // digits would read 10 and the store below would overwrite 十.
    clickCell(3, 3);
    EXPECT_EQ(boxes(), (QStringList{"100", "百", "百"}));
    type("登録名称", "百番");
    messages_.answer(true);
    press("更新");
    EXPECT_EQ(stored(1), (QStringList{"1|本人|本人", "10|十|十", "100|百|百番"}));
}

TEST_F(MasterScreenTest, CloseButtonClosesTheScreen) {
    open();
    press("終了");
    // Lets queued events run before the registry is asked whether the screen is gone.
    QApplication::processEvents();
    EXPECT_EQ(ScreenRegistry::instance().find("マスター登"), nullptr);
}

TEST_F(MasterScreenTest, TheMenuOpensBothMaintenanceScreens) {
    // SetUp registers the master screens; the menu needs this second registration before it can be
    // opened.
    registerFoundationScreens();
    auto* menu = ScreenRegistry::instance().open("メニュー");
    ASSERT_NE(menu, nullptr);
    // The first text of a pair is both the button's object name and the title of the window it
    // opens. The second is the registry's name for that screen, which is one character shorter.
    for (const auto& [button, screen] : {std::pair{"マスター登録", "マスター登"}, std::pair{"年号登録", "年号登"}}) {
        auto* b = menu->findChild<QPushButton*>(QString::fromUtf8(button));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled()) << button;
        b->click();
        screens::Screen* opened = ScreenRegistry::instance().find(QString::fromUtf8(screen));
        ASSERT_NE(opened, nullptr) << screen;
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(button));
    }
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
