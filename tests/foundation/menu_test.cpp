/*
 * Tests the reset of the global HandOverRecord and the menu that starts the other screens. The
 * menu opens screens through ScreenRegistry, and a button is enabled only if its screen is
 * registered, so a test adds its factories before it opens the menu. The fixture registers nothing
 * but the menu itself. Opening the menu also resets the record, which ties the two halves
 * together.
 */
#include <hand_over_record.h>
#include <menu.h>
#include <screens/screen_registry.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

TEST(HandOverRecordTest, ResetKeepsThePickedGraveAndTheCheckFields) {
    // The fields first get values that differ from their cleared state, so that one left out by
    // the reset shows up.
    HandOverRecord.HouseholdNo = 5;
    HandOverRecord.HouseholdNo2 = 1;
    HandOverRecord.HouseholdName = "山田";
    HandOverRecord.HouseholdRemarks = "備考";
    HandOverRecord.RelatedPerson = "花子";
    HandOverRecord.Relationship = "長女";
    HandOverRecord.GraveNo = 3;
    HandOverRecord.AgeAtDeath = 88;
    HandOverRecord.DeathDate = QDate(2020, 1, 2);
    HandOverRecord.ServiceDate = QDate(2021, 1, 2);
    HandOverRecord.MemberName = "太郎";
    HandOverRecord.PickedGraveNo = 12;
    HandOverRecord.ErrorReported = "1";
    HandOverRecord.CheckFailed = "1";
    HandOverRecord.CheckMessage = "msg";
    HandOverRecord.DateCheckError = 1;
    HandOverRecord.DateItemNo = 7;
    HandOverRecord.CheckedDate = "2020/01/02";

    ResetHandOverRecord();

    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);
    EXPECT_EQ(HandOverRecord.HouseholdNo2, 0);
    EXPECT_EQ(HandOverRecord.GraveNo, 0);
    EXPECT_EQ(HandOverRecord.AgeAtDeath, 0);
    for (const QString* text :
         {&HandOverRecord.HouseholdName, &HandOverRecord.HouseholdRemarks, &HandOverRecord.RelatedPerson,
          &HandOverRecord.Relationship, &HandOverRecord.MemberName})
        EXPECT_TRUE(text->isEmpty());
    // A cleared date is 30 December 1899, day zero of OLE Automation dates, and not a null QDate:
    // isValid() is still true for it.
    EXPECT_EQ(HandOverRecord.DeathDate, QDate(1899, 12, 30));
    EXPECT_EQ(HandOverRecord.ServiceDate, QDate(1899, 12, 30));

    // From here on the values must have survived: the picked grave and the fields in which a check
    // run keeps its result.
    EXPECT_EQ(HandOverRecord.PickedGraveNo, 12);
    EXPECT_EQ(HandOverRecord.ErrorReported, "1");
    EXPECT_EQ(HandOverRecord.CheckFailed, "1");
    EXPECT_EQ(HandOverRecord.CheckMessage, "msg");
    EXPECT_EQ(HandOverRecord.DateCheckError, 1);
    EXPECT_EQ(HandOverRecord.DateItemNo, 7);
    EXPECT_EQ(HandOverRecord.CheckedDate, "2020/01/02");
}

class MenuTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Only the menu: each test registers the screens it needs.
        ScreenRegistry::instance().add("メニュー", [] { return new メニュー; });
    }
};

TEST_F(MenuTest, FramesButtonsCaptionsAndOrder) {
    auto* menu = ScreenRegistry::instance().open("メニュー");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->windowTitle(), "メニュー");

    // Frames from left to right and, in each, the buttons from top to bottom as "object
    // name:caption". The position in this list gives the frame's object name, Frame1 to Frame4.
    const QList<std::pair<QString, QStringList>> expected = {
        {"檀家さん",
         {"一覧表示:一覧表示", "檀家登録:照会･登録", "檀家一括登録:檀家一括登録", "檀家一括出力:檀家一括出力"}},
        {"法要", {"法要予定:予約一覧", "法要通知:法要通知"}},
        {"お墓",
         {"お墓一覧:一覧表示", "管理費:管理費通知", "お墓登録:区画･登録", "お墓一括登録:お墓一括登録",
          "お墓一括出力:お墓一括出力"}},
        {"その他", {"マスター登録:マスター登録", "年号登録:年号登録"}},
    };
    // The positions compared below mean something only after the layout has run, hence the resize
    // and the processed events.
    menu->resize(menu->sizeHint());
    QApplication::processEvents();
    // One less than the smallest position, so that a first frame at x = 0 still passes.
    int previousRight = -1;
    for (int f = 0; f < expected.size(); ++f) {
        auto* frame = menu->findChild<QGroupBox*>(QString("Frame%1").arg(f + 1));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), expected[f].first);
        EXPECT_GT(frame->x(), previousRight) << "frames stand side by side, left to right";
        // The last column that belongs to the frame: at x = 10 and 100 wide it ends at 109, and
        // the next frame may start at 110.
        previousRight = frame->x() + frame->width() - 1;
        QList<QPushButton*> buttons = frame->findChildren<QPushButton*>();
        // findChildren() follows the object tree and not the screen, so the buttons are sorted by
        // height before they are compared.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList seen;
        for (auto* b : buttons) seen << b->objectName() + ":" + b->text();
        EXPECT_EQ(seen, expected[f].second);
    }
    auto* close = menu->findChild<QPushButton*>("終了");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "終了");
    EXPECT_GT(close->y(), menu->findChild<QGroupBox*>("Frame1")->geometry().bottom());
}

TEST_F(MenuTest, TheFoundationRegistersTheMenuAndBothMasterScreens) {
    // Removes the menu that SetUp() added; otherwise its check below would pass without the call
    // under test.
    ScreenRegistry::instance().removeAllFactories();
    registerFoundationScreens();
    for (const char* name : {"メニュー", "マスター登", "年号登"})
        EXPECT_TRUE(ScreenRegistry::instance().has(name)) << name;
}

TEST_F(MenuTest, LoadClearsTheRecordAndOpensOnlyBuiltScreens) {
    // Leftovers of an earlier screen, which opening the menu has to clear.
    HandOverRecord.HouseholdNo = 9;
    HandOverRecord.HouseholdName = "残り";
    int loads = 0;
    // Stands in for the era screen and counts its loads in the test's own variable, through a
    // reference.
    struct Probe : screens::Screen {
        int& n;
        explicit Probe(int& count) : Screen("年号登", "年号登録"), n(count) {}
        void load() override { ++n; }
    };
    // Added before the menu opens, so that the era button is enabled, while the master screen
    // stays unregistered and its button disabled.
    ScreenRegistry::instance().add("年号登", [&] { return new Probe(loads); });

    auto* menu = ScreenRegistry::instance().open("メニュー");
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);
    EXPECT_TRUE(HandOverRecord.HouseholdName.isEmpty());

    auto* era = menu->findChild<QPushButton*>("年号登録");
    auto* master = menu->findChild<QPushButton*>("マスター登録");
    EXPECT_TRUE(era->isEnabled());
    EXPECT_FALSE(master->isEnabled()) << "a screen not registered cannot be opened";
    // The first click creates and loads the screen. The second finds it open, so the count stays
    // at 1.
    era->click();
    era->click();
    EXPECT_EQ(loads, 1) << "asking again brings the open screen to the front";
    ASSERT_NE(ScreenRegistry::instance().find("年号登"), nullptr);
    EXPECT_TRUE(messages_.shown().empty()) << "the menu shows no message boxes";

    // 終了 closes the menu only.
    menu->findChild<QPushButton*>("終了")->click();
    EXPECT_EQ(ScreenRegistry::instance().find("メニュー"), nullptr);
    EXPECT_NE(ScreenRegistry::instance().find("年号登"), nullptr);
}

}  // namespace
