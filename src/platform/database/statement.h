#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

#include "row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = QVariantList;

class Database;
struct Connection;

// How a value is stored: as SQLite's storage classes, a date as its ISO text.
enum class StorageClass { Null, Integer, Real, Text };
StorageClass storageClassOf(const QVariant& value);
// The text a value is stored as (a date in ISO form).
QByteArray storedText(const QVariant& value);

// A prepared statement that lives only inside one operation. Values are
// always bound, never written into the SQL text. The prepared form is kept
// by the connection and reused by the next statement of the same text; on
// release it is reset and its bindings cleared, so nothing of it stays
// running or bound between operations.
class Statement {
public:
    Statement(Database& db, const QString& sql, const Params& params = {});
    // A statement of a text whose idle prepared forms the caller keeps (the
    // walks of an indexed table), so that the text need not be looked up.
    struct Pool;
    Statement(Database& db, const QString& sql, const std::shared_ptr<Pool>& pool, const Params& params);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Advances to the next row; false at the end.
    bool step();
    Row row() const;
    // The current row, read from the statement as its columns are asked for:
    // valid until the statement steps on (then Row::statementStepped) or is
    // released.
    Row liveRow() const;
    void reset();

    // The column's value of the current row, as Row holds it.
    QVariant column(int i) const;
    // The column as Row::text reads it: no value reads as the empty text.
    QString text(int i) const;
    int columnCount() const;
    const std::shared_ptr<const QStringList>& columnNames() const { return names_; }

    // A walk's cursor may be set aside by a write outside a transaction
    // (see Connection); parked() tells the walk to query afresh.
    void makeCursor();
    bool parked() const { return parked_; }
    void park();

private:
    void start(const QString& sql, const Params& params);
    void bind(const Params& params);

    struct Release {
        std::shared_ptr<Connection> conn;
        std::shared_ptr<Pool> pool;
        std::shared_ptr<const QStringList> names;
        std::shared_ptr<const ColumnIndex> index;
        void operator()(sqlite3_stmt* stmt) const;
    };

    Database& db_;
    std::shared_ptr<Connection> conn_;
    // The bytes of the bound texts; declared before stmt_ so that they
    // outlive its release, which clears the bindings.
    QByteArray texts_;
    std::unique_ptr<sqlite3_stmt, Release> stmt_;
    std::shared_ptr<const QStringList> names_;
    std::shared_ptr<const ColumnIndex> index_;
    bool cursor_ = false;
    bool parked_ = false;
};

}  // namespace db
