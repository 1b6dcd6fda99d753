#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QRect;
class QPushButton;

namespace screens {

// The one error boundary of the program's event handlers: runs the handler
// and shows whatever it throws in an exclamation box under `title`, a
// database error with its own text, anything else with a plain message that
// nothing was done (the operation's transaction has rolled back). False when
// it failed. Screens use it through Screen::guarded; parts that report
// under their own title (a list grid outside a screen, the purge's steps)
// call it directly.
bool runGuarded(const QString& title, const std::function<void()>& handler);

// The widgets of a window in tab order, first to last: a screen's own chain
// when it keeps one, otherwise Qt's focus chain.
QList<QWidget*> tabOrderOf(QWidget* window);

// The base of every screen: its name (the registry's key), its caption, its
// load step, its 終了 button and the title of its message boxes. Every
// handler runs under one error boundary: a failure no screen tests for (a
// database error, a value that does not fit) is shown in a message box with
// the screen's title, and the operation's transaction has rolled back.
class Screen : public QWidget {
public:
    Screen(const QString& name, const QString& caption);
    ~Screen() override;

    const QString& screenName() const { return name_; }
    QString messageTitle() const { return title_; }
    void setMessageTitle(const QString& title) { title_ = title; }

    // The load step runs once when the screen is asked for and not yet
    // open, in two parts, each under the error boundary: load(), then
    // loadFromFile() unless load() failed. load() takes what the screen
    // keeps from HandOverRecord and gives its boxes their first values; some
    // screens read their first rows there too (a list's first page, the
    // members of the household handed over), and a read that fails there
    // leaves the rest of load() undone. loadFromFile() holds the reads that
    // must not cost the screen what load() took: one that fails (the file
    // locked by another program, missing, emptied or broken) is shown and
    // leaves the screen as load() set it, so that its buttons work once the
    // file is back.
    virtual void load() {}
    virtual void loadFromFile() {}
    void runLoad();

    // Before its first show: a screen whose size does not fit the area (with
    // room for the title bar and frame the window manager adds) is fitted to
    // it and can be resized, its grids, then its list boxes giving up the
    // room and scrolling; where that is not enough, its body scrolls as a
    // whole and the bands of buttons at its ends stay in view, so that no
    // button lies off the screen. A screen that fits is left as it is.
    void fitToArea(const QRect& area);

    // 終了 (CloseButton): closes without asking and without saving. Screens
    // that do one more thing first override beforeClose().
    QPushButton* makeCloseButton(const QString& objectName = QStringLiteral("終了"),
                                 const QString& caption = QStringLiteral("終了"));
    void closeButton();

    // Runs a handler under the error boundary; false when it failed.
    bool guarded(const std::function<void()>& handler);
    // Connects a button's click to a handler under the error boundary.
    void onClicked(QAbstractButton* button, std::function<void()> handler);

    // The one rule of a button that opens other screens: it is enabled only
    // when the registry holds the screens it opens (every one of them, or any
    // one), so a program or a test that leaves a screen out never offers a
    // button that cannot open it. Screens are registered before any screen
    // is made, so a constructor can say this.
    enum class Opens { All, Any };
    void opensScreens(QAbstractButton* button, const QStringList& screens, Opens opens = Opens::All);
    // Whether the registry can open `screen`, for a handler whose screen
    // depends on what was picked or done.
    static bool canOpen(const QString& screen);

    // Message boxes with this screen's title.
    void exclaim(const QString& text) const;
    bool ask(const QString& text) const;

    // True while the screen is shown modally (its opener waits for it).
    bool shownModally() const { return windowModality() != Qt::NonModal; }

    // Asks the registry to close the screen; safe inside the load step, where
    // it keeps the screen from being shown.
    void closeScreen();
    bool closeRequested() const { return closeRequested_; }

    // The tab order, kept by the screen itself so that "tab position 0" can
    // put any box first (Qt's own chain is a ring and cannot say which
    // widget comes first). Empty: Qt's chain.
    void setTabChain(const QList<QWidget*>& widgets);
    QList<QWidget*> tabChain() const;
    // Puts the widget first; the focus does not move.
    void moveToTabFront(QWidget* widget);

protected:
    virtual void beforeClose() {}
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString name_;
    QString title_;
    bool closeRequested_ = false;
    QList<QPointer<QWidget>> tabChain_;
};

}  // namespace screens
