#pragma once

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>
#include <database/row_set.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "record_columns.h"
#include "record_values.h"

// Households (tbl_danka) and their members (tbl_kazoku), with the value sets
// their fields hold.
namespace records {

// KanaIndex, written into every *_kanaidx field, is records::kanaIndex
// (record_values.h).

// --- Households: tbl_danka ---------------------------------------------

inline const QString tbl_danka = QStringLiteral("tbl_danka");
inline const QString idxdnk_no = QStringLiteral("idxdnk_no");

// tbldnk_dnkkbn, and the household class held with a plot (tblhak_dnk_kbn).
namespace HouseholdClass {
inline const QString 檀家 = QStringLiteral("檀家");
inline const QString 一般 = QStringLiteral("一般");
}  // namespace HouseholdClass

// tbldnk_haka_basho and tblkak_haka_basho: where the grave lies.
namespace GravePlace {
inline const QString 境内 = QStringLiteral("境内");
inline const QString 境外 = QStringLiteral("境外");
}  // namespace GravePlace

struct Household {
    qint16 tbldnk_no1 = 0;
    qint16 tbldnk_no2 = 0;
    QString tbldnk_nameg;
    QString tbldnk_namek;
    QString tbldnk_dnkkbn;
    QString tbldnk_toshug;
    QString tbldnk_toshuk;
    QString tbldnk_yubin;
    QString tbldnk_jyusho1;
    QString tbldnk_jyusho2;
    QString tbldnk_tel;
    QString tbldnk_fax;
    QString tbldnk_chiku;
    QString tbldnk_bikou;
    QString tbldnk_kanaidx;
    QString tbldnk_haka_basho;
    qint16 tbldnk_oyano = 0;
    QString tbldnk_bunkekbn;
    OptionalDate tbldnk_addymd;

    // Reads the row's columns of this table; a column the row lacks keeps
    // its default, NULL reads as 0, the empty text or no date.
    static Household fromRow(const db::Row& row);
    bool operator==(const Household&) const = default;
};

// Writes the record into the add or edit buffer of a table opened on the
// record's table: every field in the table's order, or only the named ones
// (in the order named). Naming a field that is not the record's, or a table
// that is not its table, throws db::DatabaseError. The members' setFields
// below work the same way.
void setFields(db::IndexedTable& table, const Household& record);
void setFields(db::IndexedTable& table, const Household& record, const QStringList& fields);

// Seek "=" (no1, no2) on idxdnk_no.
std::optional<Household> findHousehold(db::Database& db, qint16 no1, qint16 no2);

// Row operations, each on the key (tbldnk_no1, tbldnk_no2) of the record
// through idxdnk_no. `beforeStore` runs inside the operation's transaction
// just before the row is written (a typed district is learnt there), so a
// failed write leaves neither.
enum class HouseholdAdd { Stored, NumberInUse };
// A key already present is refused: nothing is stored, beforeStore does not run.
HouseholdAdd addHouseholdRow(db::Database& db, const Household& record, const std::function<void()>& beforeStore = {});
// Rewrites every field but the two numbers, tbldnk_oyano, tbldnk_bunkekbn and
// tbldnk_addymd, when the row is still as the screen read it (`asRead`).
// The screen writes only a household it looked up: an empty asRead is a
// look-up that found no row, or the screen's own delete, so a row under the
// key now was stored elsewhere since: Changed. On Stored asRead becomes the
// row as stored; on Missing and Changed nothing is written and beforeStore
// does not run.
Rewrite rewriteHouseholdRow(db::Database& db, const Household& record, std::optional<Household>& asRead,
                            const std::function<void()>& beforeStore = {});
// Deletes the one row when it is still `asRead`, an empty one judged as by
// rewriteHouseholdRow; members, graves, death register and services stay.
// Missing: no row has the key.
Rewrite deleteHouseholdRow(db::Database& db, qint16 no1, qint16 no2, const std::optional<Household>& asRead);

// The purge's sweep: deletes every row carrying the household number,
// whatever second number or name it was stored under, in one transaction,
// and says how many rows went; Missing when no row lies at or after the
// number in index order. When the purging screen read the household
// (`asRead`), nothing is swept unless that row is still as read: Changed.
// purgeFamilyMembers below does the same for the members.
Purged purgeHouseholdRows(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead);

// --- Saved queries over tbl_danka --------------------------------------

// The household list by kana row: one saved query per tab, read whole into a
// copy, so that nothing of it stays open while the list is shown.
struct KanaListRow {
    // The texts of the fields the list shows, as the query gives them (no
    // value reads as the empty text).
    QString tbldnk_no1;
    QString tbldnk_nameg;
    QString tbldnk_namek;
    QString tbldnk_toshug;
    QString tbldnk_chiku;
    QString tbldnk_jyusho1;
    QString tbldnk_tel;
    QString tbldnk_bikou;
    bool operator==(const KanaListRow&) const = default;
};
struct KanaList {
    enum class Status {
        Read,         // rows holds the query's rows in its order
        Missing,      // the file holds no saved query of that name
        LacksFields,  // the query lacks the fields in missingFields
    };
    Status status = Status::Read;
    QStringList missingFields;
    std::vector<KanaListRow> rows;
};
// The fields of KanaListRow, in the list's column order.
const QStringList& kanaListFields();
KanaList readKanaList(db::Database& db, const QString& savedQuery);

// ---- Bulk import and export of households ----

// How an import run treats the household numbers of its records.
enum class HouseholdImportRule {
    IssueNumbers,    // every household row is deleted first; each record gets the counter's next number
    UpdateExisting,  // the record's own numbers; a household stored under them is rewritten
    RejectExisting,  // the record's own numbers; a household stored under them refuses the record
};
enum class HouseholdImportWrite {
    Stored,
    NumberInUse,       // RejectExisting: a household is stored under the numbers; nothing written
    CounterExhausted,  // IssueNumbers: the counter stands at 32767 (or vanished); nothing written
};
// Writes one record. With IssueNumbers it sets the record's numbers to the
// issued number and 0 first, and the counter moves to that number.
using HouseholdImportWriter = std::function<HouseholdImportWrite(Household& record)>;

// One import run as one transaction: with IssueNumbers every household row
// goes first (members, graves, the death register, the services and the
// counter stay); then `run` writes its records through the writer and
// everything it did, also through other records calls on `db`, is committed
// when it returns. An exception, or a program killed meanwhile, leaves the
// tables as they were before the run. `run` returns false when its file was
// cut short (it ends in the middle of a record). With IssueNumbers a run
// that stores not one record (a file in another encoding, say), or whose
// file was cut short, would leave the register emptied of what it did not
// store: it rolls back instead and returns false.
bool importHouseholds(db::Database& db, HouseholdImportRule rule,
                      const std::function<bool(const HouseholdImportWriter&)>& run);

// Every household row in the order of idxdnk_no (rows without a number
// first), read in one statement. False when the table holds no row.
bool walkAllHouseholds(db::Database& db, const std::function<void(const Household&)>& visit);

// --- Members: tbl_kazoku ----------------------------------------------

inline const QString tbl_kazoku = QStringLiteral("tbl_kazoku");
inline const QString idxkzk_kazoku = QStringLiteral("idxkzk_kazoku");
inline const QString idxkzk_no = QStringLiteral("idxkzk_no");

// tblkzk_seishikbn.
namespace LifeStatus {
inline constexpr qint16 Living = 0;
inline constexpr qint16 Deceased = 1;
}  // namespace LifeStatus

// tblkzk_dohkyokbn.
namespace Cohabitation {
inline const QString 同居 = QStringLiteral("0");
inline const QString 別居 = QStringLiteral("1");
}  // namespace Cohabitation

struct FamilyMember {
    qint16 tblkzk_no1 = 0;
    qint16 tblkzk_no2 = 0;
    QString tblkzk_dnknameg;
    QString tblkzk_dnknamek;
    QString tblkzk_nameg;
    QString tblkzk_namek;
    QString tblkzk_sei_gname;
    QString tblkzk_sei_gyy;
    QString tblkzk_sei_gmm;
    QString tblkzk_sei_gdd;
    OptionalDate tblkzk_sei_ymd;
    QString tblkzk_zokugara;
    QString tblkzk_dohkyokbn;
    qint16 tblkzk_seishikbn = 0;
    QString tblkzk_yubin;
    QString tblkzk_jusho1;
    QString tblkzk_jusho2;
    QString tblkzk_tel;
    QString tblkzk_fax;
    QString tblkzk_chiku;
    QString tblkzk_bikou;
    QString tblkzk_kanaidx;
    OptionalDate tblkzk_add_ymd;

    static FamilyMember fromRow(const db::Row& row);
    bool operator==(const FamilyMember&) const = default;
};

void setFields(db::IndexedTable& table, const FamilyMember& record);
void setFields(db::IndexedTable& table, const FamilyMember& record, const QStringList& fields);

// Seek "=" (household number, household name, member name) on idxkzk_kazoku.
std::optional<FamilyMember> findFamilyMember(db::Database& db, qint16 no1, const QString& householdName,
                                             const QString& memberName);

// The living members of household no1 (Seek "=" on idxkzk_no), in index order.
std::vector<FamilyMember> livingMembersOf(db::Database& db, qint16 no1);
// A member row of tbl_kazoku whose life status is living; a status with no
// value does not count as living.
bool isLivingMember(const db::Row& row);
// The members of household no1, living and deceased, by birth date, name and
// rowid; members without a birth date come first. Besides every column of
// tbl_kazoku each row carries its list key in columns of its own: the name
// (a name without value as the empty text), the birth date, where a member
// without one counts as born on noBirthDateKey(), the lowest date, and the
// rowid (listRowKey), so that the key of every row meets a search from the
// keys before it and no member ever falls out of the paged list.
inline const QString familyListNameKey = QStringLiteral("key_nameg");
inline const QString familyListBirthKey = QStringLiteral("key_sei_ymd");
QDate noBirthDateKey();
db::RowSet familyMembersByBirth(db::Database& db, qint16 no1);
enum class MemberAdd { Stored, NameInUse };
// Adds the member under its key (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg)
// of idxkzk_kazoku; a key already present, living or deceased, is refused and
// nothing is stored. `afterStore` runs inside the same transaction once the
// row is stored (the screen learns its pick-list values there), so a failure
// leaves neither.
MemberAdd addFamilyMemberRow(db::Database& db, const FamilyMember& record,
                             const std::function<void()>& afterStore = {});
// Rewrites the member (no1, householdName, memberName) with the record's
// fields but the key and household ones (tblkzk_no1, tblkzk_no2,
// tblkzk_dnknameg, tblkzk_dnknamek, tblkzk_nameg), when the row is still as
// the screen read it (`asRead`, empty when the screen never read this name:
// the rewrite goes ahead; on Stored the row as stored). `afterStore` runs
// inside the same transaction once the row is stored.
Rewrite rewriteFamilyMemberRow(db::Database& db, qint16 no1, const QString& householdName, const QString& memberName,
                               const FamilyMember& record, std::optional<FamilyMember>& asRead,
                               const std::function<void()>& afterStore = {});
// Deletes that one member's row when it is still `asRead` (empty: a name
// the screen never read, deleted as found); its death register and services
// stay. Missing: no such member.
Rewrite deleteFamilyMemberRow(db::Database& db, qint16 no1, const QString& householdName, const QString& memberName,
                              const std::optional<FamilyMember>& asRead);

// The purge's sweep of the members, as purgeHouseholdRows.
Purged purgeFamilyMembers(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead);

// The living members of household no1 as familyMembersByBirth lists them.
std::vector<FamilyMember> livingMembersByBirth(db::Database& db, qint16 no1);
// The names of a household's living members, either by birth date and then
// name, or by name alone.
enum class SponsorOrder { ByBirthDate, ByName };
QStringList livingMemberNames(db::Database& db, qint16 no, SponsorOrder order);
// Sets the life status of the member (household number, household name,
// name); false: no such member, nothing written.
bool setMemberLifeStatus(db::Database& db, qint16 householdNo, const QString& householdName, const QString& name,
                         qint16 status);

// --- A succession: one household row and one member row ----------------

// The rows of one succession: the household row (idxdnk_no) and the new
// head's member row (idxkzk_kazoku).
struct SuccessionKeys {
    qint16 householdNo1 = 0;
    qint16 householdNo2 = 0;
    qint16 memberNo1 = 0;
    QString householdName;
    QString memberName;
};
// Both rows as the screen read them when the new head was picked; no value
// where there was no row.
struct SuccessionReading {
    std::optional<Household> household;
    std::optional<FamilyMember> member;
};
// The member (memberNo1, householdName, memberName) and, when found, the
// household (its tblkzk_no1, 0) that a succession to him rewrites.
SuccessionReading readSuccessionRows(db::Database& db, const SuccessionKeys& keys);
struct SuccessionRewrite {
    Rewrite household = Rewrite::Missing;
    Rewrite member = Rewrite::Missing;
};
// One transaction. The household row takes what a succession passes on:
// names, class, contact data, district, remarks, kana index and the head's
// name and kana; the other fields stay. The member row becomes the head:
// relationship, cohabitation, life status, contact data, district, remarks,
// kana index and the date of the write; the names, kana and birth date stay.
// A text field that holds no value keeps none when its new text is empty. A
// missing row is not written and the other still is; when either row was
// changed since asRead, neither is written. On commit asRead becomes the
// rows as stored.
SuccessionRewrite storeSuccession(db::Database& db, const SuccessionKeys& keys, const Household& household,
                                  const FamilyMember& head, SuccessionReading& asRead);

namespace detail {
// Inside a purge step's transaction: true when the purging screen read no
// household row, or the row it read is still there as read.
bool householdStillAsRead(db::Database& db, const std::optional<Household>& asRead);
// The shared sweep: seeks ">=" the number alone, then deletes in index order
// while the rows carry the number, all once householdStillAsRead.
Purged sweepHouseholdNumber(db::Database& db, const QString& table, const QString& index, const QString& numberField,
                            qint16 householdNo, const std::optional<Household>& asRead);
}  // namespace detail

}  // namespace records
