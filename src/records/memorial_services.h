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

// The memorial services (tbl_hohyo), and the memorial schedule of one person.
namespace records {

inline const QString tbl_hohyo = QStringLiteral("tbl_hohyo");
inline const QString idxhoy_hohyo = QStringLiteral("idxhoy_hohyo");
inline const QString idxhoy_yymd = QStringLiteral("idxhoy_yymd");

// tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_tsuchi_s: each goes only from 0 to 1.
namespace PerformedFlag {
inline constexpr qint16 NotPerformed = 0;
inline constexpr qint16 Performed = 1;
}  // namespace PerformedFlag
namespace BookedFlag {
inline constexpr qint16 NotBooked = 0;
inline constexpr qint16 Booked = 1;
}  // namespace BookedFlag
namespace NoticeFlag {
inline constexpr qint16 NotNoticed = 0;
inline constexpr qint16 Noticed = 1;
}  // namespace NoticeFlag

// tblhoy_kaiki_ampm.
namespace HalfDay {
inline const QString 午前 = QStringLiteral("1");
inline const QString 午後 = QStringLiteral("2");
}  // namespace HalfDay

struct MemorialService {
    qint16 tblhoy_no = 0;
    QString tblhoy_danknameg;
    QString tblhoy_danknamek;
    QString tblhoy_zokunameg;
    QString tblhoy_zokunamek;
    QString tblhoy_kaimyog;
    QString tblhoy_kaimyok;
    OptionalDate tblhoy_meiymd;
    QString tblhoy_zokugara;
    QString tblhoy_kaiki_mei;
    OptionalDate tblhoy_kaiki_yymd;
    qint16 tblhoy_kaiki_s = 0;
    OptionalDate tblhoy_kaiki_jymd;
    qint16 tblhoy_kaiki_rs = 0;
    OptionalDate tblhoy_kaiki_rymd;
    QString tblhoy_kaiki_ampm;
    qint16 tblhoy_kaiki_hour = 0;
    qint16 tblhoy_kaiki_mint = 0;
    QString tblhoy_kaiki_basho;
    QString tblhoy_kaiki_seshug;
    qint64 tblhoy_ofuse = 0;
    qint16 tblhoy_tsuchi_s = 0;
    OptionalDate tblhoy_tsuchi_ymd;
    QString tblhoy_kanaidx;
    QString tblhoy_bikou;
    OptionalDate tblhoy_add_ymd;

    static MemorialService fromRow(const db::Row& row);
    bool operator==(const MemorialService&) const = default;
};

// Writes the record into the add or edit buffer of a table opened on its
// table: every field in the table's order, or only the named ones.
void setFields(db::IndexedTable& table, const MemorialService& record);
void setFields(db::IndexedTable& table, const MemorialService& record, const QStringList& fields);

// Seek "=" (household number, secular name, scheduled date) on idxhoy_hohyo.
std::optional<MemorialService> findMemorialService(db::Database& db, qint16 no, const QString& secularName,
                                                   const QDate& scheduledDate);

// The household purge's sweep of the services: every row of the household
// number goes, in one transaction, as purgeHouseholdRows sweeps.
Purged purgeMemorialServices(db::Database& db, qint16 householdNo, const std::optional<Household>& asRead);

// Walks tbl_hohyo through idxhoy_yymd from the first row dated on or after
// `start`, in index order, stopping at the end of the table or at the first
// row dated after `end`; visits every row in between. Returns false when no
// row is dated on or after `start` (the seek found nothing), true otherwise.
bool walkServicesByScheduledDate(db::Database& db, const QDate& start, const QDate& end,
                                 const std::function<void(const MemorialService&)>& visit);

// ---- The memorial schedule of one deceased person ----

// One standard service: its name, stored character for character, and its
// distance from the date of death in days or in calendar years.
struct MemorialServiceRule {
    QString name;
    enum class Unit { Day, Year } unit;
    int amount;
};
// The fourteen standard services, in the order they are written.
const std::vector<MemorialServiceRule>& memorialServiceRules();
// The date of death plus the rule's amount; a year rule keeps month and day,
// 29 February falling on 28 February in a year that is not a leap year.
QDate memorialServiceDate(const QDate& deathDate, const MemorialServiceRule& rule);

// The person whose services are written, and the names copied into them.
struct ScheduledPerson {
    qint16 householdNo = 0;
    QString householdName;
    QString householdKana;
    QString deceasedName;
    QString deceasedKana;
    QString posthumousName;
    QString posthumousKana;
    QDate deathDate;
};
// Writes one scheduled service unless the person (household number, secular
// name) already has a service on that date; false: nothing written.
bool addMemorialService(db::Database& db, const ScheduledPerson& person, const QString& name, const QDate& date,
                        const QDate& today);
// Writes the fourteen standard services in one transaction and returns the
// names of those not written because the person already had a service on
// their date, in rule order.
QStringList generateMemorialSchedule(db::Database& db, const ScheduledPerson& person, const QDate& today);
// Deletes every service of the person (household number, household name,
// secular name), whatever its state, in one transaction; a service of the same
// number and person stored under another household name is passed over and
// kept. Returns how many went.
int deleteMemorialSchedule(db::Database& db, qint16 householdNo, const QString& householdName,
                           const QString& deceasedName);
// The person's first service dated after `today` that is not performed, among
// the services stored under the household name; nothing when there is none.
std::optional<MemorialService> nextPendingService(db::Database& db, qint16 householdNo, const QString& householdName,
                                                  const QString& deceasedName, const QDate& today);

// ---- Lists of services, and one service's record ----

// The services of one deceased person (household number and secular name),
// in scheduled-date order from the earliest, however many there are. Rows of
// the number and name stored under another household name are passed over.
// Nothing (no value) when no service at all lies at or after the person's
// first key in idxhoy_hohyo.
std::optional<std::vector<MemorialService>> servicesOfPerson(db::Database& db, qint16 no, const QString& householdName,
                                                             const QString& secularName);

// The booking list: every service whose booked date lies from `from` to
// `end`, by booked date, half-day, start hour and rowid. Besides the columns
// of tbl_hohyo each row carries the half-day and hour of its list key with no
// value read as the empty text and 0 (bookingListHalfDayKey,
// bookingListHourKey), and its rowid (listRowKey).
inline const QString bookingListHalfDayKey = QStringLiteral("key_kaiki_ampm");
inline const QString bookingListHourKey = QStringLiteral("key_kaiki_hour");
db::RowSet bookedServices(db::Database& db, const QDate& from, const QDate& end);
// The notice list: every service scheduled from `start` to `end`, by
// scheduled date, secular name (noticeListNameKey, a name without value as
// the empty text) and rowid (listRowKey), so that paging neither skips nor
// repeats one.
// Each row carries its household's (tbldnk_no1 and tbldnk_no2 0) number,
// head, address, telephone and remarks, all without value when the file has
// no such household, so that a page needs no look-up of its own per row.
inline const QString noticeListNameKey = QStringLiteral("key_zokunameg");
db::RowSet servicesScheduledBetween(db::Database& db, const QDate& start, const QDate& end);
// The services of one household by scheduled date, then rowid (listRowKey).
db::RowSet servicesOfHousehold(db::Database& db, qint16 no);

// Due a notice: neither performed, booked nor noticed.
bool isDueNotice(const db::Row& row);
// Booked and not performed: what the booking list shows.
bool isBookedNotPerformed(const db::Row& row);

// The key of a service in idxhoy_hohyo.
struct ServiceKey {
    qint16 no = 0;
    QString secularName;
    QDate scheduledDate;
    bool operator==(const ServiceKey&) const = default;
};

// The notice run's marking: walks the range through idxhoy_yymd and marks
// noticed (notice date `today`) each service still due whose key is among
// `labelled`, in one transaction. Nothing (no value) when no service is
// scheduled on or after `start`; otherwise the number marked.
std::optional<int> markServicesNoticed(db::Database& db, const QDate& start, const QDate& end,
                                       const std::vector<ServiceKey>& labelled, const QDate& today);

// What the service record screen's 更新 writes. A booking or a performance
// without value leaves the stored one as it was.
struct ServiceBooking {
    QDate date;
    QString halfDay;
    qint16 hour = 0;
    qint16 minute = 0;
};
struct ServiceRecordChange {
    std::optional<ServiceBooking> booking;
    std::optional<QDate> performed;
    qint64 offering = 0;
    QString place;
    QString sponsor;
    QString sponsorRelationship;
    QString remarks;
};
// Rewrites the service `key` when it is still as the screen read it
// (`asRead`; no value: the screen found no such service, which counts as
// changed). `afterStore` runs inside the same transaction once the row is
// stored. On Stored, asRead holds the row as it now is.
Rewrite rewriteServiceRecord(db::Database& db, const ServiceKey& key, std::optional<MemorialService>& asRead,
                             const ServiceRecordChange& change, const std::function<void()>& afterStore = {});
// Deletes the one service when it is still `asRead` (empty: a key the screen
// was handed or typed but never read, deleted as found). Missing: there is
// none with the key.
Rewrite deleteMemorialService(db::Database& db, const ServiceKey& key, const std::optional<MemorialService>& asRead);

enum class ServiceAdd { Stored, AlreadyRegistered };
// Adds a service entered by hand under its key; a key already present is
// refused and nothing is stored. `afterStore` as above.
ServiceAdd addHandEnteredService(db::Database& db, const MemorialService& record,
                                 const std::function<void()>& afterStore = {});

}  // namespace records
