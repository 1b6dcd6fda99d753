#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "database.h"
#include "row.h"
#include "statement.h"

namespace db {

// The rows of one SQL query, read lazily in the query's order and kept once
// read, so that moves back, bookmarks and the last row work without running
// the query again. The query is prepared and read from its first use. A row set lives inside one operation: it is
// released at its end and nothing of it stays open between two events.
class RowSet {
public:
    using Bookmark = int;
    using Criterion = std::function<bool(const Row&)>;

    RowSet(Database& db, const QString& sql, const Params& params = {});

    // For a reader that goes through the rows once, forward, and is done with
    // each row before it moves on (a list filling its page): no row is kept,
    // and a row's columns are read from the statement only when asked for.
    // To be asked before the first row is read. Moving back, or to a
    // bookmark other than the current row, then fails with a DatabaseError.
    void readForwardOnly();

    bool eof() const;  // past the last row (or no rows at all)
    bool empty();

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // The number of rows of the whole result.
    int recordCount();

    // Positions on the first row, in query order, that meets the criterion.
    // It only positions: reading on with moveNext gives the following rows of
    // the query whether or not they meet it. Returns !noMatch(); when nothing
    // meets it the row set stays where it was.
    bool findFirst(const Criterion& criterion);
    // The same search from the row after the current one on.
    bool findNext(const Criterion& criterion);

    // FindFirst with atLeast(bounds) for a query in ascending order of the
    // first bound's field (a list's query in the order of its key): before
    // the first row is read, that bound goes into the SQL, so that the index
    // positions on it and the rows before it are never read; moves back then
    // stop at the first row at or after the bound. A query whose text is not
    // so ordered is searched as findFirst does.
    bool findFirstInOrder(const std::vector<std::pair<QString, QVariant>>& bounds);
    // The same positioning, searched with `criterion`, which must ask the
    // first bound's field to be at least its value.
    bool findFirstInOrder(const std::vector<std::pair<QString, QVariant>>& bounds, const Criterion& criterion);
    bool noMatch() const { return noMatch_; }

    Bookmark bookmark() const;
    void setBookmark(Bookmark mark);

    const Row& row() const;
    const QVariant& value(const QString& field) const { return row().value(field); }
    QString text(const QString& field) const { return row().text(field); }
    qint64 integer(const QString& field) const { return row().integer(field); }

private:
    // Reads rows until index i is cached or the result ends; false at the end.
    bool fetchTo(int i) const;
    bool findFrom(int first, const Criterion& criterion);
    // The number of rows read so far, and row i of them once fetched.
    int fetched() const { return forwardOnly_ ? stepped_ : static_cast<int>(rows_.size()); }
    const Row& fetchedRow(int i) const { return forwardOnly_ ? current_ : rows_[static_cast<std::size_t>(i)]; }

    Database* db_;
    QString sql_;
    Params params_;
    mutable std::unique_ptr<Statement> stmt_;
    mutable std::vector<Row> rows_;
    // Read forward only: the row the statement stands on, and how many rows
    // it has stepped onto.
    bool forwardOnly_ = false;
    mutable Row current_;
    mutable int stepped_ = 0;
    mutable bool done_ = false;
    int pos_ = 0;  // -1 before the first row, fetched() past the last once done
    bool noMatch_ = false;
};

// A criterion of the list screens: every field of the row is greater than or
// equal to its value, compared in SQLite's order (NULL first, then numbers by
// value, then texts by their UTF-8 bytes, a date as its ISO text). So a field
// without a value meets only a bound without a value.
RowSet::Criterion atLeast(const std::vector<std::pair<QString, QVariant>>& bounds);
// atLeast over every bound but the last, which is asked of a row only when
// the row equals all the others: a part that tells such rows apart (a row's
// number), so that a row that is gone leaves its bound no lower bound over
// the rows after it.
RowSet::Criterion atLeastTieBrokenByLast(const std::vector<std::pair<QString, QVariant>>& bounds);

// Compares two stored values in SQLite's order (NULL < numbers < texts).
int compareValues(const QVariant& a, const QVariant& b);

// Whether the query's own (last) ORDER BY starts with the field, ascending.
bool orderedFirstBy(const QString& sql, const QString& field);

}  // namespace db
