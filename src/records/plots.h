#pragma once

#include <database/database.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
// all of them in one transaction, so a failure loses no plot. Returns how
// many plots were released.
int releasePlotsOfHousehold(db::Database& db, qint16 householdNo, const QDate& today);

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

}  // namespace records
