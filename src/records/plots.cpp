#include "plots.h"

namespace records {

namespace {

using detail::Column;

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

bool hasDisposalDate(const GravePlot& plot) {
    return plot.tblhak_haiki_ymd && *plot.tblhak_haiki_ymd != db::zeroDate();
}

void setFields(db::IndexedTable& table, const GravePlot& record) {
    detail::writeColumns(table, tbl_ohaka, record, plotColumns());
}
void setFields(db::IndexedTable& table, const GravePlot& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_ohaka, record, plotColumns(), fields);
}

std::optional<GravePlot> findPlot(db::Database& db, qint16 no) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_no);
    table.seek(QStringLiteral("="), {no});
    if (table.noMatch()) return std::nullopt;
    return GravePlot::fromRow(table.row());
}

bool walkPlotsByNextBilling(db::Database& db, const QDate& start, const QDate& end,
                            const std::function<void(const GravePlot&)>& visit) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_kanrinext);
    return detail::walkDateRange(table, QStringLiteral("tblhak_kanri_nxymd"), start, end,
                                 [&](const db::Row& row) { visit(GravePlot::fromRow(row)); });
}

bool walkPlotsBySectionAndLot(db::Database& db, const std::function<void(const GravePlot&)>& visit) {
    db::IndexedTable table(db, tbl_ohaka, idxhak_banchi12);
    table.seek(QStringLiteral(">="), {QString(QLatin1String(""))});
    if (table.noMatch()) return false;
    for (; !table.eof(); table.moveNext()) visit(GravePlot::fromRow(table.row()));
    return true;
}

}  // namespace records
