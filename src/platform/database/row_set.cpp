/*
 * Runs one query lazily, moves over its rows by position, and puts a search's lower bound into the
 * SQL where the query's order allows it. Reading goes through fetchTo, which opens the statement
 * on first need, steps it up to the asked index, and either keeps a copy of each row or holds just
 * the live one. The moves change pos_, and row() hands out what stands there. findFirstInOrder may
 * set a narrowed statement before anything is read, then searches as findFirst does. compareValues
 * gives the criteria SQLite's order.
 */
#include "row_set.h"

#include <QDate>
#include <QHash>
#include <limits>

#include "database_error.h"
#include "indexed_table.h"

namespace db {

namespace {

bool parsedOrderedFirstBy(const QString& sql, const QString& field);

// The query with the bound of its first order field put into it, so that the
// index positions it; empty for a query not in that order. The lists ask it
// of the same few query texts at every fill.
QString positionedQuery(const QString& sql, const QString& field) {
    static QHash<QString, QString> known;
    // The zero character keeps the parts apart: field "a" with text "bc" and field "ab" with text
    // "c" get different keys.
    const QString key = field + QChar(0) + sql;
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return found.value();
    QString positioned;
    if (orderedFirstBy(sql, field)) {
        QString inner = sql.trimmed();
        while (inner.endsWith(QLatin1Char(';'))) inner.chop(1);
        // The query's own placeholders stay ahead of the new one. likelihood tells SQLite's
        // planner that few rows meet the bound, which favours an index search over a scan.
        positioned =
            QStringLiteral("SELECT * FROM (%1) WHERE likelihood(%2 >= ?, 0.001)").arg(inner, quoteIdentifier(field));
    }
    if (known.size() > 1000) known.clear();
    known.insert(key, positioned);
    return positioned;
}

}  // namespace

RowSet::RowSet(Database& db, const QString& sql, const Params& params) : db_(&db), sql_(sql), params_(params) {}

void RowSet::readForwardOnly() {
    // A statement set by findFirstInOrder counts as begun, so this call has to come before that
    // one.
    if (stmt_ || done_ || !rows_.empty())
        throw DatabaseError(QStringLiteral("読み始めた行の集まりは読み方を変えられません。"));
    forwardOnly_ = true;
}

bool RowSet::fetchTo(int i) const {
    // A statement already set by findFirstInOrder is used as it is. Index -1 opens nothing.
    if (!stmt_ && !done_ && fetched() <= i) stmt_ = std::make_unique<Statement>(*db_, sql_, params_);
    // After three steps the statement stands on row 2: asking for 2 reads nothing, 3 steps on, 1
    // fails. Once a step has found the end, 2 fails as well.
    if (forwardOnly_) {
        // Only the row the statement stands on can be read.
        if (i < stepped_ - 1 || (done_ && i == stepped_ - 1))
            throw DatabaseError(QStringLiteral("先に読み終えた行へは戻れません。"));
        while (stepped_ <= i && !done_) {
            if (stmt_->step()) {
                if (stepped_++ == 0)
                    current_ = stmt_->liveRow();
                else
                    current_.statementStepped();
            } else {
                done_ = true;
                // The live row holds a bare pointer to the statement, so it is dropped before the
                // statement is released.
                current_ = Row();
                stmt_.reset();
            }
        }
        return i >= 0 && i < stepped_ && !done_;
    }
    while (static_cast<int>(rows_.size()) <= i && !done_) {
        if (stmt_->step()) {
            rows_.push_back(stmt_->row());
        } else {
            done_ = true;
            stmt_.reset();
        }
    }
    return i >= 0 && i < static_cast<int>(rows_.size());
}

bool RowSet::eof() const {
    fetchTo(pos_);
    return pos_ >= fetched() && done_;
}

bool RowSet::empty() { return !fetchTo(0); }

void RowSet::moveFirst() { pos_ = 0; }

void RowSet::moveNext() {
    if (pos_ < 0) {
        pos_ = 0;
        return;
    }
    if (eof()) throw DatabaseError(QStringLiteral("行の終わりを越えて読もうとしました。"));
    ++pos_;
    // Reading ahead here means that, forward only, the values of the row just left are gone as
    // soon as the move returns.
    fetchTo(pos_);
}

void RowSet::movePrevious() {
    if (pos_ < 0) throw DatabaseError(QStringLiteral("行の始めを越えて読もうとしました。"));
    --pos_;
}

void RowSet::moveLast() {
    fetchTo(std::numeric_limits<int>::max() - 1);
    pos_ = fetched() - 1;
    // On an empty result -1 would mean "before the first row" and eof() would be false; 0 makes it
    // true.
    if (fetched() == 0) pos_ = 0;
}

int RowSet::recordCount() {
    fetchTo(std::numeric_limits<int>::max() - 1);
    return fetched();
}

bool RowSet::findFirst(const Criterion& criterion) { return findFrom(0, criterion); }

bool RowSet::findNext(const Criterion& criterion) { return findFrom(pos_ < 0 ? 0 : pos_ + 1, criterion); }

bool RowSet::findFirstInOrder(const std::vector<std::pair<QString, QVariant>>& bounds) {
    return findFirstInOrder(bounds, atLeast(bounds));
}

bool RowSet::findFirstInOrder(const std::vector<std::pair<QString, QVariant>>& bounds, const Criterion& criterion) {
    const bool untouched = !stmt_ && fetched() == 0 && !done_ && pos_ == 0;
    // In SQL a comparison with NULL holds for no row, while atLeast lets every row meet a NULL
    // bound, so such a bound stays out of the query.
    if (untouched && !bounds.empty() && storageClassOf(bounds.front().second) != StorageClass::Null) {
        const QString positioned = positionedQuery(sql_, bounds.front().first);
        if (!positioned.isEmpty()) {
            Params params = params_;
            // The wrapper's placeholder follows those of the inner query: with two parameters the
            // bound becomes the third.
            params << bounds.front().second;
            stmt_ = std::make_unique<Statement>(*db_, positioned, params);
        }
    }
    // The SQL bounds the first field alone, so the criterion still has to test the others.
    return findFirst(criterion);
}

bool RowSet::findFrom(int first, const Criterion& criterion) {
    for (int i = first; fetchTo(i); ++i) {
        if (criterion(fetchedRow(i))) {
            pos_ = i;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

RowSet::Bookmark RowSet::bookmark() const {
    // Called for its check: without a current row it throws, so no bookmark is made.
    row();
    return pos_;
}

void RowSet::setBookmark(Bookmark mark) {
    if (forwardOnly_ && mark >= 0 && mark < fetched()) fetchTo(mark);  // fails unless it is the current row
    if (mark < 0 || mark >= fetched()) {
        throw DatabaseError(QStringLiteral("しおりが正しくありません。"));
    }
    pos_ = mark;
}

const Row& RowSet::row() const {
    if (!fetchTo(pos_)) throw DatabaseError(QStringLiteral("現在の行がありません。"));
    // The reference points into rows_ or at current_. Reading further rows can move or overwrite
    // what it refers to, so use it before the next move or search.
    return fetchedRow(pos_);
}

namespace {

// SQLite's order of storage classes: NULL, then numbers, then texts.
int typeRank(const QVariant& v) {
    switch (storageClassOf(v)) {
        case StorageClass::Null:
            return 0;
        case StorageClass::Integer:
        case StorageClass::Real:
            return 1;
        case StorageClass::Text:
            break;
    }
    return 2;
}

}  // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    const int ra = typeRank(a);
    const int rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Bytes are compared, not letters by language: "Z" comes before "a", and a date equals its ISO
    // text.
    const QByteArray x = storedText(a);
    const QByteArray y = storedText(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The lists ask this of the same few query texts at every fill.
bool orderedFirstBy(const QString& sql, const QString& field) {
    static QHash<QString, bool> known;
    const QString key = field + QChar(0) + sql;
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return found.value();
    const bool ordered = parsedOrderedFirstBy(sql, field);
    if (known.size() > 1000) known.clear();
    known.insert(key, ordered);
    return ordered;
}

namespace {

bool parsedOrderedFirstBy(const QString& sql, const QString& field) {
    // A test of the text, not a parse of the SQL; on false the caller searches row by row. For
    // field Code, `ORDER BY t."Code" ASC, n` is cut to `t."Code" ASC`, then `t."Code"`, then
    // `"Code"`, then Code, and matches.
    const int at = static_cast<int>(sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive));
    if (at < 0) return false;
    QString tail = sql.mid(at + 8).trimmed();
    while (tail.endsWith(QLatin1Char(';'))) tail = tail.chopped(1).trimmed();
    // An ORDER BY inside a subquery, or a clause after it, says nothing of
    // the rows' order.
    for (const char* stop : {")", "LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT"})
        if (tail.contains(QLatin1String(stop), Qt::CaseInsensitive)) return false;
    QString first = tail.section(QLatin1Char(','), 0, 0).simplified();
    if (first.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) return false;
    if (first.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) first.chop(4);
    if (first.contains(QLatin1Char(' '))) return false;  // a collation or an expression
    first = first.section(QLatin1Char('.'), -1);
    if (first.startsWith(QLatin1Char('"')) && first.endsWith(QLatin1Char('"')) && first.size() > 1)
        first = first.mid(1, first.size() - 2);
    return first == field;
}

}  // namespace

RowSet::Criterion atLeast(const std::vector<std::pair<QString, QVariant>>& bounds) {
    return [bounds](const Row& row) {
        for (const auto& [field, bound] : bounds) {
            if (compareValues(row.value(field), bound) < 0) return false;
        }
        return true;
    };
}

RowSet::Criterion atLeastTieBrokenByLast(const std::vector<std::pair<QString, QVariant>>& bounds) {
    // With bounds 2, 5, 7 the row 2, 5, 3 fails on the last part, while 2, 6, 3 passes because 6
    // already differs from 5. The row 3, 1, 9 fails, since each earlier field must reach its own
    // bound.
    return [bounds](const Row& row) {
        bool equalSoFar = true;
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const auto& [field, bound] = bounds[i];
            if (i + 1 == bounds.size() && !equalSoFar) return true;
            const int c = compareValues(row.value(field), bound);
            if (c < 0) return false;
            equalSoFar = equalSoFar && c == 0;
        }
        return true;
    };
}

}  // namespace db
