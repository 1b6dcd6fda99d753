#pragma once

#include <widgets/field_style.h>

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// The field check of the entry screens. A screen starts a run, checks its
// fields one by one in its fixed order, and its save button then either
// shows the run's first message and saves nothing, or goes on.
//
// A failing field's text turns light red and the first failing field of the
// run becomes first in the tab order (the focus does not move); a passing
// field's text turns black. A field keeps its colour until its next check.
//
// The run's state is three flags. Most entry screens (and the date check)
// keep them in the input-check fields of HandOverRecord; the screens that
// keep their own give the check an InputCheckFlags of theirs.

struct InputCheckFlags {
    QString ErrorReported = QStringLiteral("0");  // "1": the run has placed its first failure
    QString CheckFailed = QStringLiteral("0");    // "1": the run failed
    QString CheckMessage;                         // the first failure's message
};

class InputCheck {
public:
    // A run kept in HandOverRecord.ErrorReported, .CheckFailed and
    // .CheckMessage.
    static InputCheck onHandOverRecord();
    // A run kept in a screen's own flags, which must outlive the check.
    // failingText is the colour of failing fields (the era screen paints
    // them dark red).
    explicit InputCheck(InputCheckFlags& flags, const QColor& failingText = field_style::kFailingText);

    // Starts a run: nothing reported, nothing failed, no message.
    void start();

    // The field failed with this message. True when it is the run's first
    // failure: then the message is the run's and the field comes first in
    // the tab order.
    bool FailField(QWidget* field, const QString& message);
    void PassField(QWidget* field);
    // A field that must not be empty: fails with the message when `text` is
    // empty, passes otherwise.
    void RequireText(QWidget* field, const QString& text, const QString& message);
    // A failure that belongs to no single field: the run fails and, when it
    // is the first failure, takes the message; no colour, no tab position.
    bool FailRun(const QString& message);

    bool failed() const;
    const QString& message() const { return *checkMessage_; }

private:
    InputCheck(QString& errorReported, QString& checkFailed, QString& checkMessage, const QColor& failingText);

    QString* errorReported_;
    QString* checkFailed_;
    QString* checkMessage_;
    QColor failingText_;
};

// An amount of yen as the fee boxes, the offering box and the grave import
// all take it: full-width or half-width digits, an optional plus sign,
// thousands separators, an optional decimal part rounded to the nearest yen,
// blanks around it; at most kLargestYenAmount. Nothing for an empty text,
// a negative amount or any other text.
inline constexpr qint64 kLargestYenAmount = 99'999'999;
std::optional<qint64> yenAmount(const QString& text);
