#pragma once

#include <QString>
#include <QStringList>

// Prepares a new database file from the schema. Refuses a path that exists
// already; on any failure no file is left behind. Returns the empty text on
// success, else a message for the user.
QString createDatabaseFile(const QString& path);

// What the tool did with its command line: its exit status and what it
// wrote to standard output and to standard error.
struct NewDbRun {
    int exitCode = 0;
    QString out;
    QString err;
};

// The tool's command line (without the program's name): at most one file
// name (default Vesmora.mdb). An argument beginning with "-" is an option:
// "--help" prints the usage, any other is refused with it; neither makes a
// file.
NewDbRun runNewDb(const QStringList& arguments);
