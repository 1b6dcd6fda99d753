#pragma once

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/statement.h>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "counters.h"
#include "record_columns.h"

// The bulk writes and reads (the imports and exports, one person's schedule
// of services), which go through many rows in one operation: statements written from a record's column
// template (one SQL text per kind of statement, the values always bound),
// and number issuing that passes over numbers in use.
namespace records::detail {

template <class R>
QVariant boundValue(const R& record, const Column<R>& c) {
    return std::visit(
        [&](auto member) -> QVariant {
            const auto& value = record.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                return value ? storedValue(*value) : QVariant();
            } else {
                return storedValue(value);
            }
        },
        c.member);
}

// INSERT of every column of the template.
template <class R>
QString insertSql(const QString& table, const std::vector<Column<R>>& columns) {
    QStringList names, marks;
    for (const Column<R>& c : columns) {
        names << db::quoteIdentifier(c.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::quoteIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The same INSERT that stores nothing when the row would break a unique
// index (Database::execute then returns 0), or, given `updateOn` (the key of
// a unique index), rewrites every other column of the row holding that key.
template <class R>
QString insertIfFreeSql(const QString& table, const std::vector<Column<R>>& columns) {
    return insertSql(table, columns) + QStringLiteral(" ON CONFLICT DO NOTHING");
}
template <class R>
QString insertOrRewriteSql(const QString& table, const std::vector<Column<R>>& columns, const QStringList& updateOn) {
    QStringList keys, sets;
    for (const QString& k : updateOn) keys << db::quoteIdentifier(k);
    for (const Column<R>& c : columns) {
        if (updateOn.contains(c.name)) continue;
        sets << QStringLiteral("%1 = excluded.%1").arg(db::quoteIdentifier(c.name));
    }
    return insertSql(table, columns) + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                                           .arg(keys.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")));
}

template <class R>
db::Params insertValues(const R& record, const std::vector<Column<R>>& columns) {
    db::Params values;
    values.reserve(static_cast<qsizetype>(columns.size()));
    for (const Column<R>& c : columns) values << boundValue(record, c);
    return values;
}

// UPDATE of the named columns of one row, by its rowid (the last value).
QString updateByRowidSql(const QString& table, const QStringList& fields);

template <class R>
db::Params updateValues(const R& record, const std::vector<Column<R>>& columns, const QStringList& fields,
                        qint64 rowid) {
    db::Params values;
    values.reserve(fields.size() + 1);
    for (const QString& field : fields) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const Column<R>& c) { return c.name == field; });
        if (it == columns.end()) unknownField(QString(), field);
        values << boundValue(record, *it);
    }
    values << rowid;
    return values;
}

// SELECT of every row of the table in the order of the index's keys (as the
// catalogue gives them), rows without a key value first, as SQLite orders
// them: a walk of the whole index in one statement.
QString wholeIndexSql(db::Database& db, const QString& index);

// A column's value read as Row's conveniences read it (NULL as 0, the
// empty text, no date), by its position in the statement.
void readAt(const db::Statement& rows, int i, qint16& value);
void readAt(const db::Statement& rows, int i, qint64& value);
void readAt(const db::Statement& rows, int i, QString& value);
void readAt(const db::Statement& rows, int i, OptionalDate& value);
void readAt(const db::Statement& rows, int i, std::optional<QString>& value);

// Visits every row of the index's table in that order as a record of R
// (as R::fromRow reads it, with the columns found once by position rather
// than by name in every row); false when the table holds no row.
template <class R, class Visit>
bool walkWholeIndex(db::Database& db, const QString& index, const std::vector<Column<R>>& columns, const Visit& visit) {
    db::Statement rows(db, wholeIndexSql(db, index));
    std::vector<std::pair<int, const Column<R>*>> read;
    bool any = false;
    while (rows.step()) {
        if (!any) {
            const QStringList& names = *rows.columnNames();
            for (const Column<R>& c : columns) {
                const int i = static_cast<int>(names.indexOf(c.name));
                if (i >= 0) read.emplace_back(i, &c);
            }
            any = true;
        }
        R record;
        for (const auto& [i, c] : read) std::visit([&](auto member) { readAt(rows, i, record.*member); }, c->member);
        visit(record);
    }
    return any;
}

// The numbers of one counter for a bulk run inside the run's transaction:
// the counter is read once (issueNextNumber, which creates a missing row),
// each number is the one after the last issued, and the last one is stored
// as the counter's (commitIssuedNumber) when the run finishes. Within the
// one transaction this is what issuing and committing record by record
// leaves, without reading and writing the counter row for every record.
class NumberRun {
public:
    NumberRun(db::Database& db, QString counterName);
    // The next number; nothing when the counter has reached 32767.
    std::optional<qint16> next();
    // Stores the last number issued as the counter's.
    void finish();

private:
    db::Database& db_;
    QString counterName_;
    std::optional<qint16> first_;
    qint16 last_ = 0;
    bool started_ = false;
    bool issued_ = false;
};

// Stores a new row under the run's next number that is free: insertUnder
// inserts the row and returns true, or returns false when the number is in
// use, which is then passed over. False when no number is left: nothing is
// stored.
bool addUnderNextFreeNumber(NumberRun& numbers, const std::function<bool(qint16)>& insertUnder);

// One import run of `table` as one transaction, as both imports make it:
// with deletesFirst every row of the table goes first; `run` writes its
// records through the writer it is given, which writes one record with
// writeOne (issuing from the counter's number run) and counts the stored
// ones; `run` returns false when what it read was cut short. A run that
// deleted first and then stored nothing, or was cut short, would leave
// the table emptied of what it did not store: it rolls back and returns
// false. Otherwise the last number issued becomes the counter's and the run
// commits, also what `run` did through other records calls on `db`.
template <class Result, class Record>
bool importRun(db::Database& db, const QString& table, bool deletesFirst, const QString& counterName,
               const std::function<Result(NumberRun&, Record)>& writeOne,
               const std::function<bool(const std::function<Result(Record)>&)>& run) {
    db::Transaction transaction(db);
    if (deletesFirst) db.execute(QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(table)));
    NumberRun numbers(db, counterName);
    int stored = 0;
    const std::function<Result(Record)> write = [&](Record record) {
        const Result result = writeOne(numbers, record);
        if (result == Result::Stored) ++stored;
        return result;
    };
    const bool whole = run(write);
    if (deletesFirst && (stored == 0 || !whole)) return false;
    numbers.finish();
    transaction.commit();
    return true;
}

}  // namespace records::detail
