#pragma once

#include <eras.h>

#include <QDate>
#include <QString>
#include <map>
#include <optional>

class QComboBox;
class QLineEdit;

namespace widgets {
class EraDateEntry;
}

// Japanese era dates: the conversions between era years and Western years
// over the era table, the era-date entry's lists, and the check that turns
// an entry into a Western date "yyyy/mm/dd". Messages carry the title of the
// conversion that raises them, whichever screen called.

// The label of a date item (HandOverRecord.DateItemNo, 1 to 8) that names
// the item in the date check's messages; empty for any other number.
QString DateItemLabels(int itemNo);

// Sets WesternYear to the era's first year + EraYear - 1, as text. When the
// era table does not hold EraName, ErrorFlag is set to 1, a message is shown
// and WesternYear stays. ErrorFlag is never set to 0. EraYear must read as a
// whole number (the date check makes sure); when it does not, ErrorFlag is
// set to 1 and WesternYear stays.
void EraYearToWesternYear(QString& WesternYear, const QString& EraName, const QString& EraYear, qint16& ErrorFlag);

// A date as era text ("令和2年3月4日"), with its era name and era year. A year
// shared by two eras goes to the later one; a year after the last era
// continues its count. A date before every era: a message, and the three
// outputs keep what they held. An invalid date changes nothing either.
void DateToEraText(const QDate& Value, QString& EraText, QString& EraName, QString& EraYear);

// The era text of DateToEraText, with its messages, for the many dates of
// one list's fill: the era of a year is looked up once until clear().
class EraTexts {
public:
    QString text(const std::optional<QDate>& date);
    void clear() { eras_.clear(); }

private:
    std::map<int, std::optional<records::EraEntry>> eras_;
};

// Adds the era names (newest first) and the numbers 1-100, 1-12 and 1-31 to
// the four lists of one entry. The lists are not emptied first, and what the
// boxes show stays as it was.
void FillEraDateLists(QComboBox* EraList, QComboBox* YearList, QComboBox* MonthList, QComboBox* DayList);
void FillEraDateLists(widgets::EraDateEntry& entry);

// Shows a stored date in an entry: era name and era year as DateToEraText
// gives them, month and day without leading zeros, the Western box in the
// short form "yyyy/MM/dd".
void ShowDateInEntry(widgets::EraDateEntry& entry, const QDate& date);

// Checks one era-date entry inside a running field check (InputCheck on
// HandOverRecord). The caller sets HandOverRecord.DateItemNo to the item and
// HandOverRecord.DateCheckError to 0 first. Afterwards
// HandOverRecord.CheckedDate holds the date "yyyy/mm/dd", nothing (all four
// boxes empty), or the unformatted text of a date that does not exist; a
// failure has been recorded in the run (CheckFailed, CheckMessage,
// ErrorReported, DateCheckError) with the colours and tab position of the
// boxes. An era name the era table does not hold is shown by the era
// conversion and fails the run as a date that is no date, so that a typed
// date is never dropped silently. The era box is never coloured or moved.
void CheckEraDate(QComboBox* EraList, QComboBox* YearList, QComboBox* MonthList, QComboBox* DayList,
                  QLineEdit* WesternBox);

// What each entry screen does for one of its dates: sets DateItemNo to itemNo
// and DateCheckError to 0, runs CheckEraDate, then the Western box shows
// HandOverRecord.CheckedDate, in black when it is empty or a date and in
// light red otherwise.
void CheckEraDateItem(int itemNo, widgets::EraDateEntry& entry);
