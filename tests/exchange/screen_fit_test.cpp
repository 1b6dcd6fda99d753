/*
 * Opens each listed window first in a very large area and then in two office-sized ones, and
 * compares the sizes. The large area gives the size the window was designed with, which decides
 * what is expected in the small ones: the same size if it fits with its frame, a smaller resizable
 * window if not. The registry keeps the area it was last given, so it is set before each opening.
 */
#include <exchange_screens.h>
#include <graves_screens.h>
#include <gtest/gtest.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <test_support.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

namespace {

class ScreenFitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerFoundationScreens();
        registerHouseholdScreens();
        registerMemorialScreens();
        registerGraveScreens();
        registerExchangeScreens();
        sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (1, 0, '山田')");
    }

    // The size the screen opens at, or an empty size when it did not open.
    static QSize openedSize(const QString& name) {
        // A reset is followed by registering the screens again, since the registry can only open
        // names it knows.
        resetScreens();
        registerAll();
        screens::Screen* screen = screens::ScreenRegistry::instance().open(name);
        return screen ? screen->size() : QSize();
    }
    static void registerAll() {
        registerFoundationScreens();
        registerHouseholdScreens();
        registerMemorialScreens();
        registerGraveScreens();
        registerExchangeScreens();
    }
};

// These are the names the registry opens screens by; a new screen is checked here only once its
// name is added.
const QStringList kScreens = {
    "メニュー", "マスター登", "年号登", "檀家登", "家族一",   "家族登",   "檀家一覧", "代替当",   "過去登",
    "過去一",   "法要個",     "法要明", "法要外", "法要一",   "法要通",   "法要檀",   "お墓新",   "お墓登",
    "紐区画",   "紐墓標",     "お墓一", "お墓通", "檀家一括", "お墓一括", "檀家出力", "お墓出力",
};

// On the office's 1366×768 screen, as the platform gives it and below a
// desktop panel, every window fits with the title bar the window manager
// adds, and every button lies inside it; a window that fits opens at the
// size it has on a large screen.
TEST_F(ScreenFitTest, EveryWindowFitsTheOfficeScreenWithEveryButtonInside) {
    auto& registry = screens::ScreenRegistry::instance();
    // With no area set, the registry goes by the platform's screen, while the limits below are
    // fixed numbers. The two agree only if the test platform offers exactly this size.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const std::vector<std::pair<const char*, std::optional<QRect>>> areas = {
        {"the whole screen", std::nullopt},
        {"below a 30 px panel", QRect(0, 30, 1366, 738)},
    };
    // What is left for the window itself is 1358×732 on the whole screen (768 - 36) and 1358×702
    // below the panel (738 - 36).
    const QSize frame(8, 36);  // room for a title bar and the borders
    int fitted = 0;
    for (const QString& name : kScreens) {
        SCOPED_TRACE(name.toStdString());
        // This must be set anew for each name, because the loop below leaves the registry with a
        // small area.
        registry.setAvailableArea(QRect(0, 0, 4000, 3000));
        const QSize designed = openedSize(name);
        if (designed.isEmpty()) {
            ADD_FAILURE() << "did not open";
            continue;
        }
        for (const auto& [areaName, area] : areas) {
            SCOPED_TRACE(areaName);
            const QRect room = area.value_or(QRect(0, 0, 1366, 768));
            resetScreens();
            registerAll();
            registry.setAvailableArea(area);
            screens::Screen* screen = registry.open(name);
            ASSERT_NE(screen, nullptr);
            const QSize size = screen->size();
            EXPECT_LE(size.width() + frame.width(), room.width());
            EXPECT_LE(size.height() + frame.height(), room.height());
            if (designed.width() + frame.width() <= room.width() &&
                designed.height() + frame.height() <= room.height()) {
                EXPECT_EQ(size, designed) << "a window that fits opens as it is";
            } else {
                ++fitted;
                EXPECT_GT(screen->maximumWidth(), size.width()) << "a fitted window can be resized";
                EXPECT_TRUE(room.contains(screen->geometry())) << "it opens inside the area";
            }
            for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
                // Buttons hidden within the screen are passed over, as are those without an object
                // name, which the screen did not name itself.
                if (!button->isVisibleTo(screen) || button->objectName().isEmpty()) continue;
                // A button's own position is relative to its parent, which may be a nested widget,
                // so it is mapped to the screen before comparing.
                const QRect at(button->mapTo(screen, QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen->rect().contains(at)) << button->objectName().toStdString();
            }
        }
    }
    // At least one window must have been too large; otherwise the checks for fitted windows would
    // never have run.
    EXPECT_GT(fitted, 0);
}

}  // namespace
