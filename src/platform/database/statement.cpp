/*
 * Prepares, binds and steps SQLite statements, and turns their columns into values and rows. A
 * finished statement goes back to a pool of its query text on the connection, together with its
 * column names, so that start can take it up again without preparing. Release, the deleter of
 * stmt_, does this whenever the owning Statement ends, also when its constructor throws after
 * preparing. Statements registered as cursors are listed on the connection, and step resets them
 * before a write that commits by itself. row() copies a row out, while liveRow() reads through the
 * statement.
 */
#include "statement.h"

#include <sqlite3.h>

#include <QDate>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

#include "column_values.h"
#include "connection.h"
#include "database.h"

namespace db {

StorageClass storageClassOf(const QVariant& v) {
    // In Qt 6 a variant holding a null QString or an invalid QDate is not itself null, so it goes
    // on to the switch and is stored as text, not as NULL.
    if (!v.isValid() || v.isNull()) return StorageClass::Null;
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return StorageClass::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return StorageClass::Real;
        default:
            return StorageClass::Text;
    }
}

namespace {

// "yyyy-mm-dd", as Qt::ISODate writes it, without the cost of a general date
// format: a bulk run binds thousands of dates.
QByteArray isoDate(const QDate& date) {
    const int y = date.year(), m = date.month(), d = date.day();
    // The digit arithmetic below holds for four-digit years; other years and invalid dates are
    // left to Qt.
    if (!date.isValid() || y < 1000 || y > 9999) return date.toString(Qt::ISODate).toUtf8();
    // 2024 gives 2, then 20 % 10 = 0, then 202 % 10 = 2, then 4. The array has no closing zero, so
    // its length is passed on below.
    const char text[10] = {char('0' + y / 1000),
                           char('0' + y / 100 % 10),
                           char('0' + y / 10 % 10),
                           char('0' + y % 10),
                           '-',
                           char('0' + m / 10),
                           char('0' + m % 10),
                           '-',
                           char('0' + d / 10),
                           char('0' + d % 10)};
    return QByteArray(text, 10);
}

}  // namespace

// compareValues uses this as well, so that values are ordered by the bytes SQLite would hold for
// them.
QByteArray storedText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return isoDate(*static_cast<const QDate*>(v.constData()));
    if (v.typeId() == QMetaType::QString) return static_cast<const QString*>(v.constData())->toUtf8();
    return v.toString().toUtf8();
}

namespace {

// Appends the text in UTF-8 exactly as QString::toUtf8 writes it (a lone
// surrogate as "?"), without a buffer of its own for every value.
void appendUtf8(QByteArray& out, QStringView s) {
    const qsizetype before = out.size();
    // Three bytes per UTF-16 unit is the most needed: a surrogate pair takes four for its two
    // units. The surplus is cut off at the end.
    out.resize(before + s.size() * 3);
    char* p = out.data() + before;
    const char16_t* u = s.utf16();
    const char16_t* const end = u + s.size();
    while (u < end) {
        const char16_t c = *u++;
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && u < end && *u >= 0xDC00 && *u <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment
            // consumes the second half, so the loop does not meet it again.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*u++ - 0xDC00);
            *p++ = static_cast<char>(0xF0 | (cp >> 18));
            *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *p++ = '?';
        }
    }
    out.resize(p - out.constData());
}

}  // namespace

Statement::Statement(Database& db, const QString& sql, const Params& params)
    : db_(db), conn_(db.connection()), stmt_(nullptr, Release{conn_, {}, {}, {}}) {
    std::shared_ptr<Pool>& pool = conn_->idle[sql];
    if (!pool) pool = std::make_shared<Pool>();
    // start reaches the pool through the deleter, so it must be set before the call.
    stmt_.get_deleter().pool = pool;
    start(sql, params);
}

// For a caller that keeps the pool itself and so spares the lookup by text. The pool must not be
// null and must belong to this very text and connection: start takes an idle statement from it
// without comparing the SQL.
Statement::Statement(Database& db, const QString& sql, const std::shared_ptr<Pool>& pool, const Params& params)
    : db_(db), conn_(db.connection()), stmt_(nullptr, Release{conn_, pool, {}, {}}) {
    start(sql, params);
}

void Statement::start(const QString& sql, const Params& params) {
    Connection& conn = *conn_;
    Pool& pool = *stmt_.get_deleter().pool;
    if (!pool.idle.empty()) {
        const PreparedStatement p = pool.idle.back();
        pool.idle.pop_back();
        --conn.idleCount;
        // From here on the deleter owns the statement, so an error further down returns it to the
        // pool instead of losing it.
        stmt_.reset(p.stmt);
        names_ = p.names;
        index_ = p.index;
    } else {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(conn.handle, text.constData(), static_cast<int>(text.size()), &raw, nullptr);
        stmt_.reset(raw);
        if (rc != SQLITE_OK) db_.fail(rc);
        const int columns = sqlite3_column_count(raw);
        auto names = std::make_shared<QStringList>();
        names->reserve(columns);
        for (int i = 0; i < columns; ++i) names->append(QString::fromUtf8(sqlite3_column_name(raw, i)));
        index_ = std::make_shared<const ColumnIndex>(*names);
        names_ = std::move(names);
    }
    // Release pools a statement only if it has names, which it gets here, after preparing has
    // succeeded.
    stmt_.get_deleter().names = names_;
    stmt_.get_deleter().index = index_;
    // SQLite reads an unbound parameter as NULL, so without this check a missing value would
    // quietly change the result.
    if (sqlite3_bind_parameter_count(stmt_.get()) != params.size()) {
        throw DatabaseError(QStringLiteral("データベースへの問い合わせの値の数が合いません。"));
    }
    bind(params);
}

// The texts are bound without SQLite copying them: their bytes, one after
// the other, stay in the statement's buffer until the statement is
// released, which clears the bindings.
void Statement::bind(const Params& params) {
    QVarLengthArray<StorageClass, 64> classes;
    QVarLengthArray<qsizetype, 64> ends;
    // All texts are gathered before any is bound, because a growing buffer may move and leave
    // earlier pointers dangling.
    for (const QVariant& v : params) {
        const StorageClass c = storageClassOf(v);
        if (c == StorageClass::Text) {
            if (v.typeId() == QMetaType::QString)
                appendUtf8(texts_, *static_cast<const QString*>(v.constData()));
            else
                texts_ += storedText(v);
        }
        classes.append(c);
        // Recorded for every value, text or not, so that each text starts where the value before
        // it ended. "ab", 5, "c" give the ends 2, 2, 3: the third value starts at 2 and is one
        // byte long.
        ends.append(texts_.size());
    }
    sqlite3_stmt* stmt = stmt_.get();
    qsizetype from = 0;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc = SQLITE_OK;
        switch (classes[i]) {
            case StorageClass::Null:
                // SQLite counts parameters from 1, but columns from 0.
                rc = sqlite3_bind_null(stmt, i + 1);
                break;
            case StorageClass::Integer:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case StorageClass::Real:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case StorageClass::Text:
                rc = sqlite3_bind_text(stmt, i + 1, texts_.constData() + from, static_cast<int>(ends[i] - from),
                                       SQLITE_STATIC);
                break;
        }
        if (rc != SQLITE_OK) db_.fail(rc);
        from = ends[i];
    }
}

// Statements kept per connection beyond this many are finalized on release.
constexpr int kIdleStatements = 200;

void Statement::Release::operator()(sqlite3_stmt* stmt) const {
    if (!stmt) return;
    sqlite3_reset(stmt);
    // The bound texts point into the buffer of the Statement that is ending, so a pooled statement
    // must not keep them.
    sqlite3_clear_bindings(stmt);
    // idleCount runs over all pools of the connection: with 200 idle statements, the next one
    // released is finalized whatever its text.
    if (conn->idleCount >= kIdleStatements || !names || !pool) {
        sqlite3_finalize(stmt);
        return;
    }
    pool->idle.push_back({stmt, names, index});
    ++conn->idleCount;
}

Statement::~Statement() {
    if (cursor_) {
        auto& cursors = conn_->cursors;
        // The list holds bare pointers; one left behind would be followed by the next parkCursors.
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    }
}

void Statement::makeCursor() {
    if (cursor_) return;
    cursor_ = true;
    // Registered by address, so the object must stay where it is from now on.
    conn_->cursors.push_back(this);
}

void Statement::park() {
    // The reset gives up the place in the result: another step would begin again at the first row.
    // parked_ records this for the reader.
    sqlite3_reset(stmt_.get());
    parked_ = true;
}

void Connection::parkCursors(const Statement* except) {
    for (Statement* s : cursors)
        if (s != except && !s->parked()) s->park();
}

bool Statement::step() {
    sqlite3_stmt* stmt = stmt_.get();
    // A write outside a transaction commits when no other statement of the
    // connection is running: the walks' cursors step aside first.
    if (!conn_->cursors.empty() && !sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(conn_->handle))
        conn_->parkCursors(this);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    // The caller must stop here, as RowSet does with done_: a further step would run the query
    // again from its start.
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc);
}

// The bindings stay, so the next step runs the query again with the same values.
void Statement::reset() { sqlite3_reset(stmt_.get()); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_.get()); }

QVariant Statement::column(int i) const { return valueOf(sqlite3_column_value(stmt_.get(), i), conn_->utf8Texts); }

QString Statement::text(int i) const {
    sqlite3_value* v = sqlite3_column_value(stmt_.get(), i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_INTEGER:
            return QString::number(static_cast<qlonglong>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return valueOf(v, false).toString();
        default: {
            const char* bytes = textBytes(v, conn_->utf8Texts);
            return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
        }
    }
}

// The row is valid while this Statement lives, and has to be told of each step through
// statementStepped(), as RowSet::fetchTo does.
Row Statement::liveRow() const { return Row(names_, index_, stmt_.get(), conn_->utf8Texts); }

Row Statement::row() const {
    sqlite3_stmt* stmt = stmt_.get();
    const int columns = sqlite3_column_count(stmt);
    const bool utf8 = conn_->utf8Texts;
    // Made in place: an append per column costs more than its value. A text
    // is kept as its bytes, its value made when it is first read. The texts'
    // lengths are summed first, so that their bytes go into one buffer
    // allocated once.
    QVariantList values(columns);
    QVariant* out = values.data();
    // Each column's value, type and text length, asked of SQLite once.
    struct Cell {
        sqlite3_value* value;
        int type;
        int bytes;
    };
    QVarLengthArray<Cell, 64> cells(columns);
    qsizetype textBytesTotal = 0;
    for (int i = 0; i < columns; ++i) {
        sqlite3_value* v = sqlite3_column_value(stmt, i);
        const int type = sqlite3_value_type(v);
        const int bytes = type == SQLITE_TEXT ? sqlite3_value_bytes(v) : 0;
        cells[i] = Cell{v, type, bytes};
        textBytesTotal += bytes;
    }
    // The buffer holds one span per column, then the text bytes. With 8-byte spans, the columns
    // "ab", 7, "cde" take 24 + 5 bytes: the texts lie at offset 24, length 2, and offset 26,
    // length 3, and unread ends at 2.
    const qsizetype spansSize = columns * static_cast<qsizetype>(sizeof(Row::UnreadText));
    QByteArray texts;
    if (textBytesTotal > 0) texts.resize(spansSize + textBytesTotal);
    Row::UnreadText* spans = nullptr;
    char* bytes = nullptr;
    if (textBytesTotal > 0) {
        spans = reinterpret_cast<Row::UnreadText*>(texts.data());
        bytes = texts.data() + spansSize;
    }
    int unread = 0;
    for (int i = 0; i < columns; ++i) {
        // resize leaves new bytes unset, so each span is first given the length -1 that sends
        // readers to values.
        if (spans) spans[i] = Row::UnreadText{};
        const Cell& cell = cells[i];
        switch (cell.type) {
            case SQLITE_NULL:
                // The list was filled with invalid variants, which already stand for NULL.
                continue;
            case SQLITE_INTEGER:
                out[i] = QVariant(static_cast<qlonglong>(sqlite3_value_int64(cell.value)));
                continue;
            case SQLITE_TEXT:
                break;
            default:
                out[i] = valueOf(cell.value, utf8);
                continue;
        }
        const char* text = textBytes(cell.value, utf8);
        const int length = cell.bytes;
        // An empty text has no bytes to keep, and there is no buffer when all texts are empty, so
        // its value is made at once. The last test keeps the copy within the buffer.
        if (length == 0 || !bytes || bytes + length > texts.constData() + texts.size()) {
            out[i] = QVariant(QString::fromUtf8(text, length));
            continue;
        }
        std::memcpy(bytes, text, static_cast<std::size_t>(length));
        // The offset counts from the start of the whole buffer, spans included.
        spans[i] = Row::UnreadText{static_cast<int>(bytes - texts.constData()), length};
        bytes += length;
        ++unread;
    }
    if (!unread) texts.clear();
    return Row(names_, index_, std::move(values), std::move(texts), unread);
}

}  // namespace db
