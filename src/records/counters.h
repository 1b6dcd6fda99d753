#pragma once

#include <database/database.h>

#include <QString>
#include <functional>
#include <variant>

#include "record_columns.h"

// The number counters (tbl_hatsuban): one row per counter, holding the last
// number issued. Issuing only proposes a number; it becomes used when it is
// committed, so a refused or abandoned registration proposes it again.
namespace records {

inline const QString tbl_hatsuban = QStringLiteral("tbl_hatsuban");
inline const QString idxno_key = QStringLiteral("idxno_key");

// tblno_key2 of the two counters; tblno_key1 is 0 for both.
namespace CounterName {
inline const QString 檀家 = QStringLiteral("檀家");  // household numbers (tbldnk_no1)
inline const QString お墓 = QStringLiteral("お墓");  // grave management numbers (tblhak_no)
}  // namespace CounterName

struct NumberCounter {
    qint16 tblno_key1 = 0;
    QString tblno_key2;
    qint16 tblno_sumino = 0;
    qint16 tblno_edano = 0;

    static NumberCounter fromRow(const db::Row& row);
    bool operator==(const NumberCounter&) const = default;
};

void setFields(db::IndexedTable& table, const NumberCounter& record);
void setFields(db::IndexedTable& table, const NumberCounter& record, const QStringList& fields);

// The counter already stands at 32767, the last 16-bit number: there is no
// next number to propose.
struct CounterExhausted {};
using IssueResult = std::variant<qint16, CounterExhausted>;

// Seek "=" (0, counter name). A missing row is created with last number 0
// and branch number 0, and 1 is proposed; otherwise the last number + 1 is
// proposed and the row is not changed.
IssueResult issueNextNumber(db::Database& db, const QString& counterName);

enum class CommitResult { Stored, CounterMissing };

// Seek "=" (0, counter name); stores `number` as the last number issued,
// whatever the row held. A missing row is reported and nothing is stored.
CommitResult commitIssuedNumber(db::Database& db, const QString& counterName, qint16 number);

// Storing a row under a number that issueNextNumber proposed.
enum class NumberedAdd {
    Stored,          // the row is stored and the counter stands at its number
    NumberInUse,     // insertRow refused; the counter still moved past the number
    CounterMissing,  // no counter row: nothing at all is stored, not even the row
};
// One transaction: runs insertRow (which returns false, inserting nothing, when the number is
// already in use) and then stores `number` as the counter's last number issued, in both cases,
// so that a registration interrupted at any moment leaves the row and the counter together and a
// number found in use is not proposed again. A counter row that vanished since the number was
// issued rolls the inserted row back as well: a row stored under a number the counter does not
// know would be proposed again by the next issue.
NumberedAdd addUnderIssuedNumber(db::Database& db, const QString& counterName, qint16 number,
                                 const std::function<bool()>& insertRow);

}  // namespace records
