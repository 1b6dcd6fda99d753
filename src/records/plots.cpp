/*
 * Reads, lists, changes and imports the rows of tbl_ohaka. One column list pairs field names with
 * GravePlot members, and fromRow, setFields and the import's SQL are all driven by it. The
 * screens' rewrites share a helper that stores named fields only while the row still matches the
 * earlier reading; the import has no such reading and updates by rowid. Walks through an index
 * pass plots to a callback, while the list queries return a RowSet. The release of a household's
 * graves, the registration and the import each run as one transaction.
 */
#include "plots.h"

namespace records {

namespace {

using detail::Column;

// The pairing is built once, on the first call, and follows the table's field order. A new member
// of GravePlot has to be entered here too, or it is neither read from a row nor written back.
const std::vector<Column<GravePlot>>& plotColumns() {
    using P = GravePlot;
    static const std::vector<Column<P>> columns = {
        {QStringLiteral("tblhak_no"), &P::tblhak_no},
        {QStringLiteral("tblhak_banchi1"), &P::tblhak_banchi1},
        {QStringLiteral("tblhak_banchi2"), &P::tblhak_banchi2},
        {QStringLiteral("tblhak_dnk_no"), &P::tblhak_dnk_no},
        {QStringLiteral("tblhak_dnk_kbn"), &P::tblhak_dnk_kbn},
        {QStringLiteral("tblhak_dnk_nameg"), &P::tblhak_dnk_nameg},
        {QStringLiteral("tblhak_dnk_namek"), &P::tblhak_dnk_namek},
        {QStringLiteral("tblhak_bohyo_kbn"), &P::tblhak_bohyo_kbn},
        {QStringLiteral("tblhak_bohyo_mei"), &P::tblhak_bohyo_mei},
        {QStringLiteral("tblhak_shiyo_stymd"), &P::tblhak_shiyo_stymd},
        {QStringLiteral("tblhak_shiyo_ryokin"), &P::tblhak_shiyo_ryokin},
        {QStringLiteral("tblhak_shiyo_jrymd"), &P::tblhak_shiyo_jrymd},
        {QStringLiteral("tblhak_kanri_ryokin"), &P::tblhak_kanri_ryokin},
        {QStringLiteral("tblhak_kanri_jrymd"), &P::tblhak_kanri_jrymd},
        {QStringLiteral("tblhak_kanri_nxymd"), &P::tblhak_kanri_nxymd},
        {QStringLiteral("tblhak_haiki_kbn"), &P::tblhak_haiki_kbn},
        {QStringLiteral("tblhak_haiki_ymd"), &P::tblhak_haiki_ymd},
        {QStringLiteral("tblhak_biko"), &P::tblhak_biko},
        {QStringLiteral("tblhak_kanaidx"), &P::tblhak_kanaidx},
        {QStringLiteral("tblhak_add_ymd"), &P::tblhak_add_ymd},
    };
    return columns;
}

}  // namespace

GravePlot GravePlot::fromRow(const db::Row& row) { return detail::readColumns(row, plotColumns()); }

// The value is tested before it is dereferenced. A plot rewritten by rewriteTiedPlot holds the
// zero date and gives false; one that went through disposePlot holds a real day and gives true.
bool hasDisposalDate(const GravePlot& plot) {
    return plot.tblhak_haiki_ymd && *plot.tblhak_haiki_ymd != db::zeroDate();
}

void setFields(db::IndexedTable& table, const GravePlot& record) {
    detail::writeColumns(table, tbl_ohaka, record, plotColumns());
}
// Fields not named keep what the buffer already holds, which is how the rewrites leave stored
// values alone.
void setFields(db::IndexedTable& table, const GravePlot& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_ohaka, record, plotColumns(), fields);
}

std::optional<GravePlot> findPlot(db::Database& db, qint16 no) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_no);
    table.seek(QStringLiteral("="), {no});
    if (table.noMatch()) return std::nullopt;
    return GravePlot::fromRow(table.row());
}

// The household hub's grave lists and the purge's release of graves.

std::vector<GravePlot> plotsOfHousehold(db::Database& db, qint16 householdNo) {
    db::Statement query(db,
                        QStringLiteral("SELECT tbl_ohaka.* FROM tbl_ohaka WHERE tbl_ohaka.tblhak_dnk_no = ? "
                                       "ORDER BY tbl_ohaka.tblhak_bohyo_mei ASC;"),
                        {householdNo});
    std::vector<GravePlot> plots;
    while (query.step()) plots.push_back(GravePlot::fromRow(query.row()));
    return plots;
}

// Works from a list taken before the first change, because each plot added again has household
// number 0 and would no longer match the query. A household with three plots gives rows = 3.
Purged releasePlotsOfHousehold(db::Database& db, qint16 householdNo, const QDate& today,
                               const std::optional<Household>& asRead) {
    db::Transaction transaction(db);
    // Checked inside the transaction and before any write, so a household that changed since the
    // screen read it leaves its graves untouched.
    if (!detail::householdStillAsRead(db, asRead)) return {Rewrite::Changed};
    const std::vector<GravePlot> plots = plotsOfHousehold(db, householdNo);
    db::IndexedTable table(db, tbl_ohaka, idxhak_no);
    // Number, section, lot and fees are carried exactly as stored, so a
    // field without a value keeps none.
    static const QStringList carried = {
        QStringLiteral("tblhak_no"),           QStringLiteral("tblhak_banchi1"),      QStringLiteral("tblhak_banchi2"),
        QStringLiteral("tblhak_shiyo_ryokin"), QStringLiteral("tblhak_kanri_ryokin"),
    };
    Purged released{Rewrite::Stored};
    for (const GravePlot& plot : plots) {
        table.seek(QStringLiteral("="), {plot.tblhak_no});
        // A listed plot whose number is no longer found is passed over and not counted.
        if (table.noMatch()) continue;
        // The values are taken before remove(), while the table still stands on the old row. They
        // travel as QVariant rather than through GravePlot, whose plain integer fees could not
        // tell a missing fee from 0.
        QVariantList values;
        for (const QString& field : carried) values << table.value(field);
        table.remove();
        table.addNew();
        for (int i = 0; i < carried.size(); ++i) table.setValue(carried[i], values[i]);
        // What is not set from here on stays without a value in the new row, such as the
        // household's name and kana, the marker name and the billing dates.
        table.setValue(QStringLiteral("tblhak_bohyo_kbn"), MarkerKind::空);
        table.setValue(QStringLiteral("tblhak_haiki_kbn"), static_cast<int>(DisposalFlag::Disposed));
        table.setValue(QStringLiteral("tblhak_haiki_ymd"), storedDate(today));
        table.setValue(QStringLiteral("tblhak_dnk_no"), 0);
        table.setValue(QStringLiteral("tblhak_add_ymd"), storedDate(today));
        table.update();
        ++released.rows;
    }
    transaction.commit();
    return released;
}

bool walkPlotsByNextBilling(db::Database& db, const QDate& start, const QDate& end,
                            const std::function<void(const GravePlot&)>& visit) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_kanrinext);
    return detail::walkDateRange(table, QStringLiteral("tblhak_kanri_nxymd"), start, end,
                                 [&](const db::Row& row) { visit(GravePlot::fromRow(row)); });
}

// Also returns false when the table has plots but none of them has a section value. walkAllPlots
// is the walk that includes those plots.
bool walkPlotsBySectionAndLot(db::Database& db, const std::function<void(const GravePlot&)>& visit) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_banchi12);
    table.seek(QStringLiteral(">="), {QString(QLatin1String(""))});
    if (table.noMatch()) return false;
    for (; !table.eof(); table.moveNext()) visit(GravePlot::fromRow(table.row()));
    return true;
}

std::optional<GravePlot> firstPlotAt(db::Database& db, const QString& section, const QString& lot) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_banchi12);
    table.seek(QStringLiteral("="), {section, lot});
    if (table.noMatch()) return std::nullopt;
    return GravePlot::fromRow(table.row());
}

// The number is looked up first because it must stay unique. If plot 120 exists and `plot` carries
// 120, the callback returns false and adds nothing, yet the counter still moves past 120.
NumberedAdd addIssuedPlot(db::Database& db, const GravePlot& plot) {
    return addUnderIssuedNumber(db, CounterName::お墓, plot.tblhak_no, [&] {
        db::IndexedTable table(db, tbl_ohaka, idxhak_no);
        table.seek(QStringLiteral("="), {plot.tblhak_no});
        if (!table.noMatch()) return false;
        table.addNew();
        setFields(table, plot);
        table.update();
        return true;
    });
}

namespace {

// The four dates the grave screens write only when their box holds one.
QStringList givenDates(const GravePlot& values) {
    QStringList fields;
    if (values.tblhak_shiyo_stymd) fields << QStringLiteral("tblhak_shiyo_stymd");
    if (values.tblhak_shiyo_jrymd) fields << QStringLiteral("tblhak_shiyo_jrymd");
    if (values.tblhak_kanri_jrymd) fields << QStringLiteral("tblhak_kanri_jrymd");
    if (values.tblhak_kanri_nxymd) fields << QStringLiteral("tblhak_kanri_nxymd");
    return fields;
}

// A reading of another plot is no reading of this one.
std::optional<GravePlot> readingOfPlot(const std::optional<GravePlot>& reading, qint16 no) {
    return reading && reading->tblhak_no == no ? reading : std::nullopt;
}

Rewrite rewritePlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const GravePlot& values,
                    const QStringList& fields) {
    // Works on a copy, so the caller's reading is replaced only on Stored. After any other result
    // the screen still holds what it read before.
    std::optional<GravePlot> r = readingOfPlot(reading, no);
    const Rewrite result = detail::rewriteRowAsRead(
        db, tbl_ohaka, idxhak_no, {no}, r,
        [&](db::IndexedTable& table) {
            table.edit();
            setFields(table, values, fields);
            table.update();
        },
        Unread::Refuse);
    if (result == Rewrite::Stored) reading = r;
    return result;
}

}  // namespace

// Household number and flag are forced on a copy, whatever `values` holds. The disposal date is
// not among the fields, so a plot disposed earlier can have flag 0 and still satisfy
// hasDisposalDate.
Rewrite rewriteEnteredPlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const GravePlot& values) {
    GravePlot v = values;
    v.tblhak_dnk_no = 0;
    v.tblhak_haiki_kbn = DisposalFlag::InUse;
    QStringList fields = {QStringLiteral("tblhak_banchi1"),   QStringLiteral("tblhak_banchi2"),
                          QStringLiteral("tblhak_dnk_no"),    QStringLiteral("tblhak_dnk_nameg"),
                          QStringLiteral("tblhak_bohyo_kbn"), QStringLiteral("tblhak_bohyo_mei")};
    fields << givenDates(v);
    fields << QStringLiteral("tblhak_shiyo_ryokin") << QStringLiteral("tblhak_kanri_ryokin")
           << QStringLiteral("tblhak_haiki_kbn") << QStringLiteral("tblhak_biko") << QStringLiteral("tblhak_add_ymd");
    return rewritePlot(db, no, reading, v, fields);
}

// Unlike rewriteEnteredPlot this takes the household number from `values` and resets the disposal
// date together with the flag, so hasDisposalDate is false afterwards.
Rewrite rewriteTiedPlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const GravePlot& values) {
    GravePlot v = values;
    v.tblhak_haiki_kbn = DisposalFlag::InUse;
    v.tblhak_haiki_ymd = db::zeroDate();
    QStringList fields = {QStringLiteral("tblhak_dnk_no"),    QStringLiteral("tblhak_dnk_nameg"),
                          QStringLiteral("tblhak_dnk_namek"), QStringLiteral("tblhak_dnk_kbn"),
                          QStringLiteral("tblhak_bohyo_mei"), QStringLiteral("tblhak_bohyo_kbn"),
                          QStringLiteral("tblhak_banchi1"),   QStringLiteral("tblhak_banchi2")};
    fields << givenDates(v);
    fields << QStringLiteral("tblhak_shiyo_ryokin") << QStringLiteral("tblhak_kanri_ryokin")
           << QStringLiteral("tblhak_kanaidx") << QStringLiteral("tblhak_haiki_kbn")
           << QStringLiteral("tblhak_haiki_ymd") << QStringLiteral("tblhak_biko");
    return rewritePlot(db, no, reading, v, fields);
}

Rewrite disposePlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const QDate& today) {
    // The other members of `v` are mere defaults. They never reach the row because only the three
    // fields named below are written; naming another one would blank it.
    GravePlot v;
    v.tblhak_dnk_no = 0;
    v.tblhak_haiki_kbn = DisposalFlag::Disposed;
    v.tblhak_haiki_ymd = today;
    return rewritePlot(
        db, no, reading, v,
        {QStringLiteral("tblhak_dnk_no"), QStringLiteral("tblhak_haiki_kbn"), QStringLiteral("tblhak_haiki_ymd")});
}

// The caller's reading is left as it is, so after a deletion it describes a plot that is gone.
Rewrite deletePlot(db::Database& db, qint16 no, const std::optional<GravePlot>& reading) {
    return detail::removeRowAsRead(db, tbl_ohaka, idxhak_no, {no}, readingOfPlot(reading, no), Unread::Refuse);
}

db::RowSet plotsOfSection(db::Database& db, const QString& section) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_ohaka.* FROM tbl_ohaka WHERE tbl_ohaka.tblhak_banchi1 = ? "
                                     "ORDER BY tbl_ohaka.tblhak_banchi2 ASC, tbl_ohaka.tblhak_no ASC;"),
                      {section});
}

// Either condition is enough: a 空 plot with household number 7 passes, and so does a 家 plot with
// number 0, but a 家 plot with number 7 does not.
bool isVacantOrUntied(const db::Row& row) {
    return row.text(QStringLiteral("tblhak_bohyo_kbn")) == MarkerKind::空 ||
           row.integer(QStringLiteral("tblhak_dnk_no")) == 0;
}

// A comparison with NULL is never true in SQL, so the one condition drops missing names as well as
// empty ones.
db::RowSet plotsWithMarkerName(db::Database& db) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_ohaka.* FROM tbl_ohaka WHERE tbl_ohaka.tblhak_bohyo_mei > ? "
                                     "ORDER BY tbl_ohaka.tblhak_bohyo_mei ASC, tbl_ohaka.tblhak_no ASC;"),
                      {QStringLiteral("\"")});
}

// Both ends are included, and a plot without a next billing date matches no range. The bounds go
// through storedDate so that they are compared in the form the column holds.
db::RowSet plotsDueBetween(db::Database& db, const QDate& from, const QDate& to) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_ohaka.* FROM tbl_ohaka WHERE tbl_ohaka.tblhak_kanri_nxymd >= ? "
                                     "AND tbl_ohaka.tblhak_kanri_nxymd <= ? "
                                     "ORDER BY tbl_ohaka.tblhak_kanri_nxymd ASC, tbl_ohaka.tblhak_no ASC;"),
                      {storedDate(from), storedDate(to)});
}

}  // namespace records

// ---- Bulk import and export of graves ----
#include <database/statement.h>

#include "bulk_rows.h"
namespace records {

namespace {

// The first plot of the section and lot in index order; 0 when none.
qint64 plotRowidAt(db::Database& db, const QString& section, const QString& lot) {
    db::Statement find(db,
                       QStringLiteral("SELECT rowid FROM tbl_ohaka WHERE tblhak_banchi1 = ? AND tblhak_banchi2 = ? "
                                      "ORDER BY rowid LIMIT 1"),
                       {section, lot});
    return find.step() ? find.row().at(0).toLongLong() : 0;
}

// `record` is a copy because every attempt puts another number into it; a number it came with is
// overwritten. If 42 is in use, the insert changes 0 rows, the callback returns false and the next
// number is tried.
GraveImportWrite addUnderNewNumber(db::Database& db, detail::NumberRun& numbers, GravePlot record) {
    // idxhak_no is unique: a number in use stores nothing.
    static const QString insert = detail::insertIfFreeSql(tbl_ohaka, plotColumns());
    const bool stored = detail::addUnderNextFreeNumber(numbers, [&](qint16 number) {
        record.tblhak_no = number;
        return db.execute(insert, detail::insertValues(record, plotColumns())) == 1;
    });
    return stored ? GraveImportWrite::Stored : GraveImportWrite::CounterExhausted;
}

// The import's own overload, which addresses the row by rowid. Fields other than dates are written
// even when empty or 0: a record with fee 0 replaces a stored 5000, while a missing date leaves
// the stored one.
void rewritePlot(db::Database& db, const GravePlot& record, qint64 rowid) {
    QStringList fields;
    for (const auto& c : plotColumns()) {
        if (c.name == QLatin1String("tblhak_no")) continue;
        // get_if succeeds only for the date columns and yields a pointer to the member pointer,
        // hence the double dereference on `record`.
        if (const auto* date = std::get_if<OptionalDate GravePlot::*>(&c.member); date && !(record.**date)) continue;
        fields << c.name;
    }
    db.execute(detail::updateByRowidSql(tbl_ohaka, fields), detail::updateValues(record, plotColumns(), fields, rowid));
}

}  // namespace

// The look-up runs for each record and sees what the run has already stored. If a file names the
// same section and lot twice and no plot has them yet, UpdateExisting writes the second record
// over the first, RejectExisting answers PlotExists for it, and DeleteFirst, which skips the
// look-up, adds two plots.
bool importGraves(db::Database& db, GraveImportRule rule, const std::function<bool(const GraveImportWriter&)>& run) {
    const std::function<GraveImportWrite(detail::NumberRun&, const GravePlot&)> writeOne =
        [&db, rule](detail::NumberRun& numbers, const GravePlot& record) {
            if (rule != GraveImportRule::DeleteFirst) {
                const qint64 rowid = plotRowidAt(db, record.tblhak_banchi1, record.tblhak_banchi2);
                if (rowid != 0) {
                    if (rule == GraveImportRule::RejectExisting) return GraveImportWrite::PlotExists;
                    rewritePlot(db, record, rowid);
                    return GraveImportWrite::Stored;
                }
            }
            return addUnderNewNumber(db, numbers, record);
        };
    return detail::importRun(db, tbl_ohaka, rule == GraveImportRule::DeleteFirst, CounterName::お墓, writeOne, run);
}

bool walkAllPlots(db::Database& db, const std::function<void(const GravePlot&)>& visit) {
    return detail::walkWholeIndex(db, idxhak_banchi12, plotColumns(), visit);
}

}  // namespace records
