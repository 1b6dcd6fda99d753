#include "file_check.h"

#include <schema_text.h>
#include <sqlite3.h>

#include <QByteArrayList>
#include <QSet>
#include <algorithm>

namespace db::file_check {

namespace {

quint32 bigEndian(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// One line per table (its columns sorted, since they are read by name) and
// per named index (its keys in order).
int catalogueLines(sqlite3* handle, QSet<QByteArray>& out) {
    static const char* const sql =
        "SELECT m.type, m.name, m.tbl_name, p.name, p.cid "
        "FROM sqlite_schema AS m, pragma_table_info(m.name) AS p WHERE m.type = 'table' "
        "UNION ALL "
        "SELECT m.type, m.name, m.tbl_name, p.name, p.seqno "
        "FROM sqlite_schema AS m, pragma_index_info(m.name) AS p WHERE m.type = 'index' AND m.sql IS NOT NULL "
        "ORDER BY 1, 2, 5";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    QByteArray object;
    QByteArrayList parts;
    const auto flush = [&] {
        if (object.isEmpty()) return;
        if (object.startsWith("table")) std::sort(parts.begin(), parts.end());
        out.insert(object + '\x1f' + parts.join('\x1f'));
        parts.clear();
    };
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(stmt)) != SQLITE_ROW) break;
        const auto text = [stmt](int i) {
            return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        };
        const QByteArray current = text(0) + '\x1f' + text(1) + '\x1f' + text(2);
        if (current != object) {
            flush();
            object = current;
        }
        parts << text(3);
    }
    flush();
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What db/schema.sql makes, read once from a database made of it in memory.
const QSet<QByteArray>& programCatalogue() {
    static const QSet<QByteArray> lines = [] {
        QSet<QByteArray> made;
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
            sqlite3_exec(memory, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK)
            catalogueLines(memory, made);
        sqlite3_close_v2(memory);
        return made;
    }();
    return lines;
}

}  // namespace

bool readHeader(sqlite3* handle, Header& out) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    unsigned char bytes[60];
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 0) != SQLITE_OK) return false;
    out.changeCounter = bigEndian(bytes + 24);
    out.schemaCookie = bigEndian(bytes + 40);
    out.textEncoding = bigEndian(bytes + 56);
    out.writeAheadLog = bytes[18] == 2 || bytes[19] == 2;
    return true;
}

int catalogueDigest(sqlite3* handle, QByteArray& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle,
                                "SELECT group_concat(type || char(31) || name || char(31) || tbl_name || char(31) || "
                                "rootpage || char(31) || ifnull(sql, ''), char(30)) FROM sqlite_schema",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = QByteArray(text, sqlite3_column_bytes(stmt, 0));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int holdsProgramTables(sqlite3* handle, bool& holds) {
    QSet<QByteArray> lines;
    const int rc = catalogueLines(handle, lines);
    const QSet<QByteArray>& program = programCatalogue();
    holds = rc == SQLITE_OK && !program.isEmpty() && lines.contains(program);
    return rc;
}

}  // namespace db::file_check
