/*
 * Builds text boxes through field_style and drives them with simulated keys, pastes, input method
 * commits and drops, then reads back their text, cursor, focus and tip. In the three parametrised
 * suites a case struct carries a name and a callable; the test body makes or receives the box,
 * runs the callable and checks the same expectations for each case, so a new case is one more row.
 * Timing matters throughout: a typed character over the limit is refused at once, while a longer
 * insertion is cut only when the event loop runs, so those tests process events before they read
 * the text.
 */
#include <gtest/gtest.h>
#include <screens/screen.h>
#include <widgets/field_style.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// Turns widgets into their object names, keeping the order, so that a tab order can be compared
// with a plain list and a failure prints names instead of pointers.
QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets) out << w->objectName();
    return out;
}

TEST(FieldStyle, TabPositionZeroPutsTheBoxFirstAndTabFollowsIt) {
    screens::Screen screen("試験", "試験");
    // The screen lives on the stack, so Qt must not delete it when it closes.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(&screen);
    QList<QLineEdit*> boxes;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* box = new QLineEdit(&screen);
        box->setObjectName(name);
        layout->addWidget(box);
        boxes << box;
    }
    screen.show();
    // QApplication::focusWidget() only reports a widget of the active window, so the screen is
    // made active before any focus is set or checked.
    QApplication::setActiveWindow(&screen);
    // Focus goes to "b", which is never moved itself, to show that reordering the others leaves
    // the focus alone.
    boxes[1]->setFocus();

    field_style::moveToTabFront(boxes[2]);
    EXPECT_EQ(names(field_style::tabOrder(&screen)), (QStringList{"c", "a", "b", "d"}));
    // A second move goes in front of the first: "d" lands before "c", and the boxes not moved keep
    // their relative order behind them.
    field_style::moveToTabFront(boxes[3]);
    EXPECT_EQ(names(field_style::tabOrder(&screen)), (QStringList{"d", "c", "a", "b"}));
    EXPECT_EQ(QApplication::focusWidget(), boxes[1]) << "the focus does not move";

    // Tab walks the screen's own order, wrapping at its end.
    QTest::keyClick(boxes[1], Qt::Key_Tab);
    // "b" is now last in d, c, a, b, so Tab wraps to "d". In the order of creation it would have
    // gone to "c".
    EXPECT_EQ(QApplication::focusWidget(), boxes[3]);
    QTest::keyClick(boxes[3], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), boxes[2]);
    // Backtab from "c" must return to "d"; in the order of creation the box before "c" is "b".
    QTest::keyClick(boxes[2], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), boxes[3]);

    // Set through the constant and read back as a literal colour, so a change to the constant or
    // to either function shows here.
    field_style::setTextColour(boxes[0], field_style::kFailingText);
    EXPECT_EQ(field_style::textColour(boxes[0]), QColor(255, 0, 0));
}

// A box made for n characters shows n of them whole: the cursor after them
// stands as far from the start as they are wide (nothing scrolled away) and
// inside the box's frame.
struct WidthCase {
    const char* name;
    // Makes the box under the given parent and returns its line edit. For a pick box that is the
    // edit inside the combo box, which the combo box owns.
    std::function<QLineEdit*(QWidget*)> make;
    // How many characters the test writes. It must equal the count the maker sizes the box for,
    // which for an entry box is the last argument and not the typed limit.
    int characters;
    // Chooses the character that is repeated: a full-width one or the digit 0.
    bool fullWidth;
};
// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class BoxWidth : public ::testing::TestWithParam<WidthCase> {};

// Measures scrolling through the cursor: with n characters written, the cursor at their end should
// stand their full advance to the right of where it stood in the empty box. If the text is 120 px
// wide and the box has room for 100, the view scrolls, the distance comes to about 100, and the
// check for at least 119 fails.
TEST_P(BoxWidth, TheCharactersItIsMadeForFitWithoutScrolling) {
    const WidthCase& c = GetParam();
    QWidget screen;
    // Set on the parent before the box is made, so that the box inherits the list font from the
    // start.
    screen.setFont(widgets::ResultGrid::listFont(9.75));
    auto* layout = new QVBoxLayout(&screen);
    QLineEdit* box = c.make(&screen);
    // A line edit whose parent is not the screen sits inside a combo box; the combo box has to go
    // into the layout, not the edit within it.
    layout->addWidget(box->parentWidget() == &screen ? static_cast<QWidget*>(box) : box->parentWidget());
    screen.show();
    // Lets the layout give the box its final size before anything is measured.
    QApplication::processEvents();

    const QString text(c.characters, c.fullWidth ? QChar(0x3042) : QLatin1Char('0'));
    box->clear();
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box->setText(text);
    // Moves the cursor behind the last character without selecting. This can't be left to
    // setText(), since a display box puts its cursor back to 0 when its text is set.
    box->end(false);
    const int advance = box->fontMetrics().horizontalAdvance(text);
    const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // One pixel of slack covers the rounding of the cursor rectangle and the advance.
    EXPECT_GE(end - start, advance - 1) << "the start of the text scrolled away";
    EXPECT_LE(end, box->width() - 2) << "text " << advance << " px, box " << box->width() << " px";
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores. EntryFullWidth has a limit of 25 but is made to show
// 20, so its case says 20.
INSTANTIATE_TEST_SUITE_P(
    Makers, BoxWidth,
    ::testing::Values(
        WidthCase{"DisplayFullWidth", [](QWidget* p) { return field_style::makeDisplayBox(p, "d", 12, true); }, 12,
                  true},
        WidthCase{"DisplayDigits", [](QWidget* p) { return field_style::makeDisplayBox(p, "d", 8, false); }, 8, false},
        WidthCase{"EntryFullWidth", [](QWidget* p) { return field_style::makeEntryBox(p, "e", 25, false, 20); }, 20,
                  true},
        WidthCase{"EntryDigits", [](QWidget* p) { return field_style::makeEntryBox(p, "e", 6, true, 6); }, 6, false},
        WidthCase{"PickFullWidth", [](QWidget* p) { return field_style::makePickBox(p, "p", 10)->lineEdit(); }, 10,
                  true},
        WidthCase{"PickDigits", [](QWidget* p) { return field_style::makePickBox(p, "p", 3, true)->lineEdit(); }, 3,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldStyle, ATypedLimitStopsTypingButNeverCutsWhatTheProgramWrites) {
    QLineEdit* box = field_style::makeEntryBox(nullptr, QStringLiteral("box"), 3, true);
    // The box has no parent, so the test has to delete it itself.
    const std::unique_ptr<QLineEdit> owner(box);
    QTest::keyClicks(box, QStringLiteral("-1023"));
    // The sign counts towards the limit: "-", "1" and "0" fill the three places, and "2" and "3"
    // are refused.
    EXPECT_EQ(box->text(), "-10");

    // Ten characters against a limit of 3: setText() keeps them all.
    box->setText(QStringLiteral("99,999,999"));
    EXPECT_EQ(box->text(), "99,999,999");
    // Longer than the limit, it can be shortened but not lengthened again.
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "99,999,99");
    // Nine characters are left, still over 3, so the 9 is refused even though the text had ten a
    // moment ago.
    QTest::keyClick(box, '9');
    EXPECT_EQ(box->text(), "99,999,99");

    // A paste is cut to fit, as a maximum length cuts it, once control is
    // back in the event loop.
    box->clear();
    QTest::keyClick(box, '1');
    box->insert(QStringLiteral("2345"));
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "123");
}

// An insertion cut to fit is one undo step, whichever way it came: undo
// gives back the text before it, redo the text as cut, and the limit holds
// after both.
struct InsertionCase {
    const char* name;
    // Puts the text into the box at the end of what is there, by one particular route.
    std::function<void(QLineEdit*, const QString&)> insert;
};
void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.name; }

class CutInsertion : public ::testing::TestWithParam<InsertionCase> {};

TEST_P(CutInsertion, IsOneUndoStep) {
    const std::unique_ptr<QLineEdit> box(field_style::makeEntryBox(nullptr, QStringLiteral("fee"), 8, true));
    QTest::keyClicks(box.get(), QStringLiteral("123"));
    // Home and End close the typed step, so that the insertion is one of its own.
    QTest::keyClick(box.get(), Qt::Key_Home);
    QTest::keyClick(box.get(), Qt::Key_End);
    // Three typed characters and nine inserted make twelve; the limit of 8 leaves room for
    // "45678", and "9012" is dropped.
    GetParam().insert(box.get(), QStringLiteral("456789012"));
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "12345678");
    // One undo must go from "12345678" straight to "123". If the cut were a step of its own, this
    // would show the uncut twelve characters instead.
    QTest::keySequence(box.get(), QKeySequence::Undo);
    EXPECT_EQ(box->text(), "123");
    QTest::keySequence(box.get(), QKeySequence::Redo);
    EXPECT_EQ(box->text(), "12345678");
    // The redone text fills the limit exactly, so one more character must be refused.
    QTest::keyClicks(box.get(), QStringLiteral("9"));
    EXPECT_EQ(box->text(), "12345678");
}

// Fills the clipboard just before pressing the keys, because it is shared by the whole application
// and may still hold another case's text.
void pasteWith(QLineEdit* box, const QString& text, const QKeySequence& keys) {
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, keys);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CutInsertion,
    ::testing::Values(InsertionCase{"CtrlV",
                                    [](QLineEdit* b, const QString& t) { pasteWith(b, t, QKeySequence::Paste); }},
                      InsertionCase{"ShiftInsert",
                                    [](QLineEdit* b, const QString& t) {
                                        // Spelled out because a standard key converts to its first
                                        // binding only, so QKeySequence::Paste would not try this
                                        // one as well.
                                        pasteWith(b, t, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
                                    }},
                      // The context menu's 貼り付け calls the same slot.
                      InsertionCase{"ContextMenu",
                                    [](QLineEdit* b, const QString& t) {
                                        QApplication::clipboard()->setText(t);
                                        b->paste();
                                    }},
                      InsertionCase{"InputMethod",
                                    [](QLineEdit* b, const QString& t) {
                                        // With no preedit text and no replacement range, the
                                        // commit is a plain insertion at the cursor.
                                        QInputMethodEvent commit;
                                        commit.setCommitString(t);
                                        QApplication::sendEvent(b, &commit);
                                    }},
                      InsertionCase{"Drop",
                                    [](QLineEdit* b, const QString& t) {
                                        // Can live on the stack: sendEvent() returns only after
                                        // the box has handled the event, so the data outlives all
                                        // three events.
                                        QMimeData data;
                                        data.setText(t);
                                        // Close to the right edge, where the nearest cursor
                                        // position is behind the last character, so the drop
                                        // appends like the other routes.
                                        const QPoint end(b->width() - 2, b->height() / 2);
                                        // Enter, move and drop are sent in the order of a real
                                        // drag, in which the drop goes to a widget that has
                                        // accepted the drag before.
                                        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton,
                                                              Qt::NoModifier);
                                        QApplication::sendEvent(b, &enter);
                                        QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                                        QApplication::sendEvent(b, &move);
                                        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                                        QApplication::sendEvent(b, &drop);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// An eight-character fee box holding a text the program wrote, longer than
// its limit: undo and redo give back each step's text exactly, and typing
// stays limited after them.
struct UndoCase {
    const char* name;
    // The edits to make on a box that already holds "12,345,678", ten characters against a limit
    // of 8.
    std::function<void(QLineEdit*)> keys;
    // The text expected once the keys are done.
    QString text;
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

void press(QLineEdit* box, std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) QTest::keyClick(box, key);
}
// Goes through the key press, as a user would, and not through QLineEdit::undo().
void undo(QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); }
void redo(QLineEdit* box) { QTest::keySequence(box, QKeySequence::Redo); }
// End, Backspace, Left, Delete: "12,345,67", then "12,345,6".
void shortenTwice(QLineEdit* box) { press(box, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete}); }
// Home, Delete, End, Backspace: "2,345,67"; the undo gives "2,345,678".
void shortenAtBothEndsThenUndo(QLineEdit* box) {
    press(box, {Qt::Key_Home, Qt::Key_Delete, Qt::Key_End, Qt::Key_Backspace});
    undo(box);
}

class UndoInALimitedBox : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoInALimitedBox, GivesBackTheStepsTextAndKeepsTheLimit) {
    const UndoCase& c = GetParam();
    const std::unique_ptr<QLineEdit> box(field_style::makeEntryBox(nullptr, QStringLiteral("fee"), 8, true));
    box->setText(QStringLiteral("12,345,678"));
    c.keys(box.get());
    // Nothing processes events between the keys and this check, so input over the limit has to be
    // refused at once, not cut later. Standard strings make a failure print as readable text.
    EXPECT_EQ(box->text().toStdString(), c.text.toStdString());
    // A text over the limit must still count as acceptable, since QLineEdit holds back
    // editingFinished() and returnPressed() while it is not.
    EXPECT_TRUE(box->hasAcceptableInput());
}

INSTANTIATE_TEST_SUITE_P(Sequences, UndoInALimitedBox,
                         ::testing::Values(UndoCase{"UndoOfTheDelete",
                                                    [](QLineEdit* b) {
                                                        shortenTwice(b);
                                                        undo(b);
                                                    },
                                                    "12,345,67"},
                                           UndoCase{"UndoToTheProgramsText",
                                                    [](QLineEdit* b) {
                                                        shortenTwice(b);
                                                        undo(b);
                                                        undo(b);
                                                    },
                                                    "12,345,678"},
                                           UndoCase{"RedoShortOfTheLastStep",
                                                    [](QLineEdit* b) {
                                                        shortenTwice(b);
                                                        undo(b);
                                                        undo(b);
                                                        redo(b);
                                                    },
                                                    "12,345,67"},
                                           UndoCase{"RedoOfTheLastStepThenTyping",
                                                    [](QLineEdit* b) {
                                                        shortenTwice(b);
                                                        undo(b);
                                                        undo(b);
                                                        redo(b);
                                                        redo(b);
                                                        // Both redos bring back "12,345,6", which fills the
                                                        // limit of 8 exactly, so neither 9 gets in.
                                                        QTest::keyClicks(b, QStringLiteral("99"));
                                                    },
                                                    "12,345,6"},
                                           UndoCase{"TypingAfterAnUndo",
                                                    [](QLineEdit* b) {
                                                        shortenAtBothEndsThenUndo(b);
                                                        // The undo left "2,345,678", nine characters; all
                                                        // eight typed digits must be refused and the text
                                                        // stay whole.
                                                        QTest::keyClicks(b, QStringLiteral("99999999"));
                                                    },
                                                    "2,345,678"},
                                           UndoCase{"InputMethodAfterAnUndo",
                                                    [](QLineEdit* b) {
                                                        shortenAtBothEndsThenUndo(b);
                                                        QInputMethodEvent commit;
                                                        // Committed text comes in without key presses, so
                                                        // this checks the limit on a second route.
                                                        commit.setCommitString(QStringLiteral("九九"));
                                                        QApplication::sendEvent(b, &commit);
                                                    },
                                                    "2,345,678"},
                                           UndoCase{"TypingAfterAnUndoOfAReplacement",
                                                    [](QLineEdit* b) {
                                                        b->selectAll();
                                                        // Typing over the selection is allowed although the
                                                        // old text was over the limit, because the result is
                                                        // a single character.
                                                        QTest::keyClicks(b, QStringLiteral("1"));
                                                        undo(b);
                                                        // Drops any selection the undo brought back; with
                                                        // the whole text selected, the first 9 would replace
                                                        // it and not be refused.
                                                        b->end(false);
                                                        QTest::keyClicks(b, QStringLiteral("99"));
                                                    },
                                                    "12,345,678"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No maximum cuts what the program writes, in any box it makes.
TEST(FieldStyle, EveryBoxKeepsALongTextTheProgramWrites) {
    // Longer than QLineEdit's default maximum length of 32767, so a box left at that default would
    // cut it and fail.
    const QString note(40000, QChar(0x5099));
    QWidget screen;
    const QList<QLineEdit*> boxes = {field_style::makeEntryBox(&screen, "limited", 25, false),
                                     field_style::makeEntryBox(&screen, "free", 0, false),
                                     field_style::makeDisplayBox(&screen, "display", 20, true),
                                     field_style::makePickBox(&screen, "pick", 10)->lineEdit()};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(note);
        EXPECT_EQ(boxes[i]->text().size(), note.size()) << "box " << i;
    }
}

// The household part of the grave screen shows addresses longer than its
// boxes: they must read from their start, the rest in the tip.
TEST(FieldStyle, ADisplayBoxShowsItsTextFromTheStartAndATextCutShortAsItsTip) {
    QWidget screen;
    screen.setFont(widgets::ResultGrid::listFont(9.75));
    auto* layout = new QVBoxLayout(&screen);
    QLineEdit* box = field_style::makeDisplayBox(&screen, QStringLiteral("d"), 10, true);
    layout->addWidget(box);
    screen.show();
    // The box needs its real width before the texts are set, as that decides whether a text is cut
    // short.
    QApplication::processEvents();

    // 22 full-width characters in a box made for 10, so the text can't be shown whole.
    const QString address = QStringLiteral("東京都世田谷区北烏山九丁目二十一番地三十二号");
    box->setText(address);
    // QLineEdit::setText() by itself leaves the cursor at the end, so the box has to move it back
    // to the start.
    EXPECT_EQ(box->cursorPosition(), 0);
    const int first = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_LT(first, box->width() / 4) << "the view was left at the end of the text";
    EXPECT_EQ(box->toolTip(), address);

    // Three characters fit in ten, so the tip left from the address must be cleared and not
    // linger.
    box->setText(QStringLiteral("北烏山"));
    EXPECT_TRUE(box->toolTip().isEmpty());
}

}  // namespace
