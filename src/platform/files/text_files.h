#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "cp932.h"

// Whole exchange files read at once, and record files written line by line
// in CP932.
namespace files {

// A file that could not be written to the end; its text is the user's.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The file's bytes; nothing when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString& path);

// Whether two names are one file: the same device and inode (a hard link, a
// name in another case on a case-folding mount, a symbolic link). A name
// that does not exist is no second name of any file. Unknown when a name
// may exist but cannot be looked at (a folder that may not be searched, a
// loop of symbolic links): a caller about to write must not take that for
// another file.
enum class FileIdentity { Different, Same, Unknown };
FileIdentity compareFiles(const QString& a, const QString& b);

// A file of CSV records (csvLine) in CP932, created anew, empty; or in
// UTF-8 after the UTF-8 mark, as the records of a file read in UTF-8 are
// written back.
class Cp932RecordFile {
public:
    // False when the file cannot be created.
    bool create(const QString& path);
    // Utf8: the mark goes before the first record (a file without records
    // stays empty), and texts are written in UTF-8, where none is replaced.
    void setEncoding(TextEncoding encoding);
    // Writes one record; returns how many characters CP932 could not hold
    // and became "〓". Throws FileError when the file cannot be written.
    int write(const QStringList& values);
    // Writes one record of values that are CP932 bytes already.
    void write(const QList<QByteArray>& values);
    // Flushes and closes; throws FileError when the rest cannot be written.
    void close();

private:
    void flush();

    void startRecord();

    QFile file_;
    QByteArray pending_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    bool started_ = false;
};

}  // namespace files
