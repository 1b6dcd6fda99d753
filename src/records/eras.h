#pragma once

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "record_columns.h"

// The era table tbl_nengo: which Western years each Japanese era covers.
namespace records {

inline const QString tbl_nengo = QStringLiteral("tbl_nengo");
inline const QString idxnen_nengo = QStringLiteral("idxnen_nengo");
inline const QString idxnen_snen = QStringLiteral("idxnen_snen");

// One era. Consecutive eras may share their change-over year.
struct EraEntry {
    QString tblnen_nengo;    // era name
    qint16 tblnen_snen = 0;  // first Western year
    qint16 tblnen_enen = 0;  // last Western year, inclusive

    static EraEntry fromRow(const db::Row& row);
    bool operator==(const EraEntry&) const = default;
};

void setFields(db::IndexedTable& table, const EraEntry& record);
void setFields(db::IndexedTable& table, const EraEntry& record, const QStringList& fields);

// The era of that name (idxnen_nengo, seek "="); nothing when the table does
// not hold the name.
std::optional<EraEntry> findEraByName(db::Database& db, const QString& name);

// The era a Western year belongs to (idxnen_snen): the era with the greatest
// first year not after the year when it still covers the year; otherwise the
// next era (a year in a gap between two eras), or the last era when none
// follows (a year after the last era). A change-over year shared by two eras
// thus goes to the later one. Nothing when the year lies before every era.
std::optional<EraEntry> eraOfYear(db::Database& db, int year);

// Every era, newest first (by first year, descending): the era pick list.
std::vector<EraEntry> erasNewestFirst(db::Database& db);

// The era maintenance screen. Eras are kept by name (idxnen_nengo).
void addEra(db::Database& db, const EraEntry& era);
// The years of the era of that name, changed in its own row (so that a
// failure leaves the era as it was) when the row is still `reading` (no
// reading: a name typed, changed as found); on Stored `reading` is the row
// as stored. Missing: the table holds no era of that name.
Rewrite changeEraYears(db::Database& db, const EraEntry& era, std::optional<EraEntry>& reading);
// Deletes the era when it is still `reading` (no reading: a name typed,
// deleted as found). Missing: the table holds no era of that name.
Rewrite removeEra(db::Database& db, const QString& name, const std::optional<EraEntry>& reading);

}  // namespace records
