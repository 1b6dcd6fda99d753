/*
 * Walks a table in the order of one named index and edits it row by row, addressing rows by rowid.
 * A seek or move sets an anchor, planFrom turns it into a list of index ranges, and advance opens
 * them one after another until a row turns up. The current row's key values and rowid are kept
 * apart from the cursor, so a walk can be planned again after a write, a deletion or a change of
 * direction. Changes are collected by addNew or edit, then setValue, and written by update;
 * seeking or moving first discards them. Checked index details and SQL texts are shared through
 * the connection.
 */
#include "indexed_table.h"

#include <sqlite3.h>

#include "connection.h"
#include "database_error.h"

namespace db {

// Doubles inner quotes, so that a name a"b becomes "a""b" and still reads as one identifier.
QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// Three values give (?, ?, ?). None would give (), which SQLite does not accept in an INSERT;
// update therefore uses DEFAULT VALUES when no field was set.
QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

IndexedTable::IndexedTable(Database& db, const QString& table, const QString& index)
    : db_(db), table_(table), index_(index) {
    // The first use of an index on this connection checks it against the catalogue and stores the
    // result; later uses only compare the table name. A descending key is refused because planFrom
    // and rangeSql assume that going forward means rising values in every key.
    auto& walks = db_.connection()->walks;
    std::shared_ptr<Connection::Walk> walk = walks.value(index);
    if (!walk) {
        const Database::IndexInfo& info = db_.indexInfo(index);
        if (info.keys.isEmpty() || info.table != table) {
            throw DatabaseError(
                QStringLiteral("データベースファイルに表「%1」の索引「%2」がありません。").arg(table, index));
        }
        if (info.descending) {
            throw DatabaseError(QStringLiteral("索引「%1」は降順のキーを持つため使えません。").arg(index));
        }
        walk = std::make_shared<Connection::Walk>();
        walk->table = info.table;
        walk->keys = info.keys;
        walk->columns = db_.columns(table);
        // The added 1 skips the rowid, which each SELECT here puts ahead of the table's columns: a
        // key in the table's third column (index 2) is read at position 3.
        for (const QString& k : walk->keys) walk->keyColumns.push_back(1 + static_cast<int>(walk->columns.indexOf(k)));
        walks.insert(index, walk);
    } else if (walk->table != table) {
        throw DatabaseError(
            QStringLiteral("データベースファイルに表「%1」の索引「%2」がありません。").arg(table, index));
    }
    walk_ = walk;
    keys_ = walk_->keys;
    columns_ = walk_->columns;
}

// The walk's order: the index's keys, NULL first, then the rowid. Each
// stretch is a range of the index that SQLite positions on directly: equal
// leading parts (IS, so that NULL equals NULL) and one bound after them.
//
// Going up from an anchor (v1 .. vm): the rows equal to it (when included),
// then those with v1 .. v(m-1) equal and a greater m-th part, and so on up to
// a greater first part; "greater than no value" is "holds a value". Going
// down mirrors it, where "less than a value" is a smaller value and then no
// value, and nothing is less than no value.
void IndexedTable::planFrom(bool backwards, bool inclusive, bool afterRow) {
    // Planning only lists ranges and opens no statement; the old cursor goes first, since it
    // belongs to the previous list.
    stopWalk();
    ranges_.clear();
    nextRange_ = 0;
    backwards_ = backwards;
    const int m = static_cast<int>(anchor_.size());
    // A continued walk starts beyond the anchor row itself, among rows with the same keys, so the
    // rowid decides. That needs a complete key tuple as anchor. With an empty anchor and
    // `inclusive`, the single range {0, None} is the whole index.
    if (afterRow)
        ranges_.push_back({m, backwards ? Range::Tail::RowidBefore : Range::Tail::RowidAfter});
    else if (inclusive)
        ranges_.push_back({m, Range::Tail::None});
    // Example with keys A, B and anchor (3, NULL). Going up adds "A is 3, B not null", then "A >
    // 3". Going down adds nothing for B, as nothing precedes NULL, then "A < 3" and "A is null".
    // The longest equal prefix must come first, or rows would arrive out of index order.
    for (int i = m - 1; i >= 0; --i) {
        const bool noValue = storageClassOf(anchor_.at(i)) == StorageClass::Null;
        if (!backwards) {
            ranges_.push_back({i, noValue ? Range::Tail::NotNull : Range::Tail::Greater});
        } else if (!noValue) {
            ranges_.push_back({i, Range::Tail::Less});
            ranges_.push_back({i, Range::Tail::IsNull});
        }
    }
    walking_ = true;
}

const Connection::Walk::Sql& IndexedTable::rangeSql(const Range& range) const {
    // Packs the range's shape and direction into one cache key; two equal parts with tail value 3
    // give 38 forwards and 39 backwards. Tail values must stay below 8, or different shapes would
    // share a text.
    const int id = (range.equal * 8 + static_cast<int>(range.tail)) * 2 + (backwards_ ? 1 : 0);
    auto found = walk_->sql.constFind(id);
    if (found != walk_->sql.constEnd()) return found.value();
    // INDEXED BY makes SQLite refuse the statement if it cannot use this index, instead of quietly
    // choosing another plan.
    QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 INDEXED BY %2")
                      .arg(quoteIdentifier(table_), quoteIdentifier(index_));
    QStringList terms;
    for (int i = 0; i < range.equal; ++i) terms << quoteIdentifier(keys_.at(i)) + QStringLiteral(" IS ?");
    // Empty when all keys are held equal; such a range can only have a rowid tail or none, so the
    // name is not used.
    const QString next = range.equal < keys_.size() ? quoteIdentifier(keys_.at(range.equal)) : QString();
    switch (range.tail) {
        case Range::Tail::None:
            break;
        case Range::Tail::RowidAfter:
            terms << QStringLiteral("rowid > ?");
            break;
        case Range::Tail::RowidBefore:
            terms << QStringLiteral("rowid < ?");
            break;
        case Range::Tail::Greater:
            terms << next + QStringLiteral(" > ?");
            break;
        case Range::Tail::NotNull:
            terms << next + QStringLiteral(" IS NOT NULL");
            break;
        case Range::Tail::Less:
            terms << next + QStringLiteral(" < ?");
            break;
        case Range::Tail::IsNull:
            terms << next + QStringLiteral(" IS NULL");
            break;
    }
    if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    QStringList order;
    // Reversing every key and the rowid together lets SQLite read the index backwards without a
    // sort.
    const QString dir = backwards_ ? QStringLiteral(" DESC") : QString();
    for (const QString& k : keys_) order << quoteIdentifier(k) + dir;
    order << QStringLiteral("rowid") + dir;
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return walk_->sql.insert(id, {sql, std::make_shared<Statement::Pool>()}).value();
}

void IndexedTable::openRange(const Range& range) {
    // Values must follow the order of the question marks in rangeSql: the equal parts, then the
    // bound. For anchor (3, 5) and {1, Greater} that is 3, 5. The null tests and None take no
    // further value.
    QVariantList params = anchor_.mid(0, range.equal);
    switch (range.tail) {
        case Range::Tail::RowidAfter:
        case Range::Tail::RowidBefore:
            params << anchorRowid_;
            break;
        case Range::Tail::Greater:
        case Range::Tail::Less:
            params << anchor_.at(range.equal);
            break;
        default:
            break;
    }
    const Connection::Walk::Sql& sql = rangeSql(range);
    cursor_ = std::make_unique<Statement>(db_, sql.text, sql.pool, params);
    cursor_->makeCursor();
}

// Moves to the next row, crossing into later ranges when one runs out; an empty range is simply
// passed over. Key values, rowid and the connection's change count are recorded with each row, for
// continueFromCurrent to judge by.
void IndexedTable::advance() {
    deleted_ = false;
    for (;;) {
        if (cursor_ && cursor_->step()) {
            current_ = cursor_->row();
            positioned_ = true;
            rowid_ = current_.at(0).toLongLong();
            keyTuple_ = currentKeyTuple();
            changesSeen_ = sqlite3_total_changes64(db_.handle());
            return;
        }
        cursor_.reset();
        if (nextRange_ >= ranges_.size()) break;
        openRange(ranges_[nextRange_++]);
    }
    // Running off the end clears both positioned_ and deleted_, so a further moveNext or
    // movePrevious does nothing until a seek or moveFirst.
    stopWalk();
    positioned_ = false;
    current_ = Row();
}

void IndexedTable::stopWalk() {
    cursor_.reset();
    walking_ = false;
}

void IndexedTable::continueFromCurrent(bool backwards) {
    // The open cursor is stepped only if nothing has happened since the last row: same direction,
    // no deletion, and an unchanged total of rows changed on this connection. That total covers
    // all tables, so a write elsewhere also causes a new plan, which costs a seek but loses no
    // place.
    const bool onCourse = walking_ && !deleted_ && backwards_ == backwards && !(cursor_ && cursor_->parked()) &&
                          sqlite3_total_changes64(db_.handle()) == changesSeen_;
    if (!onCourse) {
        // After remove these still describe the deleted row, so the walk goes on to its neighbour;
        // after an edit they hold the new keys, so it goes on from the row's new place.
        anchor_ = keyTuple_;
        anchorRowid_ = rowid_;
        planFrom(backwards, false, true);
    }
    advance();
}

// The rows read have the rowid first and then the table's columns in order.
QVariantList IndexedTable::currentKeyTuple() const {
    QVariantList keys;
    keys.reserve(static_cast<qsizetype>(walk_->keyColumns.size()));
    for (int at : walk_->keyColumns) keys << current_.at(at);
    return keys;
}

// Fewer values than keys are allowed and match as a prefix. In a one-key index holding 3, 5, 5, 8,
// seeking 5 finds the first 5 with "=" or ">=", 8 with ">", the second 5 with "<=" and 3 with "<".
void IndexedTable::seek(const QString& comparison, const QVariantList& keyValues) {
    if (keyValues.isEmpty() || keyValues.size() > keys_.size()) {
        throw DatabaseError(QStringLiteral("索引「%1」の検索キーの数が正しくありません。").arg(index_));
    }
    const bool equal = comparison == QLatin1String("=");
    const bool atLeast = comparison == QLatin1String(">=");
    const bool above = comparison == QLatin1String(">");
    const bool atMost = comparison == QLatin1String("<=");
    const bool below = comparison == QLatin1String("<");
    if (!(equal || atLeast || above || atMost || below)) {
        throw DatabaseError(QStringLiteral("検索の比較「%1」は使えません。").arg(comparison));
    }
    // Arguments are checked before this point, so a refused call leaves the position and unsaved
    // changes as they were.
    cancelUpdate();
    anchor_ = keyValues;
    planFrom(atMost || below, equal || atLeast || atMost, false);
    if (equal) {
        // Only the rows equal to the keys can be found; a move on goes on
        // through the stretches after them.
        openRange(ranges_[nextRange_++]);
        if (!cursor_->step()) {
            stopWalk();
            positioned_ = false;
            deleted_ = false;
            current_ = Row();
            noMatch_ = true;
            return;
        }
        current_ = cursor_->row();
        positioned_ = true;
        deleted_ = false;
        rowid_ = current_.at(0).toLongLong();
        keyTuple_ = currentKeyTuple();
        changesSeen_ = sqlite3_total_changes64(db_.handle());
        noMatch_ = false;
        return;
    }
    advance();
    // Only seek sets noMatch_; later moves leave it alone, so it tells about the last seek and not
    // about the current position.
    noMatch_ = !positioned_;
}

void IndexedTable::moveFirst() {
    cancelUpdate();
    // No anchor values means one range over the whole index, NULL keys included.
    anchor_.clear();
    planFrom(false, true, false);
    advance();
}

void IndexedTable::moveNext() {
    cancelUpdate();
    // A deleted row still counts as a place to move from; without the second test, a loop that
    // removes rows would stop after its first removal.
    if (!positioned_ && !deleted_) return;
    continueFromCurrent(false);
}

void IndexedTable::movePrevious() {
    cancelUpdate();
    if (!positioned_ && !deleted_) return;
    continueFromCurrent(true);
}

const Row& IndexedTable::row() const {
    if (!positioned_) {
        throw DatabaseError(QStringLiteral("表「%1」に現在の行がありません。").arg(table_));
    }
    return current_;
}

// Needs no current row and leaves the position alone. Values still pending from an earlier addNew
// or edit are dropped.
void IndexedTable::addNew() {
    pending_.clear();
    pendingOrder_.clear();
    buffer_ = Buffer::Adding;
}

void IndexedTable::edit() {
    row();  // there must be a current row
    pending_.clear();
    pendingOrder_.clear();
    buffer_ = Buffer::Editing;
}

void IndexedTable::setValue(const QString& field, const QVariant& value) {
    if (buffer_ == Buffer::None) {
        throw DatabaseError(QStringLiteral("表「%1」は編集中ではありません。").arg(table_));
    }
    // The comparison is case-sensitive, unlike SQLite's own column names, so a field must be
    // spelled as the catalogue gives it.
    if (!columns_.contains(field)) {
        throw DatabaseError(QStringLiteral("表「%1」に項目「%2」がありません。").arg(table_, field));
    }
    // A field set twice keeps its first place in the order and takes the later value, so it
    // appears once in the SQL.
    if (!pending_.contains(field)) pendingOrder_ << field;
    pending_.insert(field, value);
}

void IndexedTable::cancelUpdate() {
    buffer_ = Buffer::None;
    pending_.clear();
    pendingOrder_.clear();
}

void IndexedTable::update() {
    if (buffer_ == Buffer::None) {
        throw DatabaseError(QStringLiteral("表「%1」は編集中ではありません。").arg(table_));
    }
    // Closes the read cursor before the table is written; the next move plans again from the
    // stored keys.
    stopWalk();
    QVariantList params;
    for (const QString& f : pendingOrder_) params << pending_.value(f);
    if (buffer_ == Buffer::Adding) {
        // The kept INSERT text fits only the same fields in the same order, since the values are
        // bound by position: setting A then B after B then A builds it anew.
        if (walk_->insertSql.isEmpty() || walk_->insertFields != pendingOrder_) {
            QStringList fields;
            for (const QString& f : pendingOrder_) fields << quoteIdentifier(f);
            walk_->insertSql = pendingOrder_.isEmpty()
                                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                         .arg(quoteIdentifier(table_), fields.join(QStringLiteral(", ")),
                                              placeholders(static_cast<int>(params.size())));
            walk_->insertFields = pendingOrder_;
        }
        const QString sql = walk_->insertSql;
        db_.execute(sql, params);
        // Reached only when the insert succeeded; if execute throws, the pending values remain.
        // The current row stays the one from before addNew, not the new one.
        cancelUpdate();
        return;
    }
    if (!pendingOrder_.isEmpty()) {
        QStringList sets;
        for (const QString& f : pendingOrder_) sets << quoteIdentifier(f) + QStringLiteral(" = ?");
        // The rowid goes last, matching the WHERE placeholder after all the SET ones.
        params << rowid_;
        db_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(quoteIdentifier(table_), sets.join(QStringLiteral(", "))),
                    params);
    }
    cancelUpdate();
    // Reads the row back even when no field was set, so that current_ and keyTuple_ show what the
    // table now holds.
    refreshCurrent();
}

void IndexedTable::refreshCurrent() {
    Statement stmt(
        db_, QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table_)),
        {rowid_});
    deleted_ = false;
    // The row may no longer exist; the position is then lost, and since deleted_ is false too,
    // moves do nothing.
    if (!stmt.step()) {
        positioned_ = false;
        current_ = Row();
        return;
    }
    current_ = stmt.row();
    positioned_ = true;
    keyTuple_ = currentKeyTuple();
}

// Requires a current row, as row() throws without one. rowid_ and keyTuple_ are kept on purpose as
// the starting point of the next move, while row() throws until that move finds a row.
void IndexedTable::remove() {
    row();
    cancelUpdate();
    stopWalk();
    db_.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table_)), {rowid_});
    positioned_ = false;
    deleted_ = true;
    current_ = Row();
}

}  // namespace db
