/*
 * Keeps the era table and answers which era a Western year falls in. Rows and EraEntry values are
 * converted through one column list, shared by reads and writes. Lookups use an index by name or
 * by first year, while the pick list comes from SQL. Changes and removals find their row by name
 * and compare it with the earlier reading when one is given.
 */
#include "eras.h"

#include <database/row_set.h>

#include "record_columns.h"

namespace records {

namespace {

using detail::Column;

const std::vector<Column<EraEntry>>& eraColumns() {
    using E = EraEntry;
    static const std::vector<Column<E>> columns = {
        {QStringLiteral("tblnen_nengo"), &E::tblnen_nengo},
        {QStringLiteral("tblnen_snen"), &E::tblnen_snen},
        {QStringLiteral("tblnen_enen"), &E::tblnen_enen},
    };
    return columns;
}

}  // namespace

EraEntry EraEntry::fromRow(const db::Row& row) { return detail::readColumns(row, eraColumns()); }

void setFields(db::IndexedTable& table, const EraEntry& record) {
    detail::writeColumns(table, tbl_nengo, record, eraColumns());
}
void setFields(db::IndexedTable& table, const EraEntry& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_nengo, record, eraColumns(), fields);
}

std::optional<EraEntry> findEraByName(db::Database& db, const QString& name) {
    db::IndexedTable eras(db, tbl_nengo, idxnen_nengo);
    eras.seek(QStringLiteral("="), {name});
    if (eras.noMatch()) return std::nullopt;
    return EraEntry::fromRow(eras.row());
}

// With eras 10 to 20 and 30 to 40, year 25 seeks to the first, whose last year 20 is too early,
// and moves on to the second. Year 50 starts at the second, runs off the end and returns it,
// because candidate keeps the last row read.
std::optional<EraEntry> eraOfYear(db::Database& db, int year) {
    db::IndexedTable eras(db, tbl_nengo, idxnen_snen);
    eras.seek(QStringLiteral("<="), {year});
    if (eras.noMatch()) return std::nullopt;
    EraEntry candidate;
    while (!eras.eof()) {
        candidate = EraEntry::fromRow(eras.row());
        if (candidate.tblnen_enen >= year) break;
        eras.moveNext();
    }
    return candidate;
}

std::vector<EraEntry> erasNewestFirst(db::Database& db) {
    db::RowSet rows(db, QStringLiteral("SELECT tbl_nengo.tblnen_nengo, ") +
                            QStringLiteral("tbl_nengo.tblnen_snen , tbl_nengo.tblnen_enen ") +
                            QStringLiteral("From tbl_nengo   ORDER BY tbl_nengo.tblnen_snen DESC;"));
    std::vector<EraEntry> list;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) list.push_back(EraEntry::fromRow(rows.row()));
    return list;
}

// The era maintenance screen.

void addEra(db::Database& db, const EraEntry& era) {
    db::IndexedTable eras(db, tbl_nengo, idxnen_nengo);
    eras.addNew();
    setFields(eras, era);
    eras.update();
}

Rewrite changeEraYears(db::Database& db, const EraEntry& era, std::optional<EraEntry>& reading) {
    return detail::rewriteRowAsRead(
        db, tbl_nengo, idxnen_nengo, {era.tblnen_nengo}, reading, [&](db::IndexedTable& eras) {
            eras.edit();
            // The name is the key the row was found by, so only the two years are written.
            setFields(eras, era, {QStringLiteral("tblnen_snen"), QStringLiteral("tblnen_enen")});
            eras.update();
        });
}

Rewrite removeEra(db::Database& db, const QString& name, const std::optional<EraEntry>& reading) {
    return detail::removeRowAsRead(db, tbl_nengo, idxnen_nengo, {name}, reading);
}

}  // namespace records
