#pragma once

#include <database/database.h>
#include <database/row_set.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "counters.h"
#include "households.h"
#include "record_columns.h"

// The grave plots (tbl_ohaka).
namespace records {

inline const QString tbl_ohaka = QStringLiteral("tbl_ohaka");
inline const QString idxhak_no = QStringLiteral("idxhak_no");
inline const QString idxhak_banchi12 = QStringLiteral("idxhak_banchi12");
inline const QString idxhak_bohyou = QStringLiteral("idxhak_bohyou");
inline const QString idxhak_kanrinext = QStringLiteral("idxhak_kanrinext");

// tblhak_bohyo_kbn.
namespace MarkerKind {
inline const QString 家 = QStringLiteral("家");  // family grave
inline const QString 個 = QStringLiteral("個");  // individual grave
inline const QString 空 = QStringLiteral("空");  // vacant plot
}  // namespace MarkerKind

// tblhak_haiki_kbn.
namespace DisposalFlag {
inline constexpr qint16 InUse = 0;
inline constexpr qint16 Disposed = 1;
}  // namespace DisposalFlag

struct GravePlot {
    qint16 tblhak_no = 0;
    QString tblhak_banchi1;
    QString tblhak_banchi2;
    qint16 tblhak_dnk_no = 0;  // 0: tied to no household
    QString tblhak_dnk_kbn;    // HouseholdClass, or empty
    QString tblhak_dnk_nameg;
    QString tblhak_dnk_namek;
    QString tblhak_bohyo_kbn;
    QString tblhak_bohyo_mei;
    OptionalDate tblhak_shiyo_stymd;
    qint64 tblhak_shiyo_ryokin = 0;
    OptionalDate tblhak_shiyo_jrymd;
    qint64 tblhak_kanri_ryokin = 0;
    OptionalDate tblhak_kanri_jrymd;
    OptionalDate tblhak_kanri_nxymd;
    qint16 tblhak_haiki_kbn = 0;
    // No value and the zero date both mean "not disposed"; they are kept
    // apart all the same, because a change of the grave writes the zero date.
    OptionalDate tblhak_haiki_ymd;
    QString tblhak_biko;
    QString tblhak_kanaidx;
    OptionalDate tblhak_add_ymd;

    static GravePlot fromRow(const db::Row& row);
    bool operator==(const GravePlot&) const = default;
};

// True when the plot holds a disposal date: neither no value nor the zero date.
bool hasDisposalDate(const GravePlot& plot);

// Writes the record into the add or edit buffer of a table opened on
// tbl_ohaka: every field in the table's order, or only the named ones.
void setFields(db::IndexedTable& table, const GravePlot& record);
void setFields(db::IndexedTable& table, const GravePlot& record, const QStringList& fields);

// Seek "=" (management number) on idxhak_no.
std::optional<GravePlot> findPlot(db::Database& db, qint16 no);

// The household hub's grave lists and the purge's release of graves.
// Every plot tied to the household (tblhak_dnk_no), disposed ones included,
// in marker-name order.
std::vector<GravePlot> plotsOfHousehold(db::Database& db, qint16 householdNo);
// Turns every plot of the household into a vacant (空), disposed plot of no
// household under the same management number, section, lot and fees (a fee
// without a value stays without one), disposed and added on `today`; every
// other field is left without a value. Each plot is deleted and added again,
// all of them in one transaction, so a failure loses no plot. Says how many
// plots were released; Changed, and nothing released, when the purging
// screen read the household (`asRead`) and that row changed since.
Purged releasePlotsOfHousehold(db::Database& db, qint16 householdNo, const QDate& today,
                               const std::optional<Household>& asRead);

// Walks tbl_ohaka through idxhak_kanrinext (next billing date
// tblhak_kanri_nxymd) from the first row dated on or after `start`, in index
// order, stopping at the end of the table or at the first row dated after
// `end`; visits every row in between. Returns false when no row is dated on
// or after `start` (the seek found nothing), true otherwise.
bool walkPlotsByNextBilling(db::Database& db, const QDate& start, const QDate& end,
                            const std::function<void(const GravePlot&)>& visit);

// Walks every plot through idxhak_banchi12 (section, then lot, as text) from
// a seek ">=" on the empty section to the end of the table. Plots without a
// section value (NULL) lie before the seek's position and are not visited.
// Returns false when the seek found nothing.
bool walkPlotsBySectionAndLot(db::Database& db, const std::function<void(const GravePlot&)>& visit);

// The first plot of idxhak_banchi12 with the section and lot (Seek "="): the
// one the section-and-lot checks of the grave screens judge.
std::optional<GravePlot> firstPlotAt(db::Database& db, const QString& section, const QString& lot);

// The plot entry's registration: adds `plot` under its management number,
// which IssueNextNumber proposed from the counter お墓, and stores that
// number as the counter's last, in one transaction (addUnderIssuedNumber).
// A number some plot already has adds nothing, and the counter still moves
// past it.
NumberedAdd addIssuedPlot(db::Database& db, const GravePlot& plot);

// The rewrites of plot `no`, which a screen read earlier. `reading` is the
// plot as the screen read it; no reading, or a reading of another plot,
// counts as changed elsewhere. On Stored it becomes the row as now stored,
// the screen's new reading. A date of `values` without a value keeps the
// stored date.
//
// The plot entry's change: section, lot, household name, marker, the dates
// given, both fees, remarks and the add date; household number 0 and flag 0.
// Class, kana, kana index and disposal date stay.
Rewrite rewriteEnteredPlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const GravePlot& values);
// The grave change screen's change: ties the plot to values' household
// (number, name, kana, class, kana index), marker, section, lot, the dates
// given, fees, remarks; flag 0 and the zero date as disposal date. The add
// date stays.
Rewrite rewriteTiedPlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const GravePlot& values);
// 廃棄: household number 0, flag 1, disposal date `today`; the rest stays.
Rewrite disposePlot(db::Database& db, qint16 no, std::optional<GravePlot>& reading, const QDate& today);
// Deletes the plot when it is still `reading`, as the rewrites judge it.
Rewrite deletePlot(db::Database& db, qint16 no, const std::optional<GravePlot>& reading);

// The lists' queries, read afresh for every page.
// The plots of one section, by lot as text ("10" before "9"), then number.
db::RowSet plotsOfSection(db::Database& db, const QString& section);
// A row of that list that can be tied: a vacant plot (空), or one tied to no
// household, disposed or not.
bool isVacantOrUntied(const db::Row& row);
// The plots whose marker name is greater than a double quote (rows without
// a marker name are left out), by marker name, then number.
db::RowSet plotsWithMarkerName(db::Database& db);
// The plots billed next from `from` to `to`, by that date, then number, so
// that plots billed on the same day keep one order from page to page.
db::RowSet plotsDueBetween(db::Database& db, const QDate& from, const QDate& to);

}  // namespace records

// ---- Bulk import and export of graves ----
namespace records {

// How an import run treats a record whose section and lot a plot has.
enum class GraveImportRule {
    DeleteFirst,     // every plot is deleted first; every record is added under a new number
    UpdateExisting,  // the first plot of that section and lot takes the record's values
    RejectExisting,  // such a record is refused
};
enum class GraveImportWrite {
    Stored,
    PlotExists,        // RejectExisting: a plot has the section and lot; nothing written
    CounterExhausted,  // no management number is left (or the counter vanished); nothing written
};
// Writes one record: a new plot under the next management number of the
// counter (which moves to it; numbers in use are passed over), or, under
// UpdateExisting, over the first plot in idxhak_banchi12 order with the
// record's section and lot, keeping its number. A date without a value is
// not written: a changed plot keeps what it held, a new one holds none.
using GraveImportWriter = std::function<GraveImportWrite(const GravePlot& record)>;

// One import run as one transaction, as importHouseholds: with DeleteFirst
// every plot goes first (also plots tied to households; the counter stays),
// and a run that stores not one record, or whose file was cut short (`run`
// returns false), rolls back and returns false.
bool importGraves(db::Database& db, GraveImportRule rule, const std::function<bool(const GraveImportWriter&)>& run);

// Every plot in the order of idxhak_banchi12 (section, then lot, compared
// as text; plots without a section or lot first), read in one statement.
// False when the table holds no plot.
bool walkAllPlots(db::Database& db, const std::function<void(const GravePlot&)>& visit);

}  // namespace records
