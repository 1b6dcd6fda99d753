// vesmora-newdb [PATH]: prepares a new, empty database file (default
// ./Vesmora.mdb) with every table, index, query and first row.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "new_database.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const NewDbRun run = runNewDb(app.arguments().mid(1));
    std::fputs(run.out.toUtf8().constData(), stdout);
    std::fputs(run.err.toUtf8().constData(), stderr);
    return run.exitCode;
}
