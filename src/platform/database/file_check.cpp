/*
 * Checks that an open SQLite file is the one the program expects, using its raw header, its
 * catalogue and a journal left beside it. Header and first page are read through the connection's
 * own file object, without running a statement, while the catalogue checks run SQL on the same
 * handle. To compare schemas, one routine turns both the opened file and an in-memory database
 * into sets of text lines, and the file passes when its set contains the other. Extra tables and
 * indexes therefore do no harm, but an extra column changes its table's line and fails the check.
 */
#include "file_check.h"

#include <schema_text.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QByteArrayList>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace db::file_check {

namespace {

quint32 bigEndian(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// One line per table (its columns sorted, since they are read by name) and
// per named index (its keys in order). A column has its type's affinity,
// which decides how its values are stored and compared; an index whether
// it is unique (which keeps a key from being stored twice) and whether it
// covers only some rows, and each key its collation and direction, which
// decide the order that seeks and walks follow.
int catalogueLines(sqlite3* handle, QSet<QByteArray>& out) {
    static const char* const sql =
        "SELECT m.type, m.name, m.tbl_name, p.name || ' ' || CASE "
        "WHEN instr(upper(p.type), 'INT') THEN 'INTEGER' "
        "WHEN instr(upper(p.type), 'CHAR') OR instr(upper(p.type), 'CLOB') OR instr(upper(p.type), 'TEXT') "
        "THEN 'TEXT' "
        "WHEN instr(upper(p.type), 'BLOB') OR p.type = '' THEN 'BLOB' "
        "WHEN instr(upper(p.type), 'REAL') OR instr(upper(p.type), 'FLOA') OR instr(upper(p.type), 'DOUB') "
        "THEN 'REAL' "
        "ELSE 'NUMERIC' END, p.cid "
        "FROM sqlite_schema AS m, pragma_table_info(m.name) AS p WHERE m.type = 'table' "
        "UNION ALL "
        "SELECT m.type || ' ' || l.\"unique\" || l.partial, m.name, m.tbl_name, "
        "p.name || ' ' || p.coll || ' ' || p.desc, p.seqno "
        "FROM sqlite_schema AS m, pragma_index_xinfo(m.name) AS p, pragma_index_list(m.tbl_name) AS l "
        "WHERE m.type = 'index' AND m.sql IS NOT NULL AND p.key = 1 AND l.name = m.name "
        "ORDER BY 1, 2, 5";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    QByteArray object;
    QByteArrayList parts;
    // The ORDER BY keeps one object's rows together, so its parts gather here until the next
    // object begins. Index parts stay in seqno order because key order matters. An object text
    // that starts with "index 10" is a unique index over all rows, "index 00" a plain one.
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
    // The loop flushes only when another object begins, so the last one is still waiting here.
    flush();
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What db/schema.sql makes, read once from a database made of it in memory.
const QSet<QByteArray>& programCatalogue() {
    // A local static is initialised once, so a failed build leaves an empty set for the rest of
    // the run; holdsProgramTables tests for that.
    static const QSet<QByteArray> lines = [] {
        QSet<QByteArray> made;
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
            sqlite3_exec(memory, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK)
            catalogueLines(memory, made);
        // sqlite3_open_v2 can hand back a handle even when it fails, so the close does not depend
        // on success.
        sqlite3_close_v2(memory);
        return made;
    }();
    return lines;
}

// The returned object belongs to the connection and must not be closed or kept beyond it. Null
// means there is no open file to read through, and callers then give up with false.
sqlite3_file* fileOf(sqlite3* handle) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// The journal's copy of page 1 whose checksum holds (a record that fails it
// is where SQLite stops playing back), read through its headers: each
// starts a sector and counts the records after it.
QByteArray journalFirstPage(QFile& journal, quint32 pageSize) {
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const qint64 size = journal.size();
    qint64 offset = 0;
    while (offset + 28 <= size) {
        if (!journal.seek(offset)) break;
        const QByteArray head = journal.read(28);
        if (head.size() != 28 || memcmp(head.constData(), magic, 8) != 0) break;
        const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
        quint32 records = bigEndian(h + 8);
        const quint32 nonce = bigEndian(h + 12);
        const quint32 sector = bigEndian(h + 20);
        // A sector size of zero would make the rounding below divide by zero, and a page size
        // unlike the file's would misplace each record, so either ends the scan.
        if (bigEndian(h + 24) != pageSize || sector < 512 || sector > 65536 || (sector & (sector - 1)) != 0) break;
        offset += sector;
        const qint64 recordSize = 8 + qint64(pageSize);
        // This count stands for "not recorded", so the whole records that fit are taken: with
        // 1024-byte pages, a 512-byte sector and a 3000-byte journal, (3000 - 512) / 1032 gives 2.
        if (records == 0xffffffffu) records = quint32((size - offset) / recordSize);
        for (quint32 r = 0; r < records && offset + recordSize <= size; ++r, offset += recordSize) {
            if (!journal.seek(offset)) return {};
            const QByteArray record = journal.read(recordSize);
            if (record.size() != recordSize) return {};
            const auto* p = reinterpret_cast<const unsigned char*>(record.constData());
            quint32 sum = nonce;
            // The sum covers every 200th byte counted back from the page's end: for 1024-byte
            // pages, offsets 824, 624, 424, 224 and 24, added to the header's nonce with 32-bit
            // wrap-around.
            for (qint64 i = pageSize - 200; i > 0; i -= 200) sum += p[4 + i];
            if (sum != bigEndian(p + 4 + pageSize)) return {};
            if (bigEndian(p) == 1) return record.mid(4, pageSize);
        }
        // The next header starts on a sector boundary: after one 1032-byte record at 512, offset
        // 1544 becomes 2048.
        offset = (offset + sector - 1) / sector * sector;
    }
    return {};
}

}  // namespace

bool journalOfAnotherFile(sqlite3* handle, const QByteArray& journalPath) {
    struct stat st {};
    if (::stat(journalPath.constData(), &st) != 0 || st.st_size == 0) return false;
    sqlite3_file* file = fileOf(handle);
    int reserved = 0;
    // A reserved lock means that a write is under way and the journal is in use, not left over.
    if (!file || file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK || reserved) return false;
    unsigned char header[100];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return false;
    // The size is a big-endian 16-bit field, so 65536 does not fit and is stored as 1; bytes 0x10
    // 0x00 give 4096.
    const quint32 pageSize = header[16] == 0 && header[17] == 1 ? 65536 : quint32(header[16]) << 8 | header[17];
    QFile journal(QFile::decodeName(journalPath));
    if (!journal.open(QIODevice::ReadOnly)) return false;
    const QByteArray kept = journalFirstPage(journal, pageSize);
    if (kept.isEmpty()) return false;
    QByteArray page(int(pageSize), Qt::Uninitialized);
    if (file->pMethods->xRead(file, page.data(), int(pageSize), 0) != SQLITE_OK) return false;
    if (page == kept) return false;
    const quint32 counter = bigEndian(reinterpret_cast<const unsigned char*>(kept.constData()) + 24);
    // A commit raises the counter by one when it writes page 1. With 41 in the journal's copy, 42
    // in the file marks its own interrupted commit, while 57 marks another file's journal.
    return bigEndian(header + 24) != counter + 1;
}

bool readHeader(sqlite3* handle, Header& out) {
    sqlite3_file* file = fileOf(handle);
    if (!file) return false;
    unsigned char bytes[60];
    // A file shorter than 60 bytes gives a short-read code, so `out` stays untouched.
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 0) != SQLITE_OK) return false;
    out.changeCounter = bigEndian(bytes + 24);
    out.schemaCookie = bigEndian(bytes + 40);
    out.textEncoding = bigEndian(bytes + 56);
    out.writeAheadLog = bytes[18] == 2 || bytes[19] == 2;
    return true;
}

int catalogueDigest(sqlite3* handle, QByteArray& out) {
    sqlite3_stmt* stmt = nullptr;
    // Joining NULL with || yields NULL, which group_concat skips, so without ifnull an automatic
    // index would vanish from the text. The root page is included, so a table that only moved
    // within the file also changes the result.
    int rc = sqlite3_prepare_v2(handle,
                                "SELECT group_concat(type || char(31) || name || char(31) || tbl_name || char(31) || "
                                "rootpage || char(31) || ifnull(sql, ''), char(30)) FROM sqlite_schema",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The text belongs to the statement and must be copied before the finalize. An empty
        // catalogue gives NULL with length 0, hence an empty array.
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
    // Any set contains the empty set, so without the isEmpty test a failed in-memory build would
    // accept every file.
    holds = rc == SQLITE_OK && !program.isEmpty() && lines.contains(program);
    return rc;
}

}  // namespace db::file_check
