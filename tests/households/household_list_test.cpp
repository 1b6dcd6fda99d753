/*
 * Exercises the household list screen by mouse and button clicks against a test database, and
 * checks its grids, its messages and the shared HandOverRecord. A test first stores its rows and
 * registers stubs for the screens the buttons lead to, then opens the list; the order matters
 * because the list keeps what it read at load. A click on a row makes a pick, and a button writes
 * that pick to HandOverRecord before the target screen comes up. The stubs note how often they
 * loaded and what the record held then, so both ends of the hand-over can be compared.
 */
#include <database/database.h>
#include <database/indexed_table.h>
#include <hand_over_record.h>
#include <household_list.h>
#include <households.h>
#include <list_screens.h>
#include <screens/screen_registry.h>
#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "stub_screen.h"
#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// Every field of the record as text, so that two records compare whole.
QStringList fieldsOf(const HandOverRecordFields& r) {
    // An invalid QDate gives an empty string here, so two unset dates compare equal. A field added
    // to the record has to be added here and in fillEveryField, or a difference in it goes
    // unnoticed.
    QStringList out = {QString::number(r.HouseholdNo),
                       QString::number(r.HouseholdNo2),
                       r.HouseholdName,
                       r.HouseholdKana,
                       r.HouseholdClass,
                       r.HeadName,
                       r.HeadKana,
                       r.GravePlace,
                       r.PostalCode,
                       r.Address1,
                       r.Address2,
                       r.Tel,
                       r.Fax,
                       r.District,
                       r.HouseholdRemarks,
                       r.RelatedPerson,
                       r.Relationship,
                       QString::number(r.GraveNo),
                       QString::number(r.PickedGraveNo),
                       r.DeceasedName,
                       r.DeceasedKana,
                       r.PosthumousName,
                       r.PosthumousKana,
                       r.DeathDate.toString(Qt::ISODate),
                       QString::number(r.AgeAtDeath),
                       r.DeceasedRemarks,
                       r.ServiceDate.toString(Qt::ISODate),
                       r.MemberName,
                       r.ErrorReported,
                       r.CheckFailed,
                       r.CheckMessage,
                       QString::number(r.DateCheckError),
                       QString::number(r.DateItemNo),
                       r.CheckedDate};
    return out;
}

// A record with every field written, as other screens leave it.
void fillEveryField() {
    // A reference to the global record, so the values stay there for the screen opened next.
    HandOverRecordFields& r = HandOverRecord;
    r.HouseholdNo = 99;
    r.HouseholdNo2 = 3;
    // No field is left at zero or empty, so one that a reset misses stands out as 前の値 or a
    // non-zero number when the records are compared.
    for (QString* t : {&r.HouseholdName, &r.HouseholdKana, &r.HouseholdClass,   &r.HeadName,       &r.HeadKana,
                       &r.GravePlace,    &r.PostalCode,    &r.Address1,         &r.Address2,       &r.Tel,
                       &r.Fax,           &r.District,      &r.HouseholdRemarks, &r.RelatedPerson,  &r.Relationship,
                       &r.DeceasedName,  &r.DeceasedKana,  &r.PosthumousName,   &r.PosthumousKana, &r.DeceasedRemarks,
                       &r.MemberName,    &r.ErrorReported, &r.CheckFailed,      &r.CheckMessage,   &r.CheckedDate})
        *t = QStringLiteral("前の値");
    r.GraveNo = 4;
    r.PickedGraveNo = 5;
    r.DeathDate = QDate(2001, 2, 3);
    r.AgeAtDeath = 80;
    r.ServiceDate = QDate(2002, 3, 4);
    r.DateCheckError = 1;
    r.DateItemNo = 6;
}

// Holds the steps the tests share. The clicks go through the widgets' real geometry, so a grid
// must be on the current tab and laid out before it is clicked.
class HouseholdListTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerListScreens();
    }

    // Stores one row through the data layer. District and telephone are fixed and the remarks
    // carry the number, so household 3 gets 備考3; the kana decides which tab lists it.
    void addHousehold(qint16 no, const QString& name, const QString& kana, const QString& head = QStringLiteral("当主"),
                      const QString& address = QStringLiteral("本町1-2")) {
        records::Household h;
        h.tbldnk_no1 = no;
        h.tbldnk_nameg = name;
        h.tbldnk_namek = kana;
        h.tbldnk_toshug = head;
        h.tbldnk_chiku = QStringLiteral("北町");
        h.tbldnk_jyusho1 = address;
        h.tbldnk_tel = QStringLiteral("03-1234-5678");
        h.tbldnk_bikou = QStringLiteral("備考%1").arg(no);
        db::Database db;
        db::IndexedTable table(db, records::tbl_danka, records::idxdnk_no);
        table.addNew();
        records::setFields(table, h);
        table.update();
    }

    void stub(const QString& name) {
        // The factory runs when the screen is opened, not here. It captures this fixture and hands
        // its map entries to the stub, so it can run only while the fixture lives.
        ScreenRegistry::instance().add(name, [this, name] { return new StubScreen(name, loads_[name], seen_[name]); });
    }

    // Gives null when the registry yields no screen of this type, so callers assert on the result
    // before using it.
    檀家一覧* openList() {
        auto* list = dynamic_cast<檀家一覧*>(ScreenRegistry::instance().open("檀家一覧"));
        if (list) {
            // The column widths expected below add up to 1021 pixels, so 1100 is wider than a full
            // row. Running the events settles the layout from which click positions are computed.
            list->resize(1100, 600);
            QApplication::processEvents();
        }
        return list;
    }

    // Tabs count from 0, so 2 is さ. Clicking the tab bar changes the page as a user would, and the
    // events then lay out the newly shown grid.
    static void showTab(檀家一覧* list, int tab) {
        QTabBar* bar = list->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
    }
    // The point is in viewport coordinates, which leave out the header: y = 0 is the top of the
    // first visible row.
    static void clickAt(QTableView* grid, const QPoint& at) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static void clickRow(QTableView* grid, int row) {
        // Clicks column 3, the head's name. A current column of 1 afterwards therefore comes from
        // the screen and not from the click itself.
        clickAt(grid, grid->visualRect(grid->model()->index(row, 3)).center());
    }
    static void clickHeader(QTableView* grid) {
        QHeaderView* header = grid->horizontalHeader();
        // Aims at the middle of the kana header. With widths of 67, 67 and 100 that is x = 134 +
        // 50 = 184 when the grid is not scrolled.
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList columnTexts(QTableView* grid, int column) {
        QStringList out;
        for (int r = 0; r < rowCount(grid); ++r) out << cell(grid, r, column);
        return out;
    }
    // The grid as the view shows it: its model's texts.
    static QString cell(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    static int rowCount(QTableView* grid) { return grid->model()->rowCount(); }
    static int columnCount(QTableView* grid) { return grid->model()->columnCount(); }
    static QString header(QTableView* grid, int column) {
        return grid->model()->headerData(column, Qt::Horizontal).toString();
    }

    // Number of loads by screen name. A name never loaded reads as 0, because operator[] adds a
    // default entry.
    QMap<QString, int> loads_;
    // The hand-over record as each stub found it at load. It is a copy, so later writes to
    // HandOverRecord do not show in it.
    QMap<QString, HandOverRecordFields> seen_;
};

TEST_F(HouseholdListTest, EveryTabListsItsKanaRowUnderTheSameColumns) {
    // One reading for each kana tab, and last a name in kanji that belongs to no kana row and so
    // falls to 他.
    const QStringList kana = {"アベ",   "カトウ", "サトウ", "タナカ",   "ナカムラ", "ハヤシ",
                              "マツダ", "ヤマダ", "リュウ", "ワタナベ", "漢字"};
    for (int t = 0; t < kana.size(); ++t) addHousehold(static_cast<qint16>(t + 1), "家" + kana[t], kana[t]);

    auto* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "檀家一覧");
    EXPECT_EQ(list->SSTab1->currentIndex(), 0) << "the first tab is shown at open";

    const QStringList captions = {"あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "他"};
    const QStringList headers = {"檀家NO", "檀家名", "檀家名ｶﾅ", "当主名", "地区", "住所", "電話", "備考"};
    const QList<int> widthsPx = {67, 67, 100, 120, 80, 200, 187, 200};
    ASSERT_EQ(list->SSTab1->count(), 11);
    for (int t = 0; t < 11; ++t) {
        SCOPED_TRACE(captions[t].toStdString());
        EXPECT_EQ(list->SSTab1->tabText(t), captions[t]);
        // Object names count from 1 while the DBGrid member counts from 0: the さ grid is DBGrid3
        // by name and DBGrid[2] by index.
        QTableView* grid = list->findChild<QTableView*>(QString("DBGrid%1").arg(t + 1));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(columnCount(grid), 8);
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(header(grid, c), headers[c]);
            EXPECT_NEAR(grid->columnWidth(c), widthsPx[c], 1);
        }
        ASSERT_EQ(rowCount(grid), 1) << "each household on exactly its own tab";
        EXPECT_EQ(cell(grid, 0, 2), kana[t]);
    }
    QTableView* sa = list->DBGrid[2];
    const QStringList expectedRow = {"3", "家サトウ", "サトウ", "当主", "北町", "本町1-2", "03-1234-5678", "備考3"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(cell(sa, 0, c), expectedRow[c]);
    EXPECT_TRUE(messages_.shown().empty());
}

// An address too long for its column shows whole as the cell's tip; the
// district beside it, shown whole, has no tip. (The cell that fits is asked
// first: a tip once shown fades out only after a while.)
TEST_F(HouseholdListTest, AddressCutShortShowsWholeAsItsTip) {
    const QString address = QStringLiteral("東京都千代田区千代田一丁目一番一号 寺町マンション三〇一号室");
    addHousehold(1, "家アベ", "アベ", "当主", address);
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QTableView* grid = list->DBGrid[0];
    ASSERT_EQ(cell(grid, 0, 5), address);
    // Makes sure the text really is wider than its column in the font in use; otherwise no tip
    // would be due and the check below would mean nothing.
    ASSERT_GT(QFontMetrics(grid->font()).horizontalAdvance(address), grid->columnWidth(5));

    EXPECT_EQ(tipOver(grid, 0, 4), QString());
    EXPECT_EQ(tipOver(grid, 0, 5), address);
}

TEST_F(HouseholdListTest, RowOnTabSaHandsOverItsNumberAndNameToTheHub) {
    // Both kinds of quote, a space and a character outside the basic plane, which takes two
    // QChars, must all arrive unchanged.
    const QString awkward = "O'Brien \"様\" 𠮷野";
    addHousehold(20, "佐藤", "サトウ");
    addHousehold(7, awkward, "スズキ");
    addHousehold(30, "安部", "アベ");
    stub("檀家登");
    fillEveryField();
    HandOverRecordFields expected = HandOverRecord;
    {
        // Takes the expected values from a real reset, then puts the filled record back. The list
        // must therefore clear the old values itself, leaving just the number and name set below.
        const HandOverRecordFields before = HandOverRecord;
        ResetHandOverRecord();
        expected = HandOverRecord;
        HandOverRecord = before;
    }
    expected.HouseholdNo = 7;
    expected.HouseholdName = awkward;

    auto* list = openList();
    ASSERT_NE(list, nullptr);
    showTab(list, 2);
    QTableView* grid = list->DBGrid[2];
    // Number 7 was stored after 20 and would come first by number, so this order can only come
    // from the kana. Row 1 is thus household 7.
    ASSERT_EQ(columnTexts(grid, 2), QStringList({"サトウ", "スズキ"})) << "kana order";
    clickRow(grid, 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 1) << "the current column ends on the name";

    list->照会->click();
    EXPECT_EQ(loads_["檀家登"], 1);
    EXPECT_EQ(fieldsOf(seen_["檀家登"]), fieldsOf(expected));
    EXPECT_NE(ScreenRegistry::instance().find("檀家登"), nullptr);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HouseholdListTest, ClickThatHitsNoUsableRowKeepsThePreviousPick) {
    addHousehold(11, "青木", "アオキ");
    // In kana order these are rows 0 and 1, and イトウ below becomes row 2, so row 1 stands for
    // household 12 throughout.
    addHousehold(12, "阿部", "アベ");
    // A row written by other means without a number.
    sql("INSERT INTO tbl_danka (tbldnk_nameg, tbldnk_namek) VALUES ('番号なし', 'イトウ')");
    stub("家族一");

    // One click that must not become a pick, with the message it brings.
    struct Case {
        const char* what;
        std::function<void(QTableView*)> click;
        QString message;
    };
    const std::vector<Case> cases = {
        {"the header row", [](QTableView* g) { clickHeader(g); }, "選択位置が有効でありません。"},
        {"below the last row",
         [](QTableView* g) {
             // Twelve pixels under the last row is empty viewport, where no index is found.
             const QRect last = g->visualRect(g->model()->index(rowCount(g) - 1, 0));
             clickAt(g, QPoint(last.center().x(), last.bottom() + 12));
         },
         "選択位置が有効でありません。"},
        {"a row without a number", [](QTableView* g) { clickRow(g, 2); },
         "選択された行の檀家NOが番号として読めません。"},
    };
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QTableView* grid = list->DBGrid[0];
    ASSERT_EQ(rowCount(grid), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes a valid pick anew in each round, so that what must survive the bad click is known.
        // Messages are cleared after it so that just the bad click's own are counted.
        clickRow(grid, 1);
        messages_.clear();

        c.click(grid);
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
        EXPECT_EQ(messages_.shown()[0].title, "檀家一覧");
        EXPECT_EQ(messages_.shown()[0].text, c.message);
        // In the third case the click lands on real row 2, so the screen has to move the current
        // row back to 1.
        EXPECT_EQ(grid->currentIndex().row(), 1) << "the grid still shows the pick";

        // Empties the record so that 12 can come only from the button. The record is read directly
        // because 家族一 stays open after the first round and does not load again.
        ResetHandOverRecord();
        list->家族一欄->click();
        EXPECT_EQ(HandOverRecord.HouseholdNo, 12);
        EXPECT_EQ(HandOverRecord.HouseholdName, "阿部");
    }
}

TEST_F(HouseholdListTest, ButtonsBeforeAnyPickHandOverNoHousehold) {
    addHousehold(5, "上田", "ウエダ");
    stub("家族一");
    stub("檀家登");
    // Values left by another screen. Without a pick the button must replace them with 0 and an
    // empty name, not pass them on.
    HandOverRecord.HouseholdNo = 8;
    HandOverRecord.HouseholdName = "前の檀家";

    auto* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->家族一欄->isEnabled());
    EXPECT_TRUE(list->照会->isEnabled());
    EXPECT_FALSE(list->法要照会->isEnabled()) << "法要檀 is not registered";
    EXPECT_FALSE(list->過去帳->isEnabled()) << "過去一 is not registered";

    list->家族一欄->click();
    EXPECT_EQ(seen_["家族一"].HouseholdNo, 0);
    EXPECT_EQ(seen_["家族一"].HouseholdName, "");
}

TEST_F(HouseholdListTest, OpenTargetIsOnlyBroughtToTheFront) {
    addHousehold(5, "上田", "ウエダ");
    addHousehold(6, "内田", "ウチダ");
    stub("檀家登");
    HandOverRecord.HouseholdNo = 6;
    // Opened straight from the registry, so its one load sees household 6 before the list exists.
    ScreenRegistry::instance().open("檀家登");
    ASSERT_EQ(loads_["檀家登"], 1);

    auto* list = openList();
    ASSERT_NE(list, nullptr);
    clickRow(list->DBGrid[0], 0);
    list->照会->click();

    EXPECT_EQ(loads_["檀家登"], 1) << "no second load, so no look-up of the new household";
    EXPECT_EQ(seen_["檀家登"].HouseholdNo, 6);
    EXPECT_EQ(HandOverRecord.HouseholdNo, 5) << "the hand-over is written all the same";
}

TEST_F(HouseholdListTest, SavesElsewhereAreNotHeldUpWhileTheListIsOpen) {
    addHousehold(5, "上田", "ウエダ");
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    clickRow(list->DBGrid[0], 0);

    // A save through the data layer, as the hub makes it.
    {
        // The scope ends this table and connection before the second connection below tries to
        // write.
        db::Database db;
        db::IndexedTable table(db, records::tbl_danka, records::idxdnk_no);
        // The index takes two values, the number and the branch number; 0 is the branch of a row
        // from addHousehold.
        table.seek("=", {5, 0});
        ASSERT_FALSE(table.noMatch());
        table.edit();
        table.setValue("tbldnk_tel", "0120-000-000");
        table.update();
    }
    // A write from a connection of its own that does not wait: any read the
    // list kept open would hold a lock that makes it fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    const int rc = sqlite3_exec(other, "UPDATE tbl_danka SET tbldnk_bikou = 'saved' WHERE tbldnk_no1 = 5", nullptr,
                                nullptr, nullptr);
    // Closed before the result is checked, so a failed check cannot leave the connection open.
    sqlite3_close(other);
    EXPECT_EQ(rc, SQLITE_OK);

    EXPECT_EQ(scalar("SELECT tbldnk_tel FROM tbl_danka WHERE tbldnk_no1 = 5").toString(), "0120-000-000");
    EXPECT_EQ(scalar("SELECT tbldnk_bikou FROM tbl_danka WHERE tbldnk_no1 = 5").toString(), "saved");
    EXPECT_EQ(cell(list->DBGrid[0], 0, 6), "03-1234-5678") << "the list keeps what it read at load";
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HouseholdListTest, CellsCannotBeEdited) {
    addHousehold(5, "上田", "ウエダ");
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    QTableView* grid = list->DBGrid[0];
    for (int c : {0, 2}) {
        const QPoint at = grid->visualRect(grid->model()->index(0, c)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(grid, Qt::Key_F2);
        // Had an editor opened, it would hold the focus, so the keys go to the focused widget: 9
        // would change the text and Return would commit it. Without a focused widget they go to
        // the grid.
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : grid, "9");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
    }
    EXPECT_EQ(cell(grid, 0, 0), "5");
    EXPECT_EQ(cell(grid, 0, 2), "ウエダ");
    // The table is checked as well as the grid, since an edit could reach one without the other.
    EXPECT_EQ(column("SELECT tbldnk_no1 || '/' || tbldnk_namek FROM tbl_danka"), QStringList({"5/ウエダ"}));
}

TEST_F(HouseholdListTest, CloseClearsOnlyTheHouseholdNumber) {
    addHousehold(5, "上田", "ウエダ");
    stub("家族一");
    auto* list = openList();
    ASSERT_NE(list, nullptr);
    clickRow(list->DBGrid[0], 0);
    list->家族一欄->click();
    ASSERT_EQ(HandOverRecord.HouseholdNo, 5);
    // Written after the hand-over, so it can be missing at the end only if closing clears more
    // than the number.
    HandOverRecord.HeadName = "残る";

    list->終了->click();
    QApplication::processEvents();
    EXPECT_EQ(ScreenRegistry::instance().find("檀家一覧"), nullptr);
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);
    EXPECT_EQ(HandOverRecord.HouseholdName, "上田");
    EXPECT_EQ(HandOverRecord.HeadName, "残る");
}

TEST_F(HouseholdListTest, TabWithoutItsSavedQueryIsShownEmptyWithTheReason) {
    addHousehold(1, "安部", "アベ");
    addHousehold(2, "加藤", "カトウ");
    addHousehold(3, "佐藤", "サトウ");
    // Two different failures: さ has no view at all, while か gets one that lacks tbldnk_tel. A
    // single message must name both, in tab order.
    sql("DROP VIEW qrydnk_sa");
    sql("DROP VIEW qrydnk_ka");
    sql("CREATE VIEW qrydnk_ka AS SELECT tbldnk_no1, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, tbldnk_chiku, "
        "tbldnk_jyusho1, tbldnk_bikou FROM tbl_danka");

    auto* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].title, "檀家一覧");
    EXPECT_EQ(messages_.shown()[0].text,
              "次のタブの一覧は表示できません。データベースファイルの保存クエリを確認して下さい。\n"
              "「か」: 保存クエリ「qrydnk_ka」に項目 tbldnk_tel がありません\n"
              "「さ」: 保存クエリ「qrydnk_sa」がデータベースファイルにありません");

    EXPECT_EQ(rowCount(list->DBGrid[1]), 0);
    EXPECT_EQ(rowCount(list->DBGrid[2]), 0);
    // A failed tab still has its eight columns, just no rows.
    EXPECT_EQ(columnCount(list->DBGrid[1]), 8);
    // isHidden tells whether the label itself was hidden. isVisible would be false here in any
    // case, because さ is not the current tab yet.
    EXPECT_FALSE(list->Data[2]->isHidden());
    EXPECT_EQ(list->Data[2]->text(),
              "保存クエリ「qrydnk_sa」がデータベースファイルにありません。この一覧は表示できません。");
    EXPECT_TRUE(list->Data[0]->isHidden());
    EXPECT_EQ(columnTexts(list->DBGrid[0], 1), QStringList({"安部"})) << "the other tabs stay usable";

    showTab(list, 2);
    // Drops the message from loading, so the one checked next comes from the click on the empty
    // grid.
    messages_.clear();
    clickAt(list->DBGrid[2], QPoint(20, 10));
    EXPECT_EQ(messages_.texts(), std::vector<QString>({"選択位置が有効でありません。"}));
}

}  // namespace
