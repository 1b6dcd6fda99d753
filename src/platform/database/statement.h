#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = QVariantList;

class Database;

// How a value is stored: as SQLite's storage classes, a date as its ISO text.
enum class StorageClass { Null, Integer, Real, Text };
StorageClass storageClassOf(const QVariant& value);
// The text a value is stored as (a date in ISO form).
QByteArray storedText(const QVariant& value);

// A prepared statement that lives only inside one operation. Values are
// always bound, never written into the SQL text.
class Statement {
public:
    Statement(Database& db, const QString& sql, const Params& params = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Advances to the next row; false at the end.
    bool step();
    Row row() const;
    void reset();

private:
    Database& db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<const QStringList> names_;
};

}  // namespace db
