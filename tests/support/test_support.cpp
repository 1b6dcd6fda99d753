/*
 * Sets up a private folder and database file for each test and takes them down again, and provides
 * the means to damage, replace or lock that file as another program could. The fixture's sql,
 * scalar and column go through the db::Database layer, while exec, strings and columnInFile use
 * SQLite directly. Replacement files are built beside the real one, closed, read into memory and
 * removed; the caller then decides what to do with the bytes. The screen helpers send Qt events
 * and clear the shared ScreenRegistry.
 */
#include "test_support.h"

#include <database/database.h>
#include <new_database.h>
#include <schema_text.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <algorithm>

// The folder comes first, since the current directory, the database layer and dbPath() all point
// into it. A failed ASSERT leaves SetUp, and GoogleTest then skips the test body.
void DbTest::SetUp() {
    previousDir_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir::setCurrent(dir_->path());
    db::Database::setDirectory(dir_->path());
    const QString error = createDatabaseFile(dbPath());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

// Undoes the set-up from the top down: screens go before the connection they may use, and the
// connection and the current directory leave the folder before reset() deletes it. Some systems
// refuse to delete an open file or a current directory.
void DbTest::TearDown() {
    resetScreens();
    db::Database::releaseCachedConnection();
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

QString DbTest::dbPath() const { return QDir(dir_->path()).absoluteFilePath(QStringLiteral("Vesmora.mdb")); }

void DbTest::sql(const QString& statement) {
    db::Database db;
    db.execute(statement);
}

QVariant DbTest::scalar(const QString& query) {
    db::Database db;
    return db.scalar(query);
}

QStringList DbTest::column(const QString& query) {
    db::Database db;
    db::Statement stmt(db, query);
    QStringList out;
    while (stmt.step()) out << stmt.row().at(0).toString();
    return out;
}

void typeInto(QLineEdit* edit, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, ch.toLatin1());
        } else {
            // sendEvent delivers the commit at once, so the characters arrive in order with the
            // key clicks: A1山 gives two clicks and one commit.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

void resetScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.setAvailableArea(std::nullopt);
    for (screens::Screen* s : registry.openScreens()) {
        // With delete-on-close off, close() leaves the object alive and the delete below is the
        // only one. The screens are then gone before the factories are removed.
        s->setAttribute(Qt::WA_DeleteOnClose, false);
        s->close();
        delete s;
    }
    registry.removeAllFactories();
    registry.setModalHook({});
    QApplication::processEvents();
}

std::string troubleName(FileTrouble trouble) {
    switch (trouble) {
        case FileTrouble::Locked:
            return "locked";
        case FileTrouble::Missing:
            return "missing";
        case FileTrouble::Emptied:
            return "emptied";
        case FileTrouble::Broken:
            return "broken";
    }
    return {};
}

void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::string otherFileName(OtherFile kind) {
    switch (kind) {
        case OtherFile::AnotherProgram:
            return "another_program";
        case OtherFile::ColumnsReversed:
            return "columns_reversed";
        case OtherFile::ColumnsReversedSameCookie:
            return "columns_reversed_same_cookie";
        case OtherFile::Utf16:
            return "utf16";
    }
    return {};
}

namespace {

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n"
        << sql.toStdString();
    sqlite3_free(error);
}

// The bytes of a file made for a test, which is removed.
QByteArray takeBytes(const QString& made) {
    QFile f(made);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(made);
    return bytes;
}

QStringList strings(sqlite3* db, const char* query) {
    QStringList out;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

QStringList columnInFile(const QString& path, const QString& query) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QStringList out = strings(db, query.toUtf8().constData());
    sqlite3_close(db);
    return out;
}

QByteArray otherFileBytes(const QString& path, OtherFile kind, const QString& rows) {
    const QString made = path + ".other";
    // sqlite3_open would open a leftover file as it is, and creating the same tables in it again
    // would fail.
    QFile::remove(made);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
    if (kind == OtherFile::AnotherProgram) {
        exec(db, "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO customers VALUES (1, 'x')");
    } else {
        // SQLite takes the encoding only while the database is still empty, so this goes before
        // the schema.
        if (kind == OtherFile::Utf16) exec(db, "PRAGMA encoding = 'UTF-16le'");
        exec(db, QString::fromUtf8(kSchemaSql));
        if (kind != OtherFile::Utf16) {
            // Keeps a column's name and type but not its constraints or defaults: a INTEGER, b
            // TEXT becomes b TEXT, a INTEGER.
            QStringList columns = strings(db, "SELECT name || ' ' || type FROM pragma_table_info('tbl_danka')");
            std::reverse(columns.begin(), columns.end());
            // Read before the DROP, which removes the table's indexes with it; they are made again
            // once the new table has its name.
            const QStringList indexes =
                strings(db, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'tbl_danka'");
            // The saved queries that read the table are kept as they are.
            exec(db, "PRAGMA legacy_alter_table = ON; DROP TABLE tbl_danka; CREATE TABLE reversed (" +
                         columns.join(", ") + "); ALTER TABLE reversed RENAME TO tbl_danka; " + indexes.join("; "));
        }
        // Comes after the last schema change, as each one moves SQLite's schema version on. The
        // rows added below do not move it.
        if (kind == OtherFile::ColumnsReversedSameCookie) {
            sqlite3* original = nullptr;
            EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &original), SQLITE_OK);
            const QString cookie = strings(original, "PRAGMA schema_version").value(0);
            sqlite3_close(original);
            exec(db, "PRAGMA schema_version = " + cookie);
        }
        if (!rows.isEmpty()) exec(db, rows);
    }
    sqlite3_close(db);
    return takeBytes(made);
}

QByteArray changedCopy(const QString& path, const QByteArray& bytes, const QString& statement) {
    const QString made = path + ".copy";
    writeInPlace(made, bytes);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
    exec(db, statement);
    sqlite3_close(db);
    return takeBytes(made);
}

TroubledFile::TroubledFile(const QString& path, FileTrouble trouble) : path_(path), trouble_(trouble) {
    switch (trouble) {
        case FileTrouble::Locked:
            EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &locker_), SQLITE_OK);
            // Takes the lock now and holds it until restore(), as the transaction stays open on
            // locker_.
            EXPECT_EQ(sqlite3_exec(locker_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        case FileTrouble::Missing:
            EXPECT_TRUE(QFile::rename(path, path + ".away"));
            break;
        case FileTrouble::Emptied:
        case FileTrouble::Broken: {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            bytes_ = f.readAll();
            f.close();
            // bytes_ was read first, so restore() can write it back. Broken keeps the length: a
            // file of 8192 bytes becomes 8192 times x, so its size alone does not give the change
            // away.
            writeInPlace(path, trouble == FileTrouble::Emptied ? QByteArray() : QByteArray(bytes_.size(), 'x'));
            break;
        }
    }
}

TroubledFile::~TroubledFile() { restore(); }

void TroubledFile::restore() {
    // A test may call this itself; the destructor's call then does nothing, so the file is not
    // renamed back twice and locker_ is not closed twice.
    if (restored_) return;
    restored_ = true;
    switch (trouble_) {
        case FileTrouble::Locked:
            sqlite3_exec(locker_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker_);
            break;
        case FileTrouble::Missing:
            EXPECT_TRUE(QFile::rename(path_ + ".away", path_));
            break;
        case FileTrouble::Emptied:
        case FileTrouble::Broken:
            writeInPlace(path_, bytes_);
            break;
    }
}

QString tipOver(QAbstractItemView* view, int row, int column) {
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QHelpEvent rest(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    // Sent straight to the viewport, so the test need not wait for the pointer to rest.
    QApplication::sendEvent(view->viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
