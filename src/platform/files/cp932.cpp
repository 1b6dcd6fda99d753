#include "cp932.h"

#include <iconv.h>

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace files {

namespace {

// Undecodable bytes (always 0x80 to 0xFF: every byte below is a character)
// are kept as lone low surrogates U+DC80 to U+DCFF, which no decoded text
// and no text read from the database file can hold.
constexpr char16_t kKeptByteBase = 0xDC00;
bool isKeptByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
// A kept byte at units[i]: a unit of that range that is not the second half
// of a pair (U+20089 is D840 DC89, a character of its own).
bool keptByteAt(const char16_t* units, qsizetype i) {
    return isKeptByte(units[i]) && !(i > 0 && QChar::isHighSurrogate(units[i - 1]));
}

const char* utf16Name() { return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE"; }

// One conversion descriptor per direction, opened once: opening is the
// costly part of iconv.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("CP932 の文字コード変換を利用できません (iconv)");
    }
    ~Converter() { iconv_close(cd_); }
    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& decoder() {
    static thread_local Converter c(utf16Name(), "CP932");
    return c;
}
Converter& encoder() {
    static thread_local Converter c("CP932", utf16Name());
    return c;
}

// The CP932 form of "〓".
const QByteArray kGeta = QByteArray("\x81\xac", 2);

// CP932 holds no shift state: every character converts the same wherever it
// stands. So each one is converted by iconv only the first time it is met
// and looked up afterwards; an exchange file repeats the same few thousand
// characters over and over.
//
// A learnt entry: 0 not met yet; kRefused when iconv refuses it; kSlow when
// it takes iconv every time (a result that does not fit an entry); else the
// result's length in the top byte and the result in the low bytes.
constexpr quint32 kRefused = 0xFFFFFFFFu;
constexpr quint32 kSlow = 0xFFFFFFFEu;
constexpr quint32 kLead = 0xFFFFFFFDu;

struct Learnt {
    // The CP932 bytes of each UTF-16 code unit outside the surrogates.
    std::vector<quint32> encoded = std::vector<quint32>(0x10000, 0);
    // The code unit of each single byte, or kLead for one that starts a pair.
    std::vector<quint32> single = std::vector<quint32>(0x100, 0);
    // The code unit of each pair of bytes that starts with a lead byte.
    std::vector<quint32> pair = std::vector<quint32>(0x10000, 0);
};

Learnt& learnt() {
    static thread_local Learnt l;
    return l;
}

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Decodes bytes[from, to) with iconv; an undecodable byte is kept.
void decodeRun(const char* from, const char* to, char16_t*& out) {
    iconv_t cd = decoder().get();
    char* in = const_cast<char*>(from);
    size_t inLeft = static_cast<size_t>(to - from);
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = inLeft * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) throw std::runtime_error("CP932 の文字コード変換に失敗しました");
        // Keep the offending byte and go on with the next one: a broken
        // pair's second byte may itself start a character or be a comma.
        const char16_t kept = static_cast<char16_t>(kKeptByteBase + static_cast<unsigned char>(*in));
        std::memcpy(outPtr, &kept, 2);
        outPtr += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out = reinterpret_cast<char16_t*>(outPtr);
}

// What iconv makes of `length` bytes that stand alone: one code unit, kLead
// when they are only the start of a character, kRefused, or kSlow.
quint32 learnDecoded(const char* bytes, size_t length) {
    iconv_t cd = decoder().get();
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    char16_t unit[4];
    char* outPtr = reinterpret_cast<char*>(unit);
    size_t outLeft = sizeof unit;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        if (errno == EINVAL) return length == 1 ? kLead : kSlow;
        if (errno == EILSEQ) return kRefused;
        throw std::runtime_error("CP932 の文字コード変換に失敗しました");
    }
    return outPtr - reinterpret_cast<char*>(unit) == 2 ? unit[0] : kSlow;
}

}  // namespace

QString decodeCp932(const QByteArray& bytes) { return decodeCp932(bytes.constData(), bytes.size()); }

QString decodeCp932(const char* bytes, qsizetype size) {
    QString out;
    if (size == 0) return out;
    out.resize(size);  // never more UTF-16 units than bytes
    Learnt& l = learnt();
    const char* in = bytes;
    const char* const end = in + size;
    char16_t* const outStart = reinterpret_cast<char16_t*>(out.data());
    char16_t* outPtr = outStart;
    while (in < end) {
        const auto b = static_cast<unsigned char>(*in);
        quint32& single = l.single[b];
        if (single == 0) single = learnDecoded(in, 1);
        if (single == kLead && end - in >= 2) {
            quint32& pair = l.pair[b << 8 | static_cast<unsigned char>(in[1])];
            if (pair == 0) pair = learnDecoded(in, 2);
            if (pair == kSlow) {
                decodeRun(in, in + 2, outPtr);
                in += 2;
            } else if (pair == kRefused) {
                *outPtr++ = static_cast<char16_t>(kKeptByteBase + b);
                ++in;
            } else {
                *outPtr++ = static_cast<char16_t>(pair);
                in += 2;
            }
        } else if (single == kSlow) {
            decodeRun(in, in + 1, outPtr);
            ++in;
        } else if (single == kRefused || single == kLead) {
            *outPtr++ = static_cast<char16_t>(kKeptByteBase + b);
            ++in;
        } else {
            *outPtr++ = static_cast<char16_t>(single);
            ++in;
        }
    }
    out.resize(outPtr - outStart);
    return out;
}

bool holdsUndecodableBytes(const QString& text) {
    const auto* const units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (keptByteAt(units, i)) return true;
    return false;
}

namespace {

// Converts text[start, end) with iconv and appends it; a character iconv
// refuses becomes "〓" (a surrogate pair counts as one).
void encodeRun(const QChar* start, const QChar* end, QByteArray& out, int& count) {
    iconv_t cd = encoder().get();
    char buffer[256];
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(start));
    size_t inLeft = static_cast<size_t>(end - start) * 2;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        const char16_t unit = *reinterpret_cast<const char16_t*>(in);
        const size_t width = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
        in += width;
        inLeft -= width;
        out.append(kGeta);
        ++count;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

quint32 learnEncoded(char16_t unit) {
    iconv_t cd = encoder().get();
    char* in = reinterpret_cast<char*>(&unit);
    size_t inLeft = 2;
    unsigned char bytes[8];
    char* outPtr = reinterpret_cast<char*>(bytes);
    size_t outLeft = sizeof bytes;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return errno == EILSEQ ? kRefused : kSlow;
    const auto length = static_cast<quint32>(outPtr - reinterpret_cast<char*>(bytes));
    if (length < 1 || length > 3) return kSlow;
    quint32 entry = length << 24;
    for (quint32 k = 0; k < length; ++k) entry |= quint32(bytes[k]) << (8 * k);
    return entry;
}

}  // namespace

int appendCp932(QByteArray& out, const QString& text) {
    int count = 0;
    Learnt& l = learnt();
    const QChar* const begin = text.constData();
    const auto* const units = reinterpret_cast<const char16_t*>(begin);
    const qsizetype n = text.size();
    // Written through a pointer into room for the most a learnt unit takes
    // (three bytes); what goes through iconv is appended, and room made again.
    const qsizetype before = out.size();
    out.resize(before + n * 3);
    char* p = out.data() + before;
    auto throughIconv = [&](qsizetype from, qsizetype to) {
        out.resize(p - out.constData());
        encodeRun(begin + from, begin + to, out, count);
        const qsizetype size = out.size();
        out.resize(size + (n - to) * 3);
        p = out.data() + size;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = begin[i].unicode();
        if (keptByteAt(units, i)) {
            *p++ = static_cast<char>(unit - kKeptByteBase);
            continue;
        }
        if (isSurrogate(unit)) {
            // Surrogates go to iconv together with the unit after them,
            // which a broken pair may take along.
            qsizetype j = i;
            while (j < n && isSurrogate(units[j]) && !keptByteAt(units, j)) ++j;
            if (j < n && !keptByteAt(units, j)) ++j;
            throughIconv(i, j);
            i = j - 1;
            continue;
        }
        quint32& entry = l.encoded[unit];
        if (entry == 0) entry = learnEncoded(unit);
        if (entry == kRefused) {
            *p++ = kGeta[0];
            *p++ = kGeta[1];
            ++count;
        } else if (entry == kSlow) {
            throughIconv(i, i + 1);
        } else {
            const quint32 length = entry >> 24;
            for (quint32 k = 0; k < length; ++k) *p++ = static_cast<char>((entry >> (8 * k)) & 0xFF);
        }
    }
    out.resize(p - out.constData());
    return count;
}

QByteArray encodeCp932(const QString& text, int* replaced) {
    QByteArray out;
    const int count = appendCp932(out, text);
    if (replaced) *replaced = count;
    return out;
}

namespace {

// The length of the UTF-8 character at p, its code point in `c`; 0 when the
// bytes there are no character (a stray or overlong form, a surrogate, a
// character cut off by `end`). An ASCII byte is a character of length 1.
int utf8Character(const unsigned char* p, const unsigned char* end, char32_t& c) {
    const unsigned char b = *p;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // The lead byte tells the length, the smallest code point that length
    // may hold (shorter forms are overlong) and the first bits.
    int length = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, least = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, least = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, least = 0x10000, c = b & 0x07;
    }
    if (length == 0 || end - p < length) return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        c = c << 6 | (p[k] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

QString decodeUtf8(const char* bytes, qsizetype size) {
    QString out;
    out.resize(size);  // never more UTF-16 units than bytes
    char16_t* const outStart = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = outStart;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* const end = p + size;
    while (p < end) {
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        char32_t c = 0;
        const int length = utf8Character(p, end, c);
        if (length == 0) {
            *o++ = static_cast<char16_t>(kKeptByteBase + *p);
            ++p;
            continue;
        }
        if (c >= 0x10000) {
            *o++ = QChar::highSurrogate(c);
            *o++ = QChar::lowSurrogate(c);
        } else {
            *o++ = static_cast<char16_t>(c);
        }
        p += length;
    }
    out.resize(o - outStart);
    return out;
}

QByteArray encodeUtf8(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 3);
    const auto* const units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !keptByteAt(units, i)) continue;
        out += QStringView(text).mid(from, i - from).toUtf8();
        if (i < text.size()) out += static_cast<char>(text.at(i).unicode() - kKeptByteBase);
        from = i + 1;
    }
    return out;
}

bool isUtf8Text(const QByteArray& bytes) {
    const bool multiByte = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (!multiByte) return false;
    // A file cut inside its last character is UTF-8 up to there.
    qsizetype end = bytes.size();
    for (qsizetype k = end - 1; k >= 0 && k >= end - 3; --k) {
        const auto b = static_cast<unsigned char>(bytes.at(k));
        if ((b & 0xC0) == 0x80) continue;
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (end - k < length) end = k;
        break;
    }
    // A CP932 text fails at its first kanji or kana: the walk ends there.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const stop = p + end;
    while (p < stop) {
        char32_t c = 0;
        const int length = utf8Character(p, stop, c);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

QString decodeText(TextEncoding encoding, const char* bytes, qsizetype size) {
    return encoding == TextEncoding::Utf8 ? decodeUtf8(bytes, size) : decodeCp932(bytes, size);
}

QByteArray encodeText(TextEncoding encoding, const QString& text) {
    return encoding == TextEncoding::Utf8 ? encodeUtf8(text) : encodeCp932(text);
}

}  // namespace files
