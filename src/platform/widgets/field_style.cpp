#include "field_style.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>

#include "../screens/screen.h"
#include "era_date_entry.h"

namespace field_style {

namespace {

// QLineEdit asks its validator about every edit, about what setText writes
// and about what undo and redo give back. setText empties the undo history
// first, and an edit drops every step that could be redone before it is
// asked about: so a change with no step to undo is the program's, and one
// with a step left to redo is an undo or a redo short of the last step. Both
// pass whole, for QLineEdit keeps an undo or redo as its validator makes it:
// cut, it is the wrong text; refused, it stays, and from then on no refused
// edit is put back. A redo of the last step starts from the very text its
// steps were typed on, each of them within the limit of the text before it,
// so the limit passes it unchanged. The text before each change is
// remembered through textChanged, which a refused edit never emits.
//
// A paste, drop or input-method text that does not fit is cut to fit, as
// maxLength cuts it: the characters just before the cursor are the inserted
// ones. QLineEdit keeps a text its validator changed, but forgets every undo
// step with it; so such an insertion is refused, and what of it fits is
// inserted as an edit of its own once QLineEdit has put the text back: as
// soon as control returns to the event loop, or before the box's next input
// event if that comes first.
class TypedLimit : public QValidator {
public:
    TypedLimit(QLineEdit* box, int characters)
        : QValidator(box), box_(box), characters_(characters), before_(box->text()) {
        // The box's text, not the signal's: a handler connected earlier may
        // have rewritten it before this one runs.
        QObject::connect(box, &QLineEdit::textChanged, this, [this] { before_ = box_->text(); });
        box->installEventFilter(this);
    }
    int characters() const { return characters_; }
    State validate(QString& input, int& cursor) const override {
        if (!box_->isUndoAvailable() || box_->isRedoAvailable()) return Acceptable;
        const qsizetype allowed = std::max<qsizetype>(characters_, before_.size());
        const qsizetype excess = input.size() - allowed;
        if (excess <= 0) return Acceptable;
        if (excess > cursor) return Invalid;
        QString cut = input;
        cut.remove(cursor - excess, excess);
        if (cut == before_) return Invalid;
        const int at = cursor - static_cast<int>(excess);
        if (planFit(cut, at)) return Invalid;
        input = cut;
        cursor = at;
        return Acceptable;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
            case QEvent::Drop:
            case QEvent::FocusOut:
                insertFit();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // The refused insertion's part that fits: the characters of the text
    // before it from `start` on, `replaced` of them, give way to `text`.
    struct Fit {
        QString before;
        int start;
        int replaced;
        QString text;
    };

    // Plans the edit from the text before to `cut`, the cursor ending at
    // `at` just after the inserted characters; false when the change is no
    // such insertion.
    bool planFit(const QString& cut, int at) const {
        const qsizetype kept = cut.size() - at;  // the text after the insertion
        if (kept > before_.size() || before_.right(kept) != cut.right(kept)) return false;
        qsizetype start = 0;
        const qsizetype most = std::min<qsizetype>(at, before_.size() - kept);
        while (start < most && before_[start] == cut[start]) ++start;
        const bool queued = fit_.has_value();
        fit_ = Fit{before_, static_cast<int>(start), static_cast<int>(before_.size() - kept - start),
                   cut.mid(start, at - start)};
        if (!queued) {
            auto* self = const_cast<TypedLimit*>(this);
            QMetaObject::invokeMethod(
                self, [self] { self->insertFit(); }, Qt::QueuedConnection);
        }
        return true;
    }

    void insertFit() const {
        if (!fit_) return;
        const Fit fit = std::move(*fit_);
        fit_.reset();
        // Anything else that changed the box since leaves nothing to insert into.
        if (box_->text() != fit.before) return;
        if (fit.replaced > 0) {
            box_->setSelection(fit.start, fit.replaced);
        } else {
            // A move of the cursor closes the step before, as the refused
            // insertion did, so that an undo takes back this one alone.
            if (!fit.before.isEmpty()) box_->setCursorPosition(fit.start > 0 ? fit.start - 1 : 1);
            box_->setCursorPosition(fit.start);
        }
        box_->insert(fit.text);
    }

    QLineEdit* box_;
    int characters_;
    QString before_;
    mutable std::optional<Fit> fit_;
};

}  // namespace

void limitTyping(QLineEdit* box, int characters) {
    // QLineEdit's own maximum (32,767 unless set) cuts setText.
    box->setMaxLength(std::numeric_limits<int>::max());
    const QValidator* old = box->validator();
    box->setValidator(characters > 0 ? new TypedLimit(box, characters) : nullptr);
    if (dynamic_cast<const TypedLimit*>(old)) delete old;
}

int typedLimit(const QLineEdit* box) {
    // The cast gives null both for no validator and for one of another kind, so both report 0.
    const auto* limit = dynamic_cast<const TypedLimit*>(box->validator());
    return limit ? limit->characters() : 0;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    // Boxes, labels and buttons draw their captions from different palette roles. Setting all
    // three lets one call serve each kind, and textColour can read Text alone.
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
    // An editable combo box draws its text with its line edit's palette.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) combo->lineEdit()->setPalette(p);
}

QColor textColour(const QWidget* widget) { return widget->palette().color(QPalette::Text); }

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // A plain widget or label paints its Window colour only when it fills its own background.
    widget->setAutoFillBackground(true);
}

QColor background(const QWidget* widget) { return widget->palette().color(QPalette::Base); }

// What a box's frame and inner margins take of its width.
constexpr int kBoxChrome = 14;

int textWidth(const QWidget* widget, int characters, bool fullWidth) {
    const QFontMetrics metrics(widget->font());
    // One wide kana or one digit stands for every character. With digits 8 pixels wide, 3 of them
    // need 24 + 14 = 38 pixels.
    const QChar sample = fullWidth ? QChar(0x3042) : QLatin1Char('0');
    return metrics.horizontalAdvance(QString(characters, sample)) + kBoxChrome;
}

QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    limitTyping(box, maxLength);
    if (halfWidth) box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    return box;
}

QLineEdit* makeEntryBox(QWidget* parent, const QString& name, int maxLength, bool halfWidth, int characters) {
    QLineEdit* box = makeEntryBox(parent, name, maxLength, halfWidth);
    box->setFixedWidth(textWidth(box, characters, !halfWidth));
    return box;
}

QComboBox* makePickBox(QWidget* parent, const QString& name, int characters, bool halfWidth) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // This must come before lineEdit() is used, which is null while a combo box is not editable.
    widgets::makeTypable(combo);
    if (halfWidth) combo->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    combo->setFixedWidth(textWidth(combo, characters, !halfWidth) + 24);
    return combo;
}

QListWidget* makeListBox(QWidget* parent, const QString& name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    setBackground(list, kDisplayBox);
    return list;
}

QListWidget* makeListBox(QWidget* parent, const QString& name, int characters) {
    QListWidget* list = makeListBox(parent, name);
    list->setFixedWidth(textWidth(list, characters, true) + 24);
    return list;
}

QLineEdit* makeDisplayBox(QWidget* parent, const QString& name, int characters, bool fullWidth) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    limitTyping(box, 0);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    setBackground(box, kDisplayBox);
    box->setFixedWidth(textWidth(box, characters, fullWidth));
    // A line edit given a text puts its cursor, and so its view, at the end.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setCursorPosition(0);
        const int room = box->width() - kBoxChrome;
        box->setToolTip(box->fontMetrics().horizontalAdvance(text) > room ? text : QString());
    });
    return box;
}

// Counts each row as one font height: 5 lines of 16 pixels give 88 with the 8 for the frame.
void showLines(QListWidget* list, int lines) { list->setFixedHeight(list->fontMetrics().height() * lines + 8); }

QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QColor& colour, const QString& name) {
    QLabel* label = makeLabel(parent, caption, name);
    setTextColour(label, colour);
    return label;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QList<QWidget*> tabOrder(QWidget* window) { return screens::tabOrderOf(window); }

void moveToTabFront(QWidget* widget) {
    // In a window that is not a Screen this does nothing.
    if (auto* screen = dynamic_cast<screens::Screen*>(widget->window())) screen->moveToTabFront(widget);
}

}  // namespace field_style
