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
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTest>

namespace {

class ScreenFitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerAll();
        sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (1, 0, '山田')");
    }

    // The size the screen opens at, or an empty size when it did not open.
    static QSize openedSize(const QString& name) {
        resetScreens();
        registerAll();
        screens::Screen* screen = screens::ScreenRegistry::instance().open(name);
        return screen ? screen->size() : QSize();
    }
    // Every screen of every subsystem, as the program registers them, with
    // no screen open.
    static QStringList allScreens() {
        resetScreens();
        registerAll();
        return screens::ScreenRegistry::instance().names();
    }
    static void registerAll() {
        registerFoundationScreens();
        registerHouseholdScreens();
        registerMemorialScreens();
        registerGraveScreens();
        registerExchangeScreens();
    }
};

// The room a window manager adds for the title bar and the borders.
const QMargins kFrame(4, 32, 4, 4);

// The part of a widget the user sees: its rectangle on the screen, cut by
// every widget that holds it (a scrolling body's view among them).
QRect shownPart(const QWidget* w) {
    QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return shown;
}

// Whether the widget is wholly shown inside the work area.
bool whollyShown(const QWidget* w, const QRect& workArea) {
    const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
    return shownPart(w) == at && workArea.contains(at);
}

// A widget in a scrolling body is brought into view as Tab brings it.
void scrollTo(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
}

// On the office's 1366×768 screen, as the platform gives it and below a
// desktop panel, every window fits with the title bar the window manager
// adds, and every button lies inside it; a window that fits opens at the
// size it has on a large screen.
TEST_F(ScreenFitTest, EveryWindowFitsTheOfficeScreenWithEveryButtonInside) {
    auto& registry = screens::ScreenRegistry::instance();
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const std::vector<std::pair<const char*, std::optional<QRect>>> areas = {
        {"the whole screen", std::nullopt},
        {"below a 30 px panel", QRect(0, 30, 1366, 738)},
    };
    const QSize frame(8, 36);  // room for a title bar and the borders
    int fitted = 0;
    for (const QString& name : allScreens()) {
        SCOPED_TRACE(name.toStdString());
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
                if (!button->isVisibleTo(screen) || button->objectName().isEmpty()) continue;
                const QRect at(button->mapTo(screen, QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen->rect().contains(at)) << button->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(fitted, 0);
}

// Run on the office's laptop and again on the smaller work areas a window
// must fit (a full-HD laptop at 150 % less its taskbar, and the least of
// 1024 × 600): every window opens inside the work area with its title bar,
// and every button in it is wholly shown there, 終了 at once and any other
// once the window's scrolling body has brought it into view.
TEST_F(ScreenFitTest, OnThisWorkAreaEveryWindowAndEveryButtonIsInReach) {
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(workArea.width(), 1024);
    ASSERT_GE(workArea.height(), 600);
    const QStringList names = allScreens();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        allScreens();
        screens::Screen* screen = screens::ScreenRegistry::instance().open(name);
        ASSERT_NE(screen, nullptr);
        QApplication::processEvents();
        const QRect window(screen->frameGeometry().topLeft(), screen->size().grownBy(kFrame));
        EXPECT_TRUE(workArea.contains(window))
            << "window at " << window.x() << "," << window.y() << " " << window.width() << "×" << window.height();
        QAbstractButton* close = screen->findChild<QAbstractButton*>(QStringLiteral("終了"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(whollyShown(close, workArea)) << "終了 without scrolling";
        for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(screen)) continue;
            scrollTo(button);
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(whollyShown(button, workArea))
                << (button->objectName() + QStringLiteral(" 「") + button->text() + QStringLiteral("」")).toStdString()
                << " at " << at.x() << "," << at.y() << " " << at.width() << "×" << at.height();
        }
    }
}

// On the least work area the screens of a service, taller than it, keep
// 登録 or 更新, 削除 and 終了 in view while Tab walks their boxes, each box wholly
// shown when it has the focus.
TEST_F(ScreenFitTest, TabBringsEveryBoxOfAScrollingWindowIntoView) {
    const QRect workArea(0, 0, 1024, 600);
    for (const char* name : {"法要外", "法要明"}) {
        SCOPED_TRACE(name);
        allScreens();
        screens::ScreenRegistry::instance().setAvailableArea(workArea);
        screens::Screen* screen = screens::ScreenRegistry::instance().open(QString::fromUtf8(name));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->findChild<QScrollArea*>(), nullptr) << "its body scrolls";
        QWidget* offering = screen->findChild<QWidget*>(QStringLiteral("frm31_ofuse"));
        ASSERT_NE(offering, nullptr);
        EXPECT_FALSE(whollyShown(offering, workArea)) << "the offering lies below the view at first";
        QApplication::setActiveWindow(screen);
        const QList<QWidget*> chain = screens::tabOrderOf(screen);
        ASSERT_FALSE(chain.isEmpty());
        chain.first()->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        for (int i = 0; i < 2 * chain.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            reached.insert(focus);
            EXPECT_TRUE(whollyShown(focus, workArea)) << focus->objectName().toStdString();
            for (const char* button : {"登録", "更新", "削除", "終了"}) {
                QWidget* w = screen->findChild<QWidget*>(QString::fromUtf8(button));
                if (w && w->isVisibleTo(screen)) {
                    EXPECT_TRUE(whollyShown(w, workArea)) << button;
                }
            }
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_TRUE(reached.contains(offering));
    }
}

}  // namespace
