#pragma once

#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "record_columns.h"

// The code master マスタ: the values the entry screens offer in their pick
// lists, numbered within their category.
namespace records {

inline const QString マスタ = QStringLiteral("マスタ");
inline const QString key_ﾏｽﾀ = QStringLiteral("key_ﾏｽﾀ");

// マ_区分.
namespace MasterCategory {
inline constexpr qint16 続柄 = 1;  // relationships
inline constexpr qint16 地区 = 2;  // districts
inline constexpr qint16 場所 = 3;  // places of memorial services
}  // namespace MasterCategory

struct CodeMasterEntry {
    qint16 マ_区分 = 0;  // category
    qint16 マ_NO = 0;    // number within the category
    QString マ_略称;     // short name: what the lists show and the screens store
    QString マ_名称;     // full name

    static CodeMasterEntry fromRow(const db::Row& row);
    bool operator==(const CodeMasterEntry&) const = default;
};

void setFields(db::IndexedTable& table, const CodeMasterEntry& record);

// The entries of one category in ascending number, read through key_ﾏｽﾀ
// from (category, 0) on.
std::vector<CodeMasterEntry> masterEntriesOf(db::Database& db, qint16 category);

// Stores a new entry; its (category, number) must be free.
void addMasterEntry(db::Database& db, const CodeMasterEntry& entry);

// The code-master maintenance screen: one entry by its key (category,
// number), stored by that key, deleted by it.
// The entry of that key (key_ﾏｽﾀ, seek "="); nothing when there is none.
std::optional<CodeMasterEntry> findMasterEntry(db::Database& db, qint16 category, qint16 no);
// Stores the entry by its key: over the row holding it while that row is
// still `reading`, as a new row when the key is free and the screen read no
// row there. Without a reading `unread` decides as for removeMasterEntry; a
// reading whose row is gone (deleted elsewhere) is Changed and adds nothing.
// On Stored `reading` is the row as stored.
Rewrite storeMasterEntry(db::Database& db, const CodeMasterEntry& entry, std::optional<CodeMasterEntry>& reading,
                         Unread unread = Unread::Write);
// Deletes the entry when it is still `reading`. Without a reading `unread`
// decides: Write, a number typed where the category was never listed, is
// deleted as found; Refuse, the category as listed held no such entry, so
// one there now was added elsewhere: Changed. Missing: the category holds no
// entry of that number.
Rewrite removeMasterEntry(db::Database& db, qint16 category, qint16 no, const std::optional<CodeMasterEntry>& reading,
                          Unread unread = Unread::Write);

}  // namespace records
