#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "cp932.h"

// Comma-separated records of quoted values, as the old office programs read
// and write them with their sequential file statements.
namespace files {

// Reads values one after the other from a file's bytes, whatever line they
// stand on:
// - blanks before a value are skipped;
// - a value that begins with a double quote runs to the closing quote, with
//   commas and line ends inside it; a doubled quote inside stands for one
//   quote; reading then goes on after the next comma or line end; a quote
//   that nothing closes runs to the end of the text, without the blanks and
//   line ends that end the text;
// - any other value runs to the next comma or line end (blanks after it
//   dropped);
// - a line end is CR LF, CR or LF and ends a value as a comma does; a comma
//   is always followed by a value, also an empty one at the end of a line
//   (the end of the text right after a comma cuts that value off).
//
// The old program wrote a quote inside a value as it stands, not doubled
// (a lone ditto mark as `"""`), and read a quoted value up to the next quote,
// passing over what follows up to the next comma or line end. A record whose
// values do not end at a line end when doubled quotes are read as one quote,
// but do when the first quote closes the value, is such a record and is
// taken that way, as the old program took it; also where the last value
// of the file ends in such a quote, so that its line end stays out of it
// (without that line end the text may as well have been cut inside a
// doubled quote, and the record is cut).
//
// A text that begins with the UTF-8 mark is read as UTF-8 after the mark,
// as is one that is UTF-8 throughout without the mark (isUtf8Text: read as
// CP932 its characters would be others); any other as CP932. Comma, quote, blanks and line ends are never part of
// a CP932 double-byte character nor of a UTF-8 one, so the bytes are split
// where the text would be, and each value is decoded by itself.
class CsvReader {
public:
    explicit CsvReader(QByteArray bytes);

    TextEncoding encoding() const { return encoding_; }

    // True when nothing but blanks and line ends is left: blank lines at the
    // end of a file end it, they begin no record.
    bool atEnd() const;

    // The next `count` values. Fewer when the text ends first (a partial
    // record; blank lines at the end count as the end); none at the end.
    QStringList readRecord(int count);

    // True when the record last read was cut short by the end of the text:
    // fewer values than asked for, a quote that nothing closes, or a comma
    // the text ends right after. A last record that has all its values
    // needs no line end after them.
    bool cut() const { return cut_; }

    // The bytes that value `i` (from 0) of the record last read was decoded
    // from, as they stand in the file (a doubled quote as one quote).
    QByteArray bytesOf(int i) const;

private:
    enum class Quotes { Doubled, FirstCloses };
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;
        bool doubled = false;  // holds doubled quotes that stand for one
    };
    bool readValues(int count, Quotes quotes, QStringList& values);
    bool lastValueEndsItsLine() const;
    QString decode(qsizetype from, qsizetype to) const;
    QString readValue(Quotes quotes, bool& endedByComma);
    bool skipPastSeparator();

    QByteArray text_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    qsizetype pos_ = 0;
    std::vector<Span> spans_;
    bool metDoubled_ = false;
    // A value of the record read was cut off by the end of the text: a
    // quote that nothing closes, or nothing at all after its comma.
    bool valueCut_ = false;
    bool cut_ = false;
    // What atEnd last saw: from lookedFrom_ on, nothing but blanks and line
    // ends before content_, so a run of blank lines is looked through once.
    mutable qsizetype lookedFrom_ = -1;
    mutable qsizetype content_ = -1;
};

// One record as a line: every value in double quotes (a quote inside doubled),
// separated by commas, ended by CR LF.
QString csvLine(const QStringList& values);
// The same of values that are CP932 bytes already.
QByteArray csvBytesLine(const QList<QByteArray>& values);

}  // namespace files
