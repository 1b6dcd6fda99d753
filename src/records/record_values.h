#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Conversions every records module shares: how a date, a 16-bit number and a
// kana index are written to and read from the database file.
namespace records {

// A date field: no value (NULL) or a date; the zero date is a date.
using OptionalDate = std::optional<QDate>;

// The value to bind for a date field.
QVariant storedDate(const OptionalDate& date);

// The screens' written form of a date, "yyyy/mm/dd".
QString slashDate(const QDate& date);
// Reads "yyyy/mm/dd" (also "yyyy/m/d"); nothing for a text that is no date.
OptionalDate fromSlashDate(const QString& text);

// KanaIndex: exactly one character, the first of the kana text, or one blank
// when the text is empty. A character outside the basic plane is kept whole.
QString kanaIndex(const QString& kana);

// A whole number typed or read as text that must fit a 16-bit field.
std::optional<qint16> toInt16(const QString& text);

}  // namespace records
