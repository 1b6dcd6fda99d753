/*
 * Converts between database rows and the member types of records, and holds helpers shared by the
 * record tables. Overloads pick the conversion from the type of the member: readValue finds the
 * field by name, readValueAt by position, and storedValue goes the other way. Two checks stop a
 * mismatch of table or field by throwing a DatabaseError, and walkDateRange visits the rows of a
 * date span.
 */
#include "record_columns.h"

#include <database/database_error.h>

namespace records {

namespace detail {

void readValue(const db::Row& row, const QString& field, qint16& value) {
    value = static_cast<qint16>(row.integer(field));
}
void readValue(const db::Row& row, const QString& field, qint64& value) { value = row.integer(field); }
void readValue(const db::Row& row, const QString& field, QString& value) { value = row.text(field); }
void readValue(const db::Row& row, const QString& field, OptionalDate& value) { value = row.date(field); }
// Keeps "no value" apart from empty text, which a plain QString member does not record.
void readValue(const db::Row& row, const QString& field, std::optional<QString>& value) {
    if (row.isNull(field)) {
        value.reset();
    } else {
        value = row.text(field);
    }
}

// The positions must follow the column order of the statement that produced the row, since no name
// is checked here.
void readValueAt(const db::Row& row, int i, qint16& value) { value = static_cast<qint16>(row.integerAt(i)); }
void readValueAt(const db::Row& row, int i, qint64& value) { value = row.integerAt(i); }
void readValueAt(const db::Row& row, int i, QString& value) { value = row.textAt(i); }
void readValueAt(const db::Row& row, int i, OptionalDate& value) { value = row.dateAt(i); }
void readValueAt(const db::Row& row, int i, std::optional<QString>& value) {
    if (row.isNullAt(i)) {
        value.reset();
    } else {
        value = row.textAt(i);
    }
}

QVariant storedValue(qint16 value) { return QVariant(static_cast<int>(value)); }
QVariant storedValue(qint64 value) { return QVariant(static_cast<qlonglong>(value)); }
QVariant storedValue(const QString& value) {
    // A record's empty text is stored as the empty text, not as no value.
    return QVariant(value.isNull() ? QString(QLatin1String("")) : value);
}
QVariant storedValue(const OptionalDate& value) { return storedDate(value); }

// Names are compared exactly, upper and lower case included.
void requireTable(const db::IndexedTable& table, const QString& expected) {
    if (table.table() != expected) {
        throw db::DatabaseError(
            QStringLiteral("表「%1」に表「%2」の行は書き込めません。").arg(table.table(), expected));
    }
}

// Never returns normally, so a caller needs no fallback value after it.
void unknownField(const QString& table, const QString& field) {
    throw db::DatabaseError(QStringLiteral("表「%1」に項目「%2」がありません。").arg(table, field));
}

// False means that the seek found nothing. If the first row found is already past `end`, nothing
// is visited but the result is still true.
bool walkDateRange(db::IndexedTable& table, const QString& dateField, const QDate& start, const QDate& end,
                   const std::function<void(const db::Row&)>& visit) {
    table.seek(QStringLiteral(">="), {start});
    if (table.noMatch()) return false;
    // Compared as stored, so the walk stops exactly where the index order
    // passes the end date.
    const QString last = end.toString(Qt::ISODate);
    for (; !table.eof(); table.moveNext()) {
        // ISO dates sort as text in date order. With an end of 2024-03-31, a row of that day is
        // visited and 2024-04-01 ends the walk.
        if (table.text(dateField) > last) break;
        visit(table.row());
    }
    return true;
}

}  // namespace detail

}  // namespace records
