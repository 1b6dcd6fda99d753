/*
 * Creates a database file from the built-in schema text and serves the command line that asks for
 * one. runNewDb checks the arguments and hands one path to createDatabaseFile, whose returned text
 * decides between exit status 0 and 1; a bad command line gives 2 and touches no file.
 */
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
        // sqlite3_exec stops at the first failing statement, so COMMIT is not reached and a
        // half-built schema is never committed.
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
    // SQLite can hand back a handle even when the open fails, so both paths close it, and they do
    // so before the file is removed.
    sqlite3_close_v2(db);
    if (!error.isEmpty()) QFile::remove(info.absoluteFilePath());
    return error;
}

NewDbRun runNewDb(const QStringList& arguments) {
    const QString usage = QStringLiteral(
        "使い方: vesmora-newdb [ファイル名]\n"
        "  新しい空のデータベースファイルを作ります（省くと Vesmora.mdb）。既にあるファイルは上書きしません。\n"
        "  --help  この説明を表示します\n");
    // Options are looked at from left to right before the names are counted, so a b --help prints
    // the usage with status 0.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help")) return {0, usage, {}};
        if (argument.startsWith(QLatin1Char('-')))
            return {2, {}, QStringLiteral("不明なオプションです: %1\n").arg(argument) + usage};
    }
    if (arguments.size() > 1) return {2, {}, usage};
    const QString path = arguments.isEmpty() ? QStringLiteral("Vesmora.mdb") : arguments.first();
    const QString error = createDatabaseFile(path);
    if (!error.isEmpty()) return {1, {}, error + QLatin1Char('\n')};
    return {0, QStringLiteral("%1 を作りました。\n").arg(path), {}};
}
