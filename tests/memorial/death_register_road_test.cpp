// A death registered and deleted again from the household hub, through the
// real screens: the hub opens the entry, the member picked from the living
// family is registered with the schedule, the list shows the next service,
// and the deletion with Yes to both questions leaves the member living and
// no service behind.
#include <database/database.h>
#include <death_register_entry.h>
#include <death_register_list.h>
#include <death_register_screens.h>
#include <family_member.h>
#include <family_screens.h>
#include <hand_over_record.h>
#include <hub_screens.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/era_date_entry.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// Registers the hub, family and death register screens together, because they open and affect one
// another through the registry. Household 7 has two members, and tblkzk_seishikbn is 0 for both,
// meaning living; the tests follow that mark for 山田一郎 as it turns to 1 and back.
class DeathRegisterRoadTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerHubScreens();
        registerFamilyScreens();
        registerDeathRegisterScreens();
        // Clears what an earlier test may have left in the global record, since the first test
        // lets the hub fill it.
        ResetHandOverRecord();
        sql(
            QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, "
                           "tbldnk_toshuk, tbldnk_dnkkbn, tbldnk_yubin) "
                           "VALUES (7, 0, '山田', 'ヤマダ', '山田太郎', 'ヤマダタロウ', '檀家', '100-0001')"));
        sql(QStringLiteral(
            "INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_nameg, "
            "tblkzk_namek, tblkzk_sei_gname, tblkzk_sei_gyy, tblkzk_sei_gmm, tblkzk_sei_gdd, "
            "tblkzk_sei_ymd, tblkzk_zokugara, tblkzk_seishikbn) VALUES "
            "(7, 0, '山田', '山田太郎', 'ヤマダタロウ', '昭和', '15', '5', '1', '1940-05-01', '本人', 0), "
            "(7, 0, '山田', '山田一郎', 'ヤマダイチロウ', '大正', '4', '3', '3', '1915-03-03', '父', 0)"));
    }

    // Finds a widget by type and object name. A failed search is reported with the name but does
    // not stop the test, and null is returned, so the name has to match the screen's object name
    // exactly before the result is used.
    template <class W>
    static W* child(QWidget* screen, const QString& name) {
        W* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

TEST_F(DeathRegisterRoadTest, FromTheHubADeathIsRegisteredWithItsScheduleAndDeletedAgain) {
    auto& registry = ScreenRegistry::instance();
    screens::Screen* hub = registry.open(QStringLiteral("檀家登"));
    ASSERT_NE(hub, nullptr);
    child<QLineEdit>(hub, QStringLiteral("frm01_no"))->setText(QStringLiteral("7"));
    // The household is loaded by its number first; the button that opens the register is checked
    // only after that.
    child<QPushButton>(hub, QStringLiteral("照会"))->click();
    QPushButton* open = child<QPushButton>(hub, QStringLiteral("過去帳登録"));
    ASSERT_TRUE(open->isEnabled());
    open->click();

    // Looked up with find rather than opened here, because the click on the hub is what has to
    // open it.
    auto* entry = dynamic_cast<過去登*>(registry.find(QStringLiteral("過去登")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frm11_dankag->text(), QStringLiteral("山田"));
    QListWidget* living = entry->frm11_kazoku;
    const auto found = living->findItems(QStringLiteral("山田一郎"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // A real mouse click, not a changed selection, so that the screen's own handling of a pick
    // runs. The position is relative to the viewport, which is therefore the target.
    QTest::mouseClick(living->viewport(), Qt::LeftButton, {}, living->visualItemRect(found.first()).center());
    // 平成20年2月29日 is 2008-02-29, a leap day, chosen because its anniversaries do not exist in most
    // years.
    entry->命日->Era->setEditText(QStringLiteral("平成"));
    entry->命日->Year->setEditText(QStringLiteral("20"));
    entry->命日->Month->setEditText(QStringLiteral("2"));
    entry->命日->Day->setEditText(QStringLiteral("29"));
    entry->frm11_kaimyoug->setText(QStringLiteral("釈一道"));
    entry->frm11_kaimyouk->setText(QStringLiteral("シャクイチドウ"));
    entry->frm11_続柄->setEditText(QStringLiteral("父"));
    entry->frm11_haka2->setChecked(true);
    entry->frm11_haka_nai->setChecked(true);
    // Answers have to be queued before the click, since the questions are asked while it is being
    // handled.
    messages_.answers({true, true});
    entry->登録->click();

    EXPECT_EQ(messages_.texts().back(), QStringLiteral("法要等の登録を終了した。"));
    // The day of death counts as day 1, so the 49日 is 48 days on, 2008-04-17. The 1周忌 falls back
    // to 28 February in 2009, and the 13回忌, twelve years on, is again a 29th in 2020.
    EXPECT_EQ(column(QStringLiteral("SELECT tblhoy_kaiki_yymd FROM tbl_hohyo WHERE tblhoy_kaiki_mei IN "
                                    "('49日', '1周忌', '13回忌') ORDER BY tblhoy_kaiki_yymd")),
              (QStringList{QStringLiteral("2008-04-17"), QStringLiteral("2009-02-28"), QStringLiteral("2020-02-29")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_no = 7")).toInt(), 14);
    // Registration also changes the family table: the member is no longer marked as living.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tblkzk_seishikbn FROM tbl_kazoku WHERE tblkzk_nameg = '山田一郎'")).toInt(),
              1);

    // The hub's list of the register shows the entry with a service to come.
    child<QPushButton>(hub, QStringLiteral("過去帳一覧"))->click();
    auto* list = dynamic_cast<過去一*>(registry.find(QStringLiteral("過去一")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list->grid()->text(1, 0), QStringLiteral("山田一郎"));
    // Which service comes next depends on the day the test runs, so only its presence is checked.
    // The schedule reaches to 2307, so one is still to come.
    EXPECT_FALSE(list->list->grid()->text(1, 6).isEmpty());

    // Drops the messages of the registration, so that the last text below can only come from the
    // deletion.
    messages_.clear();
    messages_.answers({true, true, true});
    entry->削除->click();
    EXPECT_EQ(messages_.texts().back(), QStringLiteral("削除処理を終了しました。"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kakocho")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 0);
    // The deletion has to undo the mark in the family table too, besides removing the entry and
    // its services.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tblkzk_seishikbn FROM tbl_kazoku WHERE tblkzk_nameg = '山田一郎'")).toInt(),
              0);
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
}

// Covers two screens open on the same member. The family screen loads 山田一郎 while he is living, the
// entry screen then registers his death, and the family screen, still holding the old state, tries
// to save. The order of opening matters: loaded after the registration, the family screen would
// already know the new state.
TEST_F(DeathRegisterRoadTest, TheFamilyScreenDoesNotMakeAMemberRegisteredAsDeceasedLivingAgain) {
    HandOverRecord.HouseholdNo = 7;
    HandOverRecord.HouseholdName = QStringLiteral("山田");
    HandOverRecord.HouseholdKana = QStringLiteral("ヤマダ");
    HandOverRecord.HeadName = QStringLiteral("山田太郎");
    // Selects the member that the family screen loads when it opens.
    HandOverRecord.MemberName = QStringLiteral("山田一郎");
    auto& registry = ScreenRegistry::instance();
    auto* family = dynamic_cast<家族登*>(registry.open(QStringLiteral("家族登")));
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->frm12_nameg->text(), QStringLiteral("山田一郎"));

    auto* entry = dynamic_cast<過去登*>(registry.open(QStringLiteral("過去登")));
    ASSERT_NE(entry, nullptr);
    QListWidget* living = entry->frm11_kazoku;
    const auto found = living->findItems(QStringLiteral("山田一郎"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(living->viewport(), Qt::LeftButton, {}, living->visualItemRect(found.first()).center());
    entry->命日->Era->setEditText(QStringLiteral("平成"));
    entry->命日->Year->setEditText(QStringLiteral("20"));
    entry->命日->Month->setEditText(QStringLiteral("1"));
    entry->命日->Day->setEditText(QStringLiteral("10"));
    entry->frm11_kaimyoug->setText(QStringLiteral("釈一道"));
    entry->frm11_kaimyouk->setText(QStringLiteral("シャクイチドウ"));
    entry->frm11_続柄->setEditText(QStringLiteral("父"));
    messages_.answers({true, false});
    entry->登録->click();
    // Asserted, because the final check means something only if the mark was really 1 before the
    // family screen saves.
    ASSERT_EQ(scalar(QStringLiteral("SELECT tblkzk_seishikbn FROM tbl_kazoku WHERE tblkzk_nameg = '山田一郎'")).toInt(),
              1);

    messages_.clear();
    messages_.answer(true);
    family->更新->click();
    // The first message is the question answered with Yes, the second the refusal. The assertion
    // keeps the index below within range.
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown()[1].text, QStringLiteral("他の画面で内容が変更されています。照会し直して下さい"));
    EXPECT_EQ(messages_.shown()[1].title, QStringLiteral("家族登録"));
    // Read from the table, as the refusal message alone would not prove that nothing was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tblkzk_seishikbn FROM tbl_kazoku WHERE tblkzk_nameg = '山田一郎'")).toInt(),
              1);
}

}  // namespace
