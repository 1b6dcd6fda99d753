#include "new_database.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "schema_text.h"

QString createDatabaseFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        return QStringLiteral("ファイル「%1」は既にあります。上書きはしません。")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    if (!info.absoluteDir().exists()) {
        return QStringLiteral("フォルダ「%1」がありません。").arg(QDir::toNativeSeparators(info.absolutePath()));
    }
    sqlite3* db = nullptr;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(native.constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        char* message = nullptr;
        const QByteArray script = QByteArray("BEGIN;\n") + kSchemaSql + "\nCOMMIT;";
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = QStringLiteral("データベースファイルを作れませんでした: %1")
                        .arg(QString::fromUtf8(message ? message : ""));
            sqlite3_free(message);
        }
    } else {
        error = QStringLiteral("ファイル「%1」を作れませんでした: %2")
                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()), QString::fromUtf8(sqlite3_errstr(rc)));
    }
    sqlite3_close_v2(db);
    if (!error.isEmpty()) QFile::remove(info.absoluteFilePath());
    return error;
}
