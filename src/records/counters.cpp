/*
 * Proposes numbers from tbl_hatsuban and records their use in two separate steps: issueNextNumber
 * answers the stored number plus one, and commitIssuedNumber later writes the used number back. A
 * proposal reserves nothing, so two issues with no commit between them give the same number.
 * addUnderIssuedNumber ties the insert of the numbered row and the commit together in one
 * transaction.
 */
#include "counters.h"

#include <limits>

namespace records {

namespace {

using detail::Column;

const std::vector<Column<NumberCounter>>& counterColumns() {
    using C = NumberCounter;
    static const std::vector<Column<C>> columns = {
        {QStringLiteral("tblno_key1"), &C::tblno_key1},
        {QStringLiteral("tblno_key2"), &C::tblno_key2},
        {QStringLiteral("tblno_sumino"), &C::tblno_sumino},
        {QStringLiteral("tblno_edano"), &C::tblno_edano},
    };
    return columns;
}

// Shared by both seeks and by the row issueNextNumber creates, so that a created row is found
// again.
constexpr qint16 kCounterKey1 = 0;

}  // namespace

NumberCounter NumberCounter::fromRow(const db::Row& row) { return detail::readColumns(row, counterColumns()); }

void setFields(db::IndexedTable& table, const NumberCounter& record) {
    detail::writeColumns(table, tbl_hatsuban, record, counterColumns());
}
void setFields(db::IndexedTable& table, const NumberCounter& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_hatsuban, record, counterColumns(), fields);
}

IssueResult issueNextNumber(db::Database& db, const QString& counterName) {
    db::IndexedTable table(db, tbl_hatsuban, idxno_key);
    table.seek(QStringLiteral("="), {kCounterKey1, counterName});
    if (table.noMatch()) {
        // tblno_sumino stays at its default 0, so the 1 returned below agrees with the last + 1 of
        // an existing row.
        NumberCounter counter;
        counter.tblno_key1 = kCounterKey1;
        counter.tblno_key2 = counterName;
        table.addNew();
        setFields(table, counter);
        table.update();
        return qint16{1};
    }
    const qint16 last = NumberCounter::fromRow(table.row()).tblno_sumino;
    // Checked before adding, because 32768 does not fit the 16-bit result.
    if (last == std::numeric_limits<qint16>::max()) return CounterExhausted{};
    return static_cast<qint16>(last + 1);
}

CommitResult commitIssuedNumber(db::Database& db, const QString& counterName, qint16 number) {
    db::IndexedTable table(db, tbl_hatsuban, idxno_key);
    table.seek(QStringLiteral("="), {kCounterKey1, counterName});
    if (table.noMatch()) return CommitResult::CounterMissing;
    NumberCounter counter;
    counter.tblno_sumino = number;
    table.edit();
    // The field list matters: the other members of this counter hold only defaults, and writing
    // them would blank the row's name and reset its branch number.
    setFields(table, counter, {QStringLiteral("tblno_sumino")});
    table.update();
    return CommitResult::Stored;
}

NumberedAdd addUnderIssuedNumber(db::Database& db, const QString& counterName, qint16 number,
                                 const std::function<bool()>& insertRow) {
    db::Transaction transaction(db);
    const bool inserted = insertRow();
    // Runs even when insertRow refused: if 8 was in use, the counter moves to 8 and the next
    // proposal is 9. Returning here skips the commit, which undoes the insert.
    if (commitIssuedNumber(db, counterName, number) == CommitResult::CounterMissing) return NumberedAdd::CounterMissing;
    transaction.commit();
    return inserted ? NumberedAdd::Stored : NumberedAdd::NumberInUse;
}

}  // namespace records
