#pragma once

#include <database/database.h>
#include <database/row_set.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "households.h"
#include "record_columns.h"

// The death register (tbl_kakocho).
namespace records {

inline const QString tbl_kakocho = QStringLiteral("tbl_kakocho");
inline const QString idxkak_kakochou = QStringLiteral("idxkak_kakochou");

// tblkak_haka_kbn, named by the caption of the entry screen's option that
// stores it. The pairing is crossed on purpose: the option captioned 個人名
// stores "家" and the option captioned 家 stores "個"; stored rows rely on it.
// An entry saved with no option selected holds no value.
namespace DeceasedGraveKind {
inline const QString 個人名 = QStringLiteral("家");  // option frm11_haka1
inline const QString 家 = QStringLiteral("個");      // option frm11_haka2
inline const QString 無し = QStringLiteral("無");    // option frm11_haka3
}  // namespace DeceasedGraveKind

struct DeathRegisterEntry {
    qint16 tblkak_no = 0;
    QString tblkak_dnknameg;
    QString tblkak_dnknamek;
    QString tblkak_zokunameg;
    QString tblkak_zokunamek;
    QString tblkak_sei_gname;
    QString tblkak_sei_gyy;
    QString tblkak_sei_gmm;
    QString tblkak_sei_gdd;
    OptionalDate tblkak_sei_ymd;
    QString tblkak_mei_gname;
    QString tblkak_mei_gyy;
    QString tblkak_mei_gmm;
    QString tblkak_mei_gdd;
    OptionalDate tblkak_mei_ymd;
    QString tblkak_kaimyoug;
    QString tblkak_kaimyouk;
    qint16 tblkak_kyounen = 0;
    QString tblkak_kankeisha;
    QString tblkak_zokugara;
    QString tblkak_bikou;
    // No grave-kind option selected: no value, and the field is not written
    // (an added row holds NULL, an edited row keeps its kind).
    std::optional<QString> tblkak_haka_kbn;
    QString tblkak_haka_basho;
    qint16 tblkak_haka_no = 0;
    QString tblkak_haka_blk1;
    QString tblkak_haka_bch;
    QString tblkak_kanaidx;
    OptionalDate tblkak_add_ymd;

    static DeathRegisterEntry fromRow(const db::Row& row);
    bool operator==(const DeathRegisterEntry&) const = default;
};

// Writes the record into the add or edit buffer of a table opened on its
// table: every field in the table's order, or only the named ones.
void setFields(db::IndexedTable& table, const DeathRegisterEntry& record);
void setFields(db::IndexedTable& table, const DeathRegisterEntry& record, const QStringList& fields);

// Seek "=" (household number, household name, secular name) on idxkak_kakochou.
std::optional<DeathRegisterEntry> findDeathRegisterEntry(db::Database& db, qint16 no, const QString& householdName,
                                                         const QString& secularName);

// The household purge's sweep of the death register: every row of the
// household number goes, in one transaction, as purgeHouseholdRows sweeps.
Purged purgeDeathRegister(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead);

// ---- The death-register entry and list ----

// The secular names of the household's register, by date of death, then name.
QStringList deathRegisterNames(db::Database& db, qint16 householdNo);
// The household's register as the list shows it: every column of
// tbl_kakocho and the rowid (listRowKey), by date of death, secular name and
// rowid.
db::RowSet deathRegisterByDeath(db::Database& db, qint16 householdNo);

enum class EntryAdd {
    Stored,            // the entry is stored and the member marked deceased
    StoredNotAMember,  // stored; the household has no member of that name
    AlreadyRegistered  // the key is taken; nothing written
};
// Inserts the entry under its key (tblkak_no, tblkak_dnknameg,
// tblkak_zokunameg) and, in the same transaction, marks the household's member
// of that name deceased (no other field of the member changes).
EntryAdd registerDeathEntry(db::Database& db, const DeathRegisterEntry& entry);
// Rewrites the entry of the key of `values` with every field but the key,
// tblkak_dnknamek and tblkak_add_ymd (a grave kind without value keeps the
// stored one), provided the row is still `asRead`; no reading, or a reading of
// another row, counts as changed. afterStore runs in the transaction once the
// row is written. On Stored, asRead holds the row as it now is.
Rewrite rewriteDeathEntry(db::Database& db, std::optional<DeathRegisterEntry>& asRead, const DeathRegisterEntry& values,
                          const std::function<void()>& afterStore = {});
// Deletes the one entry when it is still `asRead` (empty: a name the screen
// never read, deleted as found). Missing: there is none.
Rewrite deleteDeathEntry(db::Database& db, qint16 householdNo, const QString& householdName, const QString& secularName,
                         const std::optional<DeathRegisterEntry>& asRead);

// The secular names of a household's death register, in name order.
QStringList deathRegisterNamesByName(db::Database& db, qint16 no);

}  // namespace records
