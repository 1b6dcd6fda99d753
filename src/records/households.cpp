/*
 * Reads and writes household rows (tbl_danka) and member rows (tbl_kazoku) through column lists
 * that tie field names to struct members. Rewrites and deletes that take an earlier reading hold
 * the stored row against it before they touch it. Row adds, purges and successions open their own
 * transaction, and their early returns leave before the commit. Member lists come from an index
 * walk or from SQL and share one test for who is living. The remaining code reads saved list
 * queries and moves households in bulk, where the import rule decides what a number in use means.
 */
#include "households.h"

#include <database/database_error.h>

#include <array>

namespace records {

namespace {

using detail::Column;

// Row reads, full and partial writes, the import SQL and the export walk go through this one list,
// so a column added here reaches them together. The name must be the table's own and the pointer
// must be the matching member. The list is built on the first call and then shared by reference.
const std::vector<Column<Household>>& householdColumns() {
    using H = Household;
    static const std::vector<Column<H>> columns = {
        {QStringLiteral("tbldnk_no1"), &H::tbldnk_no1},
        {QStringLiteral("tbldnk_no2"), &H::tbldnk_no2},
        {QStringLiteral("tbldnk_nameg"), &H::tbldnk_nameg},
        {QStringLiteral("tbldnk_namek"), &H::tbldnk_namek},
        {QStringLiteral("tbldnk_dnkkbn"), &H::tbldnk_dnkkbn},
        {QStringLiteral("tbldnk_toshug"), &H::tbldnk_toshug},
        {QStringLiteral("tbldnk_toshuk"), &H::tbldnk_toshuk},
        {QStringLiteral("tbldnk_yubin"), &H::tbldnk_yubin},
        {QStringLiteral("tbldnk_jyusho1"), &H::tbldnk_jyusho1},
        {QStringLiteral("tbldnk_jyusho2"), &H::tbldnk_jyusho2},
        {QStringLiteral("tbldnk_tel"), &H::tbldnk_tel},
        {QStringLiteral("tbldnk_fax"), &H::tbldnk_fax},
        {QStringLiteral("tbldnk_chiku"), &H::tbldnk_chiku},
        {QStringLiteral("tbldnk_bikou"), &H::tbldnk_bikou},
        {QStringLiteral("tbldnk_kanaidx"), &H::tbldnk_kanaidx},
        {QStringLiteral("tbldnk_haka_basho"), &H::tbldnk_haka_basho},
        {QStringLiteral("tbldnk_oyano"), &H::tbldnk_oyano},
        {QStringLiteral("tbldnk_bunkekbn"), &H::tbldnk_bunkekbn},
        {QStringLiteral("tbldnk_addymd"), &H::tbldnk_addymd},
    };
    return columns;
}

// The list for tbl_kazoku. storedFields looks fields up here by name and tells text fields by
// their QString member pointer, so a member's type also decides how a succession treats an empty
// value.
const std::vector<Column<FamilyMember>>& memberColumns() {
    using M = FamilyMember;
    static const std::vector<Column<M>> columns = {
        {QStringLiteral("tblkzk_no1"), &M::tblkzk_no1},
        {QStringLiteral("tblkzk_no2"), &M::tblkzk_no2},
        {QStringLiteral("tblkzk_dnknameg"), &M::tblkzk_dnknameg},
        {QStringLiteral("tblkzk_dnknamek"), &M::tblkzk_dnknamek},
        {QStringLiteral("tblkzk_nameg"), &M::tblkzk_nameg},
        {QStringLiteral("tblkzk_namek"), &M::tblkzk_namek},
        {QStringLiteral("tblkzk_sei_gname"), &M::tblkzk_sei_gname},
        {QStringLiteral("tblkzk_sei_gyy"), &M::tblkzk_sei_gyy},
        {QStringLiteral("tblkzk_sei_gmm"), &M::tblkzk_sei_gmm},
        {QStringLiteral("tblkzk_sei_gdd"), &M::tblkzk_sei_gdd},
        {QStringLiteral("tblkzk_sei_ymd"), &M::tblkzk_sei_ymd},
        {QStringLiteral("tblkzk_zokugara"), &M::tblkzk_zokugara},
        {QStringLiteral("tblkzk_dohkyokbn"), &M::tblkzk_dohkyokbn},
        {QStringLiteral("tblkzk_seishikbn"), &M::tblkzk_seishikbn},
        {QStringLiteral("tblkzk_yubin"), &M::tblkzk_yubin},
        {QStringLiteral("tblkzk_jusho1"), &M::tblkzk_jusho1},
        {QStringLiteral("tblkzk_jusho2"), &M::tblkzk_jusho2},
        {QStringLiteral("tblkzk_tel"), &M::tblkzk_tel},
        {QStringLiteral("tblkzk_fax"), &M::tblkzk_fax},
        {QStringLiteral("tblkzk_chiku"), &M::tblkzk_chiku},
        {QStringLiteral("tblkzk_bikou"), &M::tblkzk_bikou},
        {QStringLiteral("tblkzk_kanaidx"), &M::tblkzk_kanaidx},
        {QStringLiteral("tblkzk_add_ymd"), &M::tblkzk_add_ymd},
    };
    return columns;
}

}  // namespace

Household Household::fromRow(const db::Row& row) { return detail::readColumns(row, householdColumns()); }

FamilyMember FamilyMember::fromRow(const db::Row& row) { return detail::readColumns(row, memberColumns()); }

void setFields(db::IndexedTable& table, const Household& record) {
    detail::writeColumns(table, tbl_danka, record, householdColumns());
}
// Writes into the buffer that addNew() or edit() has opened; the caller still has to call update()
// to store it. Fields not named keep their stored values in an edited row.
void setFields(db::IndexedTable& table, const Household& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_danka, record, householdColumns(), fields);
}
void setFields(db::IndexedTable& table, const FamilyMember& record) {
    detail::writeColumns(table, tbl_kazoku, record, memberColumns());
}
void setFields(db::IndexedTable& table, const FamilyMember& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_kazoku, record, memberColumns(), fields);
}

// Households: tbl_danka.

std::optional<Household> findHousehold(db::Database& db, qint16 no1, qint16 no2) {
    // The key is the pair of numbers. Both must be given, since one no1 can have several rows that
    // differ in no2.
    db::IndexedTable table(db, tbl_danka, idxdnk_no);
    table.seek(QStringLiteral("="), {no1, no2});
    if (table.noMatch()) return std::nullopt;
    return Household::fromRow(table.row());
}

// beforeStore runs only once the numbers are found free, and inside the transaction, so what it
// writes through the same db is committed together with the new row. With numbers in use the
// function returns before the callback, and nothing is written.
HouseholdAdd addHouseholdRow(db::Database& db, const Household& record, const std::function<void()>& beforeStore) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_danka, idxdnk_no);
    table.seek(QStringLiteral("="), {record.tbldnk_no1, record.tbldnk_no2});
    if (!table.noMatch()) return HouseholdAdd::NumberInUse;
    if (beforeStore) beforeStore();
    table.addNew();
    setFields(table, record);
    table.update();
    transaction.commit();
    return HouseholdAdd::Stored;
}

Rewrite rewriteHouseholdRow(db::Database& db, const Household& record, std::optional<Household>& asRead,
                            const std::function<void()>& beforeStore) {
    // Leaves out the two numbers, which are the key, and also tbldnk_oyano, tbldnk_bunkekbn and
    // tbldnk_addymd. Values for these in the caller's record are ignored and the row keeps its
    // own.
    static const QStringList rewritten = {
        QStringLiteral("tbldnk_nameg"),  QStringLiteral("tbldnk_namek"),   QStringLiteral("tbldnk_dnkkbn"),
        QStringLiteral("tbldnk_yubin"),  QStringLiteral("tbldnk_jyusho1"), QStringLiteral("tbldnk_jyusho2"),
        QStringLiteral("tbldnk_tel"),    QStringLiteral("tbldnk_fax"),     QStringLiteral("tbldnk_chiku"),
        QStringLiteral("tbldnk_bikou"),  QStringLiteral("tbldnk_kanaidx"), QStringLiteral("tbldnk_haka_basho"),
        QStringLiteral("tbldnk_toshug"), QStringLiteral("tbldnk_toshuk"),
    };
    return detail::rewriteRowAsRead(
        db, tbl_danka, idxdnk_no, {record.tbldnk_no1, record.tbldnk_no2}, asRead,
        [&](db::IndexedTable& table) {
            // Runs only when the row has been found and accepted, and before the row itself is
            // edited.
            if (beforeStore) beforeStore();
            table.edit();
            setFields(table, record, rewritten);
            table.update();
        },
        Unread::Refuse);
}

// Passes Unread::Refuse, unlike deleteFamilyMemberRow, which keeps the default: a household is not
// deleted on its number alone, without a reading to compare.
Rewrite deleteHouseholdRow(db::Database& db, qint16 no1, qint16 no2, const std::optional<Household>& asRead) {
    return detail::removeRowAsRead(db, tbl_danka, idxdnk_no, {no1, no2}, asRead, Unread::Refuse);
}

namespace detail {

// Without a reading there is nothing to compare, so the sweep may go ahead. With one, the row is
// sought under the reading's own numbers, and only Stored counts as unchanged. A household row
// that has gone meanwhile therefore stops the sweep too.
bool householdStillAsRead(db::Database& db, const std::optional<Household>& asRead) {
    if (!asRead) return true;
    db::IndexedTable households(db, tbl_danka, idxdnk_no);
    return seekAsRead(households, {asRead->tbldnk_no1, asRead->tbldnk_no2}, asRead, Unread::Write) == Rewrite::Stored;
}

// Works on an index whose leading column is numberField, so that the rows of one number lie next
// to each other. For number 7 in an index holding 5, 7, 7, 9, the seek lands on the first 7, the
// loop removes two rows and stops at 9, and purged.rows is 2. The household is checked inside the
// same transaction and before the first delete.
Purged sweepHouseholdNumber(db::Database& db, const QString& table, const QString& index, const QString& numberField,
                            qint16 householdNo, const std::optional<Household>& asRead) {
    db::Transaction transaction(db);
    if (!householdStillAsRead(db, asRead)) return {Rewrite::Changed};
    db::IndexedTable rows(db, table, index);
    rows.seek(QStringLiteral(">="), {householdNo});
    if (rows.noMatch()) return {Rewrite::Missing};
    Purged purged{Rewrite::Stored};
    // The number is tested on each row because the index runs straight on into the next household;
    // without the test the loop would delete to the end of the table.
    for (; !rows.eof() && rows.integer(numberField) == householdNo; rows.moveNext()) {
        rows.remove();
        ++purged.rows;
    }
    transaction.commit();
    return purged;
}

}  // namespace detail

// Sweeps by tbldnk_no1 alone, so the rows of every tbldnk_no2 under that number go, not just the
// one in asRead.
Purged purgeHouseholdRows(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead) {
    return detail::sweepHouseholdNumber(db, tbl_danka, idxdnk_no, QStringLiteral("tbldnk_no1"), householdNo, asRead);
}

// The reading compared here is that of the household, not of its members. When a reading is
// passed, this has to run before purgeHouseholdRows: once the household row is deleted,
// householdStillAsRead fails and the members stay, with Changed as the answer.
Purged purgeFamilyMembers(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead) {
    return detail::sweepHouseholdNumber(db, tbl_kazoku, idxkzk_kazoku, QStringLiteral("tblkzk_no1"), householdNo,
                                        asRead);
}

// Members: tbl_kazoku.

std::optional<FamilyMember> findFamilyMember(db::Database& db, qint16 no1, const QString& householdName,
                                             const QString& memberName) {
    // A member is identified by household number, household name and own name together, so the
    // same name in another household does not match.
    db::IndexedTable table(db, tbl_kazoku, idxkzk_kazoku);
    table.seek(QStringLiteral("="), {no1, householdName, memberName});
    if (table.noMatch()) return std::nullopt;
    return FamilyMember::fromRow(table.row());
}

// Seeks the first row of the number and walks the index while the number stays the same. An
// unknown number and a household without living members both give an empty list.
std::vector<FamilyMember> livingMembersOf(db::Database& db, qint16 no1) {
    std::vector<FamilyMember> members;
    db::IndexedTable table(db, tbl_kazoku, idxkzk_no);
    table.seek(QStringLiteral("="), {no1});
    if (table.noMatch()) return members;
    const QString number = QStringLiteral("tblkzk_no1");
    for (; !table.eof() && table.integer(number) == no1; table.moveNext()) {
        if (isLivingMember(table.row())) members.push_back(FamilyMember::fromRow(table.row()));
    }
    return members;
}

// A member whose status holds no value does not count as living. The null test comes first so that
// an empty status is never compared as a number. The member lists in this code filter through this
// function, so a change here affects them together.
bool isLivingMember(const db::Row& row) {
    const QString status = QStringLiteral("tblkzk_seishikbn");
    return !row.isNull(status) && row.integer(status) == LifeStatus::Living;
}

// The date 1 January of year 1, given as the birth key of a member without a birth date. It lies
// before real birth dates, so the key agrees with the place the query gives such a member.
QDate noBirthDateKey() { return QDate(1, 1, 1); }

// The bound values follow the order of the question marks: name key, birth key, household number.
// The key columns are extra; tblkzk_nameg and tblkzk_sei_ymd still come back as stored, NULL
// included. The rowid ends the sort, so two members with the same birth date and name keep a fixed
// order, and it is returned under listRowKey to tell such rows apart.
db::RowSet familyMembersByBirth(db::Database& db, qint16 no1) {
    // SQLite puts a member without a birth date (NULL) first in this order,
    // which is where the key columns' lowest values put him too.
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_kazoku.*, COALESCE(tbl_kazoku.tblkzk_nameg, ?) AS %1, "
                                     "COALESCE(tbl_kazoku.tblkzk_sei_ymd, ?) AS %2, tbl_kazoku.rowid AS %3 "
                                     "FROM tbl_kazoku WHERE tbl_kazoku.tblkzk_no1 = ? "
                                     "ORDER BY tbl_kazoku.tblkzk_sei_ymd ASC, tbl_kazoku.tblkzk_nameg ASC, %3 ASC")
                          .arg(familyListNameKey, familyListBirthKey, listRowKey),
                      {QString(QLatin1String("")), noBirthDateKey(), no1});
}

// The key is sought first, and a name in use returns before anything is written or called. Here
// the callback follows the write, unlike in addHouseholdRow, but it still comes before the commit,
// so its own writes through db are committed with the new member.
MemberAdd addFamilyMemberRow(db::Database& db, const FamilyMember& record, const std::function<void()>& afterStore) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_kazoku, idxkzk_kazoku);
    table.seek(QStringLiteral("="), {record.tblkzk_no1, record.tblkzk_dnknameg, record.tblkzk_nameg});
    if (!table.noMatch()) return MemberAdd::NameInUse;
    table.addNew();
    setFields(table, record);
    table.update();
    if (afterStore) afterStore();
    transaction.commit();
    return MemberAdd::Stored;
}

Rewrite rewriteFamilyMemberRow(db::Database& db, qint16 no1, const QString& householdName, const QString& memberName,
                               const FamilyMember& record, std::optional<FamilyMember>& asRead,
                               const std::function<void()>& afterStore) {
    // Leaves out tblkzk_no1, tblkzk_no2, both household names and tblkzk_nameg. The row is chosen
    // by the function's arguments, so a different name in the record does not rename the member.
    static const QStringList rewritten = {
        QStringLiteral("tblkzk_namek"),    QStringLiteral("tblkzk_sei_gname"), QStringLiteral("tblkzk_sei_gyy"),
        QStringLiteral("tblkzk_sei_gmm"),  QStringLiteral("tblkzk_sei_gdd"),   QStringLiteral("tblkzk_sei_ymd"),
        QStringLiteral("tblkzk_zokugara"), QStringLiteral("tblkzk_dohkyokbn"), QStringLiteral("tblkzk_seishikbn"),
        QStringLiteral("tblkzk_yubin"),    QStringLiteral("tblkzk_jusho1"),    QStringLiteral("tblkzk_jusho2"),
        QStringLiteral("tblkzk_tel"),      QStringLiteral("tblkzk_fax"),       QStringLiteral("tblkzk_chiku"),
        QStringLiteral("tblkzk_bikou"),    QStringLiteral("tblkzk_kanaidx"),   QStringLiteral("tblkzk_add_ymd"),
    };
    return detail::rewriteRowAsRead(db, tbl_kazoku, idxkzk_kazoku, {no1, householdName, memberName}, asRead,
                                    [&](db::IndexedTable& table) {
                                        table.edit();
                                        setFields(table, record, rewritten);
                                        table.update();
                                        // Called after the row is written but still within the
                                        // rewrite, so it does not run when the row is missing or
                                        // was changed elsewhere.
                                        if (afterStore) afterStore();
                                    });
}

Rewrite deleteFamilyMemberRow(db::Database& db, qint16 no1, const QString& householdName, const QString& memberName,
                              const std::optional<FamilyMember>& asRead) {
    return detail::removeRowAsRead(db, tbl_kazoku, idxkzk_kazoku, {no1, householdName, memberName}, asRead);
}

// Gives the same members as livingMembersOf, but oldest first, with those who have no birth date
// at the head.
std::vector<FamilyMember> livingMembersByBirth(db::Database& db, qint16 no1) {
    std::vector<FamilyMember> members;
    for (db::RowSet rows = familyMembersByBirth(db, no1); !rows.eof(); rows.moveNext())
        if (isLivingMember(rows.row())) members.push_back(FamilyMember::fromRow(rows.row()));
    return members;
}

// Changes the status field alone and compares with no earlier reading. It opens no transaction of
// its own, so a caller that needs the status to change together with other rows has to hold one
// around the call. False means there is no such member and nothing was written.
bool setMemberLifeStatus(db::Database& db, qint16 householdNo, const QString& householdName, const QString& name,
                         qint16 status) {
    db::IndexedTable table(db, tbl_kazoku, idxkzk_kazoku);
    table.seek(QStringLiteral("="), {householdNo, householdName, name});
    if (table.noMatch()) return false;
    table.edit();
    table.setValue(QStringLiteral("tblkzk_seishikbn"), static_cast<int>(status));
    table.update();
    return true;
}

// A value other than ByBirthDate sorts by name. Neither query filters by status; the living test
// is applied row by row, so both orders list the same people.
QStringList livingMemberNames(db::Database& db, qint16 no, SponsorOrder order) {
    QStringList names;
    db::RowSet rows = order == SponsorOrder::ByBirthDate
                          ? familyMembersByBirth(db, no)
                          : db::RowSet(db,
                                       QStringLiteral("SELECT tbl_kazoku.* FROM tbl_kazoku WHERE tbl_kazoku.tblkzk_no1 "
                                                      "= ? ORDER BY tbl_kazoku.tblkzk_nameg ASC"),
                                       {no});
    for (; !rows.eof(); rows.moveNext())
        if (isLivingMember(rows.row())) names << rows.text(QStringLiteral("tblkzk_nameg"));
    return names;
}

// Saved queries over tbl_danka: the household list by kana row.

const QStringList& kanaListFields() {
    // The order matters: readKanaList reads these fields by position, 0 for tbldnk_no1 up to 7 for
    // tbldnk_bikou. A field added, removed or moved here needs the array size, the loop bound and
    // the row assignments there changed with it.
    static const QStringList fields = {
        QStringLiteral("tbldnk_no1"),    QStringLiteral("tbldnk_nameg"), QStringLiteral("tbldnk_namek"),
        QStringLiteral("tbldnk_toshug"), QStringLiteral("tbldnk_chiku"), QStringLiteral("tbldnk_jyusho1"),
        QStringLiteral("tbldnk_tel"),    QStringLiteral("tbldnk_bikou"),
    };
    return fields;
}

// Checks the saved query's columns before running it. A query that offers all the fields but
// tbldnk_tel gives LacksFields with that one name in missingFields and no rows. The loop collects
// all absent names instead of stopping at the first, so the caller can report them at once.
KanaList readKanaList(db::Database& db, const QString& savedQuery) {
    KanaList list;
    // The catalogue names the query's columns; a name it does not know has none.
    const QStringList& columns = db.columns(savedQuery);
    if (columns.isEmpty()) {
        list.status = KanaList::Status::Missing;
        return list;
    }
    for (const QString& field : kanaListFields())
        if (!columns.contains(field)) list.missingFields << field;
    if (!list.missingFields.isEmpty()) {
        list.status = KanaList::Status::LacksFields;
        return list;
    }
    // A table or query name cannot be bound as a parameter in SQL, so it is quoted as an
    // identifier and put into the text.
    db::Statement query(db, QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(savedQuery));
    // Only the list's eight columns are read, found once by name.
    std::array<int, 8> at{};
    // The saved query may return its columns in another order or have extra ones. If tbldnk_tel is
    // its third column, at[6] becomes 2, and text(6) reads that column. The field check above is
    // what keeps indexOf from giving -1 here.
    for (int i = 0; i < 8; ++i) at[i] = static_cast<int>(query.columnNames()->indexOf(kanaListFields()[i]));
    const auto text = [&](int i) { return query.text(at[i]); };
    while (query.step()) {
        KanaListRow row;
        row.tbldnk_no1 = text(0);
        row.tbldnk_nameg = text(1);
        row.tbldnk_namek = text(2);
        row.tbldnk_toshug = text(3);
        row.tbldnk_chiku = text(4);
        row.tbldnk_jyusho1 = text(5);
        row.tbldnk_tel = text(6);
        row.tbldnk_bikou = text(7);
        list.rows.push_back(std::move(row));
    }
    return list;
}

// A succession: one household row and one member row.

namespace {

// The fields a rewrite stores: a text field that holds no value keeps none
// when its new text is empty, so that a row written by other means reads as
// it did.
template <class R>
QStringList storedFields(const db::Row& current, const R& record, const std::vector<detail::Column<R>>& columns,
                         const QStringList& fields) {
    // Only one case drops a field: it is text, the stored value is NULL and the new text is empty.
    // NULL with new text "abc" is written, and a stored "abc" with an empty new text is written
    // too, which clears it. Fields that are not text, and names the column list does not hold, are
    // passed on as they are.
    QStringList stored;
    for (const QString& field : fields) {
        const auto it =
            std::find_if(columns.begin(), columns.end(), [&](const detail::Column<R>& c) { return c.name == field; });
        bool keepNoValue = false;
        if (it != columns.end()) {
            if (const auto* text = std::get_if<QString R::*>(&it->member))
                keepNoValue = (record.**text).isEmpty() && current.isNull(field);
        }
        if (!keepNoValue) stored << field;
    }
    return stored;
}

}  // namespace

// The member is read first because the household is found through the member's number, always with
// second number 0. Without the member both parts of the reading stay empty.
SuccessionReading readSuccessionRows(db::Database& db, const SuccessionKeys& keys) {
    SuccessionReading reading;
    reading.member = findFamilyMember(db, keys.memberNo1, keys.householdName, keys.memberName);
    if (reading.member) reading.household = findHousehold(db, reading.member->tblkzk_no1, 0);
    return reading;
}

// Rewrites the household row and then the member row in one transaction, each compared with its
// part of asRead. Only Changed stops the work: it returns before the commit, so a household row
// already written is not kept when the member turns out to be changed. A Missing result for one
// row does not stop the other from being stored.
SuccessionRewrite storeSuccession(db::Database& db, const SuccessionKeys& keys, const Household& household,
                                  const FamilyMember& head, SuccessionReading& asRead) {
    // The same fields as in rewriteHouseholdRow except tbldnk_haka_basho, which a succession
    // leaves as it is.
    static const QStringList householdFields = {
        QStringLiteral("tbldnk_nameg"),  QStringLiteral("tbldnk_namek"),   QStringLiteral("tbldnk_dnkkbn"),
        QStringLiteral("tbldnk_yubin"),  QStringLiteral("tbldnk_jyusho1"), QStringLiteral("tbldnk_jyusho2"),
        QStringLiteral("tbldnk_tel"),    QStringLiteral("tbldnk_fax"),     QStringLiteral("tbldnk_chiku"),
        QStringLiteral("tbldnk_bikou"),  QStringLiteral("tbldnk_kanaidx"), QStringLiteral("tbldnk_toshug"),
        QStringLiteral("tbldnk_toshuk"),
    };
    // Compared with rewriteFamilyMemberRow, the reading of the member's name (tblkzk_namek) and
    // the birth fields are left out, so a succession does not alter them.
    static const QStringList memberFields = {
        QStringLiteral("tblkzk_zokugara"), QStringLiteral("tblkzk_dohkyokbn"), QStringLiteral("tblkzk_seishikbn"),
        QStringLiteral("tblkzk_yubin"),    QStringLiteral("tblkzk_jusho1"),    QStringLiteral("tblkzk_jusho2"),
        QStringLiteral("tblkzk_tel"),      QStringLiteral("tblkzk_fax"),       QStringLiteral("tblkzk_chiku"),
        QStringLiteral("tblkzk_bikou"),    QStringLiteral("tblkzk_kanaidx"),   QStringLiteral("tblkzk_add_ymd"),
    };
    db::Transaction transaction(db);
    // The rewrites work on a copy, since they may update the reading they are given. The caller's
    // asRead must keep describing the rows as they were if the function returns before the commit.
    SuccessionReading reading = asRead;
    SuccessionRewrite result;
    db::IndexedTable households(db, tbl_danka, idxdnk_no);
    result.household =
        detail::rewriteAsRead(households, {keys.householdNo1, keys.householdNo2}, reading.household, [&] {
            // Worked out from the row as it is now stored, before edit() opens the buffer, because
            // the test for NULL needs the old values.
            const QStringList stored = storedFields(households.row(), household, householdColumns(), householdFields);
            households.edit();
            setFields(households, household, stored);
            households.update();
        });
    if (result.household == Rewrite::Changed) return result;
    db::IndexedTable members(db, tbl_kazoku, idxkzk_kazoku);
    result.member =
        detail::rewriteAsRead(members, {keys.memberNo1, keys.householdName, keys.memberName}, reading.member, [&] {
            const QStringList stored = storedFields(members.row(), head, memberColumns(), memberFields);
            members.edit();
            setFields(members, head, stored);
            members.update();
        });
    // The two rows are one succession: neither is stored over a change made
    // elsewhere to the other.
    if (result.member == Rewrite::Changed) return result;
    transaction.commit();
    // Handed back only after the commit, so the caller's reading never describes rows that were
    // not kept.
    asRead = reading;
    return result;
}

}  // namespace records

// ---- Bulk import and export of households ----
#include <database/statement.h>

#include "bulk_rows.h"
namespace records {

namespace {

// Adds the household unless its numbers are in use (idxdnk_no is unique):
// false when nothing was stored.
bool insertHouseholdIfFree(db::Database& db, const Household& record) {
    // Can be kept for the whole run of the program, as it is built only from the table name and
    // the fixed column list.
    static const QString sql = detail::insertIfFreeSql(tbl_danka, householdColumns());
    // The statement reports how many rows it stored: 1 for a new household, 0 when the numbers are
    // taken.
    return db.execute(sql, detail::insertValues(record, householdColumns())) == 1;
}

// Adds the household, or rewrites every field but the numbers of the one
// stored under its numbers.
void insertOrRewriteHousehold(db::Database& db, const Household& record) {
    // Built on each call, unlike the insert above, because the key columns are taken from the
    // index definition of the database passed in.
    const QString sql = detail::insertOrRewriteSql(tbl_danka, householdColumns(), db.indexInfo(idxdnk_no).keys);
    db.execute(sql, detail::insertValues(record, householdColumns()));
}

// Issues past numbers in use, so a counter that lags behind the table never
// refuses a record.
HouseholdImportWrite writeUnderIssuedNumber(db::Database& db, detail::NumberRun& numbers, Household& record) {
    // The callback answers false for a number in use, which asks for the next one. If 41 is taken
    // and 42 is free, the record is tried under 41 and stored under 42. The record is changed in
    // place, so the caller sees the issued number; after CounterExhausted it may still carry the
    // last number tried.
    const bool stored = detail::addUnderNextFreeNumber(numbers, [&](qint16 number) {
        record.tbldnk_no1 = number;
        record.tbldnk_no2 = 0;
        return insertHouseholdIfFree(db, record);
    });
    return stored ? HouseholdImportWrite::Stored : HouseholdImportWrite::CounterExhausted;
}

}  // namespace

// Builds the function that writes one record under the chosen rule and hands it to
// detail::importRun together with the caller's run. The writer holds db by reference, so it must
// not be used after the database is closed.
bool importHouseholds(db::Database& db, HouseholdImportRule rule,
                      const std::function<bool(const HouseholdImportWriter&)>& run) {
    const std::function<HouseholdImportWrite(detail::NumberRun&, Household&)> writeOne =
        [&db, rule](detail::NumberRun& numbers, Household& record) {
            switch (rule) {
                case HouseholdImportRule::IssueNumbers:
                    return writeUnderIssuedNumber(db, numbers, record);
                case HouseholdImportRule::UpdateExisting:
                    insertOrRewriteHousehold(db, record);
                    return HouseholdImportWrite::Stored;
                // Leaves the switch for the plain insert below, which stores a new household and
                // answers NumberInUse for an existing one without touching it.
                case HouseholdImportRule::RejectExisting:
                    break;
            }
            return insertHouseholdIfFree(db, record) ? HouseholdImportWrite::Stored : HouseholdImportWrite::NumberInUse;
        };
    // The flag is true only for IssueNumbers, the one rule whose writer takes numbers from the
    // NumberRun; the other two store the numbers the record brings.
    return detail::importRun(db, tbl_danka, rule == HouseholdImportRule::IssueNumbers, CounterName::檀家, writeOne,
                             run);
}

// Reads through the same column list the import writes, so an exported household carries the
// fields an import can store again.
bool walkAllHouseholds(db::Database& db, const std::function<void(const Household&)>& visit) {
    return detail::walkWholeIndex(db, idxdnk_no, householdColumns(), visit);
}

}  // namespace records
