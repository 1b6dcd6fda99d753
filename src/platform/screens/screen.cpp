/*
 * Carries what screens have in common: an error boundary for handlers, fitting to the display, a
 * tab order of their own and the way of closing. Handlers reach runGuarded through guarded, which
 * supplies the screen's message title. The registry calls runLoad and then fitToArea before the
 * first show. closeRequested_ links the load step to the registry, which reads it after loading to
 * decide whether the screen is shown at all. Both closeEvent and the destructor report to the
 * registry, so its record is cleared whichever way the screen goes.
 */
#include "screen.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QLayout>
#include <QPushButton>
#include <QRect>
#include <QTableView>
#include <algorithm>
#include <exception>

#include "../database/database_error.h"
#include "../messages/messages.h"
#include "screen_registry.h"

namespace screens {

Screen::Screen(const QString& name, const QString& caption) : name_(name), title_(caption) {
    setObjectName(name);
    setWindowTitle(caption);
    // Closing destroys the object, so a raw pointer to a screen must not be used after its close;
    // the registry keeps QPointers, which turn null.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Covers a screen deleted without a close event, as when it asked to close while loading. After an
// ordinary close this is a second report, which finds no entry left to erase.
Screen::~Screen() { ScreenRegistry::instance().closed(this); }

QPushButton* Screen::makeCloseButton(const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    onClicked(button, [this] { closeButton(); });
    return button;
}

void Screen::closeButton() { closeScreen(); }

void Screen::fitToArea(const QRect& area) {
    // The window manager's title bar and border, which the screen's own size
    // does not include; before the first show no platform can tell them.
    const QMargins frame(4, 32, 4, 4);
    // Polishing and activating the layout first make the size hint below reflect the final style
    // and fonts.
    ensurePolished();
    if (layout()) layout()->activate();
    // WA_Resized is set once a size was given explicitly, and that size then counts; otherwise the
    // layout's hint does.
    const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    // An area of 1366 x 728 leaves 1358 x 692 for the screen itself.
    const QSize room = area.size().shrunkBy(frame);
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) return;

    // A grid keeps its own size as its largest and scrolls below it, and so
    // does any fixed-size box holding it; the rest of the screen keeps its
    // size, so the layout takes the room from the grids. A screen without a
    // grid, or whose other boxes alone are too big, gives up room from its
    // list boxes too, which scroll as well.
    const auto relax = [this](QWidget* view) {
        if (view->window() != this) return;  // a combo box's drop-down
        // Goes up through the parents as well, because a fixed-size box around a grid would hold
        // its size even after the grid itself was relaxed.
        for (QWidget* w = view; w && w != this; w = w->parentWidget()) {
            const QSize min = w->minimumSize(), max = w->maximumSize();
            const bool fixedWidth = min.width() == max.width(), fixedHeight = min.height() == max.height();
            if (!fixedWidth && !fixedHeight) continue;
            // Only the minimum drops, so the old fixed size stays the upper limit: a width fixed
            // at 600 becomes 120 to 600, while one fixed at 80 stays 80.
            if (fixedWidth) w->setMinimumWidth(std::min(max.width(), 120));
            if (fixedHeight) w->setMinimumHeight(std::min(max.height(), 40));
            QSizePolicy policy = w->sizePolicy();
            if (fixedWidth) policy.setHorizontalPolicy(QSizePolicy::Expanding);
            if (fixedHeight) policy.setVerticalPolicy(QSizePolicy::Expanding);
            w->setSizePolicy(policy);
        }
    };
    const auto fitsNow = [this, &room] {
        if (!layout()) return true;
        // Drops the cached sizes, so that the minimums just lowered by relax are counted.
        layout()->invalidate();
        const QSize min = layout()->totalMinimumSize();
        return min.width() <= room.width() && min.height() <= room.height();
    };
    for (QTableView* grid : findChildren<QTableView*>()) relax(grid);
    // The second pass meets the grids again, but those already relaxed are passed over or given
    // the same values.
    if (!fitsNow())
        for (QAbstractItemView* list : findChildren<QAbstractItemView*>()) relax(list);
    // A layout constraint or maximum that pins the window to one size would defeat the resize
    // below, so both are lifted first.
    if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
        setMinimumSize(layout()->minimumSize());
    }
    // The minimum has the last word: a wanted 1400 x 650 in a room of 1358 x 692 becomes 1358 x
    // 650, but a screen whose minimum is still larger than the room keeps that minimum.
    resize(wanted.boundedTo(room).expandedTo(minimumSize()));
    move(area.topLeft());
}

// Nothing the handler throws leaves this function, which matters because Qt does not support
// exceptions passing from a slot through its event loop.
bool runGuarded(const QString& title, const std::function<void()>& handler) {
    const QString unexpected = QStringLiteral("予期しないエラーが発生しました。処理は行われませんでした。");
    try {
        handler();
        return true;
    } catch (const db::DatabaseError& e) {
        // Tried before std::exception, so that a database error keeps its own message instead of
        // the general one.
        messages::exclamation(title, e.message());
    } catch (const std::exception& e) {
        messages::exclamation(title,
                              unexpected + QStringLiteral("\n（詳細: %1）").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        messages::exclamation(title, unexpected);
    }
    return false;
}

void Screen::runLoad() {
    // When load() fails, the file is not read at all. Neither failure sets closeRequested_, so the
    // registry still goes on to show the screen.
    if (guarded([this] { load(); })) guarded([this] { loadFromFile(); });
}

bool Screen::guarded(const std::function<void()>& handler) { return runGuarded(messageTitle(), handler); }

void Screen::onClicked(QAbstractButton* button, std::function<void()> handler) {
    // With the screen as context object the connection ends when the screen is destroyed, so the
    // captured this cannot outlive it.
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, handler = std::move(handler)] { guarded(handler); });
}

void Screen::opensScreens(QAbstractButton* button, const QStringList& screens, Opens opens) {
    const auto held = [](const QString& screen) { return canOpen(screen); };
    // An empty list enables the button under All and disables it under Any. The state is worked
    // out once, at this call.
    button->setEnabled(opens == Opens::All ? std::all_of(screens.begin(), screens.end(), held)
                                           : std::any_of(screens.begin(), screens.end(), held));
}

bool Screen::canOpen(const QString& screen) { return ScreenRegistry::instance().has(screen); }

void Screen::exclaim(const QString& text) const { messages::exclamation(messageTitle(), text); }

bool Screen::ask(const QString& text) const { return messages::askYesNo(messageTitle(), text); }

void Screen::closeScreen() {
    // During loading the screen is not visible, so the flag alone is set and the registry discards
    // the screen; a visible one goes on to closeEvent.
    closeRequested_ = true;
    if (isVisible()) close();
}

void Screen::setTabChain(const QList<QWidget*>& widgets) {
    tabChain_.clear();
    for (QWidget* w : widgets) tabChain_ << QPointer<QWidget>(w);
}

// Widgets destroyed since the chain was set are left out; if none remain, the list is empty and
// Qt's own order applies again.
QList<QWidget*> Screen::tabChain() const {
    QList<QWidget*> list;
    for (const auto& w : tabChain_)
        if (w) list << w.data();
    return list;
}

QList<QWidget*> tabOrderOf(QWidget* window) {
    if (auto* screen = dynamic_cast<Screen*>(window); screen && !screen->tabChain().isEmpty())
        return screen->tabChain();
    QList<QWidget*> order;
    // The focus chain is a ring, so the walk ends on coming back to the window. A widget with a
    // focus proxy is skipped because the proxy appears in its own right; hidden and disabled
    // widgets stay in the list.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && window->isAncestorOf(w) && !order.contains(w))
            order << w;
    }
    return order;
}

void Screen::moveToTabFront(QWidget* widget) {
    // A screen without a chain of its own gets one here, fixed from Qt's order at this moment;
    // widgets added later are not in it.
    QList<QWidget*> chain = tabOrderOf(this);
    QWidget* target = widget;
    while (target->focusProxy()) target = target->focusProxy();
    // Removed before it is prepended, so that it stands in the chain once: A, B, C with C moved
    // gives C, A, B.
    chain.removeAll(target);
    chain.prepend(target);
    setTabChain(chain);
}

bool Screen::focusNextPrevChild(bool next) {
    const QList<QWidget*> chain = tabChain();
    if (chain.isEmpty()) return QWidget::focusNextPrevChild(next);
    QWidget* current = focusWidget();
    int at = -1;
    // The focus may sit on a child inside a compound widget of the chain, so an ancestor of the
    // focused widget counts as the current position.
    for (int i = 0; i < chain.size() && at < 0; ++i)
        if (current && (chain[i] == current || chain[i]->isAncestorOf(current))) at = i;
    const int n = static_cast<int>(chain.size());
    for (int step = 1; step <= n; ++step) {
        // Adding n keeps the index from going negative: from position 0 of 4, a backward step
        // gives (-1 + 4) % 4 = 3. With no current position, forward starts at 0 and backward at n
        // - 1. The last step comes back to the current widget.
        const int i = at < 0 ? (next ? step - 1 : n - step) : ((at + (next ? step : -step)) % n + n) % n;
        QWidget* w = chain[i];
        if (w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void Screen::closeEvent(QCloseEvent* event) {
    // A failure here is shown, but the screen closes all the same.
    guarded([this] { beforeClose(); });
    closeRequested_ = true;
    event->accept();
    // Reported now, not left to the destructor, so that a waiting opener is released and a new
    // request for the name makes a fresh screen.
    ScreenRegistry::instance().closed(this);
}

}  // namespace screens
