#include "code_master.h"

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>

namespace records {

namespace {

const QString k区分 = QStringLiteral("マ_区分");
const QString kNO = QStringLiteral("マ_NO");
const QString k略称 = QStringLiteral("マ_略称");
const QString k名称 = QStringLiteral("マ_名称");

// The stored form of a text: an empty text stays a text, never NULL.
QVariant storedText(const QString& text) { return QVariant(text.isNull() ? QString(QLatin1String("")) : text); }

}  // namespace

std::vector<CodeMasterEntry> masterEntriesOf(qint16 category) {
    db::Database database;
    db::IndexedTable table(database, マスタ, key_ﾏｽﾀ);
    std::vector<CodeMasterEntry> entries;
    table.seek(QStringLiteral(">="), {static_cast<int>(category), 0});
    for (; !table.eof() && table.integer(k区分) == category; table.moveNext()) {
        CodeMasterEntry entry;
        entry.マ_区分 = category;
        entry.マ_NO = static_cast<qint16>(table.integer(kNO));
        entry.マ_略称 = table.text(k略称);
        entry.マ_名称 = table.text(k名称);
        entries.push_back(entry);
    }
    return entries;
}

void addMasterEntry(const CodeMasterEntry& entry) {
    db::Database database;
    db::IndexedTable table(database, マスタ, key_ﾏｽﾀ);
    table.addNew();
    table.setValue(k区分, static_cast<int>(entry.マ_区分));
    table.setValue(kNO, static_cast<int>(entry.マ_NO));
    table.setValue(k名称, storedText(entry.マ_名称));
    table.setValue(k略称, storedText(entry.マ_略称));
    table.update();
}

// The code-master maintenance screen.

std::optional<CodeMasterEntry> findMasterEntry(qint16 category, qint16 no) {
    db::Database database;
    db::IndexedTable table(database, マスタ, key_ﾏｽﾀ);
    table.seek(QStringLiteral("="), {static_cast<int>(category), static_cast<int>(no)});
    if (table.noMatch()) return std::nullopt;
    CodeMasterEntry entry;
    entry.マ_区分 = category;
    entry.マ_NO = no;
    entry.マ_略称 = table.text(k略称);
    entry.マ_名称 = table.text(k名称);
    return entry;
}

void storeMasterEntry(const CodeMasterEntry& entry) {
    db::Database database;
    db::IndexedTable table(database, マスタ, key_ﾏｽﾀ);
    table.seek(QStringLiteral("="), {static_cast<int>(entry.マ_区分), static_cast<int>(entry.マ_NO)});
    if (table.noMatch())
        table.addNew();
    else
        table.edit();
    table.setValue(k区分, static_cast<int>(entry.マ_区分));
    table.setValue(kNO, static_cast<int>(entry.マ_NO));
    table.setValue(k名称, storedText(entry.マ_名称));
    table.setValue(k略称, storedText(entry.マ_略称));
    table.update();
}

bool removeMasterEntry(qint16 category, qint16 no) {
    db::Database database;
    db::IndexedTable table(database, マスタ, key_ﾏｽﾀ);
    table.seek(QStringLiteral("="), {static_cast<int>(category), static_cast<int>(no)});
    if (table.noMatch()) return false;
    table.remove();
    return true;
}

}  // namespace records
