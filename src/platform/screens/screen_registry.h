#pragma once

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QEventLoop;

namespace screens {

class Screen;

// The rules by which screens open one another: each screen exists at most
// once; asking for an open screen brings it to the front without loading it
// again; a modal show runs a nested event loop so that the opener's handler
// goes on only when the screen has closed; a closed screen is destroyed, so
// the next request loads it again.
//
// Two requests the screens may make are settled here: a screen asked for
// without waiting while a modal screen is in front is shown modally over it
// (the opener waits), and a screen asked for modally while it is open without
// waiting is brought to the front, made modal and waited for.
class ScreenRegistry {
public:
    using Factory = std::function<Screen*()>;

    static ScreenRegistry& instance();

    void add(const QString& name, Factory factory);
    bool has(const QString& name) const { return factories_.contains(name); }
    QStringList names() const { return factories_.keys(); }
    void removeAllFactories() { factories_.clear(); }

    // Without waiting. Returns the screen, or nullptr when it could not be
    // made or closed itself while loading.
    Screen* open(const QString& name);
    // Modally: returns once the screen has closed.
    void openModal(const QString& name);

    Screen* find(const QString& name) const;
    QList<Screen*> openScreens() const;
    int modalDepth() const { return modalDepth_; }

    // Tests act on a modal screen from inside its nested loop: the hook runs
    // once the screen is shown and its loop is running.
    void setModalHook(std::function<void(Screen&)> hook) { modalHook_ = std::move(hook); }

    // The screen area that windows open in: the primary screen's, less its
    // panels. Tests stand in another (an office laptop with its panel).
    void setAvailableArea(std::optional<QRect> area) { availableArea_ = area; }

    // Called by Screen when it closes.
    void closed(Screen* screen);

private:
    ScreenRegistry() = default;
    Screen* create(const QString& name);
    void waitUntilClosed(Screen* screen);
    void bringToFront(Screen* screen);

    QMap<QString, Factory> factories_;
    QMap<QString, QPointer<Screen>> open_;
    QList<std::pair<Screen*, QEventLoop*>> waiting_;
    int modalDepth_ = 0;
    std::function<void(Screen&)> modalHook_;
    std::optional<QRect> availableArea_;
};

}  // namespace screens
