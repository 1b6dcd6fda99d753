/*
 * Reads and writes code-master rows through one column template, which serves loading, inserting
 * and rewriting alike. Each operation opens its own indexed table on key_ﾏｽﾀ and addresses rows by
 * category, then number. Storing and removing also take the caller's earlier reading of the row,
 * so that a row changed elsewhere is reported as Changed.
 */
#include "code_master.h"

#include "record_columns.h"

namespace records {

namespace {

using detail::Column;

const std::vector<Column<CodeMasterEntry>>& masterColumns() {
    using M = CodeMasterEntry;
    static const std::vector<Column<M>> columns = {
        {QStringLiteral("マ_区分"), &M::マ_区分},
        {QStringLiteral("マ_NO"), &M::マ_NO},
        {QStringLiteral("マ_略称"), &M::マ_略称},
        {QStringLiteral("マ_名称"), &M::マ_名称},
    };
    return columns;
}

}  // namespace

CodeMasterEntry CodeMasterEntry::fromRow(const db::Row& row) { return detail::readColumns(row, masterColumns()); }

void setFields(db::IndexedTable& table, const CodeMasterEntry& record) {
    detail::writeColumns(table, マスタ, record, masterColumns());
}

std::vector<CodeMasterEntry> masterEntriesOf(db::Database& db, qint16 category) {
    db::IndexedTable table(db, マスタ, key_ﾏｽﾀ);
    std::vector<CodeMasterEntry> entries;
    // The walk relies on key order. With keys (1,5), (2,1), (2,3), (3,1), category 2 starts at
    // (2,1) and stops at (3,1), giving two entries. A category without rows gives an empty list,
    // and negative numbers sort before the start.
    table.seek(QStringLiteral(">="), {category, 0});
    for (; !table.eof(); table.moveNext()) {
        const CodeMasterEntry entry = CodeMasterEntry::fromRow(table.row());
        if (entry.マ_区分 != category) break;
        entries.push_back(entry);
    }
    return entries;
}

void addMasterEntry(db::Database& db, const CodeMasterEntry& entry) {
    db::IndexedTable table(db, マスタ, key_ﾏｽﾀ);
    table.addNew();
    setFields(table, entry);
    table.update();
}

// The code-master maintenance screen.

std::optional<CodeMasterEntry> findMasterEntry(db::Database& db, qint16 category, qint16 no) {
    db::IndexedTable table(db, マスタ, key_ﾏｽﾀ);
    table.seek(QStringLiteral("="), {category, no});
    if (table.noMatch()) return std::nullopt;
    return CodeMasterEntry::fromRow(table.row());
}

Rewrite storeMasterEntry(db::Database& db, const CodeMasterEntry& entry, std::optional<CodeMasterEntry>& reading,
                         Unread unread) {
    db::Transaction transaction(db);
    db::IndexedTable table(db, マスタ, key_ﾏｽﾀ);
    const QVariantList key{entry.マ_区分, entry.マ_NO};
    // Works on a copy, so the caller's reading stays as it was unless the transaction commits.
    std::optional<CodeMasterEntry> stored = reading;
    const Rewrite found = detail::rewriteAsRead(
        table, key, stored,
        [&] {
            table.edit();
            setFields(table, entry);
            table.update();
        },
        unread);
    // Leaves without committing. A missing row goes on to the insert below only when the caller
    // had read none.
    if (found == Rewrite::Changed || (found == Rewrite::Missing && reading)) return Rewrite::Changed;
    if (found == Rewrite::Missing) {
        table.addNew();
        setFields(table, entry);
        table.update();
        // Seeks the new row again, because the reading handed back must be what the table holds.
        table.seek(QStringLiteral("="), key);
        stored = CodeMasterEntry::fromRow(table.row());
    }
    transaction.commit();
    reading = stored;
    return Rewrite::Stored;
}

Rewrite removeMasterEntry(db::Database& db, qint16 category, qint16 no, const std::optional<CodeMasterEntry>& reading,
                          Unread unread) {
    return detail::removeRowAsRead(db, マスタ, key_ﾏｽﾀ, {category, no}, reading, unread);
}

}  // namespace records
