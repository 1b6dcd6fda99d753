/*
 * Reads, schedules, lists, updates and deletes the memorial services kept in tbl_hohyo. One column
 * list ties the table's fields to MemorialService, and it drives reading a row, filling an edit
 * buffer and the insert that adds scheduled services. Work on one person's services goes through a
 * shared walk along idxhoy_hohyo, while work on a range of scheduled dates goes along idxhoy_yymd
 * or through an SQL query. Functions that write several rows, or a row plus a callback, open a
 * transaction or hand the work to a helper in detail, so returning before the commit stores
 * nothing.
 */
#include "memorial_services.h"

#include <algorithm>

#include "bulk_rows.h"
#include "households.h"

namespace records {

namespace {

using detail::Column;

// Pairs each field name of tbl_hohyo with the member that holds it. Reading, setFields and the
// values bound by ScheduledServiceAdd::add all follow this list, so a new field needs one entry
// here. A name paired with the wrong member of the same type still compiles and would put values
// in the wrong field in both directions.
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

MemorialService MemorialService::fromRow(const db::Row& row) { return detail::readColumns(row, serviceColumns()); }

// Fills the buffer only: the caller opens it with addNew or edit first and stores it with update
// afterwards, as addHandEnteredService does.
void setFields(db::IndexedTable& table, const MemorialService& record) {
    detail::writeColumns(table, tbl_hohyo, record, serviceColumns());
}
// The caller lists the fields it has changed, so the others keep what the row holds;
// rewriteServiceRecord depends on this.
void setFields(db::IndexedTable& table, const MemorialService& record, const QStringList& fields) {
    detail::writeColumns(table, tbl_hohyo, record, serviceColumns(), fields);
}

// The values must stand in the index's order: number, name of the deceased, scheduled date. The
// household name is not part of the key, so a caller that cares about it has to compare
// tblhoy_danknameg itself.
std::optional<MemorialService> findMemorialService(db::Database& db, qint16 no, const QString& secularName,
                                                   const QDate& scheduledDate) {
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    table.seek(QStringLiteral("="), {no, secularName, scheduledDate});
    if (table.noMatch()) return std::nullopt;
    return MemorialService::fromRow(table.row());
}

// Goes by the household number alone, so services stored under any household name with that number
// are swept, unlike deleteMemorialSchedule, which also compares the name.
Purged purgeMemorialServices(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead) {
    return detail::sweepHouseholdNumber(db, tbl_hohyo, idxhoy_hohyo, QStringLiteral("tblhoy_no"), householdNo, asRead);
}

// The record handed to visit is a temporary built for that one call, so a visitor that needs it
// later must copy it.
bool walkServicesByScheduledDate(db::Database& db, const QDate& start, const QDate& end,
                                 const std::function<void(const MemorialService&)>& visit) {
    db::IndexedTable table(db, tbl_hohyo, idxhoy_yymd);
    return detail::walkDateRange(table, QStringLiteral("tblhoy_kaiki_yymd"), start, end,
                                 [&](const db::Row& row) { visit(MemorialService::fromRow(row)); });
}

// ---- The memorial schedule of one deceased person ----

const std::vector<MemorialServiceRule>& memorialServiceRules() {
    using U = MemorialServiceRule::Unit;
    // The day of death counts as the first day and the year of death as the
    // first year; only the first anniversary is a full year on.
    static const std::vector<MemorialServiceRule> rules = {
        {QStringLiteral("49日"), U::Day, 48},      {QStringLiteral("100ｹ日"), U::Day, 99},
        {QStringLiteral("1周忌"), U::Year, 1},     {QStringLiteral("3回忌"), U::Year, 2},
        {QStringLiteral("7回忌"), U::Year, 6},     {QStringLiteral("13回忌"), U::Year, 12},
        {QStringLiteral("17回忌"), U::Year, 16},   {QStringLiteral("23回忌"), U::Year, 22},
        {QStringLiteral("27回忌"), U::Year, 26},   {QStringLiteral("33回忌"), U::Year, 32},
        {QStringLiteral("50回忌"), U::Year, 49},   {QStringLiteral("100回忌"), U::Year, 99},
        {QStringLiteral("200回忌"), U::Year, 199}, {QStringLiteral("300回忌"), U::Year, 299},
    };
    return rules;
}

// Each date is counted from the day of death and not from the service before it, so a leap-day
// shift does not carry over. A death on 2020-02-29 gives 2020-04-17 for 49日 (48 days on),
// 2021-02-28 for 1周忌 and 2032-02-29 for 13回忌 (12 years on).
QDate memorialServiceDate(const QDate& deathDate, const MemorialServiceRule& rule) {
    // QDate::addYears moves 29 February to 28 February in a common year.
    return rule.unit == MemorialServiceRule::Unit::Day ? deathDate.addDays(rule.amount)
                                                       : deathDate.addYears(rule.amount);
}

namespace {

// Adds every column of the service unless a row with its key in
// idxhoy_hohyo is there already, which SQLite tells by adding nothing. The
// unique index meets such a row exactly where a seek "=" of the key would:
// the number always holds a number and a name without value is written and
// sought as the empty text, so no part of the key is NULL (which the index
// takes for unequal to everything), but for a date without value, which no
// seek of it found either. A row that breaks a CHECK (a date past 9999) is
// still refused as an error, not taken for one already there.
class ScheduledServiceAdd {
public:
    explicit ScheduledServiceAdd(db::Database& db) : db_(db) {
        // Opened for its keys as the catalogue gives them; a file without the
        // index is refused as any table opened through it is.
        const db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
        // The column list is fixed, so the insert text is built once for the whole program. The
        // conflict clause depends on the keys of the opened file and is therefore put together for
        // each object.
        static const QString insert = detail::insertSql(tbl_hohyo, serviceColumns());
        QStringList keys;
        for (const QString& k : table.keys()) keys << db::quoteIdentifier(k);
        // SQLite accepts these columns as a conflict target only when a unique index covers
        // exactly them, which is why they are taken from the index and not written out here.
        // Naming them also limits DO NOTHING to this key. The arg call applies to the clause
        // alone, not to the insert text in front of it.
        sql_ = insert + QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(keys.join(QStringLiteral(", ")));
    }

    // Returns true when the row went in and false when its key was already there, since a skipped
    // insert changes no row. The values are bound in the order of serviceColumns(), the same list
    // the insert text was built from.
    bool add(const MemorialService& s) {
        QVariantList values;
        values.reserve(static_cast<qsizetype>(serviceColumns().size()));
        for (const Column<MemorialService>& c : serviceColumns()) values << detail::boundValue(s, c);
        return db_.execute(sql_, values) == 1;
    }

private:
    // Held by reference, so the database must outlive this object.
    db::Database& db_;
    QString sql_;
};

// Builds the record in memory only. The number, names and death date come from the person; `name`
// is the name of the service, such as 3回忌, and not a person's name.
MemorialService scheduledService(const ScheduledPerson& person, const QString& name, const QDate& date,
                                 const QDate& today) {
    MemorialService s;
    s.tblhoy_no = person.householdNo;
    s.tblhoy_danknameg = person.householdName;
    s.tblhoy_danknamek = person.householdKana;
    s.tblhoy_zokunameg = person.deceasedName;
    s.tblhoy_zokunamek = person.deceasedKana;
    s.tblhoy_kaimyog = person.posthumousName;
    s.tblhoy_kaimyok = person.posthumousKana;
    s.tblhoy_meiymd = person.deathDate;
    s.tblhoy_kaiki_mei = name;
    // The performed, booked and notice flags are all set explicitly because isDueNotice matches
    // stored values only: a service with one of them left NULL would never count as due for a
    // notice.
    s.tblhoy_kaiki_s = PerformedFlag::NotPerformed;
    s.tblhoy_kaiki_yymd = date;
    s.tblhoy_kaiki_ampm = HalfDay::午前;
    // The index comes from the household's kana, not from that of the deceased, so all services of
    // one household share it.
    s.tblhoy_kanaidx = kanaIndex(person.householdKana);
    s.tblhoy_kaiki_rs = BookedFlag::NotBooked;
    s.tblhoy_tsuchi_s = NoticeFlag::NotNoticed;
    s.tblhoy_add_ymd = today;
    // The booked, performed and notice dates stay without a value.
    return s;
}

}  // namespace

// Adds one service with a single statement and opens no transaction of its own. False means that a
// service with the same key is already stored, and that row stays as it is.
bool addMemorialService(db::Database& db, const ScheduledPerson& person, const QString& name, const QDate& date,
                        const QDate& today) {
    return ScheduledServiceAdd(db).add(scheduledService(person, name, date, today));
}

// Adds the services of memorialServiceRules() in one transaction and returns the names of those
// already there. If the dates of 49日 and 1周忌 are taken, the other twelve of the fourteen are added
// and these two names come back. The key holds the date but not the name of the service, so a
// service of another name on the same day also counts as present. An error on any rule, such as a
// date the table refuses, leaves none of the schedule stored.
QStringList generateMemorialSchedule(db::Database& db, const ScheduledPerson& person, const QDate& today) {
    QStringList skipped;
    db::Transaction transaction(db);
    // Made once before the loop, so the index keys are read and the statement is put together a
    // single time for all rules.
    ScheduledServiceAdd add(db);
    for (const MemorialServiceRule& rule : memorialServiceRules()) {
        if (!add.add(scheduledService(person, rule.name, memorialServiceDate(person.deathDate, rule), today)))
            skipped << rule.name;
    }
    transaction.commit();
    return skipped;
}

namespace {

// Visits the services of one person (household number, secular name) stored
// under the household name, in date order with services without a date
// first, until visit returns false. A service of the same number and person
// kept under another household name belongs to another entry: it is passed
// over and the walk goes on. The visitor may delete the row it is given.
// False when no row lies at or after the person's first key.
bool walkServicesOfPerson(db::IndexedTable& table, qint16 householdNo, const QString& householdName,
                          const QString& deceasedName, const std::function<bool(db::IndexedTable&)>& visit) {
    // Only the first two parts of the key are given, so the seek lands on the person's earliest
    // row, whatever its date.
    table.seek(QStringLiteral(">="), {householdNo, deceasedName});
    if (table.noMatch()) return false;
    for (; !table.eof(); table.moveNext()) {
        // Index order keeps the rows of one number and person together, so the first row that
        // differs in either ends the walk.
        if (table.integer(QStringLiteral("tblhoy_no")) != householdNo ||
            table.text(QStringLiteral("tblhoy_zokunameg")) != deceasedName)
            break;
        if (table.text(QStringLiteral("tblhoy_danknameg")) != householdName) continue;
        if (!visit(table)) break;
    }
    // True says only that the seek found some row. That row may belong to another person or
    // household name, in which case visit never ran.
    return true;
}

}  // namespace

// Removes the person's services whether performed or not, and returns how many went. It returns 0
// both when the person has none and when they are all stored under another household name.
int deleteMemorialSchedule(db::Database& db, qint16 householdNo, const QString& householdName,
                           const QString& deceasedName) {
    int deleted = 0;
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    walkServicesOfPerson(table, householdNo, householdName, deceasedName, [&](db::IndexedTable& t) {
        t.remove();
        ++deleted;
        return true;
    });
    transaction.commit();
    return deleted;
}

// The walk runs in date order, so the first service that passes the test is the earliest one and
// the walk stops there. The date must lie after today: with today at 2024-05-10, a service on that
// day is passed over and one on 2024-05-11 is returned. Whether the service is booked makes no
// difference.
std::optional<MemorialService> nextPendingService(db::Database& db, qint16 householdNo, const QString& householdName,
                                                  const QString& deceasedName, const QDate& today) {
    std::optional<MemorialService> next;
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    walkServicesOfPerson(table, householdNo, householdName, deceasedName, [&](db::IndexedTable& t) {
        MemorialService s = MemorialService::fromRow(t.row());
        // The test for a missing date has to come first, because the comparison after it
        // dereferences the date.
        if (!s.tblhoy_kaiki_yymd || *s.tblhoy_kaiki_yymd <= today || s.tblhoy_kaiki_s == PerformedFlag::Performed)
            return true;
        next = std::move(s);
        return false;
    });
    return next;
}

// ---- Lists of services, and one service's record ----

namespace {

const QString kNo = QStringLiteral("tblhoy_no");
const QString kSecularName = QStringLiteral("tblhoy_zokunameg");

// A field without a value matches no flag, not even one whose value is 0, so the NULL test stands
// before the read.
bool flagIs(const db::Row& row, const QString& field, qint16 value) {
    return !row.isNull(field) && row.integer(field) == value;
}

}  // namespace

// Distinguishes two kinds of nothing: no value when the index holds no row at or after the
// person's first key, and an empty list when there is such a row but none is this person's under
// this household name.
std::optional<std::vector<MemorialService>> servicesOfPerson(db::Database& db, qint16 no, const QString& householdName,
                                                             const QString& secularName) {
    std::vector<MemorialService> services;
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    const bool found = walkServicesOfPerson(table, no, householdName, secularName, [&](db::IndexedTable& t) {
        services.push_back(MemorialService::fromRow(t.row()));
        return true;
    });
    if (!found) return std::nullopt;
    return services;
}

// Both end dates are included, and a service without a booked date drops out because NULL meets
// neither comparison. The half day and hour get sort columns that are never NULL, and the rowid
// settles ties, so the order is the same on each run. The values bind in the order of the question
// marks: the half-day fallback first, then the two dates. The flags are not tested here;
// isBookedNotPerformed does that for a row.
db::RowSet bookedServices(db::Database& db, const QDate& from, const QDate& end) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_hohyo.*, COALESCE(tbl_hohyo.tblhoy_kaiki_ampm, ?) AS %1, "
                                     "COALESCE(tbl_hohyo.tblhoy_kaiki_hour, 0) AS %2, tbl_hohyo.rowid AS %3 "
                                     "FROM tbl_hohyo "
                                     "WHERE tbl_hohyo.tblhoy_kaiki_rymd >= ? AND tbl_hohyo.tblhoy_kaiki_rymd <= ? "
                                     "ORDER BY tbl_hohyo.tblhoy_kaiki_rymd ASC, %1 ASC, %2 ASC, %3 ASC")
                          .arg(bookingListHalfDayKey, bookingListHourKey, listRowKey),
                      {QString(QLatin1String("")), storedDate(from), storedDate(end)});
}

// The left join keeps a service whose household row is gone, with the tbl_danka columns NULL. The
// condition tbldnk_no2 = 0 picks one household row per number; without it, a number stored with
// second numbers 0 and 1 would list each of its services twice. It belongs in the ON clause, since
// in the WHERE clause it would drop the services without a household. Both end dates are included.
db::RowSet servicesScheduledBetween(db::Database& db, const QDate& start, const QDate& end) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_hohyo.*, COALESCE(tbl_hohyo.tblhoy_zokunameg, ?) AS %1, "
                                     "tbl_hohyo.rowid AS %2, "
                                     "tbl_danka.tbldnk_no1, tbl_danka.tbldnk_toshug, tbl_danka.tbldnk_jyusho1, "
                                     "tbl_danka.tbldnk_tel, tbl_danka.tbldnk_bikou FROM tbl_hohyo "
                                     "LEFT JOIN tbl_danka ON tbl_danka.tbldnk_no1 = tbl_hohyo.tblhoy_no "
                                     "AND tbl_danka.tbldnk_no2 = 0 WHERE tbl_hohyo.tblhoy_kaiki_yymd >= ? "
                                     "AND tbl_hohyo.tblhoy_kaiki_yymd <= ? "
                                     "ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC, %1 ASC, %2 ASC")
                          .arg(noticeListNameKey, listRowKey),
                      {QString(QLatin1String("")), storedDate(start), storedDate(end)});
}

// Selects by number alone, so it covers each deceased person and household name stored under it.
// Services without a scheduled date are kept and come first, as SQLite sorts NULL lowest in
// ascending order.
db::RowSet servicesOfHousehold(db::Database& db, qint16 no) {
    return db::RowSet(db,
                      QStringLiteral("SELECT tbl_hohyo.*, tbl_hohyo.rowid AS %1 FROM tbl_hohyo "
                                     "WHERE tbl_hohyo.tblhoy_no = ? ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC, %1 ASC")
                          .arg(listRowKey),
                      {no});
}

// All three flags must be stored with these values. markServicesNoticed applies the same test
// again before it writes.
bool isDueNotice(const db::Row& row) {
    return flagIs(row, QStringLiteral("tblhoy_kaiki_s"), PerformedFlag::NotPerformed) &&
           flagIs(row, QStringLiteral("tblhoy_kaiki_rs"), BookedFlag::NotBooked) &&
           flagIs(row, QStringLiteral("tblhoy_tsuchi_s"), NoticeFlag::NotNoticed);
}

bool isBookedNotPerformed(const db::Row& row) {
    return flagIs(row, QStringLiteral("tblhoy_kaiki_s"), PerformedFlag::NotPerformed) &&
           flagIs(row, QStringLiteral("tblhoy_kaiki_rs"), BookedFlag::Booked);
}

// Marks the services in the date range that are listed in `labelled` and still due, and returns
// how many it marked. A service that was booked, performed or noticed after the list was made is
// left alone. No value means the walk found no row to start from; 0 means rows were found but none
// qualified.
std::optional<int> markServicesNoticed(db::Database& db, const QDate& start, const QDate& end,
                                       const std::vector<ServiceKey>& labelled, const QDate& today) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_hohyo, idxhoy_yymd);
    int marked = 0;
    const bool found =
        detail::walkDateRange(table, QStringLiteral("tblhoy_kaiki_yymd"), start, end, [&](const db::Row& row) {
            if (!isDueNotice(row)) return;
            // The key must be built just as the caller's ServiceKey values are, since the search
            // below compares whole keys: number, name of the deceased and scheduled date.
            const ServiceKey key{static_cast<qint16>(row.integer(kNo)), row.text(kSecularName),
                                 row.date(QStringLiteral("tblhoy_kaiki_yymd")).value_or(QDate())};
            if (std::find(labelled.begin(), labelled.end(), key) == labelled.end()) return;
            // Edits the row the walk stands on, as `table` is the same object that walkDateRange
            // moves along. The two fields written leave tblhoy_kaiki_yymd, the date the walk goes
            // by, untouched.
            table.edit();
            table.setValue(QStringLiteral("tblhoy_tsuchi_s"), static_cast<int>(NoticeFlag::Noticed));
            table.setValue(QStringLiteral("tblhoy_tsuchi_ymd"), storedDate(today));
            table.update();
            ++marked;
        });
    if (!found) return std::nullopt;
    transaction.commit();
    return marked;
}

// Writes the changed fields of one service through rewriteRowAsRead, which gets the key, the row
// as read and the write step. The names and the scheduled date are not among the fields written,
// so the row keeps its key.
Rewrite rewriteServiceRecord(db::Database& db, const ServiceKey& key, std::optional<MemorialService>& asRead,
                             const ServiceRecordChange& change, const std::function<void()>& afterStore) {
    return detail::rewriteRowAsRead(
        db, tbl_hohyo, idxhoy_hohyo, {key.no, key.secularName, key.scheduledDate}, asRead,
        [&](db::IndexedTable& table) {
            // This dereferences asRead, so the step may run only when asRead holds a row; the call
            // passes Unread::Refuse for the case where it is empty.
            MemorialService s = *asRead;
            QStringList fields;
            // The booking is written only when the change carries one, and so is the performed
            // date below; leaving them out keeps the stored values and flags. With neither, five
            // fields are written; with both, twelve.
            if (change.booking) {
                s.tblhoy_kaiki_rymd = change.booking->date;
                s.tblhoy_kaiki_rs = BookedFlag::Booked;
                s.tblhoy_kaiki_ampm = change.booking->halfDay;
                s.tblhoy_kaiki_hour = change.booking->hour;
                s.tblhoy_kaiki_mint = change.booking->minute;
                fields << QStringLiteral("tblhoy_kaiki_rymd") << QStringLiteral("tblhoy_kaiki_rs")
                       << QStringLiteral("tblhoy_kaiki_ampm") << QStringLiteral("tblhoy_kaiki_hour")
                       << QStringLiteral("tblhoy_kaiki_mint");
            }
            if (change.performed) {
                s.tblhoy_kaiki_jymd = *change.performed;
                s.tblhoy_kaiki_s = PerformedFlag::Performed;
                fields << QStringLiteral("tblhoy_kaiki_jymd") << QStringLiteral("tblhoy_kaiki_s");
            }
            // These five are written on each rewrite, so the caller must fill them all in: a value
            // left empty in `change` replaces the stored one.
            s.tblhoy_ofuse = change.offering;
            s.tblhoy_kaiki_basho = change.place;
            s.tblhoy_kaiki_seshug = change.sponsor;
            s.tblhoy_zokugara = change.sponsorRelationship;
            s.tblhoy_bikou = change.remarks;
            fields << QStringLiteral("tblhoy_ofuse") << QStringLiteral("tblhoy_kaiki_basho")
                   << QStringLiteral("tblhoy_kaiki_seshug") << QStringLiteral("tblhoy_zokugara")
                   << QStringLiteral("tblhoy_bikou");
            table.edit();
            setFields(table, s, fields);
            table.update();
            // Runs after the row is written, so the callback sees the new values. The test is
            // needed because calling an empty std::function throws.
            if (afterStore) afterStore();
        },
        Unread::Refuse);
}

// Takes out the single service with this key; the person's other services stay, unlike with
// deleteMemorialSchedule.
Rewrite deleteMemorialService(db::Database& db, const ServiceKey& key, const std::optional<MemorialService>& asRead) {
    return detail::removeRowAsRead(db, tbl_hohyo, idxhoy_hohyo, {key.no, key.secularName, key.scheduledDate}, asRead);
}

// Looks for the key first, so that a service already there is reported as AlreadyRegistered and
// neither changed nor passed to afterStore. Unlike addMemorialService, it stores the record's
// fields just as the caller filled them, flags included.
ServiceAdd addHandEnteredService(db::Database& db, const MemorialService& record,
                                 const std::function<void()>& afterStore) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, tbl_hohyo, idxhoy_hohyo);
    table.seek(QStringLiteral("="), {record.tblhoy_no, record.tblhoy_zokunameg,
                                     record.tblhoy_kaiki_yymd ? QVariant(*record.tblhoy_kaiki_yymd) : QVariant()});
    if (!table.noMatch()) return ServiceAdd::AlreadyRegistered;
    table.addNew();
    setFields(table, record);
    table.update();
    // Called before the commit, so an exception thrown by the callback also undoes the new row.
    if (afterStore) afterStore();
    transaction.commit();
    return ServiceAdd::Stored;
}

}  // namespace records
