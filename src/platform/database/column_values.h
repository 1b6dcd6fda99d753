#pragma once

#include <sqlite3.h>

#include <QString>
#include <QVariant>

namespace db {

// A text's UTF-8 bytes. sqlite3_value_text would first copy a text that lies
// in the file's page, to end it with a NUL that nobody here needs; in a file
// of UTF-8 texts the stored bytes are the text.
inline const char* textBytes(sqlite3_value* v, bool utf8) {
    return static_cast<const char*>(utf8 ? sqlite3_value_blob(v) : static_cast<const void*>(sqlite3_value_text(v)));
}

// A column's value as a row holds it: an invalid QVariant for NULL,
// qlonglong, double or QString. Such a value may be read only on the
// connection's own thread, which is the only one the layer is used from.
inline QVariant valueOf(sqlite3_value* v, bool utf8) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        default: {
            const char* text = textBytes(v, utf8);
            return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(v)));
        }
    }
}

}  // namespace db
