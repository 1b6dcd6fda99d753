#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

#include "database_error.h"
#include "statement.h"

struct sqlite3;

namespace db {

struct Connection;

// The database file "Vesmora.mdb", opened for one operation and released at
// its end. Opening never creates the file: a missing, unreadable, foreign or
// locked file is reported as a DatabaseError that names the file and folder.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static QString fileName() { return QStringLiteral("Vesmora.mdb"); }
    // The folder that was current when the program started. Choosing a folder
    // on an exchange screen never moves it.
    static QString directory();
    static void setDirectory(const QString& dir);
    static QString filePath();

    // Runs one statement directly; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    sqlite3* handle() const;
    // The connection underneath, shared by the statements of the operation.
    const std::shared_ptr<Connection>& connection() const;

    // Turns the connection's last error into the user's message and throws.
    [[noreturn]] void fail(int code, const QString& context = {}) const;

    // The catalogue, read once per connection: an index's key fields and
    // table, a table's columns.
    struct IndexInfo {
        QString table;
        QStringList keys;
        bool descending = false;
    };
    const IndexInfo& indexInfo(const QString& index);
    const QStringList& columns(const QString& table);

    // Drops the connection kept between operations (tests, and a file that
    // was replaced underneath).
    static void releaseCachedConnection();

private:
    friend class Transaction;
    void open();
    // Stops keeping this operation's connection for the next one.
    void dropConnection() const;
    // After a statement failed: when the file's schema is no longer the one
    // this connection opened, drops the connection and checks the file as
    // an opening does, throwing that opening's message.
    void checkSchemaStillThere() const;

    std::shared_ptr<Connection> conn_;
};

// RAII guard: commit() at the end of the work; the destructor rolls back
// whatever was not committed, so a failure leaves nothing half-written.
// Guards nest: the outermost is a real transaction, inner ones are
// savepoints, so a records function can guard itself and still be part of a
// larger operation.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    int level_;
    bool done_ = false;
};

// The messages of the layer, shared with the screens that report the same
// conditions.
namespace messages {
QString missingFile(const QString& folder);
QString unreadableFile(const QString& folder);
QString notADatabase(const QString& folder);
QString lockedFile(const QString& folder);
QString journalOfAnotherFile(const QString& folder);
}  // namespace messages

}  // namespace db
