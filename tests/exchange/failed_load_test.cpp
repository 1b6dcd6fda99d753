#include <graves_screens.h>
#include <gtest/gtest.h>
#include <hand_over_record.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <test_support.h>
#include <widgets/result_grid.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "exchange_fixture.h"

// Every screen whose load reads the file, opened while the file cannot be
// used: the load says so once, and once the file is back the screen's first
// ordinary action works on what it was opened for.
namespace {

class FailedLoadTest : public HouseholdTwelveTest {
protected:
    template <class T>
    static T* child(screens::Screen* screen, const char* name) {
        T* found = screen->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(screens::Screen* screen, const char* box) {
        QLineEdit* edit = child<QLineEdit>(screen, box);
        return edit ? edit->text() : QString();
    }
    static void type(screens::Screen* screen, const char* box, const QString& value) {
        QLineEdit* edit = child<QLineEdit>(screen, box);
        if (!edit) return;
        edit->clear();
        typeInto(edit, value);
    }
    static void click(screens::Screen* screen, const char* button) {
        if (QAbstractButton* b = child<QAbstractButton>(screen, button)) QTest::mouseClick(b, Qt::LeftButton);
    }
    // The user clicks the section box to open its list, picks the section,
    // and the grid lists its plots.
    static void pickSectionAfterAClick(screens::Screen* s, const QString& section) {
        auto* block = child<QComboBox>(s, "frm21_block");
        ASSERT_NE(block, nullptr);
        QTest::mouseClick(block->lineEdit(), Qt::LeftButton);
        const int i = block->findText(section);
        ASSERT_GE(i, 0) << "the section list was not read again";
        block->setCurrentIndex(i);
        emit block->activated(i);
        auto* grid = child<widgets::ResultGrid>(s, "frm21_tbl");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->text(1, 1), section);
    }
    int count(const char* table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toInt();
    }

    struct LoadCase {
        const char* screen;
        std::function<void()> handOver;
        // The first thing a user does once the file is back, and what it gives.
        std::function<void(screens::Screen*)> act;
    };
    void run(const LoadCase& c) {
        SCOPED_TRACE(c.screen);
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 0;
        c.handOver();
        // The file moved away: each load meets it at its first read, as it
        // meets a lock, an emptied or a broken file.
        TroubledFile file(dbPath(), FileTrouble::Missing);
        screens::Screen* screen = screens::ScreenRegistry::instance().open(QString::fromUtf8(c.screen));
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(messages_.texts().size(), 1u);
        messages_.clear();
        file.restore();
        c.act(screen);
        EXPECT_EQ(messages_.pendingAnswers(), 0);
        resetScreens();
        registerAll();
        messages_.clear();
    }
};

TEST_F(FailedLoadTest, EveryScreenWorksOnceTheFileIsBack) {
    using S = screens::Screen*;
    const std::vector<LoadCase> cases = {
        {"檀家登", [] { HandOverRecord.HouseholdNo = 12; },
         [](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm01_dankag"), "山田");
         }},
        {"代替当", handOverHousehold,
         [](S s) {
             click(s, "家族一覧");
             screens::Screen* family = screens::ScreenRegistry::instance().find(QStringLiteral("家族一"));
             ASSERT_NE(family, nullptr);
             auto* grid = child<widgets::ResultGrid>(family, "frm21_tbl");
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->text(1, 1), "山田太郎");
         }},
        {"家族登", handOverHousehold,
         [this](S s) {
             type(s, "frm12_nameg", QStringLiteral("山田太郎"));
             messages_.answers({true});
             click(s, "削除");
             EXPECT_EQ(count("tbl_kazoku"), 0);
         }},
        {"過去登", handOverHousehold,
         [this](S s) {
             type(s, "frm11_zoknameg", QStringLiteral("山田花子"));
             messages_.answers({true, false, false});
             click(s, "削除");
             EXPECT_EQ(count("tbl_kakocho"), 0);
         }},
        {"法要明",
         [] {
             handOverHousehold();
             HandOverRecord.DeceasedName = QStringLiteral("山田花子");
             HandOverRecord.ServiceDate = QDate(2024, 3, 4);
         },
         [this](S s) {
             messages_.answers({true});
             click(s, "削除");
             EXPECT_EQ(count("tbl_hohyo"), 0);
         }},
        {"お墓新", [] { HandOverRecord.GraveNo = 5; },
         [](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm13_banchi1"), "西");
         }},
        {"お墓登",
         [] {
             handOverHousehold();
             HandOverRecord.GraveNo = 3;
         },
         [this](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm13_banchi1"), "東");
             type(s, "frm13_biko", QStringLiteral("花立て"));
             messages_.answers({true});
             click(s, "更新");
             EXPECT_EQ(scalar("SELECT tblhak_biko FROM tbl_ohaka WHERE tblhak_no = 3").toString(), "花立て");
         }},
        {"お墓一", [] {}, [](S s) { pickSectionAfterAClick(s, "西"); }},
        {"紐区画", handOverHousehold, [](S s) { pickSectionAfterAClick(s, "西"); }},
        {"マスター登", [] {},
         [](S s) {
             click(s, "地区");
             auto* grid = child<widgets::ResultGrid>(s, "マスタ一");
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->text(1, 3), "中央");
         }},
    };
    for (const LoadCase& c : cases) run(c);
}

}  // namespace
