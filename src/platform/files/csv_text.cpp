#include "csv_text.h"

#include <type_traits>

namespace files {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

template <class Text>
Text quotedLine(const QList<Text>& values) {
    using Ch = std::remove_cvref_t<decltype(*Text().constData())>;
    const Ch quote(u'"');
    // Room for every value with each of its characters a quote to double;
    // written through a pointer and cut to what was written.
    qsizetype room = 2;
    for (const Text& v : values) room += 2 * v.size() + 3;
    Text line(room, Qt::Uninitialized);
    Ch* const start = line.data();
    Ch* p = start;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) *p++ = Ch(u',');
        *p++ = quote;
        for (const Ch c : values.at(i)) {
            if (c == quote) *p++ = c;
            *p++ = c;
        }
        *p++ = quote;
    }
    *p++ = Ch(u'\r');
    *p++ = Ch(u'\n');
    line.resize(p - start);
    return line;
}

}  // namespace

CsvReader::CsvReader(QByteArray bytes) : text_(std::move(bytes)) {
    if (text_.startsWith(kUtf8Mark)) {
        encoding_ = TextEncoding::Utf8;
        pos_ = kUtf8Mark.size();
    } else if (isUtf8Text(text_)) {
        encoding_ = TextEncoding::Utf8;
    }
}

QString CsvReader::decode(qsizetype from, qsizetype to) const {
    return decodeText(encoding_, text_.constData() + from, to - from);
}

bool CsvReader::atEnd() const {
    if (pos_ < lookedFrom_ || pos_ > content_) {
        qsizetype i = pos_;
        while (i < text_.size() && (isBlank(text_.at(i)) || isLineEnd(text_.at(i)))) ++i;
        lookedFrom_ = pos_;
        content_ = i;
    }
    return content_ >= text_.size();
}

QStringList CsvReader::readRecord(int count) {
    const qsizetype start = pos_;
    metDoubled_ = false;
    valueCut_ = false;
    QStringList values;
    values.reserve(count);
    const bool fits = readValues(count, Quotes::Doubled, values);
    cut_ = values.size() < count || valueCut_;
    if (fits || !metDoubled_) return values;
    // A doubled quote ran a value on past where its line's values end, or
    // to the end of the text: read as the old program wrote it, unless that
    // fits no better.
    const qsizetype after = pos_;
    const bool cut = cut_;
    std::vector<Span> spans = std::move(spans_);
    pos_ = start;
    valueCut_ = false;
    QStringList old;
    old.reserve(count);
    if (readValues(count, Quotes::FirstCloses, old) && (!cut || lastValueEndsItsLine())) {
        cut_ = false;
        return old;
    }
    pos_ = after;
    cut_ = cut;
    spans_ = std::move(spans);
    return values;
}

// True when all `count` values were read, the last one ended its line (or
// the text), and every quote was closed.
bool CsvReader::readValues(int count, Quotes quotes, QStringList& values) {
    spans_.clear();
    bool endedByComma = false;
    while (values.size() < count) {
        // Blank lines after the last value end the text, also inside a
        // record: they make no empty values of a short last record. After a
        // comma a value follows, if only an empty one.
        if (!endedByComma && atEnd()) return false;
        values << readValue(quotes, endedByComma);
    }
    return !endedByComma && !valueCut_;
}

// Whether the last value read passes over nothing on its way to the line
// end (or the end of the text) but the quote the old program wrote after a
// value ending in a quote, and that quote has the line end the old program
// wrote after it. Where the doubled reading ran to the end of the text,
// anything else means the text was cut inside a doubled quote, and the old
// reading would drop what stood after it.
bool CsvReader::lastValueEndsItsLine() const {
    const qsizetype n = text_.size();
    qsizetype i = spans_.back().to;
    const bool quoteAfter = i + 1 < n && text_.at(i) == '"' && text_.at(i + 1) == '"';
    if (quoteAfter)
        i += 2;
    else if (i < n && text_.at(i) == '"')
        ++i;
    while (i < n && isBlank(text_.at(i))) ++i;
    return i < n ? isLineEnd(text_.at(i)) : !quoteAfter;
}

QByteArray CsvReader::bytesOf(int i) const {
    const Span& s = spans_.at(static_cast<size_t>(i));
    QByteArray bytes = text_.mid(s.from, s.to - s.from);
    if (s.doubled) bytes.replace("\"\"", "\"");
    return bytes;
}

// Past the comma or the line end that ends a value (CR LF counts once); true
// when it was a comma.
bool CsvReader::skipPastSeparator() {
    const qsizetype n = text_.size();
    while (pos_ < n && text_.at(pos_) != ',' && !isLineEnd(text_.at(pos_))) ++pos_;
    if (pos_ >= n) return false;
    const char c = text_.at(pos_++);
    if (c == '\r' && pos_ < n && text_.at(pos_) == '\n') ++pos_;
    return c == ',';
}

QString CsvReader::readValue(Quotes quotes, bool& endedByComma) {
    const qsizetype n = text_.size();
    while (pos_ < n && isBlank(text_.at(pos_))) ++pos_;
    if (pos_ < n && text_.at(pos_) == '"') {
        const qsizetype from = ++pos_;
        bool doubled = false;
        qsizetype to = n;
        for (;;) {
            const qsizetype quote = text_.indexOf('"', pos_);
            if (quote < 0) {
                // No closing quote: the rest of the text is the value, but
                // not the blank lines that end the text.
                pos_ = n;
                while (to > from && (isBlank(text_.at(to - 1)) || isLineEnd(text_.at(to - 1)))) --to;
                valueCut_ = true;
                break;
            }
            pos_ = quote + 1;
            if (quotes == Quotes::Doubled && pos_ < n && text_.at(pos_) == '"') {
                doubled = true;
                ++pos_;
                continue;
            }
            to = quote;
            break;
        }
        spans_.push_back({from, to, doubled});
        metDoubled_ = metDoubled_ || doubled;
        endedByComma = skipPastSeparator();
        if (!doubled) return decode(from, to);
        const QByteArray bytes = bytesOf(static_cast<int>(spans_.size()) - 1);
        return decodeText(encoding_, bytes.constData(), bytes.size());
    }
    const qsizetype start = pos_;
    while (pos_ < n && text_.at(pos_) != ',' && !isLineEnd(text_.at(pos_))) ++pos_;
    qsizetype end = pos_;
    while (end > start && isBlank(text_.at(end - 1))) --end;
    // Nothing between a comma and the end of the text: the value was cut
    // off there (an empty last value still has its line end).
    if (end == start && pos_ >= n) valueCut_ = true;
    spans_.push_back({start, end, false});
    endedByComma = skipPastSeparator();
    return decode(start, end);
}

QString csvLine(const QStringList& values) { return quotedLine(values); }
QByteArray csvBytesLine(const QList<QByteArray>& values) { return quotedLine(values); }

}  // namespace files
