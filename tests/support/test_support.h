#pragma once

#include <gtest/gtest.h>
#include <messages/messages.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

// Each test runs in its own temporary folder, made current, holding a fresh
// "Vesmora.mdb" prepared from db/schema.sql, with the message double
// installed so that no dialog ever blocks.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const;
    QString dir() const { return dir_->path(); }

    // Runs SQL on the file directly, for fixtures and for reading results.
    void sql(const QString& statement);
    QVariant scalar(const QString& query);
    QStringList column(const QString& query);

    messages::MessageDouble messages_;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
};

// What another program does to "Vesmora.mdb" while the screens are open:
// holds its lock, moves it away, empties it or writes over it in place.
enum class FileTrouble { Locked, Missing, Emptied, Broken };
std::string troubleName(FileTrouble trouble);

// Brings the trouble on the file when made; restore() (at the latest the
// destructor) puts the file back as it was, under the same name and inode.
class TroubledFile {
public:
    TroubledFile(const QString& path, FileTrouble trouble);
    ~TroubledFile();
    TroubledFile(const TroubledFile&) = delete;
    TroubledFile& operator=(const TroubledFile&) = delete;
    void restore();

private:
    QString path_;
    FileTrouble trouble_;
    QByteArray bytes_;
    struct sqlite3* locker_ = nullptr;
    bool restored_ = false;
};

// A valid SQLite file that another program writes in place of
// "Vesmora.mdb": its own tables, or this program's tables with the columns
// of tbl_danka in reverse order (with the cookie of the file it replaces or
// not), or in UTF-16.
enum class OtherFile { AnotherProgram, ColumnsReversed, ColumnsReversedSameCookie, Utf16 };
std::string otherFileName(OtherFile kind);

// The bytes of such a file, made beside `path` and holding the rows that
// `rows` inserts (this program's kinds only); the same cookie is the one
// `path` holds now.
QByteArray otherFileBytes(const QString& path, OtherFile kind, const QString& rows = {});

// The bytes `bytes` hold once another program has run `statement` on them
// (in a copy made beside `path`), as a copy of the file changed elsewhere.
QByteArray changedCopy(const QString& path, const QByteArray& bytes, const QString& statement);

// The first column of a query's rows, read from the file by SQLite alone,
// so that a fault of the layer cannot hide itself.
QStringList columnInFile(const QString& path, const QString& query);

// Truncates the file and writes the bytes, keeping its inode, as a program
// that rewrites the file does.
void writeInPlace(const QString& path, const QByteArray& bytes);

class QLineEdit;

// Types into a box as the user does: half-width characters as keys,
// Japanese through the input method, which commits the converted text.
void typeInto(QLineEdit* edit, const QString& text);

// Closes every open screen and forgets the registered factories and hook.
void resetScreens();

class QAbstractItemView;

// The tip a view shows after the pointer rests on the centre of the cell at
// (row, column) of its model; empty when none is shown.
QString tipOver(QAbstractItemView* view, int row, int column);
