#pragma once

#include <QByteArray>
#include <QString>

// Text in the Japanese Windows code page (CP932), the form in which the old
// office machines read and write their exchange files.
namespace files {

// Decodes CP932 bytes. A byte that is no CP932 character (a broken double-byte
// pair, a byte no character starts with) does not stop the reading: it is
// kept as a code unit of its own, so that the text still shows where it went
// wrong and encodes back to the very same bytes.
QString decodeCp932(const QByteArray& bytes);
QString decodeCp932(const char* bytes, qsizetype size);

// True when the text holds a byte kept by decodeCp932 because it was no
// CP932 character.
bool holdsUndecodableBytes(const QString& text);

// The encodings an exchange file is read in: CP932, or UTF-8 when the file
// begins with the UTF-8 byte-order mark, as a spreadsheet's "CSV UTF-8" does,
// or is UTF-8 throughout (isUtf8Text).
enum class TextEncoding { Cp932, Utf8 };
inline const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Decodes UTF-8. A byte that is no part of a well-formed UTF-8 character
// (an overlong form, a surrogate, a cut sequence) is kept as decodeCp932
// keeps one, so holdsUndecodableBytes finds it and encodeUtf8 writes it back.
QString decodeUtf8(const char* bytes, qsizetype size);
QByteArray encodeUtf8(const QString& text);

// True when the bytes are UTF-8 from first to last (the last character may
// be cut short) and hold at least one character beyond ASCII. Japanese text in CP932 never is: its kana and
// most kanji begin with a byte that UTF-8 never begins a character with.
bool isUtf8Text(const QByteArray& bytes);

QString decodeText(TextEncoding encoding, const char* bytes, qsizetype size);
QByteArray encodeText(TextEncoding encoding, const QString& text);

// Encodes into CP932. A character that CP932 cannot hold is written as "〓";
// `replaced`, when given, receives how many were replaced. Bytes kept by
// decodeCp932 are written back unchanged.
QByteArray encodeCp932(const QString& text, int* replaced = nullptr);
// The same, appended to `out`; returns how many characters were replaced.
int appendCp932(QByteArray& out, const QString& text);

}  // namespace files
