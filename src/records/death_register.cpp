#include "death_register.h"

#include "households.h"

namespace records {

namespace {

using detail::Column;

const std::vector<Column<DeathRegisterEntry>>& entryColumns() {
    using E = DeathRegisterEntry;
    static const std::vector<Column<E>> columns = {
        {QStringLiteral("tblkak_no"), &E::tblkak_no},
        {QStringLiteral("tblkak_dnknameg"), &E::tblkak_dnknameg},
        {QStringLiteral("tblkak_dnknamek"), &E::tblkak_dnknamek},
        {QStringLiteral("tblkak_zokunameg"), &E::tblkak_zokunameg},
        {QStringLiteral("tblkak_zokunamek"), &E::tblkak_zokunamek},
        {QStringLiteral("tblkak_sei_gname"), &E::tblkak_sei_gname},
        {QStringLiteral("tblkak_sei_gyy"), &E::tblkak_sei_gyy},
        {QStringLiteral("tblkak_sei_gmm"), &E::tblkak_sei_gmm},
        {QStringLiteral("tblkak_sei_gdd"), &E::tblkak_sei_gdd},
        {QStringLiteral("tblkak_sei_ymd"), &E::tblkak_sei_ymd},
        {QStringLiteral("tblkak_mei_gname"), &E::tblkak_mei_gname},
        {QStringLiteral("tblkak_mei_gyy"), &E::tblkak_mei_gyy},
        {QStringLiteral("tblkak_mei_gmm"), &E::tblkak_mei_gmm},
        {QStringLiteral("tblkak_mei_gdd"), &E::tblkak_mei_gdd},
        {QStringLiteral("tblkak_mei_ymd"), &E::tblkak_mei_ymd},
        {QStringLiteral("tblkak_kaimyoug"), &E::tblkak_kaimyoug},
        {QStringLiteral("tblkak_kaimyouk"), &E::tblkak_kaimyouk},
        {QStringLiteral("tblkak_kyounen"), &E::tblkak_kyounen},
        {QStringLiteral("tblkak_kankeisha"), &E::tblkak_kankeisha},
        {QStringLiteral("tblkak_zokugara"), &E::tblkak_zokugara},
        {QStringLiteral("tblkak_bikou"), &E::tblkak_bikou},
        {QStringLiteral("tblkak_haka_kbn"), &E::tblkak_haka_kbn},
        {QStringLiteral("tblkak_haka_basho"), &E::tblkak_haka_basho},
        {QStringLiteral("tblkak_haka_no"), &E::tblkak_haka_no},
        {QStringLiteral("tblkak_haka_blk1"), &E::tblkak_haka_blk1},
        {QStringLiteral("tblkak_haka_bch"), &E::tblkak_haka_bch},
        {QStringLiteral("tblkak_kanaidx"), &E::tblkak_kanaidx},
        {QStringLiteral("tblkak_add_ymd"), &E::tblkak_add_ymd},
    };
    return columns;
}

const std::vector<Column<MemorialService>>& serviceColumns() {
    using S = MemorialService;
    static const std::vector<Column<S>> columns = {
        {QStringLiteral("tblhoy_no"), &S::tblhoy_no},
        {QStringLiteral("tblhoy_danknameg"), &S::tblhoy_danknameg},
        {QStringLiteral("tblhoy_danknamek"), &S::tblhoy_danknamek},
        {QStringLiteral("tblhoy_zokunameg"), &S::tblhoy_zokunameg},
        {QStringLiteral("tblhoy_zokunamek"), &S::tblhoy_zokunamek},
        {QStringLiteral("tblhoy_kaimyog"), &S::tblhoy_kaimyog},
        {QStringLiteral("tblhoy_kaimyok"), &S::tblhoy_kaimyok},
        {QStringLiteral("tblhoy_meiymd"), &S::tblhoy_meiymd},
        {QStringLiteral("tblhoy_zokugara"), &S::tblhoy_zokugara},
        {QStringLiteral("tblhoy_kaiki_mei"), &S::tblhoy_kaiki_mei},
        {QStringLiteral("tblhoy_kaiki_yymd"), &S::tblhoy_kaiki_yymd},
        {QStringLiteral("tblhoy_kaiki_s"), &S::tblhoy_kaiki_s},
        {QStringLiteral("tblhoy_kaiki_jymd"), &S::tblhoy_kaiki_jymd},
        {QStringLiteral("tblhoy_kaiki_rs"), &S::tblhoy_kaiki_rs},
        {QStringLiteral("tblhoy_kaiki_rymd"), &S::tblhoy_kaiki_rymd},
        {QStringLiteral("tblhoy_kaiki_ampm"), &S::tblhoy_kaiki_ampm},
        {QStringLiteral("tblhoy_kaiki_hour"), &S::tblhoy_kaiki_hour},
        {QStringLiteral("tblhoy_kaiki_mint"), &S::tblhoy_kaiki_mint},
        {QStringLiteral("tblhoy_kaiki_basho"), &S::tblhoy_kaiki_basho},
        {QStringLiteral("tblhoy_kaiki_seshug"), &S::tblhoy_kaiki_seshug},
        {QStringLiteral("tblhoy_ofuse"), &S::tblhoy_ofuse},
        {QStringLiteral("tblhoy_tsuchi_s"), &S::tblhoy_tsuchi_s},
        {QStringLiteral("tblhoy_tsuchi_ymd"), &S::tblhoy_tsuchi_ymd},
        {QStringLiteral("tblhoy_kanaidx"), &S::tblhoy_kanaidx},
        {QStringLiteral("tblhoy_bikou"), &S::tblhoy_bikou},
        {QStringLiteral("tblhoy_add_ymd"), &S::tblhoy_add_ymd},
    };
    return columns;
}

}  // namespace

DeathRegisterEntry DeathRegisterEntry::fromRow(const db::Row& row) { return detail::readColumns(row, entryColumns()); }

MemorialService MemorialService::fromRow(const db::Row& row) { return detail::readColumns(row, serviceColumns()); }

void setFields(db::IndexedTable& table, const DeathRegisterEntry& record) {
    detail::writeColumns(table, tbl_kakocho, record, entryColumns());
}
void setFields(db::IndexedTable& table, const DeathRegisterEntry& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_kakocho, record, entryColumns(), fields);
}
void setFields(db::IndexedTable& table, const MemorialService& record) {
    detail::writeColumns(table, tbl_hohyo, record, serviceColumns());
}
void setFields(db::IndexedTable& table, const MemorialService& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_hohyo, record, serviceColumns(), fields);
}

std::optional<DeathRegisterEntry> findDeathRegisterEntry(db::Database& db, qint16 no, const QString& householdName,
                                                         const QString& secularName) {
    db::IndexedTable table(db, tbl_kakocho, idxkak_kakochou);
    table.seek(QStringLiteral("="), {no, householdName, secularName});
    if (table.noMatch()) return std::nullopt;
    return DeathRegisterEntry::fromRow(table.row());
}

std::optional<MemorialService> findMemorialService(db::Database& db, qint16 no, const QString& secularName,
                                                   const QDate& scheduledDate) {
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    table.seek(QStringLiteral("="), {no, secularName, scheduledDate});
    if (table.noMatch()) return std::nullopt;
    return MemorialService::fromRow(table.row());
}

std::optional<int> purgeMemorialServices(db::Database& db, qint16 householdNo) {
    return detail::sweepHouseholdNumber(db, tbl_hohyo, idxhoy_hohyo, QStringLiteral("tblhoy_no"), householdNo);
}

std::optional<int> purgeDeathRegister(db::Database& db, qint16 householdNo) {
    return detail::sweepHouseholdNumber(db, tbl_kakocho, idxkak_kakochou, QStringLiteral("tblkak_no"), householdNo);
}

bool walkServicesByScheduledDate(db::Database& db, const QDate& start, const QDate& end,
                                 const std::function<void(const MemorialService&)>& visit) {
    db::IndexedTable table(db, tbl_hohyo, idxhoy_yymd);
    return detail::walkDateRange(table, QStringLiteral("tblhoy_kaiki_yymd"), start, end,
                                 [&](const db::Row& row) { visit(MemorialService::fromRow(row)); });
}

}  // namespace records
