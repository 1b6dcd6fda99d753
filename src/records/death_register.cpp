/*
 * Keeps the death register: looks up, lists, adds, rewrites and deletes its entries. A single
 * entry is addressed by household number, household name and secular name together, while the
 * lists and the purge go by household number alone. Adding an entry also marks the matching
 * household member as deceased, in the same transaction. Rewriting and deleting take the entry as
 * the caller read it and leave the comparison with the stored row to the shared helpers in detail.
 */
#include "death_register.h"

#include "households.h"

namespace records {

namespace {

using detail::Column;

// The one mapping between columns and members, used for reading and for writing. It is built on
// the first call and lives until the program ends, so the returned reference stays valid. The
// names in rewriteDeathEntry's list must match names here.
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

}  // namespace

DeathRegisterEntry DeathRegisterEntry::fromRow(const db::Row& row) { return detail::readColumns(row, entryColumns()); }

// Writes the whole template, key columns and tblkak_add_ymd included, which suits a new row. The
// overload below writes just the named columns and leaves the others of the row alone.
void setFields(db::IndexedTable& table, const DeathRegisterEntry& record) {
    detail::writeColumns(table, tbl_kakocho, record, entryColumns());
}
void setFields(db::IndexedTable& table, const DeathRegisterEntry& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_kakocho, record, entryColumns(), fields);
}

// All three key parts must match: the same secular name under another household name is a
// different entry. The row is read only after noMatch has been ruled out.
std::optional<DeathRegisterEntry> findDeathRegisterEntry(db::Database& db, qint16 no, const QString& householdName,
                                                         const QString& secularName) {
    db::IndexedTable table(db, tbl_kakocho, idxkak_kakochou);
    table.seek(QStringLiteral("="), {no, householdName, secularName});
    if (table.noMatch()) return std::nullopt;
    return DeathRegisterEntry::fromRow(table.row());
}

Purged purgeDeathRegister(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead) {
    return detail::sweepHouseholdNumber(db, tbl_kakocho, idxkak_kakochou, QStringLiteral("tblkak_no"), householdNo,
                                        asRead);
}

// ---- The death-register entry and list ----

QStringList deathRegisterNames(db::Database& db, qint16 householdNo) {
    QStringList names;
    // Takes its order from deathRegisterByDeath, so the names come by date of death and not
    // alphabetically; deathRegisterNamesByName gives the other order.
    for (db::RowSet rows = deathRegisterByDeath(db, householdNo); !rows.eof(); rows.moveNext())
        names << rows.text(QStringLiteral("tblkak_zokunameg"));
    return names;
}

db::RowSet deathRegisterByDeath(db::Database& db, qint16 householdNo) {
    // The rowid is selected under the name in listRowKey, which fills both places of %1, so each
    // listed row can be told apart. It is also the last sort key: two entries with the same date
    // and the same name still come in a fixed order. Rows whose date is NULL come first, as SQLite
    // sorts them.
    return db::RowSet(
        db,
        QStringLiteral("SELECT tbl_kakocho.*, tbl_kakocho.rowid AS %1 FROM tbl_kakocho "
                       "WHERE tbl_kakocho.tblkak_no = ? "
                       "ORDER BY tbl_kakocho.tblkak_mei_ymd ASC, tbl_kakocho.tblkak_zokunameg ASC, %1 ASC")
            .arg(listRowKey),
        {householdNo});
}

EntryAdd registerDeathEntry(db::Database& db, const DeathRegisterEntry& entry) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_kakocho, idxkak_kakochou);
    table.seek(QStringLiteral("="), {entry.tblkak_no, entry.tblkak_dnknameg, entry.tblkak_zokunameg});
    // A taken key ends the call before anything is written, and the member's status is not touched
    // either.
    if (!table.noMatch()) return EntryAdd::AlreadyRegistered;
    table.addNew();
    setFields(table, entry);
    table.update();
    // Runs before the commit, so the new entry and the member's status are stored together or not
    // at all. A false result does not undo the entry: it is committed all the same, and the caller
    // learns of it through StoredNotAMember.
    const bool member =
        setMemberLifeStatus(db, entry.tblkak_no, entry.tblkak_dnknameg, entry.tblkak_zokunameg, LifeStatus::Deceased);
    transaction.commit();
    return member ? EntryAdd::Stored : EntryAdd::StoredNotAMember;
}

Rewrite rewriteDeathEntry(db::Database& db, std::optional<DeathRegisterEntry>& asRead, const DeathRegisterEntry& values,
                          const std::function<void()>& afterStore) {
    // The columns a rewrite may change. Left out are the three key columns, tblkak_dnknamek and
    // tblkak_add_ymd: whatever `values` holds in the last two is ignored, and the row keeps its
    // own. A column added to the template is not rewritten until it is named here too.
    static const QStringList rewritten = {
        QStringLiteral("tblkak_zokunamek"),  QStringLiteral("tblkak_sei_gname"), QStringLiteral("tblkak_sei_gyy"),
        QStringLiteral("tblkak_sei_gmm"),    QStringLiteral("tblkak_sei_gdd"),   QStringLiteral("tblkak_sei_ymd"),
        QStringLiteral("tblkak_mei_gname"),  QStringLiteral("tblkak_mei_gyy"),   QStringLiteral("tblkak_mei_gmm"),
        QStringLiteral("tblkak_mei_gdd"),    QStringLiteral("tblkak_mei_ymd"),   QStringLiteral("tblkak_kaimyoug"),
        QStringLiteral("tblkak_kaimyouk"),   QStringLiteral("tblkak_kyounen"),   QStringLiteral("tblkak_kankeisha"),
        QStringLiteral("tblkak_zokugara"),   QStringLiteral("tblkak_bikou"),     QStringLiteral("tblkak_haka_kbn"),
        QStringLiteral("tblkak_haka_basho"), QStringLiteral("tblkak_haka_no"),   QStringLiteral("tblkak_haka_blk1"),
        QStringLiteral("tblkak_haka_bch"),   QStringLiteral("tblkak_kanaidx"),
    };
    // The row is sought by the key in `values`, so that key has to be the one of the entry that
    // was read; an entry cannot be renamed this way. Refuse means that without a reading an entry
    // found there is not overwritten.
    return detail::rewriteRowAsRead(
        db, tbl_kakocho, idxkak_kakochou, {values.tblkak_no, values.tblkak_dnknameg, values.tblkak_zokunameg}, asRead,
        [&](db::IndexedTable& table) {
            table.edit();
            setFields(table, values, rewritten);
            table.update();
            // Reached only once the row has been updated, so the caller's follow-up work does not
            // run for a refused rewrite. An empty function is allowed and skipped.
            if (afterStore) afterStore();
        },
        Unread::Refuse);
}

Rewrite deleteDeathEntry(db::Database& db, qint16 householdNo, const QString& householdName, const QString& secularName,
                         const std::optional<DeathRegisterEntry>& asRead) {
    return detail::removeRowAsRead(db, tbl_kakocho, idxkak_kakochou, {householdNo, householdName, secularName}, asRead);
}

QStringList deathRegisterNamesByName(db::Database& db, qint16 no) {
    QStringList names;
    // Names are not made distinct: a number with the same secular name under two household names
    // lists it twice. A number without entries gives an empty list.
    db::RowSet rows(db,
                    QStringLiteral("SELECT tbl_kakocho.tblkak_zokunameg FROM tbl_kakocho "
                                   "WHERE tbl_kakocho.tblkak_no = ? ORDER BY tbl_kakocho.tblkak_zokunameg ASC"),
                    {no});
    for (; !rows.eof(); rows.moveNext()) names << rows.text(QStringLiteral("tblkak_zokunameg"));
    return names;
}

}  // namespace records
