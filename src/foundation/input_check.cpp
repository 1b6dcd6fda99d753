#include "input_check.h"

#include <QRegularExpression>

#include "hand_over_record.h"

namespace {
const QString kNo = QStringLiteral("0");
const QString kYes = QStringLiteral("1");
}  // namespace

InputCheck::InputCheck(QString& errorReported, QString& checkFailed, QString& checkMessage, const QColor& failingText)
    : errorReported_(&errorReported),
      checkFailed_(&checkFailed),
      checkMessage_(&checkMessage),
      failingText_(failingText) {}

InputCheck::InputCheck(InputCheckFlags& flags, const QColor& failingText)
    : InputCheck(flags.ErrorReported, flags.CheckFailed, flags.CheckMessage, failingText) {}

InputCheck InputCheck::onHandOverRecord() {
    return InputCheck(HandOverRecord.ErrorReported, HandOverRecord.CheckFailed, HandOverRecord.CheckMessage,
                      field_style::kFailingText);
}

void InputCheck::start() {
    *errorReported_ = kNo;
    *checkFailed_ = kNo;
    checkMessage_->clear();
}

bool InputCheck::FailRun(const QString& message) {
    *checkFailed_ = kYes;
    // Anything but "1" counts as nothing reported yet, so a run nobody
    // started still reports its first failure.
    if (*errorReported_ == kYes) return false;
    *checkMessage_ = message;
    *errorReported_ = kYes;
    return true;
}

bool InputCheck::FailField(QWidget* field, const QString& message) {
    field_style::setTextColour(field, failingText_);
    const bool first = FailRun(message);
    if (first) field_style::moveToTabFront(field);
    return first;
}

void InputCheck::PassField(QWidget* field) { field_style::setTextColour(field, field_style::kPassingText); }

void InputCheck::RequireText(QWidget* field, const QString& text, const QString& message) {
    if (text.isEmpty())
        FailField(field, message);
    else
        PassField(field);
}

bool InputCheck::failed() const { return *checkFailed_ == kYes; }

std::optional<qint64> yenAmount(const QString& text) {
    // NFKC folds full-width digits, signs, separators and blanks into ASCII.
    static const QRegularExpression form(QStringLiteral("^\\+?(?=[0-9,]*\\.?[0-9])([0-9,]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = form.match(text.normalized(QString::NormalizationForm_KC).trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // Worked out on the digits, not through a double, so that a long text
    // can neither overflow nor round away from its value.
    QString whole = m.captured(1).remove(QLatin1Char(','));
    while (whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.size() > 8) return std::nullopt;
    qint64 yen = whole.toLongLong();
    const QString fraction = m.captured(2);
    if (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5')) ++yen;
    if (yen > kLargestYenAmount) return std::nullopt;
    return yen;
}
