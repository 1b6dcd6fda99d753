#include "csv_text.h"

namespace files {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace

CsvReader::CsvReader(QString text) : text_(std::move(text)) {}

bool CsvReader::atEnd() const {
    for (qsizetype i = pos_; i < text_.size(); ++i)
        if (!isBlank(text_.at(i)) && !isLineEnd(text_.at(i))) return false;
    return true;
}

QStringList CsvReader::readRecord(int count) {
    QStringList values;
    values.reserve(count);
    // Blank lines after the last value end the text, also inside a record:
    // they make no empty values of a short last record.
    while (values.size() < count && !atEnd()) values << readValue();
    return values;
}

// Past the comma or the line end that ends a value (CR LF counts once).
void CsvReader::skipPastSeparator() {
    const qsizetype n = text_.size();
    while (pos_ < n && text_.at(pos_) != QLatin1Char(',') && !isLineEnd(text_.at(pos_))) ++pos_;
    if (pos_ >= n) return;
    const QChar c = text_.at(pos_++);
    if (c == QLatin1Char('\r') && pos_ < n && text_.at(pos_) == QLatin1Char('\n')) ++pos_;
}

QString CsvReader::readValue() {
    const qsizetype n = text_.size();
    while (pos_ < n && isBlank(text_.at(pos_))) ++pos_;
    if (pos_ < n && text_.at(pos_) == QLatin1Char('"')) {
        ++pos_;
        QString value;
        for (;;) {
            const qsizetype quote = text_.indexOf(QLatin1Char('"'), pos_);
            const qsizetype end = quote < 0 ? n : quote;
            // Most values hold no quote: taken in one piece.
            if (value.isEmpty())
                value = text_.mid(pos_, end - pos_);
            else
                value += QStringView(text_).mid(pos_, end - pos_);
            if (quote < 0) {
                // No closing quote: the rest of the text is the value.
                pos_ = n;
                return value;
            }
            pos_ = quote + 1;
            if (pos_ < n && text_.at(pos_) == QLatin1Char('"')) {
                value += QLatin1Char('"');
                ++pos_;
                continue;
            }
            break;
        }
        skipPastSeparator();
        return value;
    }
    const qsizetype start = pos_;
    while (pos_ < n && text_.at(pos_) != QLatin1Char(',') && !isLineEnd(text_.at(pos_))) ++pos_;
    qsizetype end = pos_;
    while (end > start && isBlank(text_.at(end - 1))) --end;
    const QString value = text_.mid(start, end - start);
    skipPastSeparator();
    return value;
}

QString csvLine(const QStringList& values) {
    // Room for every value with each of its characters a quote to double;
    // written through a pointer and cut to what was written.
    qsizetype room = 2;
    for (const QString& v : values) room += 2 * v.size() + 3;
    QString line(room, Qt::Uninitialized);
    QChar* const start = line.data();
    QChar* p = start;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) *p++ = QLatin1Char(',');
        *p++ = QLatin1Char('"');
        for (const QChar c : values.at(i)) {
            if (c == QLatin1Char('"')) *p++ = c;
            *p++ = c;
        }
        *p++ = QLatin1Char('"');
    }
    *p++ = QLatin1Char('\r');
    *p++ = QLatin1Char('\n');
    line.resize(p - start);
    return line;
}

}  // namespace files
