#include "screen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <array>
#include <exception>
#include <vector>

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

namespace {

// A size limit taken off a box to fit its window, kept to be put back.
struct Relaxed {
    QPointer<QWidget> widget;
    Qt::Orientation orientation;
    int minimum;
    QSizePolicy::Policy policy;
};

int extent(const QSize& size, Qt::Orientation o) { return o == Qt::Horizontal ? size.width() : size.height(); }

constexpr std::array<Qt::Orientation, 2> kOrientations = {Qt::Horizontal, Qt::Vertical};

// A view keeps its own size as its largest and scrolls below it, and so does
// any fixed-size box holding it, down to a size that still shows a little.
void relax(QWidget* window, QWidget* view, Qt::Orientation o, std::vector<Relaxed>& relaxed) {
    if (view->window() != window) return;  // a combo box's drop-down
    for (QWidget* w = view; w && w != window; w = w->parentWidget()) {
        const int min = extent(w->minimumSize(), o), max = extent(w->maximumSize(), o);
        if (min != max) continue;
        QSizePolicy policy = w->sizePolicy();
        if (o == Qt::Horizontal) {
            relaxed.push_back({w, o, min, policy.horizontalPolicy()});
            w->setMinimumWidth(std::min(max, 120));
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        } else {
            relaxed.push_back({w, o, min, policy.verticalPolicy()});
            w->setMinimumHeight(std::min(max, 40));
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        }
        w->setSizePolicy(policy);
    }
}

void restore(std::vector<Relaxed>& relaxed, Qt::Orientation o) {
    for (auto it = relaxed.rbegin(); it != relaxed.rend(); ++it) {
        if (it->orientation != o || !it->widget) continue;
        QSizePolicy policy = it->widget->sizePolicy();
        if (o == Qt::Horizontal) {
            it->widget->setMinimumWidth(it->minimum);
            policy.setHorizontalPolicy(it->policy);
        } else {
            it->widget->setMinimumHeight(it->minimum);
            policy.setVerticalPolicy(it->policy);
        }
        it->widget->setSizePolicy(policy);
    }
}

void collectWidgets(QLayoutItem* item, QList<QWidget*>& widgets) {
    if (QWidget* w = item->widget()) {
        widgets << w << w->findChildren<QWidget*>();
    } else if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i) collectWidgets(l->itemAt(i), widgets);
    }
}

// A band of buttons: push buttons, perhaps with options and captions beside
// them, but no box to type in or pick from.
bool isButtonBand(QLayoutItem* item) {
    QList<QWidget*> widgets;
    collectWidgets(item, widgets);
    bool pushButton = false;
    for (QWidget* w : widgets) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractScrollArea*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            return false;
        pushButton = pushButton || qobject_cast<QPushButton*>(w);
    }
    return pushButton;
}

// Puts the window's body into a scroll area. The bands of buttons at either
// end of its outer layout stay beside it, in view, so that a window taller
// or wider than the screen still shows its buttons and scrolls its boxes.
// A box that takes the focus is scrolled into view, also when Tab comes to
// it from the buttons outside the scroll area, which the scroll area's own
// following of Tab does not see.
void scrollBody(QWidget* window) {
    auto* box = qobject_cast<QBoxLayout*>(window->layout());
    struct Kept {
        QLayoutItem* item;
        int stretch;
    };
    QList<Kept> leading, trailing;
    if (box) {
        const auto atEdge = [box](int i) {
            QLayoutItem* item = box->itemAt(i);
            return item->spacerItem() || isButtonBand(item);
        };
        while (box->count() > 1 && atEdge(0)) {
            const int stretch = box->stretch(0);
            leading.append({box->takeAt(0), stretch});
        }
        while (box->count() > 1 && atEdge(box->count() - 1)) {
            const int last = box->count() - 1, stretch = box->stretch(last);
            trailing.prepend({box->takeAt(last), stretch});
        }
    }

    // Made inside the window, so that moving the boxes keeps Qt's tab order.
    auto* body = new QWidget(window);
    QLayout* inner = window->layout();
    body->setLayout(inner);
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget()->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });

    auto* outer = new QBoxLayout(box ? box->direction() : QBoxLayout::TopToBottom, window);
    outer->setContentsMargins(inner->contentsMargins());
    outer->setSpacing(inner->spacing());
    inner->setContentsMargins(0, 0, 0, 0);
    const auto keep = [outer](const Kept& kept) {
        if (QLayout* l = kept.item->layout())
            outer->addLayout(l, kept.stretch);
        else {
            outer->addItem(kept.item);
            outer->setStretch(outer->count() - 1, kept.stretch);
        }
    };
    for (const Kept& kept : leading) keep(kept);
    outer->addWidget(scroll, 1);
    for (const Kept& kept : trailing) keep(kept);
}

}  // namespace

void Screen::fitToArea(const QRect& area) {
    // The window manager's title bar and border, which the screen's own size
    // does not include; before the first show no platform can tell them.
    const QMargins frame(4, 32, 4, 4);
    ensurePolished();
    if (layout()) layout()->activate();
    const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    const QSize room = area.size().shrunkBy(frame);
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) return;

    // The room comes first from the grids, which scroll on their own; then,
    // in a direction that still does not fit, from the list boxes. Where
    // even that is not enough, the boxes keep their size in that direction
    // and the window's body scrolls as a whole instead.
    if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const auto overflows = [this, &room](Qt::Orientation o) {
        if (!layout()) return false;
        // Activating works the nested layouts' new limits in, which
        // invalidating the outer one alone does not.
        layout()->invalidate();
        layout()->activate();
        return extent(layout()->totalMinimumSize(), o) > extent(room, o);
    };
    std::vector<Relaxed> relaxed;
    for (QTableView* grid : findChildren<QTableView*>())
        for (Qt::Orientation o : kOrientations) relax(this, grid, o, relaxed);
    for (Qt::Orientation o : kOrientations)
        if (overflows(o))
            for (QAbstractItemView* list : findChildren<QAbstractItemView*>()) relax(this, list, o, relaxed);
    QSize size = wanted;
    bool scrolls = false;
    for (Qt::Orientation o : kOrientations) {
        if (!overflows(o)) continue;
        restore(relaxed, o);
        scrolls = true;
        // The scroll bar across the other direction takes its own room.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (o == Qt::Vertical)
            size.rwidth() += bar;
        else
            size.rheight() += bar;
    }
    if (scrolls) scrollBody(this);
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
        setMinimumSize(layout()->minimumSize());
    }
    resize(size.boundedTo(room).expandedTo(minimumSize()));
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
