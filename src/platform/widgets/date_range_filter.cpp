/*
 * Checks two typed dates and keeps the accepted range apart from the texts in the boxes. Leaving a
 * box runs its check through eventFilter, and recheck runs the checks again before a list is
 * filled. The settings of the variant decide whether a passing check stores its date at once and
 * whether the start check covers the end box too. start_ and end_ hold the accepted range, while
 * error_ records that some check met an unreadable date. An end before the start is reported and
 * coloured but does not stop the listing.
 */
#include "date_range_filter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "../messages/messages.h"
#include "field_style.h"

namespace widgets {

// Fields a variant does not set keep their defaults, so 法要通 has no length limit and its checks
// store their dates.
DateRangeSettings DateRangeSettings::of(DateRangeVariant variant) {
    DateRangeSettings s;
    s.variant = variant;
    switch (variant) {
        case DateRangeVariant::法要一:
            s.startBoxName = QStringLiteral("frm02_from");
            s.endBoxName = QStringLiteral("frm02_to");
            s.startLabel = QStringLiteral("検索開始日");
            s.title = QStringLiteral("法要 予定");
            s.endDaysAfterToday = 31;
            s.maxLength = 10;
            break;
        case DateRangeVariant::法要通:
            s.startBoxName = QStringLiteral("frm02_from");
            s.endBoxName = QStringLiteral("frm02_to");
            s.startLabel = QStringLiteral("通知検索開始日");
            s.title = QStringLiteral("法要通知");
            s.endYearsAfterToday = 1;
            s.startCheckChecksEnd = true;
            break;
        case DateRangeVariant::お墓通:
            s.startBoxName = QStringLiteral("frm21_from");
            s.endBoxName = QStringLiteral("frm21_to");
            s.startLabel = QStringLiteral("通知検索開始日");
            s.title = QStringLiteral("お墓管理費通知");
            s.endYearsAfterToday = 1;
            s.maxLength = 10;
            // Until recheck stores the dates, leaving a box changes only its colour and messages,
            // not the accepted range.
            s.checksStoreDates = false;
            break;
    }
    return s;
}

DateRangeFilter::DateRangeFilter(DateRangeVariant variant, QWidget* parent, const QDate& today)
    : QWidget(parent),
      settings_(DateRangeSettings::of(variant)),
      label1_(new QLabel(settings_.startLabel, this)),
      startBox_(new QLineEdit(this)),
      label2_(new QLabel(QStringLiteral("～"), this)),
      endBox_(new QLineEdit(this)) {
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    startBox_->setObjectName(settings_.startBoxName);
    endBox_->setObjectName(settings_.endBoxName);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label1_);
    layout->addWidget(startBox_);
    layout->addWidget(label2_);
    layout->addWidget(endBox_);

    for (QLineEdit* box : {startBox_, endBox_}) {
        field_style::limitTyping(box, settings_.maxLength);
        // Half-width alphanumeric input while the box has the focus.
        box->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
        // Routes the focus changes of both boxes through eventFilter below.
        box->installEventFilter(this);
    }
    label1_->setBuddy(startBox_);
    loadDefaults(today);
}

void DateRangeFilter::loadDefaults(const QDate& today) {
    start_ = today;
    // Each variant sets one of the two offsets and leaves the other at 0. From 2024/01/31, 31 days
    // lead to 2024/03/02; from 2024/02/29, one year leads to 2025/02/28.
    end_ = today.addYears(settings_.endYearsAfterToday).addDays(settings_.endDaysAfterToday);
    error_ = 0;
    startBox_->setText(dateText(start_));
    endBox_->setText(dateText(end_));
    field_style::setTextColour(startBox_, field_style::kPassingText);
    field_style::setTextColour(endBox_, field_style::kPassingText);
}

QString DateRangeFilter::dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

std::optional<QDate> DateRangeFilter::parseDate(const QString& text) {
    // The \2 demands the same separator twice: 2024/5/1 and 2024-05-01 match, 2024/5-1 does not.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{4})([/-])(\d{1,2})\2(\d{1,2})$)"));
    // Normalizing comes before trimming and matching, so that full-width digits, slashes and
    // blanks have already become their plain forms.
    const QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    const QRegularExpressionMatch m = form.match(plain);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // The pattern checks only the form; this refuses days such as 2023/2/29.
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Marks the box and records the failure before the message appears. Only recheck and loadDefaults
// set error_ back to 0.
void DateRangeFilter::fail(QLineEdit* box, const QString& message) {
    field_style::setTextColour(box, field_style::kFailingText);
    error_ = 1;
    messages::exclamation(settings_.title, message);
}

// The end box against the accepted start: an end before the start is
// reported and coloured, but it is no failure of the check.
bool DateRangeFilter::endBoxAgainstStart() {
    const std::optional<QDate> end = parseDate(endBox_->text());
    // Compares with the accepted start_, not with the text of the start box; equal dates pass. A
    // text that is no date passes here as well, because the callers have already dealt with it.
    if (end && *end < start_) {
        field_style::setTextColour(endBox_, field_style::kFailingText);
        messages::exclamation(settings_.title, kEndDateError);
        return false;
    }
    field_style::setTextColour(endBox_, field_style::kPassingText);
    return true;
}

bool DateRangeFilter::checkStartDate() {
    const std::optional<QDate> date = parseDate(startBox_->text());
    if (!date) {
        fail(startBox_, kStartDateError);
        return false;
    }
    field_style::setTextColour(startBox_, field_style::kPassingText);
    // Stored before the end box is looked at, so that the end is compared with the new start.
    if (settings_.checksStoreDates) start_ = *date;
    if (settings_.startCheckChecksEnd) {
        if (const std::optional<QDate> end = parseDate(endBox_->text())) {
            end_ = *end;
            endBoxAgainstStart();
        } else {
            // The start check still returns true in this case. The bad end box shows only in
            // error_, which is why recheck reads that field for this variant.
            fail(endBox_, kEndDateError);
        }
    }
    return true;
}

bool DateRangeFilter::checkEndDate() {
    const std::optional<QDate> date = parseDate(endBox_->text());
    if (!date) {
        fail(endBox_, kEndDateError);
        return false;
    }
    if (settings_.checksStoreDates) end_ = *date;
    // The result is dropped on purpose: an end before the start is reported, yet the check passes.
    endBoxAgainstStart();
    return true;
}

bool DateRangeFilter::changed(QLineEdit* box, const QDate& stored) const {
    const std::optional<QDate> date = parseDate(box->text());
    // An unreadable text counts as changed, so that it is checked and reported again.
    return !date || *date != stored;
}

bool DateRangeFilter::recheck() {
    // Cleared first, so that a failure from an earlier focus change does not block this listing if
    // the text has been corrected since.
    error_ = 0;
    switch (settings_.variant) {
        case DateRangeVariant::法要一:
            if (changed(startBox_, start_) && !checkStartDate()) return false;
            // The end box is checked every time, so an end before the start is
            // reported again before the (empty) list is shown.
            return checkEndDate();
        case DateRangeVariant::法要通:
            // One branch is enough, since a passing start check covers the end box as well. The
            // return values are not needed because failures collect in error_.
            if (changed(startBox_, start_))
                checkStartDate();
            else if (changed(endBox_, end_))
                checkEndDate();
            return error_ == 0;
        case DateRangeVariant::お墓通:
            if (changed(startBox_, start_) && !checkStartDate()) return false;
            // The text is known to be a date here: either it equals the stored one or the check
            // has just passed. It is stored before the end check, so with the start box moved from
            // 2024/05/01 to 2024/06/10, an end of 2024/06/01 is reported.
            start_ = *parseDate(startBox_->text());
            if (!checkEndDate()) return false;
            end_ = *parseDate(endBox_->text());
            return true;
    }
    return false;
}

bool DateRangeFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == startBox_ || watched == endBox_)) {
        // Only a move of the focus within the screen counts: another window
        // coming to the front (a message box among them) or a box hidden
        // with its screen is no leaving of the box by the user.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = static_cast<QLineEdit*>(watched);
        // Without the test on the reason, the message box of a failed check would take the focus
        // and could set off another check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && box->isVisible()) {
            if (box == startBox_)
                checkStartDate();
            else
                checkEndDate();
        }
    }
    // The event is passed on, so the box still does its own work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

}  // namespace widgets
