/*
 * Carries a picked list row to the next screen through the shared HandOverRecord: personKeysOfRow
 * packs the row's keys, and the hand-over functions read them back from the pick. The rest looks
 * up a service's household and reports a missing one.
 */
#include "service_widgets.h"

#include <database/database.h>
#include <database/row.h>
#include <hand_over_record.h>
#include <screens/screen.h>
#include <widgets/paged_list_grid.h>

#include <QLabel>

namespace service_widgets {

namespace {
// Packing and reading back must use the same names: a key that is not found reads as 0 or as empty
// text.
const QString kNo = QStringLiteral("no");
const QString kHouseholdName = QStringLiteral("householdName");
const QString kSecularName = QStringLiteral("secularName");
}  // namespace

QVariantMap personKeysOfRow(const db::Row& row) {
    return QVariantMap{{kNo, row.integer(QStringLiteral("tblhoy_no"))},
                       {kHouseholdName, row.text(QStringLiteral("tblhoy_danknameg"))},
                       {kSecularName, row.text(QStringLiteral("tblhoy_zokunameg"))}};
}

void handOverPickedPerson(const widgets::PickedRow& pick) {
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick.keys.value(kNo).toInt());
    HandOverRecord.HouseholdNo2 = 0;
    HandOverRecord.HouseholdName = pick.keys.value(kHouseholdName).toString();
    HandOverRecord.HouseholdClass = records::HouseholdClass::檀家;
    HandOverRecord.DeceasedName = pick.keys.value(kSecularName).toString();
}

void handOverPickedHousehold(const widgets::PickedRow& pick) {
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick.keys.value(kNo).toInt());
}

// Opens the database for this one lookup. An empty result means the user has already been told, so
// the caller need not report it again.
std::optional<records::Household> householdOfService(const screens::Screen& screen, qint16 no) {
    db::Database db;
    std::optional<records::Household> household = records::findHousehold(db, no, 0);
    if (!household) sayHouseholdMissing(screen);
    return household;
}

void sayHouseholdMissing(const screens::Screen& screen) {
    screen.exclaim(QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい"));
}

}  // namespace service_widgets
