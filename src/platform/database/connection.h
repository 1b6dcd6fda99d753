#pragma once

#include <sys/types.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <ctime>
#include <memory>
#include <vector>

#include "database.h"
#include "file_check.h"
#include "statement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement;

// A prepared statement kept for reuse, with its column names.
struct PreparedStatement {
    sqlite3_stmt* stmt = nullptr;
    std::shared_ptr<const QStringList> names;
    std::shared_ptr<const ColumnIndex> index;
};

// The idle prepared forms of one SQL text; one in use is taken out, so two
// readers of the same text never share one.
struct Statement::Pool {
    std::vector<PreparedStatement> idle;
};

// One SQLite connection, kept between operations while the file stays the
// same file: opening and reading the catalogue costs more than most
// operations. It holds no lock and no running statement between operations:
// the statements it keeps for reuse are reset with their bindings cleared.
struct Connection {
    sqlite3* handle = nullptr;
    int depth = 0;
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    // The file's header as the connection last found it still the file it
    // opened: another program that empties or writes over the file in place
    // keeps the device and inode, not its cookie, encoding or catalogue.
    file_check::Header header;
    QByteArray catalogue;
    // The file's status change time and size as the connection last took
    // it: a copy written over in place with the change counter the file had
    // shows itself only here.
    timespec statusChanged{};
    off_t size = 0;
    // False until the opening's check passed.
    bool checked = false;
    // How long the operation under way has waited for another program's
    // lock, in milliseconds; one operation waits kBusyTimeoutMs in all.
    int lockWaitedMs = 0;
    // The catalogue's look-ups that found their index or table; one that
    // found nothing is asked again.
    QHash<QString, Database::IndexInfo> indexes;
    QHash<QString, QStringList> columns;
    // Whether the file holds its texts in UTF-8 (as every file the program
    // makes does), from its header at opening.
    bool utf8Texts = false;

    // The idle statements by their SQL text.
    QHash<QString, std::shared_ptr<Statement::Pool>> idle;
    int idleCount = 0;

    // What a table opened through an index needs, by index: its table, keys
    // and columns, where the keys stand in a row read, and the SQL texts of
    // the walks' stretches, so that a seek works none of it out anew.
    struct Walk {
        QString table;
        QStringList keys;
        QStringList columns;
        std::vector<int> keyColumns;
        struct Sql {
            QString text;
            std::shared_ptr<Statement::Pool> pool;
        };
        QHash<int, Sql> sql;
        // The last row added through the walk's table: its fields in order
        // and the INSERT text made of them, which the next row of the same
        // fields (a schedule's services, an import's rows) uses again.
        QStringList insertFields;
        QString insertSql;
    };
    QHash<QString, std::shared_ptr<Walk>> walks;

    // The walks' cursors (statements kept running between two moves of an
    // indexed table inside one operation). A write outside a transaction
    // sets them aside first, so that its own commit is not held back until
    // the walk ends.
    std::vector<Statement*> cursors;
    void parkCursors(const Statement* except = nullptr);

    ~Connection();
};

}  // namespace db
