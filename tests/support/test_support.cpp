#include "test_support.h"

#include <database/database.h>
#include <new_database.h>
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

void DbTest::SetUp() {
    previousDir_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir::setCurrent(dir_->path());
    db::Database::setDirectory(dir_->path());
    const QString error = createDatabaseFile(dbPath());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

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

namespace {

void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncating and writing keeps the inode, as a program that rewrites
    // the file does.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

TroubledFile::TroubledFile(const QString& path, FileTrouble trouble) : path_(path), trouble_(trouble) {
    switch (trouble) {
        case FileTrouble::Locked:
            EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &locker_), SQLITE_OK);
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
            writeInPlace(path, trouble == FileTrouble::Emptied ? QByteArray() : QByteArray(bytes_.size(), 'x'));
            break;
        }
    }
}

TroubledFile::~TroubledFile() { restore(); }

void TroubledFile::restore() {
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
    QApplication::sendEvent(view->viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
