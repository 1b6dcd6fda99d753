#pragma once

#include <QString>

// Prepares a new database file from the schema. Refuses a path that exists
// already; on any failure no file is left behind. Returns the empty text on
// success, else a message for the user.
QString createDatabaseFile(const QString& path);
