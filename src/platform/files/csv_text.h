#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Comma-separated records of quoted values, as the old office programs read
// and write them with their sequential file statements.
namespace files {

// Reads values one after the other, whatever line they stand on:
// - blanks before a value are skipped;
// - a value that begins with a double quote runs to the closing quote, with
//   commas and line ends inside it; a doubled quote inside stands for one
//   quote; reading then goes on after the next comma or line end;
// - any other value runs to the next comma or line end (blanks after it
//   dropped);
// - a line end is CR LF, CR or LF and ends a value as a comma does.
class CsvReader {
public:
    explicit CsvReader(QString text);

    // True when nothing but blanks and line ends is left: blank lines at the
    // end of a file end it, they begin no record.
    bool atEnd() const;

    // The next `count` values. Fewer when the text ends first (a partial
    // record; blank lines at the end count as the end); none at the end.
    QStringList readRecord(int count);

private:
    QString readValue();
    void skipPastSeparator();

    QString text_;
    qsizetype pos_ = 0;
};

// One record as a line: every value in double quotes (a quote inside doubled),
// separated by commas, ended by CR LF.
QString csvLine(const QStringList& values);

}  // namespace files
