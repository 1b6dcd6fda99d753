#include "cp932.h"

#include <iconv.h>

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace files {

namespace {

// Undecodable bytes (always 0x80 to 0xFF: every byte below is a character)
// are kept as lone low surrogates U+DC80 to U+DCFF, which no decoded text
// and no text read from the database file can hold.
constexpr char16_t kKeptByteBase = 0xDC00;
bool isKeptByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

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

}  // namespace

QString decodeCp932(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());  // never more UTF-16 units than bytes
    iconv_t cd = decoder().get();
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* const outStart = reinterpret_cast<char*>(out.data());
    char* outPtr = outStart;
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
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
    out.resize(static_cast<qsizetype>((outPtr - outStart) / 2));
    return out;
}

bool holdsUndecodableBytes(const QString& text) {
    for (const QChar c : text)
        if (isKeptByte(c.unicode())) return true;
    return false;
}

QByteArray encodeCp932(const QString& text, int* replaced) {
    int count = 0;
    QByteArray out;
    out.reserve(text.size() * 2);
    iconv_t cd = encoder().get();
    char buffer[4096];
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Converts text[start, end) and appends it; a character iconv refuses
    // becomes "〓".
    auto convert = [&](qsizetype end) {
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData() + start));
        size_t inLeft = static_cast<size_t>(end - start) * 2;
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // One character CP932 cannot hold (a surrogate pair counts as one).
            const char16_t unit = *reinterpret_cast<const char16_t*>(in);
            const size_t width = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
            in += width;
            inLeft -= width;
            out.append(kGeta);
            ++count;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (!isKeptByte(unit)) continue;
        convert(i);
        out.append(static_cast<char>(unit - kKeptByteBase));
        start = i + 1;
    }
    convert(n);
    if (replaced) *replaced = count;
    return out;
}

}  // namespace files
