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

namespace {

// Adds Value as name and short name under the number after `lastNo`, which
// then holds the new number.
void addAfter(db::Database& database, qint16 Category, qint16& lastNo, const QString& Value) {
    // No number is left after the highest: learning is a convenience of the
    // pick list, so the save it follows stands and nothing wraps around.
    if (lastNo == std::numeric_limits<qint16>::max()) return;
    lastNo = static_cast<qint16>(lastNo + 1);
    records::CodeMasterEntry entry;
    entry.マ_区分 = Category;
    entry.マ_NO = lastNo;
    entry.マ_名称 = Value;
    entry.マ_略称 = Value;
    records::addMasterEntry(database, entry);
}

}  // namespace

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
    addAfter(database, Category, LastMasterNo, Value);
}

MasterValueLearner::MasterValueLearner(db::Database& database, qint16 Category)
    : database_(database), category_(Category) {}

void MasterValueLearner::learn(const QString& Value) {
    if (!read_) {
        for (const records::CodeMasterEntry& entry : records::masterEntriesOf(database_, category_)) {
            known_.insert(entry.マ_名称);
            known_.insert(entry.マ_略称);
            lastNo_ = entry.マ_NO;
        }
        read_ = true;
    }
    if (known_.contains(Value)) return;
    addAfter(database_, category_, lastNo_, Value);
    known_.insert(Value);
}
