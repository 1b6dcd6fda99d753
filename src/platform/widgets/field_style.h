#pragma once

#include <QColor>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

namespace field_style {

// The colours the screens use.
inline const QColor kFailingText{255, 0, 0};      // a field that failed its check
inline const QColor kPassingText{0, 0, 0};        // a field that passed
inline const QColor kDarkRedText{128, 0, 0};      // failing boxes of the era screen
inline const QColor kDisplayBox{224, 224, 224};   // boxes the screen fills
inline const QColor kSelectedRow{128, 255, 128};  // the picked row of a list
inline const QColor kWhite{255, 255, 255};        // a row losing the highlight
inline const QColor kRequiredLabel{255, 0, 0};    // labels of required items
inline const QColor kTakenOverLabel{0, 0, 255};   // labels of items taken over unchanged

// The colour of the text a user types or reads in a box (and of a label's
// caption).
void setTextColour(QWidget* widget, const QColor& colour);
QColor textColour(const QWidget* widget);
void setBackground(QWidget* widget, const QColor& colour);
QColor background(const QWidget* widget);

// The width of a box for `characters` characters of the widget's font,
// full-width ones (kana, kanji) or half-width digits, with the box's margins.
int textWidth(const QWidget* widget, int characters, bool fullWidth);
// A limit on what the user types into a box, never on what the program
// writes: QLineEdit::setMaxLength cuts setText too, so a formatted fee, a
// computed age or a stored text longer than today's limit would lose
// characters. Typing, pasting, dropping and the input method never make the
// text longer than `characters` or than the text the box already holds, so
// a longer text the program wrote can still be shortened; an insertion
// that does not fit is cut to fit, as one undo step, in the box once control
// is back in the event loop; undo and redo give back the text of their step
// exactly. 0: no limit. Either way QLineEdit's
// own maximum is lifted past any text: every box the program writes goes
// through here (the makers below and editable combo boxes do).
void limitTyping(QLineEdit* box, int characters);
// The box's typed limit; 0 when it has none.
int typedLimit(const QLineEdit* box);
// A box the user types into, at most maxLength typed characters (0: no
// limit).
// Half-width boxes (numbers, postal codes, telephone) take Latin and digit
// input; the others leave Japanese input to the platform's input method.
QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth);
// The same, as wide as `characters` characters (full-width ones unless the
// box is half-width).
QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth, int characters);
// A combo box the user picks from or types into, as wide as `characters`
// characters with its arrow; half-width ones take Latin and digit input.
QComboBox* makePickBox(QWidget* parent, const QString& name, int characters, bool halfWidth = false);
// A list the screen fills with names: grey; the screen gives it its size.
QListWidget* makeListBox(QWidget* parent, const QString& name);
// The same, as wide as `characters` full-width characters with its scroll
// bar.
QListWidget* makeListBox(QWidget* parent, const QString& name, int characters);
// A list exactly as tall as `lines` lines of its font.
void showLines(QListWidget* list, int lines);
// A box the screen fills and the user only reads: read-only, grey, passed
// over by Tab, and as wide as `characters` characters. Whatever it is given
// shows from its first character, and a text too long for the box carries
// the whole text as its tip, so that an address is never read from its end.
QLineEdit* makeDisplayBox(QWidget* parent, const QString& name, int characters, bool fullWidth);

// A caption; named only when `name` is given (the tests find some captions
// by name).
QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name = QString());
// The same in the colour given (required items, items taken over).
QLabel* makeLabel(QWidget* parent, const QString& caption, const QColor& colour, const QString& name = QString());
// A named option button and a named command button.
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);

// "Tab position 0": re-chains the tab order of the widget's screen so that
// the widget comes first. The focus does not move.
void moveToTabFront(QWidget* widget);
// The widgets of a window in tab order, starting with the first.
QList<QWidget*> tabOrder(QWidget* window);

}  // namespace field_style
