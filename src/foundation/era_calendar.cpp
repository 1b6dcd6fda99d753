/*
 * Converts dates between the Japanese era calendar and the western one, and checks dates typed as
 * era, year, month and day. The conversions look the era up in the database and count from its
 * first year. CheckEraDate builds on them and leaves its outcome in the shared HandOverRecord, as
 * CheckedDate and DateCheckError, besides marking the boxes. CheckEraDateItem prepares that
 * record, runs the check and shows the result, so a caller must read the outcome before the next
 * check replaces it.
 */
#include "era_calendar.h"

#include <eras.h>
#include <messages/messages.h>
#include <record_values.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "hand_over_record.h"
#include "input_check.h"

namespace {

const QString kEraToWesternTitle = QStringLiteral("檀家 登録");
const QString kUnknownEra = QStringLiteral("元号の変換が出来ません。入力した元号・ﾃﾞｰﾀ･ﾍﾞｰｽの整合性をﾁｪｯｸしてください");
const QString kDateToEraTitle = QStringLiteral("和暦に変換");
const QString kBeforeEveryEra = QStringLiteral("該当する年号がありません。確認して下さい。");

const QString kYearWrong = QStringLiteral("　年に正しく入力して下さい");
const QString kMonthWrong = QStringLiteral("　月に正しく入力して下さい");
const QString kDayWrong = QStringLiteral("　日に正しく入力して下さい");
const QString kDateWrong = QStringLiteral("　年月日に正しく入力して下さい");

// A year, month or day box reads as a number when it holds half-width
// digits only, of a value that fits a 16-bit field: no sign, no decimals,
// no blanks. Anything else is asked for again rather than guessed at.
std::optional<int> readNumber(const QString& text) {
    // Five digits at most keep toInt far from overflow; the test below then refuses 32768 to
    // 99999. Zero and leading zeros pass, so "007" reads as 7.
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int value = text.toInt();
    if (value > 32767) return std::nullopt;
    return value;
}

QStringList numbers(int last) {
    QStringList list;
    for (int n = 1; n <= last; ++n) list << QString::number(n);
    return list;
}

}  // namespace

// Items count from 1: 1 gives 使用開始日 and 8 gives 命日. Any other number gives an empty text, so a
// message built with it starts without an item name.
QString DateItemLabels(int itemNo) {
    static const QStringList labels = {QStringLiteral("使用開始日"),   QStringLiteral("使用料受領日"),
                                       QStringLiteral("管理費受領日"), QStringLiteral("管理費次回請求日"),
                                       QStringLiteral("法要予定日"),   QStringLiteral("法要実施日"),
                                       QStringLiteral("生年月日"),     QStringLiteral("命日")};
    if (itemNo < 1 || itemNo > labels.size()) return {};
    return labels.at(itemNo - 1);
}

// ErrorFlag is only ever set here, so the caller must clear it first, and WesternYear keeps its
// value on failure. Year 1 is the era's first year itself, hence the minus 1: an era starting in
// 2019 turns year 3 into 2019 + 3 - 1 = 2021.
void EraYearToWesternYear(QString& WesternYear, const QString& EraName, const QString& EraYear, qint16& ErrorFlag) {
    const std::optional<int> eraYear = readNumber(EraYear);
    if (!eraYear) {
        ErrorFlag = 1;
        return;
    }
    db::Database database;
    const std::optional<records::EraEntry> era = records::findEraByName(database, EraName);
    if (!era) {
        ErrorFlag = 1;
        messages::exclamation(kEraToWesternTitle, kUnknownEra);
        return;
    }
    // The era's last year is not consulted: an era year past its end is
    // converted all the same.
    WesternYear = QString::number(era->tblnen_snen + *eraYear - 1);
}

namespace {

// There are three outcomes. Without an era the user is told and the texts keep what they held; an
// era with an empty name clears them silently; otherwise they are filled. For an era starting in
// 1989, 3 May 1990 gives year 1990 - 1989 + 1 = 2 and the era name followed by 2年5月3日.
void eraTextOf(const QDate& Value, const std::optional<records::EraEntry>& era, QString& EraText, QString& EraName,
               QString& EraYear) {
    if (!era) {
        messages::exclamation(kDateToEraTitle, kBeforeEveryEra);
        return;
    }
    if (era->tblnen_nengo.isEmpty()) {
        EraText.clear();
        EraName.clear();
        EraYear.clear();
        return;
    }
    EraName = era->tblnen_nengo;
    EraYear = QString::number(Value.year() - era->tblnen_snen + 1);
    EraText = EraName + EraYear + QStringLiteral("年") + QString::number(Value.month()) + QStringLiteral("月") +
              QString::number(Value.day()) + QStringLiteral("日");
}

}  // namespace

void DateToEraText(const QDate& Value, QString& EraText, QString& EraName, QString& EraYear) {
    if (!Value.isValid()) return;
    db::Database database;
    // Only the year is looked up, so all dates of one year get the same era, even if the era
    // changed during that year.
    eraTextOf(Value, records::eraOfYear(database, Value.year()), EraText, EraName, EraYear);
}

QString EraTexts::text(const std::optional<QDate>& date) {
    if (!date || !date->isValid()) return {};
    auto found = eras_.find(date->year());
    // Each year looked up is kept, also one without an era, as an empty optional. Later dates of
    // that year need no database, though a date without an era shows its message each time.
    if (found == eras_.end()) {
        db::Database database;
        found = eras_.emplace(date->year(), records::eraOfYear(database, date->year())).first;
    }
    QString text, era, year;
    eraTextOf(*date, found->second, text, era, year);
    return text;
}

void FillEraDateLists(QComboBox* EraList, QComboBox* YearList, QComboBox* MonthList, QComboBox* DayList) {
    QStringList names;
    db::Database database;
    for (const records::EraEntry& era : records::erasNewestFirst(database)) names << era.tblnen_nengo;
    widgets::addItemsKeepingText(EraList, names);
    widgets::addItemsKeepingText(YearList, numbers(100));
    widgets::addItemsKeepingText(MonthList, numbers(12));
    // The days run to 31 whatever the month; CheckEraDate refuses a day the month does not have.
    widgets::addItemsKeepingText(DayList, numbers(31));
}

void ShowDateInEntry(widgets::EraDateEntry& entry, const QDate& date) {
    QString text, eraName, eraYear;
    DateToEraText(date, text, eraName, eraYear);
    widgets::showEraParts(entry, eraName, eraYear, QString::number(date.month()), QString::number(date.day()),
                          records::slashDate(date));
}

void FillEraDateLists(widgets::EraDateEntry& entry) { FillEraDateLists(entry.Era, entry.Year, entry.Month, entry.Day); }

void CheckEraDate(QComboBox* EraList, QComboBox* YearList, QComboBox* MonthList, QComboBox* DayList,
                  QLineEdit* WesternBox) {
    HandOverRecordFields& r = HandOverRecord;
    r.CheckedDate.clear();
    const QString era = EraList->currentText();
    const QString year = YearList->currentText();
    const QString month = MonthList->currentText();
    const QString day = DayList->currentText();
    InputCheck check = InputCheck::onHandOverRecord();
    const QList<QComboBox*> numberBoxes = {YearList, MonthList, DayList};

    // Four empty boxes mean that no date was given, which passes with an empty CheckedDate.
    // DateCheckError is not touched on this path, so CheckEraDateItem clears it beforehand.
    if (era.isEmpty() && year.isEmpty() && month.isEmpty() && day.isEmpty()) {
        for (QComboBox* box : numberBoxes) check.PassField(box);
        return;
    }

    const QString label = DateItemLabels(r.DateItemNo);
    r.DateCheckError = 0;
    const std::pair<QComboBox*, QString> parts[] = {
        {YearList, kYearWrong}, {MonthList, kMonthWrong}, {DayList, kDayWrong}};
    // The loop goes on after a failure, so each wrong box is marked. With item 7 a wrong month is
    // reported as 生年月日 followed by kMonthWrong.
    for (const auto& [box, wrong] : parts) {
        if (readNumber(box->currentText())) {
            check.PassField(box);
        } else {
            check.FailField(box, label + wrong);
            r.DateCheckError = 1;
        }
    }
    if (r.DateCheckError != 0) return;

    QString westernYear;
    EraYearToWesternYear(westernYear, era, year, r.DateCheckError);
    if (r.DateCheckError != 0) {
        // The era conversion has shown why. A date the user typed must not
        // count as no date, or the screen would save without it.
        check.FailRun(label + kDateWrong);
        return;
    }

    const QString dateText = westernYear + QLatin1Char('/') + month + QLatin1Char('/') + day;
    WesternBox->setText(dateText);
    const int y = westernYear.toInt();
    // The loop above has proved month and day to be numbers, so both can be taken without a test.
    // Whether they form a date is decided only here: 2021, 2 and 30 are each fine alone but make
    // no valid date.
    const QDate date(y, *readNumber(month), *readNumber(day));
    if (date.isValid() && y >= 1 && y <= 9999) {
        r.CheckedDate = records::slashDate(date);
        for (QComboBox* box : numberBoxes) check.PassField(box);
        return;
    }
    // The impossible date is kept as typed, because an empty CheckedDate would look like no date
    // at all.
    r.CheckedDate = dateText;
    r.DateCheckError = 1;
    // The parts are each a number; together they are no date, so no one box
    // is put first in the tab order.
    for (QComboBox* box : numberBoxes) field_style::setTextColour(box, field_style::kFailingText);
    check.FailRun(label + kDateWrong);
}

void CheckEraDateItem(int itemNo, widgets::EraDateEntry& entry) {
    // Must be set before the check, which takes the item name for its messages from this number.
    HandOverRecord.DateItemNo = static_cast<qint16>(itemNo);
    HandOverRecord.DateCheckError = 0;
    CheckEraDate(entry.Era, entry.Year, entry.Month, entry.Day, entry.WesternDate);
    const QString& result = HandOverRecord.CheckedDate;
    entry.WesternDate->setText(result);
    // An empty result counts as readable: it stands for no date, or for an error already reported,
    // and leaves nothing in the western box to colour as wrong.
    const bool readable = result.isEmpty() || records::fromSlashDate(result).has_value();
    field_style::setTextColour(entry.WesternDate, readable ? field_style::kPassingText : field_style::kFailingText);
}
