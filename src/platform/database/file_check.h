#pragma once

#include <QByteArray>
#include <QtGlobal>

struct sqlite3;

namespace db::file_check {

// The fields of the file's header that tell whether it is still the file a
// connection read its catalogue from.
struct Header {
    quint32 changeCounter = 0;
    quint32 schemaCookie = 0;
    quint32 textEncoding = 0;  // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
    // Whether the file keeps its changes in a write-ahead log beside it
    // (which another program can set on the file) rather than in place.
    bool writeAheadLog = false;
    bool operator==(const Header&) const = default;
};

// The header as the file holds it now, read through the connection's own
// file handle: one read, no lock and no statement, so that it costs an
// operation next to nothing. False when it cannot be read whole. (Opening
// and closing a handle of our own on the file would drop SQLite's locks.)
bool readHeader(sqlite3* handle, Header& out);

// Whether the journal at `journalPath` is one that SQLite would play back
// into the file at its next read (left by a write that did not finish, no
// program writing now) although it is another file's: its copy of the
// file's first page is neither the page the file holds nor the one whose
// change counter the unfinished commit had begun to write. Playing it back
// would write that other file's pages into this one. A journal without the
// first page tells nothing and is left to SQLite. Costs one failed look-up
// of the journal when there is none.
bool journalOfAnotherFile(sqlite3* handle, const QByteArray& journalPath);

// Every entry of the file's catalogue, in one text. A file written over in
// place can keep the schema cookie while its tables differ: this tells them
// apart. Returns SQLite's result code.
int catalogueDigest(sqlite3* handle, QByteArray& out);

// Whether the file holds every table (with its columns, in any order, of
// the same type affinity and no more) and every named index (its table,
// uniqueness, keys in order with their collation and direction, over every
// row) that db/schema.sql makes. Check constraints are not compared.
// Saved queries may be missing: the lists that read one say so themselves.
// Returns SQLite's result code of reading the file's catalogue.
int holdsProgramTables(sqlite3* handle, bool& holds);

}  // namespace db::file_check
