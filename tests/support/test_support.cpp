#include "test_support.h"

#include <database/database.h>
#include <new_database.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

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
