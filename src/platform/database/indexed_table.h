#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "connection.h"
#include "database.h"
#include "row.h"

namespace db {

// A table opened through one of its named indexes: Seek by comparison over
// the index's keys, moves in index order, and add, edit, update and delete of
// the current row. The order is the index's with NULL first, as SQLite orders
// it, and rows of equal keys in the order they were stored (rowid), so that a
// walk visits every row exactly once whatever key parts hold no value.
//
// A seek and the moves after it step one statement through the rows in
// order; after any write the next move queries afresh from the row it stands
// on. The table lives inside one operation: its statement is released with
// it, so nothing stays open between two user events.
class IndexedTable {
public:
    IndexedTable(Database& db, const QString& table, const QString& index);

    const QString& table() const { return table_; }
    // The index's key fields in order, as SQLite's catalogue gives them.
    const QStringList& keys() const { return keys_; }

    // comparison is one of "=", ">=", "<=", ">", "<". The values are the
    // leading keys of the index in order; fewer values than keys compare only
    // those. "=", ">=" and ">" position on the first row in index order that
    // meets the comparison, "<=" and "<" on the last.
    void seek(const QString& comparison, const QVariantList& keyValues);
    bool noMatch() const { return noMatch_; }

    // True when there is no current row (after a failed seek or a move past
    // either end).
    bool eof() const { return !positioned_; }
    void moveFirst();
    void moveNext();
    void movePrevious();

    const Row& row() const;
    const QVariant& value(const QString& field) const { return row().value(field); }
    QString text(const QString& field) const { return row().text(field); }
    qint64 integer(const QString& field) const { return row().integer(field); }

    // AddNew: starts an empty buffer; Edit: starts a buffer on the current row.
    // setValue writes into the buffer, update() stores it, cancelUpdate()
    // drops it. After adding, the current row stays what it was.
    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void cancelUpdate();
    // Deletes the current row; a following move continues from its place.
    void remove();

private:
    enum class Buffer { None, Adding, Editing };

    // One stretch of the index in order: the first `equal` key parts equal to
    // the anchor's, and a condition on the part after them (or on the rowid).
    struct Range {
        enum class Tail { None, RowidAfter, RowidBefore, Greater, NotNull, Less, IsNull };
        int equal = 0;
        Tail tail = Tail::None;
    };

    // The stretches after (or before) the anchor, in the walk's order.
    void planFrom(bool backwards, bool inclusive, bool afterRow);
    // Steps the walk to its next row, opening stretch after stretch.
    void advance();
    void openRange(const Range& range);
    const Connection::Walk::Sql& rangeSql(const Range& range) const;
    void stopWalk();
    void continueFromCurrent(bool backwards);
    QVariantList currentKeyTuple() const;
    void refreshCurrent();

    Database& db_;
    QString table_;
    QString index_;
    QStringList keys_;
    QStringList columns_;
    std::vector<int> keyColumns_;             // where the keys stand in a row read
    std::shared_ptr<Connection::Walk> walk_;  // kept by the connection

    bool noMatch_ = true;
    bool positioned_ = false;
    bool deleted_ = false;
    Row current_;
    qint64 rowid_ = 0;
    QVariantList keyTuple_;  // keys of the current (or just deleted) row

    // The walk: the statement of the stretch being read, the stretches still
    // to come, and what they are measured from.
    std::unique_ptr<Statement> cursor_;
    std::vector<Range> ranges_;
    std::size_t nextRange_ = 0;
    bool backwards_ = false;
    QVariantList anchor_;
    qint64 anchorRowid_ = 0;
    qint64 changesSeen_ = 0;
    bool walking_ = false;

    Buffer buffer_ = Buffer::None;
    QMap<QString, QVariant> pending_;
    QStringList pendingOrder_;
};

QString quoteIdentifier(const QString& name);

}  // namespace db
