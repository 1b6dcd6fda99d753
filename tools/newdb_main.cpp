// vesmora-newdb [PATH]: prepares a new, empty database file (default
// ./Vesmora.mdb) with every table, index, query and first row.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "new_database.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2) {
        std::fprintf(stderr, "使い方: vesmora-newdb [ファイル名]\n");
        return 2;
    }
    const QString path = args.size() == 2 ? args.at(1) : QStringLiteral("Vesmora.mdb");
    const QString error = createDatabaseFile(path);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s を作りました。\n", path.toUtf8().constData());
    return 0;
}
