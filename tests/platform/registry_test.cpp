/*
 * Drives the screen registry and its screens through opening, raising, closing, modal waits, the
 * end of the program and failing handlers. The fixture registers factories under A, B and C, and
 * each load bumps one shared counter, which is how the tests tell a raised screen from a newly
 * loaded one. Modal shows go to a hook that the test installs; it looks at the screen and clicks
 * its close button, after which the opener's code continues. The error tests reuse the fixture and
 * compare the messages recorded when a handler throws.
 */
#include <database/database_error.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "test_support.h"

using screens::Screen;
using screens::ScreenRegistry;

namespace {

// Shared by all screens and tests here, so SetUp must zero it before each test counts.
int loads = 0;

class CountingScreen : public Screen {
public:
    // The title is derived from the name, so "A" gives the "Aの画面" that the error tests expect.
    // clickClose relies on the close button made here.
    explicit CountingScreen(const QString& name) : Screen(name, name + "の画面") { makeCloseButton(); }
    void load() override { ++loads; }
};

class RegistryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loads = 0;
        // The factory runs long after the loop, so it holds its own QString copy of the name.
        for (const char* name : {"A", "B", "C"})
            registry().add(name, [n = QString(name)] { return new CountingScreen(n); });
    }
    static ScreenRegistry& registry() { return ScreenRegistry::instance(); }
    // Looks the button up by object name; the result is used unchecked, so the screen must have
    // one.
    static void clickClose(Screen* s) { s->findChild<QPushButton*>("終了")->click(); }
};

TEST_F(RegistryTest, OneInstancePerScreenAndAskingAgainRaisesWithoutReloading) {
    Screen* a = registry().open("A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(registry().open("A"), a);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(registry().openScreens().size(), 1);
}

TEST_F(RegistryTest, AClosedScreenLoadsAgain) {
    // QPointer turns null when the screen is destroyed, so the test can ask about it without
    // touching a dead object.
    QPointer<Screen> a = registry().open("A");
    clickClose(a);
    EXPECT_EQ(registry().find("A"), nullptr);
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull()) << "closing destroys the screen";
    ASSERT_NE(registry().open("A"), nullptr);
    EXPECT_EQ(loads, 2);
}

TEST_F(RegistryTest, AModalShowWaitsAndTheOpenerGoesOnAfterItCloses) {
    bool seenOpen = false;
    registry().setModalHook([&](Screen& s) {
        seenOpen = s.isVisible() && s.shownModally() && registry().find("B") == &s;
        clickClose(&s);
    });
    registry().open("A");
    registry().openModal("B");
    // Only now does the opener's handler go on.
    EXPECT_TRUE(seenOpen);
    EXPECT_EQ(registry().find("B"), nullptr);
    EXPECT_EQ(registry().modalDepth(), 0);
}

TEST_F(RegistryTest, AScreenAskedForFromAModalOneIsShownModallyAndAnOpenOneAskedForModallyIsWaitedFor) {
    // A screen asked for without waiting from inside a modal one is shown
    // modally over it; closing both unwinds in order.
    QStringList events;
    // The hook is entered again for C while B's call is still inside open("C"), so C is logged and
    // closed before "B goes on" is added.
    registry().setModalHook([&](Screen& s) {
        events << s.screenName() + (s.shownModally() ? "(modal)" : "");
        if (s.screenName() == "B") {
            registry().open("C");  // waits, since B is modal
            events << "B goes on";
        }
        clickClose(&s);
    });
    registry().openModal("B");
    EXPECT_EQ(events, (QStringList{"B(modal)", "C(modal)", "B goes on"}));

    // A screen open without waiting, asked for modally: raised, made modal,
    // and waited for.
    events.clear();
    Screen* a = registry().open("A");
    ASSERT_FALSE(a->shownModally());
    registry().openModal("A");
    EXPECT_EQ(events, (QStringList{"A(modal)"}));
    EXPECT_EQ(loads, 1 + 1 + 1) << "A loaded once, B and C once each";
    EXPECT_EQ(registry().find("A"), nullptr);
}

// A button that opens screens is offered only when the program holds them:
// every one of them, or any one when the button stands for either.
TEST_F(RegistryTest, AnOpeningButtonIsEnabledOnlyWhenTheRegistryHoldsItsScreens) {
    struct Case {
        QStringList screens;
        Screen::Opens opens;
        bool enabled;
    };
    const Case cases[] = {
        {{"A"}, Screen::Opens::All, true},       {{"Z"}, Screen::Opens::All, false},
        {{"A", "Z"}, Screen::Opens::All, false}, {{"A", "B"}, Screen::Opens::All, true},
        {{"Z", "A"}, Screen::Opens::Any, true},  {{"Z", "Y"}, Screen::Opens::Any, false},
    };
    CountingScreen screen("X");
    for (const Case& c : cases) {
        QPushButton button(&screen);
        // Starts from the opposite state, so a call that leaves the button alone fails.
        button.setEnabled(!c.enabled);
        screen.opensScreens(&button, c.screens, c.opens);
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.screens.join(",").toStdString();
    }
    EXPECT_TRUE(Screen::canOpen("C"));
    EXPECT_FALSE(Screen::canOpen("Z"));
}

TEST_F(RegistryTest, TheProgramEndsWithItsLastScreen) {
    QApplication::setQuitOnLastWindowClosed(true);
    Screen* a = registry().open("A");
    Screen* b = registry().open("B");
    bool runningWithOneLeft = false;
    QTimer::singleShot(0, [&] {
        clickClose(a);
        // The pause lets a quit wrongly caused by closing A end the loop first; the flag would
        // then stay false.
        QTimer::singleShot(50, [&] {
            runningWithOneLeft = registry().find("B") != nullptr;
            clickClose(b);
        });
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a hang ends as a failure
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(runningWithOneLeft);
    QApplication::setQuitOnLastWindowClosed(false);
}

struct FailureCase {
    const char* name;
    std::function<void()> fail;
    QString text;
};
// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ErrorBoundaryTest : public RegistryTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever a handler throws is shown under the screen's title, a database
// error in its own words, and the event loop goes on: the next click runs.
TEST_P(ErrorBoundaryTest, AFailedHandlerIsShownUnderTheScreensTitle) {
    Screen* a = registry().open("A");
    auto* button = new QPushButton("押す", a);
    bool failing = true;
    int ran = 0;
    a->onClicked(button, [&] {
        ++ran;
        if (failing) GetParam().fail();
    });
    // The same failure goes once through a click and once directly through guarded, hence the two
    // messages expected below.
    button->click();
    EXPECT_FALSE(a->guarded(GetParam().fail));
    ASSERT_EQ(messages_.shown().size(), 2u);
    for (const messages::Shown& shown : messages_.shown()) {
        EXPECT_EQ(shown.kind, messages::Kind::Exclamation);
        EXPECT_EQ(shown.title, "Aの画面");
        EXPECT_EQ(shown.text.toStdString(), GetParam().text.toStdString());
    }
    failing = false;
    button->click();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(messages_.shown().size(), 2u);
    EXPECT_TRUE(a->guarded([] {}));
}

// The last argument names each test after its case, so names must be unique and hold just letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorBoundaryTest,
    ::testing::Values(
        FailureCase{"DatabaseError", [] { throw db::DatabaseError("書けませんでした"); }, "書けませんでした"},
        FailureCase{"StdException", [] { throw std::out_of_range("index 7"); },
                    "予期しないエラーが発生しました。処理は行われませんでした。\n（詳細: index 7）"},
        FailureCase{"AnythingElse", [] { throw 42; }, "予期しないエラーが発生しました。処理は行われませんでした。"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
