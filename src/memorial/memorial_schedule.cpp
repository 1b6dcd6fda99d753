/*
 * Passes the person in HandOverRecord to the records functions that write or delete that person's
 * memorial services. The record is read at the moment of the call, so it must already hold the
 * right person.
 */
#include "memorial_schedule.h"

#include <database/database.h>
#include <hand_over_record.h>
#include <memorial_services.h>
#include <messages/messages.h>

#include <QDate>

namespace 法要登録 {

void GenerateMemorialSchedule() {
    const HandOverRecordFields& r = HandOverRecord;
    records::ScheduledPerson person;
    person.householdNo = r.HouseholdNo;
    person.householdName = r.HouseholdName;
    person.householdKana = r.HouseholdKana;
    person.deceasedName = r.DeceasedName;
    person.deceasedKana = r.DeceasedKana;
    person.posthumousName = r.PosthumousName;
    person.posthumousKana = r.PosthumousKana;
    person.deathDate = r.DeathDate;
    db::Database db;
    // The list holds the names of the services not written; each gets its own message, and an
    // empty list shows none.
    const QStringList skipped = records::generateMemorialSchedule(db, person, QDate::currentDate());
    for (const QString& name : skipped) {
        messages::exclamation(QStringLiteral("法要 登録"), QStringLiteral("既に法要の") + name +
                                                               QStringLiteral("は登録されています確認してください"));
    }
}

}  // namespace 法要登録

namespace 法要削除 {

void DeleteMemorialSchedule() {
    const HandOverRecordFields& r = HandOverRecord;
    db::Database db;
    // Number, household name and secular name pick the person.
    records::deleteMemorialSchedule(db, r.HouseholdNo, r.HouseholdName, r.DeceasedName);
}

}  // namespace 法要削除
