/*
 * Reads a whole file into memory, tells whether two paths lead to one file, and writes CSV records
 * through a memory block. A record file goes through create, an optional setEncoding, the writes
 * and then close. Both write methods append to pending_, which goes to the file once it holds
 * 65536 bytes or more; records still pending reach the file only through close.
 */
#include "text_files.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "cp932.h"
#include "csv_text.h"

namespace files {

namespace {

// Written in blocks: one write call per record would cost more than the rest.
constexpr qsizetype kBlock = 1 << 16;

}  // namespace

FileError::FileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so only the error state tells a
    // partial read from a whole one.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

namespace {

enum class Lookup { Found, Missing, Unknown };

Lookup lookUp(const QString& path, struct stat& st) {
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return Lookup::Found;
    // Only these two errors prove that nothing bears the name; others, such as EACCES or ELOOP,
    // leave it open.
    return errno == ENOENT || errno == ENOTDIR ? Lookup::Missing : Lookup::Unknown;
}

}  // namespace

FileIdentity compareFiles(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    const Lookup la = lookUp(a, sa);
    const Lookup lb = lookUp(b, sb);
    // Tested before Unknown: one missing name settles the answer, whatever hides the other.
    if (la == Lookup::Missing || lb == Lookup::Missing) return FileIdentity::Different;
    if (la == Lookup::Unknown || lb == Lookup::Unknown) return FileIdentity::Unknown;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? FileIdentity::Same : FileIdentity::Different;
}

bool Cp932RecordFile::create(const QString& path) {
    file_.setFileName(path);
    pending_.clear();
    // Back to the default for each new file, so setEncoding has to follow create and precede the
    // first record.
    encoding_ = TextEncoding::Cp932;
    started_ = false;
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void Cp932RecordFile::setEncoding(TextEncoding encoding) { encoding_ = encoding; }

void Cp932RecordFile::startRecord() {
    if (!started_ && encoding_ == TextEncoding::Utf8) pending_ += kUtf8Mark;
    started_ = true;
}

int Cp932RecordFile::write(const QStringList& values) {
    startRecord();
    int replaced = 0;
    if (encoding_ == TextEncoding::Utf8)
        pending_ += encodeUtf8(csvLine(values));
    else
        replaced = appendCp932(pending_, csvLine(values));
    if (pending_.size() >= kBlock) flush();
    return replaced;
}

void Cp932RecordFile::write(const QList<QByteArray>& values) {
    startRecord();
    pending_ += csvBytesLine(values);
    if (pending_.size() >= kBlock) flush();
}

void Cp932RecordFile::flush() {
    if (pending_.isEmpty()) return;
    if (file_.write(pending_) != pending_.size()) {
        throw FileError(QStringLiteral("ファイル「%1」に書き込めません。ディスクの空きと権限を確認して下さい。")
                            .arg(QDir::toNativeSeparators(file_.fileName())));
    }
    pending_.resize(0);  // keeps the block's room for the next one
}

void Cp932RecordFile::close() {
    flush();
    // QFile buffers too, so a full disk may show only here.
    if (!file_.flush()) {
        throw FileError(QStringLiteral("ファイル「%1」に書き込めません。ディスクの空きと権限を確認して下さい。")
                            .arg(QDir::toNativeSeparators(file_.fileName())));
    }
    file_.close();
}

}  // namespace files
