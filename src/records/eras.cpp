#include "eras.h"

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>
#include <database/row_set.h>

namespace records {

namespace {

EraEntry eraFromRow(const db::Row& row) {
    EraEntry era;
    era.tblnen_nengo = row.text(QStringLiteral("tblnen_nengo"));
    era.tblnen_snen = static_cast<qint16>(row.integer(QStringLiteral("tblnen_snen")));
    era.tblnen_enen = static_cast<qint16>(row.integer(QStringLiteral("tblnen_enen")));
    return era;
}

}  // namespace

std::optional<EraEntry> findEraByName(const QString& name) {
    db::Database database;
    db::IndexedTable eras(database, tbl_nengo, idxnen_nengo);
    eras.seek(QStringLiteral("="), {name});
    if (eras.noMatch()) return std::nullopt;
    return eraFromRow(eras.row());
}

std::optional<EraEntry> eraOfYear(int year) {
    db::Database database;
    db::IndexedTable eras(database, tbl_nengo, idxnen_snen);
    eras.seek(QStringLiteral("<="), {year});
    if (eras.noMatch()) return std::nullopt;
    EraEntry candidate;
    while (!eras.eof()) {
        candidate = eraFromRow(eras.row());
        if (candidate.tblnen_enen >= year) break;
        eras.moveNext();
    }
    return candidate;
}

std::vector<EraEntry> erasNewestFirst() {
    db::Database database;
    db::RowSet rows(database, QStringLiteral("SELECT tbl_nengo.tblnen_nengo, ") +
                                  QStringLiteral("tbl_nengo.tblnen_snen , tbl_nengo.tblnen_enen ") +
                                  QStringLiteral("From tbl_nengo   ORDER BY tbl_nengo.tblnen_snen DESC;"));
    std::vector<EraEntry> list;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) list.push_back(eraFromRow(rows.row()));
    return list;
}

// The era maintenance screen.

void addEra(const EraEntry& era) {
    db::Database database;
    db::IndexedTable eras(database, tbl_nengo, idxnen_nengo);
    eras.addNew();
    eras.setValue(QStringLiteral("tblnen_nengo"), era.tblnen_nengo);
    eras.setValue(QStringLiteral("tblnen_snen"), static_cast<int>(era.tblnen_snen));
    eras.setValue(QStringLiteral("tblnen_enen"), static_cast<int>(era.tblnen_enen));
    eras.update();
}

bool changeEraYears(const EraEntry& era) {
    db::Database database;
    db::IndexedTable eras(database, tbl_nengo, idxnen_nengo);
    eras.seek(QStringLiteral("="), {era.tblnen_nengo});
    if (eras.noMatch()) return false;
    eras.edit();
    eras.setValue(QStringLiteral("tblnen_snen"), static_cast<int>(era.tblnen_snen));
    eras.setValue(QStringLiteral("tblnen_enen"), static_cast<int>(era.tblnen_enen));
    eras.update();
    return true;
}

bool removeEra(const QString& name) {
    db::Database database;
    db::IndexedTable eras(database, tbl_nengo, idxnen_nengo);
    eras.seek(QStringLiteral("="), {name});
    if (eras.noMatch()) return false;
    eras.remove();
    return true;
}

}  // namespace records
