#pragma once

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "record_values.h"

// The column machinery every records module shares: it maps a record's
// members to its table's columns once, so reading a row and filling a write
// buffer never drift apart.
namespace records {

// What a rewrite or a delete of a row that a screen read earlier did.
enum class Rewrite {
    Stored,   // the row was still as read and now holds the new values (a delete: is gone)
    Missing,  // no row has the key any more; nothing written
    Changed,  // another screen changed the row since it was read; nothing written
};

// What a step of the household purge did: Missing, no row lies at or after
// the household's number; Changed, the household row the screen read was
// changed or deleted elsewhere since, and nothing was touched; Stored,
// `rows` rows were swept.
struct Purged {
    Rewrite result = Rewrite::Missing;
    int rows = 0;
};

// The lists' queries whose order leaves rows equal (the same booked hour, the
// same date of death) carry each row's rowid under this name and order by it
// last, so that such rows keep one order from page to page and the key of
// every row finds that row again.
inline const QString listRowKey = QStringLiteral("key_rowid");

// What an empty reading means to a rewrite or a delete.
enum class Unread {
    Write,   // the screen never read the row (a key typed, not looked up): write
    Refuse,  // the screen read no row under the key, or has lost its reading: a row there is Changed
};

// What a screen says when its rewrite met Rewrite::Changed.
inline const QString changedElsewhereMessage = QStringLiteral("他の画面で内容が変更されています。照会し直して下さい");

// What a screen says when its rewrite or delete did not go through: its own
// `missing` text, or changedElsewhereMessage; nothing when it was Stored.
inline std::optional<QString> refusalOf(Rewrite result, const QString& missing) {
    switch (result) {
        case Rewrite::Stored:
            return std::nullopt;
        case Rewrite::Missing:
            return missing;
        case Rewrite::Changed:
            return changedElsewhereMessage;
    }
    return std::nullopt;
}

namespace detail {

template <class R>
struct Column {
    QString name;
    std::variant<qint16 R::*, qint64 R::*, QString R::*, OptionalDate R::*, std::optional<QString> R::*> member;
};

void readValue(const db::Row& row, const QString& field, qint16& value);
void readValue(const db::Row& row, const QString& field, qint64& value);
void readValue(const db::Row& row, const QString& field, QString& value);
void readValue(const db::Row& row, const QString& field, OptionalDate& value);
void readValue(const db::Row& row, const QString& field, std::optional<QString>& value);
QVariant storedValue(qint16 value);
QVariant storedValue(qint64 value);
QVariant storedValue(const QString& value);
QVariant storedValue(const OptionalDate& value);
void requireTable(const db::IndexedTable& table, const QString& expected);
[[noreturn]] void unknownField(const QString& table, const QString& field);

// Seeks ">=" start on a table opened through an index on one date field and
// visits the rows in index order up to the last dated on or before end.
// False when the seek found nothing.
bool walkDateRange(db::IndexedTable& table, const QString& dateField, const QDate& start, const QDate& end,
                   const std::function<void(const db::Row&)>& visit);

void readValueAt(const db::Row& row, int i, qint16& value);
void readValueAt(const db::Row& row, int i, qint64& value);
void readValueAt(const db::Row& row, int i, QString& value);
void readValueAt(const db::Row& row, int i, OptionalDate& value);
void readValueAt(const db::Row& row, int i, std::optional<QString>& value);

// The places of the record's columns are found once for each statement.
template <class R>
R readColumns(const db::Row& row, const std::vector<Column<R>>& columns) {
    R record;
    const std::vector<int>* places = row.positionsOf(&columns, static_cast<int>(columns.size()),
                                                     [&](int i) -> const QString& { return columns[i].name; });
    if (places) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int at = (*places)[k];
            if (at < 0) continue;
            std::visit([&](auto member) { readValueAt(row, at, record.*member); }, columns[k].member);
        }
        return record;
    }
    for (const Column<R>& c : columns) {
        if (!row.has(c.name)) continue;
        std::visit([&](auto member) { readValue(row, c.name, record.*member); }, c.member);
    }
    return record;
}

// An optional text without a value is not written at all: left out of an
// added row it stays NULL, left out of an edit it keeps what it held.
template <class R>
void writeColumn(db::IndexedTable& table, const R& record, const Column<R>& c) {
    std::visit(
        [&](auto member) {
            const auto& value = record.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<QString>>) {
                if (value) table.setValue(c.name, storedValue(*value));
            } else {
                table.setValue(c.name, storedValue(value));
            }
        },
        c.member);
}

template <class R>
void writeColumns(db::IndexedTable& table, const QString& tableName, const R& record,
                  const std::vector<Column<R>>& columns) {
    requireTable(table, tableName);
    for (const Column<R>& c : columns) writeColumn(table, record, c);
}

template <class R>
void writeColumns(db::IndexedTable& table, const QString& tableName, const R& record,
                  const std::vector<Column<R>>& columns, const QStringList& fields) {
    requireTable(table, tableName);
    for (const QString& field : fields) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const Column<R>& c) { return c.name == field; });
        if (it == columns.end()) unknownField(tableName, field);
        writeColumn(table, record, *it);
    }
}

}  // namespace detail

namespace detail {

// True when the row the table stands on still holds what the screen read
// (`asRead`, a record of the table). Called inside the write's transaction,
// so nothing can change the row between this check and the write.
template <class R>
bool unchangedSince(const db::IndexedTable& table, const R& asRead) {
    return R::fromRow(table.row()) == asRead;
}

// Seeks "=" key and judges the row found against the screen's reading:
// Missing when no row has the key, Changed when `reading` holds a row the
// found one no longer matches (or is empty and `unread` refuses), otherwise
// Stored with the table standing on the row, which may then be written or
// deleted.
template <class R>
Rewrite seekAsRead(db::IndexedTable& table, const QVariantList& key, const std::optional<R>& reading, Unread unread) {
    table.seek(QStringLiteral("="), key);
    if (table.noMatch()) return Rewrite::Missing;
    if (reading ? !unchangedSince(table, *reading) : unread == Unread::Refuse) return Rewrite::Changed;
    return Rewrite::Stored;
}

// The rewrite of a row that a screen read earlier, inside the caller's
// transaction. Seeks "=" key on the table's index: no row is Missing. When
// `reading` holds the screen's reading of this row and the row no longer
// matches it, the rewrite is Changed and nothing is written; an empty
// `reading` is as `unread` says. Otherwise `write` edits and stores the
// current row (`reading` still holds the row as read), and `reading` becomes
// the row as stored, which the caller hands back to the screen once its
// transaction has committed: a screen's own store is its new reading.
template <class R>
Rewrite rewriteAsRead(db::IndexedTable& table, const QVariantList& key, std::optional<R>& reading,
                      const std::function<void()>& write, Unread unread = Unread::Write) {
    const Rewrite found = seekAsRead(table, key, reading, unread);
    if (found != Rewrite::Stored) return found;
    write();
    table.seek(QStringLiteral("="), key);
    reading = R::fromRow(table.row());
    return Rewrite::Stored;
}

// One user's rewrite of one row as its own transaction: the table opened
// through `index`, rewriteAsRead, and on Stored the commit, after which
// `reading` holds the row as stored (it is left as it was otherwise, also
// when the write fails).
template <class R>
Rewrite rewriteRowAsRead(db::Database& db, const QString& table, const QString& index, const QVariantList& key,
                         std::optional<R>& reading, const std::function<void(db::IndexedTable&)>& write,
                         Unread unread = Unread::Write) {
    db::Transaction transaction(db);
    db::IndexedTable rows(db, table, index);
    std::optional<R> r = reading;
    const Rewrite result = rewriteAsRead(
        rows, key, r, [&] { write(rows); }, unread);
    if (result != Rewrite::Stored) return result;
    transaction.commit();
    reading = r;
    return result;
}

// One user's delete of one row that a screen read earlier, as its own
// transaction: the table opened through `index`, the row judged as
// rewriteAsRead judges it and deleted only when it is still as read.
template <class R>
Rewrite removeRowAsRead(db::Database& db, const QString& table, const QString& index, const QVariantList& key,
                        const std::optional<R>& reading, Unread unread = Unread::Write) {
    db::Transaction transaction(db);
    db::IndexedTable rows(db, table, index);
    const Rewrite result = seekAsRead(rows, key, reading, unread);
    if (result != Rewrite::Stored) return result;
    rows.remove();
    transaction.commit();
    return result;
}

}  // namespace detail

}  // namespace records
