#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace widgets {

// The date-range boxes of the booking list, the notice list and the
// management-fee notice list: a start and an end box, each checked when it
// loses the focus and again when the screen's 表示 lists, and the accepted
// range that the lists and their label printing use (never the box texts).
//
// The three screens differ only as their variant says.
enum class DateRangeVariant {
    法要一,  // booking list
    法要通,  // notice list
    お墓通,  // management-fee notice list
};

struct DateRangeSettings {
    DateRangeVariant variant;
    QString startBoxName;  // objectName of the start box
    QString endBoxName;
    QString startLabel;  // the text of Label1 before the start box
    QString title;       // of the check messages
    // The end date at load: today plus 31 days, or plus one calendar year.
    int endDaysAfterToday = 0;
    int endYearsAfterToday = 0;
    int maxLength = 0;  // of each box; 0: no limit
    // A check that passes stores its date in the accepted range; otherwise
    // only 表示 stores the box dates.
    bool checksStoreDates = true;
    // The start check, when it passes, checks the end box as well.
    bool startCheckChecksEnd = false;

    static DateRangeSettings of(DateRangeVariant variant);
};

inline const QString kStartDateError = QStringLiteral("検索開始日ｴﾗｰです開始日を再度入力して下さい");
inline const QString kEndDateError = QStringLiteral("検索終了日ｴﾗｰです終了を再度入力して下さい");

class DateRangeFilter : public QWidget {
public:
    // Label1, the start box, Label2 ("～") and the end box, in one row.
    DateRangeFilter(DateRangeVariant variant, QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    const DateRangeSettings& settings() const { return settings_; }

    // The load's defaults: today and its end date, both boxes showing them,
    // both black.
    void loadDefaults(const QDate& today);

    // The checks run when a box loses the focus; false when the box's text is
    // not a date. An end date before the start date is reported but passes.
    bool checkStartDate();
    bool checkEndDate();
    // The re-check of the button 表示: true when the list may be filled from
    // the accepted range.
    bool recheck();

    QDate rangeStartDate() const { return start_; }
    QDate rangeEndDate() const { return end_; }
    // 1 when a check found a box whose text is not a date; 表示 clears it.
    int dateRangeError() const { return error_; }

    QLineEdit* startBox() const { return startBox_; }
    QLineEdit* endBox() const { return endBox_; }
    QLabel* startLabel() const { return label1_; }
    QLabel* betweenLabel() const { return label2_; }

    // The written form of the boxes' dates.
    static QString dateText(const QDate& date);
    // A box's text as a date: a four-digit year, month and day separated by
    // "/" or "-" (full-width characters are taken as their half-width
    // forms), surrounding blanks ignored; nothing for any other text or a day
    // that does not exist.
    static std::optional<QDate> parseDate(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool endBoxAgainstStart();
    void fail(QLineEdit* box, const QString& message);
    bool changed(QLineEdit* box, const QDate& stored) const;

    DateRangeSettings settings_;
    QLabel* label1_;
    QLineEdit* startBox_;
    QLabel* label2_;
    QLineEdit* endBox_;
    QDate start_;
    QDate end_;
    int error_ = 0;
};

}  // namespace widgets
