#include "database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <iterator>

#include "connection.h"
#include "file_check.h"

namespace db {

Connection::~Connection() {
    for (auto it = idle.begin(); it != idle.end(); ++it)
        for (const PreparedStatement& p : it.value()->idle) sqlite3_finalize(p.stmt);
    for (auto it = walks.begin(); it != walks.end(); ++it)
        for (auto sql = it.value()->sql.begin(); sql != it.value()->sql.end(); ++sql)
            for (const PreparedStatement& p : sql->pool->idle) sqlite3_finalize(p.stmt);
    if (handle) sqlite3_close_v2(handle);
}

namespace {

std::shared_ptr<Connection>& cachedConnection() {
    static std::shared_ptr<Connection> cached;
    return cached;
}

// The folder, the file's path and its native form, worked out once per
// folder rather than on every open.
struct Place {
    QString dir;
    QString path;
    QByteArray native;
    QByteArray journal;
    void set(const QString& folder) {
        dir = folder;
        path = QDir(dir).absoluteFilePath(Database::fileName());
        native = QFile::encodeName(path);
        journal = native + "-journal";
    }
};

Place& place() {
    static Place p = [] {
        Place first;
        first.set(QDir::currentPath());
        return first;
    }();
    return p;
}

// How long an operation waits for another program's lock before it gives up
// and tells the user.
constexpr int kBusyTimeoutMs = 3000;

// Waits for a lock in short sleeps, kBusyTimeoutMs in all for the operation
// under way. SQLite's own timeout counts afresh at every statement, and a
// transaction that outgrows the page cache asks again for the file's
// exclusive lock at every statement that spills pages: under another
// program's read, a large import would wait the timeout at each of its
// records, as long as the reader holds. Once the time is used up, every
// later wait of the operation gives up at once, so its commit is refused
// and the user is told.
int waitForLock(void* connection, int attempt) {
    static constexpr int kSleepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto* conn = static_cast<Connection*>(connection);
    const int left = kBusyTimeoutMs - conn->lockWaitedMs;
    if (left <= 0) return 0;
    const int sleep = std::min(attempt < int(std::size(kSleepsMs)) ? kSleepsMs[attempt] : 100, left);
    sqlite3_sleep(sleep);
    conn->lockWaitedMs += sleep;
    return 1;
}

bool isLockCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Whether the kept connection still reads the file it checked at opening:
// the same cookie, encoding and journal in the header, and, once anyone has
// written to the file since it last looked, the same catalogue (a file
// written over in place may keep the cookie of the one it replaced).
// `written` says the file was written although its change counter may not
// show it: a copy of the same file changed as often elsewhere, written over
// in place, has the counter SQLite checks before it reads again the pages it
// keeps in memory, which it would go on taking for the file's. Those pages
// are let go, so that what is read and written back is what the file holds.
bool stillTheFile(Connection& conn, bool written) {
    file_check::Header now;
    if (!file_check::readHeader(conn.handle, now)) return false;
    if (now.schemaCookie != conn.header.schemaCookie || now.textEncoding != conn.header.textEncoding ||
        now.writeAheadLog != conn.header.writeAheadLog)
        return false;
    const bool counted = now.changeCounter != conn.header.changeCounter;
    if (!counted && !written) return true;
    if (!counted && conn.depth == 0) sqlite3_db_release_memory(conn.handle);
    QByteArray catalogue;
    const int rc = file_check::catalogueDigest(conn.handle, catalogue);
    if (isLockCode(rc)) throw DatabaseError(messages::lockedFile(Database::directory()));
    if (rc != SQLITE_OK || catalogue != conn.catalogue) return false;
    conn.header.changeCounter = now.changeCounter;
    return true;
}

// Whether the file's status says it was written (or its status changed)
// since the connection last took it.
bool statusMoved(const Connection& conn, const struct stat& st) {
    return st.st_size != conn.size || st.st_ctim.tv_sec != conn.statusChanged.tv_sec ||
           st.st_ctim.tv_nsec != conn.statusChanged.tv_nsec;
}

}  // namespace

DatabaseError::DatabaseError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

namespace messages {

QString missingFile(const QString& folder) {
    return QStringLiteral("データベースファイル「Vesmora.mdb」が見つかりません。\nフォルダ: %1")
        .arg(QDir::toNativeSeparators(folder));
}

QString unreadableFile(const QString& folder) {
    return QStringLiteral(
               "データベースファイル「Vesmora.mdb」を開けません。ファイルの読み書きの権限を確認して下さい。\n"
               "フォルダ: %1")
        .arg(QDir::toNativeSeparators(folder));
}

QString notADatabase(const QString& folder) {
    return QStringLiteral(
               "「Vesmora.mdb」はこのプログラムのデータベースファイルではないか、壊れています。\n"
               "フォルダ: %1")
        .arg(QDir::toNativeSeparators(folder));
}

QString lockedFile(const QString& folder) {
    return QStringLiteral(
               "データベースファイル「Vesmora.mdb」は他のプログラムが使用中です。しばらくしてからやり直して下さい。\n"
               "フォルダ: %1")
        .arg(QDir::toNativeSeparators(folder));
}

QString journalOfAnotherFile(const QString& folder) {
    return QStringLiteral(
               "データベースファイル「Vesmora.mdb」の横に、別のファイルの書き込み途中の記録「Vesmora.mdb-journal」が"
               "あります。このまま開くと別のファイルの内容が書き込まれるため、開きませんでした。\n"
               "「Vesmora.mdb-journal」を別のフォルダへ移してからやり直して下さい。\n"
               "フォルダ: %1")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace messages

QString Database::directory() { return place().dir; }

void Database::setDirectory(const QString& dir) { place().set(QDir(dir).absolutePath()); }

QString Database::filePath() { return place().path; }

Database::Database() { open(); }

Database::~Database() = default;

sqlite3* Database::handle() const { return conn_->handle; }

const std::shared_ptr<Connection>& Database::connection() const { return conn_; }

void Database::dropConnection() const {
    std::shared_ptr<Connection>& cached = cachedConnection();
    if (cached == conn_) cached.reset();
}

void Database::releaseCachedConnection() { cachedConnection().reset(); }

void Database::open() {
    const Place& where = place();
    // One stat per open: it tells a missing file, and the device and inode
    // tell whether the file is still the one the kept connection opened (a
    // file replaced under the same name is a new file).
    struct stat st {};
    if (::stat(where.native.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw DatabaseError(messages::missingFile(directory()));
        throw DatabaseError(messages::unreadableFile(directory()));
    }
    if (!S_ISREG(st.st_mode)) throw DatabaseError(messages::unreadableFile(directory()));

    std::shared_ptr<Connection>& cached = cachedConnection();
    if (cached && cached->device == st.st_dev && cached->inode == st.st_ino && cached->path == where.path) {
        // Inside a transaction the connection's own writes move the status;
        // it holds the file's lock, so no other SQLite program writes then.
        const bool moved = cached->depth == 0 && statusMoved(*cached, st);
        // SQLite plays a journal left beside the file back into it at the
        // next read: one put there with the file written over in place is
        // looked for as at opening (not at every take, where it would cost
        // a look-up of its own).
        if (moved && file_check::journalOfAnotherFile(cached->handle, where.journal))
            throw DatabaseError(messages::journalOfAnotherFile(directory()));
        if (stillTheFile(*cached, moved)) {
            conn_ = cached;
            if (conn_->depth == 0) {
                conn_->lockWaitedMs = 0;
                conn_->statusChanged = st.st_ctim;
                conn_->size = st.st_size;
            }
            return;
        }
        // Written over in place inside a transaction: the connection may
        // hold the file's lock, which would keep a new one from reading it.
        const bool inTransaction = cached->depth > 0;
        cached.reset();
        if (inTransaction) throw DatabaseError(messages::notADatabase(directory()));
    }
    // Never share a connection that is inside a transaction of another
    // operation with a different file.
    cached.reset();
    if (::access(where.native.constData(), R_OK) != 0) throw DatabaseError(messages::unreadableFile(directory()));

    auto conn = std::make_shared<Connection>();
    conn->path = where.path;
    conn->device = st.st_dev;
    conn->inode = st.st_ino;
    conn->statusChanged = st.st_ctim;
    conn->size = st.st_size;
    // The program reads and writes its file from the one thread of its
    // screens: the connection takes no mutex of its own, which every call
    // into SQLite (each column of each row read) would otherwise take.
    const int rc =
        sqlite3_open_v2(where.native.constData(), &conn->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(messages::unreadableFile(directory()));
    conn_ = conn;
    sqlite3_extended_result_codes(conn->handle, 1);
    sqlite3_busy_handler(conn->handle, waitForLock, conn.get());
    if (file_check::journalOfAnotherFile(conn->handle, where.journal))
        throw DatabaseError(messages::journalOfAnotherFile(directory()));
    // The first read of the catalogue tells a damaged file, and a file of
    // another program, apart: the screens would meet its missing tables as
    // SQLite's own words. An empty catalogue is refused as well: SQLite
    // would take a zero-length or blank file as a new database and write
    // into it.
    bool holds = false;
    const int checked = file_check::holdsProgramTables(conn->handle, holds);
    if (isLockCode(checked)) fail(checked);
    if (!holds) throw DatabaseError(messages::notADatabase(directory()));
    // Saves go into the file itself, with a rollback journal for the one under
    // way: a file another program set to a write-ahead log would keep them
    // beside it, where a copy of "Vesmora.mdb" alone leaves them behind.
    // Setting the journal back writes the log into the file first.
    if (scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString() != QLatin1String("delete"))
        throw DatabaseError(messages::lockedFile(directory()));
    if (!file_check::readHeader(conn->handle, conn->header) ||
        file_check::catalogueDigest(conn->handle, conn->catalogue) != SQLITE_OK)
        throw DatabaseError(messages::notADatabase(directory()));
    conn->utf8Texts = conn->header.textEncoding == SQLITE_UTF8;
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
    conn->checked = true;
    cached = conn;
}

const Database::IndexInfo& Database::indexInfo(const QString& index) {
    auto it = conn_->indexes.find(index);
    if (it != conn_->indexes.end()) return it.value();
    static const IndexInfo none;
    IndexInfo info;
    info.table = scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"), {index})
                     .toString();
    if (info.table.isEmpty()) {
        checkSchemaStillThere();
        return none;
    }
    Statement keys(*this, QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                   {index});
    while (keys.step()) {
        const Row r = keys.row();
        if (r.integer(QStringLiteral("desc")) != 0) info.descending = true;
        info.keys << r.text(QStringLiteral("name"));
    }
    if (info.keys.isEmpty()) return none;
    return conn_->indexes.insert(index, info).value();
}

const QStringList& Database::columns(const QString& table) {
    auto it = conn_->columns.find(table);
    if (it != conn_->columns.end()) return it.value();
    static const QStringList none;
    QStringList names;
    Statement cols(*this, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (cols.step()) names << cols.row().text(QStringLiteral("name"));
    if (names.isEmpty()) return none;
    return conn_->columns.insert(table, names).value();
}

void Database::fail(int code, const QString& context) const {
    const int primary = code & 0xff;
    sqlite3* h = conn_ ? conn_->handle : nullptr;
    const QString detail = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
    if (isLockCode(code)) throw DatabaseError(messages::lockedFile(directory()));
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DatabaseError(messages::notADatabase(directory()));
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        throw DatabaseError(messages::unreadableFile(directory()));
    if (primary == SQLITE_READONLY) {
        throw DatabaseError(
            QStringLiteral("データベースファイル「Vesmora.mdb」に書き込めません。ファイルの権限を確認して下さい。\n"
                           "フォルダ: %1")
                .arg(QDir::toNativeSeparators(directory())));
    }
    if (code == SQLITE_CONSTRAINT_CHECK) {
        throw DatabaseError(QStringLiteral(
            "入力された値が項目の範囲を超えています（数値は -32768～32767）。処理は行われませんでした。"));
    }
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw DatabaseError(QStringLiteral("同じキーのデータが既に登録されています。処理は行われませんでした。"));
    }
    if (primary == SQLITE_ERROR || primary == SQLITE_SCHEMA) checkSchemaStillThere();
    if (primary == SQLITE_FULL) {
        throw DatabaseError(QStringLiteral("ディスクの空きが足りないため、データを保存できませんでした。"));
    }
    QString text = QStringLiteral("データベースの処理中にエラーが発生しました。処理は行われませんでした。");
    if (!context.isEmpty()) text += QLatin1Char('\n') + context;
    if (!detail.isEmpty()) text += QStringLiteral("\n（詳細: %1）").arg(detail);
    throw DatabaseError(text);
}

void Database::checkSchemaStillThere() const {
    if (!conn_ || !conn_->handle || !conn_->checked) return;
    if (stillTheFile(*conn_, true)) return;
    // The file was emptied or replaced in place by another program: the
    // device and inode are the same, so only a new connection sees it as
    // an opening does.
    dropConnection();
    // Inside a transaction this connection may hold the file's lock, which
    // would keep a second connection from reading it.
    if (conn_->depth > 0) throw DatabaseError(messages::notADatabase(directory()));
    const Database again;
}

int Database::execute(const QString& sql, const Params& params) {
    Statement stmt(*this, sql, params);
    while (stmt.step()) {
    }
    return sqlite3_changes(conn_->handle);
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Statement stmt(*this, sql, params);
    if (!stmt.step()) return {};
    const Row row = stmt.row();
    return row.columnCount() > 0 ? row.at(0) : QVariant();
}

Transaction::Transaction(Database& db) : db_(db), level_(db.conn_->depth) {
    if (level_ == 0) {
        db_.conn_->lockWaitedMs = 0;
        db_.conn_->parkCursors();
        db_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        db_.execute(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    }
    ++db_.conn_->depth;
}

Transaction::~Transaction() {
    if (done_) return;
    --db_.conn_->depth;
    // A rollback must never throw from a destructor. A connection whose
    // rollback failed may still be inside the transaction, holding the
    // file's lock: it is dropped, so the next operation opens afresh, and
    // closing it when its last user lets go rolls back what is left.
    int rc = SQLITE_OK;
    if (level_ == 0) {
        rc = sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(level_).toUtf8();
        rc = sqlite3_exec(db_.handle(), sp.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) db_.dropConnection();
}

void Transaction::commit() {
    if (done_) return;
    if (level_ == 0)
        db_.execute(QStringLiteral("COMMIT"));
    else
        db_.execute(QStringLiteral("RELEASE sp%1").arg(level_));
    done_ = true;
    --db_.conn_->depth;
}

}  // namespace db
