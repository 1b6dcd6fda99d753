/*
 * Runs the death register list screen 過去一 on a test database and checks what its grid, header,
 * buttons and messages show. The screen's input comes from two places: the global HandOverRecord,
 * which names the household, and the tables tbl_kakocho, tbl_hohyo and tbl_danka, which hold
 * entries, services and the household. The tests therefore fill both before they open the screen
 * through the registry, then read the grid back as text. Clicks on a row travel the other way:
 * they write the picked person into HandOverRecord, from where the next screen takes it.
 */
#include <database/database.h>
#include <death_register_list.h>
#include <death_register_screens.h>
#include <hand_over_record.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../households/stub_screen.h"
#include "test_support.h"

using screens::ScreenRegistry;

namespace {

const QString kTitle = QStringLiteral("過去帳一覧");
const QString kNoEntry = QStringLiteral("照会の過去帳は登録されていません");
const QString kNoHousehold = QStringLiteral("指定された檀家を読めません。DBの整合性を確認して下さい");
const QString kOutOfRange = QStringLiteral("有功範囲外を指定しています。やり直して下さい");

// Household 7 exists twice here: in HandOverRecord and as a row of tbl_danka. The two copies
// differ in postal code and address, so a test can tell from the header which one the screen used.
class DeathRegisterListTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerDeathRegisterScreens();
        ResetHandOverRecord();
        // r is a reference, so these assignments change the global record that the screen reads
        // when it opens.
        HandOverRecordFields& r = HandOverRecord;
        r.HouseholdNo = 7;
        r.HouseholdName = QStringLiteral("山田");
        r.PostalCode = QStringLiteral("100-0001");
        r.Address1 = QStringLiteral("東京都千代田区");
        r.Tel = QStringLiteral("03-1111-2222");
        sql(QStringLiteral(
            "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_yubin, "
            "tbldnk_jyusho1, tbldnk_chiku) VALUES (7, 0, '山田', 'ヤマダ', '999-9999', '台帳の住所', '北')"));
    }

    // Works on a Database object of its own that ends with the call, so it can also be used while
    // a screen is open, as the modal hook further down does.
    void exec(const QString& statement, const db::Params& params = {}) {
        db::Database db;
        db.execute(statement, params);
    }

    // Stores the date of death twice, as 平成 year, month and day and as a plain date. The era year
    // is the calendar year less 1988, so 2000 becomes 12 and 2008 becomes 20; dates passed in must
    // lie within that era. The household name stays 山田 even when another number is given.
    void addEntry(const QString& name, const QDate& died, qint16 no = 7) {
        exec(QStringLiteral("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg, tblkak_mei_gname, "
                            "tblkak_mei_gyy, tblkak_mei_gmm, tblkak_mei_gdd, tblkak_mei_ymd, tblkak_kaimyoug, "
                            "tblkak_kyounen, tblkak_kankeisha, tblkak_zokugara, tblkak_bikou) "
                            "VALUES (?, '山田', ?, '平成', ?, ?, ?, ?, '釈', 80, '山田太郎', '父', '備考')"),
             {no, name, QString::number(died.year() - 1988), QString::number(died.month()), QString::number(died.day()),
              died});
    }

    // performed goes to tblhoy_kaiki_s and booked to tblhoy_kaiki_rs. The date in
    // tblhoy_kaiki_rymd is fixed at 2001-01-01, far from the scheduled dates used, so a grid that
    // showed it instead of the scheduled date would be noticed.
    void addService(const QString& person, const QString& name, const QDate& date, int performed = 0, int booked = 0,
                    const QString& household = QStringLiteral("山田")) {
        exec(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_mei, "
                            "tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_kaiki_rymd) "
                            "VALUES (7, ?, ?, ?, ?, ?, ?, '2001-01-01')"),
             {household, person, name, date, performed, booked});
    }

    // The cast gives null both when nothing was opened and when the screen has another type.
    // EXPECT does not stop the test, so callers assert on the result before they use it.
    過去一* open() {
        auto* screen = dynamic_cast<過去一*>(ScreenRegistry::instance().open(QStringLiteral("過去一")));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // Starts at row 1 because row 0 holds the headings. Empty cells are left out, so an index in
    // the result equals the grid row less one only while the column has no gaps.
    static QStringList column(const 過去一* s, int col) {
        QStringList out;
        for (int r = 1; r < widgets::PagedListGrid::kGridRows; ++r)
            if (const QString t = s->list->grid()->text(r, col); !t.isEmpty()) out << t;
        return out;
    }

    // Takes a row number as the grid counts it, headings being row 0; the table view counts from
    // the first entry, hence row - 1. Scrolling comes first because the click is aimed at a
    // position in the viewport, which a row out of sight does not have.
    static void click(const 過去一* s, int row) {
        QTableWidget* view = s->list->grid()->view();
        QTableWidgetItem* item = view->item(row - 1, 0);
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
};

TEST_F(DeathRegisterListTest, ListsTheEntriesWithTheirNextPendingService) {
    const QDate today = QDate::currentDate();
    // Must lie in the future, as the services on it count as still to come. For a death on
    // 2008-01-10 it is also the true 33回忌, 32 years later.
    const QDate later(2040, 1, 10);
    // The entries are added out of date order to show that the list sorts by date of death. 乙 and
    // 甲 share a date, and 乙 is expected first.
    addEntry(QStringLiteral("乙"), QDate(2008, 1, 10));
    addEntry(QStringLiteral("甲"), QDate(2008, 1, 10));
    addEntry(QStringLiteral("丙"), QDate(2000, 5, 5));
    addEntry(QStringLiteral("丁"), QDate(2010, 1, 1));
    // Belongs to household 8 and must be missing from the list.
    addEntry(QStringLiteral("他家"), QDate(2010, 1, 1), 8);
    // 丙: today and performed ones do not count; a booked one does, with
    // its scheduled date.
    addService(QStringLiteral("丙"), QStringLiteral("今日"), today);
    // Dated 2039-12-31, ahead of the booked service, so it would be shown as the next one if the
    // performed mark were ignored.
    addService(QStringLiteral("丙"), QStringLiteral("済み"), later.addDays(-10), 1);
    addService(QStringLiteral("丙"), QStringLiteral("予約"), later, 0, 1);
    // 甲: a service kept under the household's former name is passed over.
    addService(QStringLiteral("甲"), QStringLiteral("旧名"), later.addDays(-5), 0, 0, QStringLiteral("旧山田"));
    // The service under the former name falls on 2040-01-05, five days sooner. Only a comparison
    // of the household name as well as the number makes this one the next.
    addService(QStringLiteral("甲"), QStringLiteral("33回忌"), later);
    // 乙: every service performed or past.
    addService(QStringLiteral("乙"), QStringLiteral("過去"), QDate(2009, 1, 10));
    addService(QStringLiteral("乙"), QStringLiteral("済み"), later, 1);

    過去一* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(s->windowTitle(), kTitle);
    EXPECT_EQ(s->header.frm21_dankag->text(), QStringLiteral("山田"));
    EXPECT_EQ(s->header.frm12_yubinno->text(), QStringLiteral("100-0001"));
    EXPECT_EQ(s->header.frm12_jyusho1->text(), QStringLiteral("東京都千代田区"));

    widgets::ResultGrid* grid = s->list->grid();
    // Headings sit in row 0 of the grid, so the first entry, 丙, is row 1, 乙 is row 2 and 甲 is row
    // 3.
    EXPECT_EQ(grid->rowTexts(0),
              (QStringList{"俗名", "命日", "戒名", "享年", "関係者", "続柄", "次回の法要", "次回の法要日", "備考"}));
    EXPECT_EQ(column(s, 0), (QStringList{"丙", "乙", "甲", "丁"}));
    // 2000-05-05 appears as 平成12年5月5日, and the service date 2040-01-10 as 令和22年1月10日.
    EXPECT_EQ(grid->rowTexts(1),
              (QStringList{"丙", "平成12年5月5日", "釈", "80", "山田太郎", "父", "予約", "令和22年1月10日", "備考"}));
    // With no service to come, both the name and the date cell stay empty, while the entry itself
    // is still listed.
    EXPECT_EQ(grid->text(2, 6), QString());
    EXPECT_EQ(grid->text(2, 7), QString());
    EXPECT_EQ(grid->text(3, 6), QStringLiteral("33回忌"));
    // The mask drops the vertical part of the alignment, which may be set as well.
    EXPECT_EQ(grid->cellAlignment(1, 5) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(DeathRegisterListTest, AHouseholdWithoutEntriesSaysSoAndShowsNoHeader) {
    過去一* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, kNoEntry);
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    // Even the heading row stays blank, yet the grid keeps its 31 rows: one for headings and 30
    // for entries.
    EXPECT_EQ(s->list->grid()->text(0, 0), QString());
    EXPECT_EQ(s->list->grid()->rows(), 31);
}

TEST_F(DeathRegisterListTest, WithoutAPostalCodeTheHeaderComesFromTheHouseholdRow) {
    addEntry(QStringLiteral("甲"), QDate(2008, 1, 10));
    // An empty postal code is what makes the screen read the household row instead of the
    // handed-over fields. That read also fills the kana name in HandOverRecord.
    HandOverRecord.PostalCode.clear();
    過去一* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->header.frm12_yubinno->text(), QStringLiteral("999-9999"));
    EXPECT_EQ(s->header.frm12_chiku->text(), QStringLiteral("北"));
    EXPECT_EQ(HandOverRecord.HouseholdKana, QStringLiteral("ヤマダ"));
    s->closeScreen();

    HandOverRecord.PostalCode.clear();
    // The fixture has only the row 7/0, so 7/5 finds nothing. The message is shown, but the
    // entries are still listed, as they do not depend on that row.
    HandOverRecord.HouseholdNo2 = 5;
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoHousehold});
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("甲")});
}

TEST_F(DeathRegisterListTest, ThirtyEntriesPageOnceToTheLastAgain) {
    // Zero-padded numbers and rising dates give the same order. Thirty entries fill page 1
    // exactly.
    for (int i = 1; i <= 30; ++i) addEntry(QStringLiteral("故人%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2000, 1, i));
    過去一* s = open();
    ASSERT_NE(s, nullptr);
    // The following page begins with the last entry of the page before, so page 2 shows 故人30
    // alone. A further click has nowhere to go and leaves it there.
    s->list->nextPageButton()->click();
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("故人30")});
    s->list->nextPageButton()->click();
    EXPECT_EQ(column(s, 0), QStringList{QStringLiteral("故人30")});
    s->list->previousPageButton()->click();
    EXPECT_EQ(column(s, 0).size(), 30);
}

TEST_F(DeathRegisterListTest, EachOpeningButtonHandsOverThePickedPersonAndListsPageOneAgain) {
    std::vector<std::pair<QString, HandOverRecordFields>> seen;
    int loads = 0;
    HandOverRecordFields last;
    auto& registry = ScreenRegistry::instance();
    // The stub takes the place of the real entry screen under the same name. Factory and hook hold
    // references to locals of this test, so they must not run after it returns.
    registry.add(QStringLiteral("過去登"), [&] { return new StubScreen(QStringLiteral("過去登"), loads, last); });
    // Runs while the opened screen is up: it copies HandOverRecord as that screen finds it, adds
    // an entry, then closes the screen so that control returns to the list.
    registry.setModalHook([&](screens::Screen& screen) {
        seen.emplace_back(screen.screenName(), HandOverRecord);
        // An entry added meanwhile shows on the restarted page 1.
        exec(
            QStringLiteral("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg, tblkak_mei_ymd) "
                           "VALUES (7, '山田', '新', '1990-01-01')"));
        screen.close();
    });
    for (int i = 1; i <= 33; ++i)
        addEntry(QStringLiteral("故人%1").arg(i, 2, 10, QLatin1Char('0')), QDate(2000, 1, 1).addDays(i));
    過去一* s = open();
    ASSERT_NE(s, nullptr);
    // Disabled because no screen is registered under 法要個 here; the last test registers one and
    // finds the button enabled.
    EXPECT_FALSE(s->個別照会->isEnabled());
    s->list->nextPageButton()->click();
    // Page 2 starts with 故人30, the last row of page 1, so its second row is 故人31.
    click(s, 2);
    // Overwrites the number after the pick. The opened screen must still get 7, so the button has
    // to hand over the list's own household again.
    HandOverRecord.HouseholdNo = 9;
    s->故人照会->click();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, QStringLiteral("過去登"));
    EXPECT_EQ(seen[0].second.HouseholdNo, 7);
    EXPECT_EQ(seen[0].second.HouseholdName, QStringLiteral("山田"));
    EXPECT_EQ(seen[0].second.DeceasedName, QStringLiteral("故人31"));
    // The entry added by the hook is dated 1990, before the others, so it leads page 1. The list
    // was on page 2 before, so this also proves the return to the first page.
    EXPECT_EQ(column(s, 0).value(0), QStringLiteral("新"));
    // Its fields without value show empty cells.
    EXPECT_EQ(s->list->grid()->text(1, 3), QString());

    // A click below the rows shown writes nothing.
    exec(QStringLiteral("DELETE FROM tbl_kakocho WHERE tblkak_zokunameg > '故人02'"));
    // The rows were deleted behind the screen's back, so the listing has to be run again. At most
    // three entries are left, which puts row 5 below them.
    s->list->startListing(widgets::Histories::Erase);
    // Cleared so that a name written by the click would show.
    HandOverRecord.DeceasedName.clear();
    click(s, 5);
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kOutOfRange});
    EXPECT_EQ(HandOverRecord.DeceasedName, QString());
}

TEST_F(DeathRegisterListTest, PersonServicesOpenOnceTheirScreenIsRegistered) {
    int loads = 0;
    HandOverRecordFields seen;
    auto& registry = ScreenRegistry::instance();
    // Has to be registered before the list is opened, as the button is checked right after
    // opening.
    registry.add(QStringLiteral("法要個"), [&] { return new StubScreen(QStringLiteral("法要個"), loads, seen); });
    registry.setModalHook([](screens::Screen& screen) { screen.close(); });
    addEntry(QStringLiteral("甲"), QDate(2008, 1, 10));
    過去一* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->個別照会->isEnabled());
    EXPECT_EQ(s->個別照会->text(), QStringLiteral("個別法要"));
    s->個別照会->click();
    // The button is enabled from the start, but without a picked row it opens nothing.
    EXPECT_EQ(loads, 0);  // nothing picked yet
    click(s, 1);
    // The click on the row already writes the name, before the button is used.
    EXPECT_EQ(HandOverRecord.DeceasedName, QStringLiteral("甲"));
    s->個別照会->click();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(seen.DeceasedName, QStringLiteral("甲"));
    EXPECT_EQ(seen.HouseholdNo, 7);
}

}  // namespace
