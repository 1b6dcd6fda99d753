#pragma once

#include <households.h>

#include <QString>
#include <optional>

// The household purge: removes the household of HandOverRecord.HouseholdNo
// and what hangs on it in five steps, each asked for by itself and run as
// soon as it is answered Yes: the household rows, the family members, the
// memorial services, the death register, and the graves. Graves are not
// deleted: each becomes a vacant, disposed plot under its management number,
// so the plot stays in the grave register.
//
// Every message box carries the module's own title, whichever screen called
// it. Each step reports by itself and writes as one transaction; a step that
// fails (a database error included) is reported and the later questions are
// still asked. Household number 0 is no household: every step changes
// nothing, the four sweeps report that they found nothing and the graves
// step that there are no graves. When the calling screen read the household
// row, every step acts only while that row is still as it read it, and
// otherwise says that another screen changed it; the purge's own first step
// deleting the row is no such change.
namespace 檀家抹消 {

inline const QString kTitle = QStringLiteral("檀家の抹消");

// The number the run works on: HandOverRecord.HouseholdNo at its start.
extern qint16 PurgeHouseholdNo;
// The household row as the calling screen read it; none when it read none.
extern std::optional<records::Household> PurgeReading;

// Asks the five questions in order and runs each step answered Yes.
void PurgeHousehold(const std::optional<records::Household>& asRead = std::nullopt);

// The steps, on PurgeHouseholdNo. Each shows its own report.
void PurgeHouseholdRows();
void PurgeFamilyMembers();
void PurgeMemorialServices();
void PurgeDeathRegister();
void ReleaseGraves();

}  // namespace 檀家抹消
