#pragma once

#include <households.h>
#include <plots.h>

#include <QDate>
#include <QString>
#include <QStringList>

// The two records of the exchange files, HouseholdExchangeRecord and
// GraveExchangeRecord: seventeen text values each, in file order (value n
// is values[n - 1]), and the checks and conversions of the imports.
//
// A check appends "**" to each value it finds in error and gives the
// reason of the record's first failure; the empty text means the record
// passed.
namespace exchange {

inline constexpr int kValueCount = 17;
inline const QString kErrorMark = QStringLiteral("**");

// The 17 values of a household row, as the household export writes them.
QStringList householdValues(const records::Household& row);
// The 17 values of a plot, as the grave export writes them.
QStringList graveValues(const records::GravePlot& row);

// Checks that both imports run before their own: a record cut short by the
// end of the file (`cut`): with fewer than 17 values "項目数が不足しています",
// filled up to 17 empty values, no value marked; with all 17, the last one
// in an open quote or missing after its comma, "ファイルが項目の途中で終わっ
// ています", value 17 marked; then values holding bytes that are no character
// of the file's encoding, or a NUL ("文字コードが正しくありません", each such
// value marked).
QString checkRecordForm(QStringList& values, bool cut);

// The household import's checks, in order; only the first failure marks
// and reports. numbersFromFile: the numbers are taken from the file (入力).
QString ValidateHouseholdRecord(QStringList& values, bool numbersFromFile);
// The household a passed record stores; the numbers are the file's when
// numbersFromFile, else 0 (the import issues them).
records::Household householdFromValues(const QStringList& values, bool numbersFromFile, const QDate& today);

// The grave import's checks: every check runs and marks its values; the
// first failure gives the reason. A date that passes is rewritten in place
// as "yyyy/mm/dd".
QString ValidateGraveRecord(QStringList& values);
// The plot a passed record stores (management number 0: issued on writing).
// A date value that is empty gives no date, so it is not written.
records::GravePlot plotFromValues(const QStringList& values, const QDate& today);

// ImportErrorLine: the 17 values as they stand, then the reason.
QStringList errorLine(const QStringList& values, const QString& reason);

// Appends "**" to value n (1 to 17).
void markValue(QStringList& values, int n);

}  // namespace exchange
