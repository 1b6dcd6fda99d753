#include "pick_lists.h"

#include <code_master.h>
#include <widgets/era_date_entry.h>

#include <QStringList>
#include <limits>

namespace MST設定 {
qint16 MasterEntryFound = 0;
qint16 LastMasterNo = 0;
}  // namespace MST設定

void FillMasterList(qint16 Category, QComboBox* List) {
    QStringList shortNames;
    db::Database database;
    for (const records::CodeMasterEntry& entry : records::masterEntriesOf(database, Category))
        shortNames << entry.マ_略称;
    widgets::setItemsKeepingText(List, shortNames);
}

void LearnMasterValue(db::Database& database, qint16 Category, const QString& Value) {
    using namespace MST設定;
    MasterEntryFound = 0;
    LastMasterNo = 0;
    for (const records::CodeMasterEntry& entry : records::masterEntriesOf(database, Category)) {
        if (Value == entry.マ_名称 || Value == entry.マ_略称) {
            MasterEntryFound = 1;
            break;
        }
        LastMasterNo = entry.マ_NO;
    }
    if (MasterEntryFound == 1) return;
    // No number is left after the highest: learning is a convenience of the
    // pick list, so the save it follows stands and nothing wraps around.
    if (LastMasterNo == std::numeric_limits<qint16>::max()) return;
    LastMasterNo = static_cast<qint16>(LastMasterNo + 1);
    records::CodeMasterEntry entry;
    entry.マ_区分 = Category;
    entry.マ_NO = LastMasterNo;
    entry.マ_名称 = Value;
    entry.マ_略称 = Value;
    records::addMasterEntry(database, entry);
}
