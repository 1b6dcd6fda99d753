/*
 * Makes screens from their factories, remembers the open ones by name and runs the nested event
 * loops of modal shows. open and openModal first look for an existing screen and otherwise go
 * through create, which loads, fits and may discard the new one. A modal show then stays in
 * waitUntilClosed until closed(), called by the screen, quits its loop. modalDepth_ counts the
 * waits in progress and makes open show modally while it is above zero.
 */
#include "screen_registry.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include "screen.h"

namespace screens {

ScreenRegistry& ScreenRegistry::instance() {
    static ScreenRegistry registry;
    return registry;
}

// Adding a name again replaces its factory.
void ScreenRegistry::add(const QString& name, Factory factory) { factories_.insert(name, std::move(factory)); }

Screen* ScreenRegistry::find(const QString& name) const {
    const auto it = open_.find(name);
    // An entry whose screen is already destroyed gives nullptr too, just like an unknown name.
    return it == open_.end() ? nullptr : it.value().data();
}

QList<Screen*> ScreenRegistry::openScreens() const {
    QList<Screen*> list;
    for (const auto& p : open_)
        if (p) list << p.data();
    return list;
}

void ScreenRegistry::closed(Screen* screen) {
    for (auto it = open_.begin(); it != open_.end();) {
        // The screen is only compared by address here, which lets its destructor call this.
        // Entries of destroyed screens are swept out on the way.
        if (it.value().isNull() || it.value().data() == screen)
            it = open_.erase(it);
        else
            ++it;
    }
    // One screen can be waited for in several nested loops, and every one of them has to quit.
    for (const auto& [waitingFor, loop] : waiting_)
        if (waitingFor == screen) loop->quit();
}

Screen* ScreenRegistry::create(const QString& name) {
    const auto factory = factories_.find(name);
    if (factory == factories_.end()) return nullptr;
    Screen* screen = factory.value()();
    // Entered before loading, so that a request for the same name made during the load step finds
    // this screen instead of making a second one.
    open_.insert(name, screen);
    screen->runLoad();
    if (screen->closeRequested()) {
        closed(screen);
        delete screen;
        return nullptr;
    }
    const QScreen* display = screen->screen();
    if (availableArea_)
        screen->fitToArea(*availableArea_);
    else if (display)
        screen->fitToArea(display->availableGeometry());
    return screen;
}

void ScreenRegistry::bringToFront(Screen* screen) {
    if (screen->isMinimized()) screen->showNormal();
    screen->raise();
    screen->activateWindow();
}

void ScreenRegistry::waitUntilClosed(Screen* screen) {
    QPointer<Screen> guard(screen);
    QEventLoop loop;
    waiting_.append({screen, &loop});
    ++modalDepth_;
    if (modalHook_) {
        // The zero timer fires only once the loop handles events, and it goes with the loop if
        // that never runs. Screen and hook are tested again because either may be gone by then.
        QTimer::singleShot(0, &loop, [this, guard] {
            if (guard && modalHook_) modalHook_(*guard);
        });
    }
    // quit() has no effect on a loop that is not yet running, so waiting for a screen that has
    // already closed would never end.
    if (guard && !guard->closeRequested()) loop.exec();
    --modalDepth_;
    // Removed by loop and not by screen, since an outer wait for the same screen must keep its
    // entry; the loop's address is invalid after the return.
    waiting_.removeIf([&loop](const auto& w) { return w.second == &loop; });
}

Screen* ScreenRegistry::open(const QString& name) {
    if (Screen* existing = find(name)) {
        bringToFront(existing);
        return existing;
    }
    Screen* screen = create(name);
    if (!screen) return nullptr;
    if (modalDepth_ > 0) {
        // Asked for from inside a modal screen: shown modally over it, since
        // a modeless window behind a modal one could not be used.
        screen->setWindowModality(Qt::ApplicationModal);
        screen->show();
        waitUntilClosed(screen);
        // The screen has closed by now and may be destroyed, so there is no pointer to hand back.
        return nullptr;
    }
    screen->show();
    return screen;
}

void ScreenRegistry::openModal(const QString& name) {
    Screen* screen = find(name);
    if (screen) {
        if (screen->windowModality() == Qt::NonModal) {
            // Modality takes effect on the next show.
            screen->hide();
            // hide() sends no close event, so the screen keeps its contents and its place in the
            // registry.
            screen->setWindowModality(Qt::ApplicationModal);
            screen->show();
        }
        bringToFront(screen);
    } else {
        screen = create(name);
        if (!screen) return;
        screen->setWindowModality(Qt::ApplicationModal);
        screen->show();
    }
    waitUntilClosed(screen);
}

}  // namespace screens
