#include "household_purge.h"

#include <database/database.h>
#include <death_register.h>
#include <hand_over_record.h>
#include <households.h>
#include <memorial_services.h>
#include <messages/messages.h>
#include <plots.h>
#include <screens/screen.h>

#include <QDate>
#include <array>
#include <optional>

namespace 檀家抹消 {

qint16 PurgeHouseholdNo = 0;
std::optional<records::Household> PurgeReading;

namespace {

using Sweep = records::Purged (*)(db::Database&, qint16, const std::optional<records::Household>&);

// One deleting step: its report when no row lies at or after the number,
// and when the sweep ran (also when it deleted nothing).
records::Rewrite sweep(Sweep purge, const QString& notFound, const QString& done) {
    records::Purged purged;
    if (PurgeHouseholdNo != 0) {
        db::Database database;
        purged = purge(database, PurgeHouseholdNo, PurgeReading);
    }
    messages::exclamation(kTitle, records::refusalOf(purged.result, notFound).value_or(done));
    return purged.result;
}

// A failure of one step is reported under the module's title and does not
// keep the later questions from being asked.
void runStep(void (*step)()) { screens::runGuarded(kTitle, step); }

struct Step {
    const char* question;
    void (*run)();
};

}  // namespace

void PurgeHouseholdRows() {
    if (sweep(&records::purgeHouseholdRows,
              QStringLiteral("指定された檀家さんの情報を読めません。DBの整合性を確認して下さい"),
              QStringLiteral("指定された檀家さんは削除されました。")) == records::Rewrite::Stored)
        PurgeReading.reset();
}

void PurgeFamilyMembers() {
    sweep(&records::purgeFamilyMembers, QStringLiteral("指定された檀家の家族を読めません。DBの整合性を確認して下さい"),
          QStringLiteral("指定された檀家の家族は削除されました。"));
}

void PurgeMemorialServices() {
    sweep(&records::purgeMemorialServices,
          QStringLiteral("指定された檀家の法要を読めません。DBの整合性を確認して下さい"),
          QStringLiteral("指定された檀家の法要は削除されました。"));
}

void PurgeDeathRegister() {
    sweep(&records::purgeDeathRegister,
          QStringLiteral("指定された檀家の過去帳を読めません。DBの整合性を確認して下さい"),
          QStringLiteral("指定された檀家の過去帳は削除されました。"));
}

void ReleaseGraves() {
    records::Purged released;
    // Plots tied to household 0 are the plots of no household: never theirs
    // to release.
    if (PurgeHouseholdNo != 0) {
        db::Database database;
        released = records::releasePlotsOfHousehold(database, PurgeHouseholdNo, QDate::currentDate(), PurgeReading);
    }
    if (released.result == records::Rewrite::Changed)
        messages::exclamation(kTitle, records::changedElsewhereMessage);
    else
        messages::exclamation(kTitle,
                              released.rows > 0
                                  ? QStringLiteral("指定されたお墓は廃棄されました。")
                                  : QStringLiteral("指定された檀家さんのお墓はありません。登録内容を確認して下さい"));
}

void PurgeHousehold(const std::optional<records::Household>& asRead) {
    PurgeHouseholdNo = HandOverRecord.HouseholdNo;
    // A reading of another household is none of this run's.
    PurgeReading = asRead && asRead->tbldnk_no1 == PurgeHouseholdNo ? asRead : std::nullopt;
    static const std::array<Step, 5> steps = {{
        {"檀家さんの情報を抹消しますか　？", &PurgeHouseholdRows},
        {"檀家さんの家族情報を抹消しますか　？", &PurgeFamilyMembers},
        {"檀家さんの法要情報を抹消しますか　？", &PurgeMemorialServices},
        {"檀家さんの過去帳を抹消しますか　？", &PurgeDeathRegister},
        {"檀家さんのお墓情報を抹消しますか　？", &ReleaseGraves},
    }};
    for (const Step& step : steps)
        if (messages::askYesNo(kTitle, QString::fromUtf8(step.question))) runStep(step.run);
}

}  // namespace 檀家抹消
