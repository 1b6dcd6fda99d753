#include <files/cp932.h>
#include <files/csv_text.h>
#include <files/file_lists.h>
#include <files/text_files.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Takes the length from the terminating zero, so a test string cannot hold a zero byte in its
// middle.
QByteArray bytes(const char* s) { return QByteArray(s); }
// Comparing as hex makes a failure show the differing bytes instead of unreadable text.
std::string hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

// Characters whose CP932 bytes the old office machines write: kanji,
// hiragana, full-width and half-width katakana, the full-width tilde and
// minus that CP932 maps differently from Shift_JIS, NEC and IBM extensions.
struct Cp932Case {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* text;  // UTF-8
    QByteArray cp932;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const Cp932Case& c, std::ostream* os) { *os << c.name; }

class Cp932Exact : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932Exact, EncodesToTheBytesAndDecodesBack) {
    const Cp932Case& c = GetParam();
    // Starts at a value no count can have, so the 0 expected below proves that the encoder set it.
    int replaced = -1;
    EXPECT_EQ(hex(files::encodeCp932(QString::fromUtf8(c.text), &replaced)), hex(c.cp932));
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(files::decodeCp932(c.cp932), QString::fromUtf8(c.text));
    EXPECT_FALSE(files::holdsUndecodableBytes(files::decodeCp932(c.cp932)));
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp932Exact,
                         ::testing::Values(Cp932Case{"kanji", "檀家", bytes("\x92\x68\x89\xc6")},
                                           Cp932Case{"hiragana", "やまだ", bytes("\x82\xe2\x82\xdc\x82\xbe")},
                                           Cp932Case{"halfwidth_kana", "ﾀﾞﾝｶ", bytes("\xc0\xde\xdd\xb6")},
                                           Cp932Case{"fullwidth_tilde_and_minus", "～－", bytes("\x81\x60\x81\x7c")},
                                           Cp932Case{"nec_circled_digit", "①", bytes("\x87\x40")},
                                           Cp932Case{"ibm_extension", "髙", bytes("\xfb\xfc")},
                                           Cp932Case{"ascii_and_marks", "\"a,b\"\r\n", bytes("\"a,b\"\r\n")},
                                           Cp932Case{"geta", "〓", bytes("\x81\xac")}),
                         [](const auto& info) { return std::string(info.param.name); });

// 𠮷 takes two UTF-16 units but has to become one 〓 and count once. With 한 that makes two
// replacements, while 吉 and x pass through.
TEST(Cp932, CharactersItCannotHoldBecomeGetaAndAreCounted) {
    int replaced = 0;
    const QByteArray out = files::encodeCp932(QString::fromUtf8("吉𠮷한x"), &replaced);
    EXPECT_EQ(hex(out), hex(bytes("\x8b\x67\x81\xac\x81\xac"
                                  "x")));
    EXPECT_EQ(replaced, 2);
}

TEST(Cp932, BytesThatAreNoCharacterAreFoundAndWrittenBackUnchanged) {
    // A lead byte before a quote, a lead byte at the very end.
    const QByteArray broken = bytes("\"\x82\",\"\x92\x68\"\r\n\x82");
    const QString text = files::decodeCp932(broken);
    EXPECT_TRUE(files::holdsUndecodableBytes(text));
    // The quote after the broken byte still ends the value.
    EXPECT_EQ(text.count(QLatin1Char('"')), 4);
    EXPECT_TRUE(text.contains(QString::fromUtf8("檀")));
    EXPECT_EQ(hex(files::encodeCp932(text)), hex(broken));
}

struct CsvCase {
    const char* name;
    const char* text;
    int count;
    std::vector<std::vector<const char*>> records;
    bool lastCut = false;  // the last record is cut short by the end of the text
};

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvRead : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRead, TakesValuesOneAfterTheOther) {
    const CsvCase& c = GetParam();
    files::CsvReader reader(QByteArray(c.text));
    std::vector<QStringList> got;
    while (!reader.atEnd()) got.push_back(reader.readRecord(c.count));
    ASSERT_EQ(got.size(), c.records.size());
    for (size_t i = 0; i < got.size(); ++i) {
        QStringList want;
        for (const char* v : c.records[i]) want << QString::fromUtf8(v);
        EXPECT_EQ(got[i], want) << "record " << i << ": " << got[i].join('|').toStdString();
    }
    EXPECT_EQ(reader.cut(), c.lastCut);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CsvRead,
    ::testing::Values(
        CsvCase{"crlf_lines", "\"a\",\"b\"\r\n\"c\",\"\"\r\n", 2, {{"a", "b"}, {"c", ""}}},
        CsvCase{"comma_and_line_end_inside_quotes", "\"a,b\",\"c\r\nd\"\r\n", 2, {{"a,b", "c\r\nd"}}},
        CsvCase{"doubled_quote_is_one_quote", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", 2, {{"say \"hi\"", "\""}}},
        CsvCase{"cr_or_lf_alone_ends_a_line", "\"a\",\"b\"\r\"c\",\"d\"\n", 2, {{"a", "b"}, {"c", "d"}}},
        CsvCase{"blanks_and_unquoted_values", "  12 , x y ,\"z\"\r\n", 3, {{"12", "x y", "z"}}},
        CsvCase{"short_line_shifts_the_next",
                "\"1\",\"2\"\r\n\"3\",\"4\",\"5\"\r\n\"6\"\r\n",
                3,
                {{"1", "2", "3"}, {"4", "5", "6"}}},
        CsvCase{"trailing_blank_lines_end_the_file", "\"a\",\"b\"\r\n\r\n  \r\n\r\n", 2, {{"a", "b"}}},
        CsvCase{"partial_last_record", "\"a\",\"b\"\r\n\"c\"\r\n\r\n", 2, {{"a", "b"}, {"c"}}, true},
        CsvCase{"partial_last_record_without_line_end", "\"a\",\"b\"\r\n\"c\"", 2, {{"a", "b"}, {"c"}}, true},
        // The text ends where a value would begin after its comma: cut.
        CsvCase{"last_value_missing_after_a_comma", "\"a\",\"b\"\r\n\"c\",", 2, {{"a", "b"}, {"c", ""}}, true},
        CsvCase{
            "last_value_missing_after_a_comma_and_blanks", "\"a\",\"b\"\r\n\"c\", ", 2, {{"a", "b"}, {"c", ""}}, true},
        CsvCase{"empty_last_value_before_the_line_end", "\"a\",\"b\"\r\n\"c\",\r\n", 2, {{"a", "b"}, {"c", ""}}},
        CsvCase{"blank_line_inside_is_an_empty_value", "\"a\"\r\n\r\n\"b\"\r\n", 1, {{"a"}, {""}, {"b"}}},
        CsvCase{"text_after_closing_quote_is_dropped", "\"a\"x,\"b\"\r\n", 2, {{"a", "b"}}},
        CsvCase{"missing_closing_quote_takes_the_rest_but_the_end", "\"a,b\r\n\r\n", 2, {{"a,b"}}, true},
        CsvCase{"missing_closing_quote_in_the_last_value", "\"a\",\"b,c\r\nd\r\n", 2, {{"a", "b,c\r\nd"}}, true},
        CsvCase{"no_line_end_at_the_end", "\"a\",\"b\"", 2, {{"a", "b"}}}, CsvCase{"empty_file", "", 17, {}},
        CsvCase{
            "empty_last_value_after_a_comma", "a,b,\r\nc,,\r\nd,", 3, {{"a", "b", ""}, {"c", "", ""}, {"d", ""}}, true},
        CsvCase{"old_program_lone_quote",
                "\"1\",\"\"\",\"3\"\r\n\"4\",\"5\",\"\"\"\r\n\"7\",\"8\",\"9\"\r\n",
                3,
                {{"1", "", "3"}, {"4", "5", ""}, {"7", "8", "9"}}},
        CsvCase{"old_program_value_ending_in_a_quote",
                "\"1\",\"2\"\",\"3\"\r\n\"4\",\"5\",\"6\"\r\n",
                3,
                {{"1", "2", "3"}, {"4", "5", "6"}}},
        // At the end of the text, where a doubled reading would run on to it.
        CsvCase{"old_program_quote_ending_the_file", "\"1\",\"2\"\"\r\n", 2, {{"1", "2"}}},
        CsvCase{"old_program_lone_quote_ending_the_file", "\"1\",\"\"\"\r\n", 2, {{"1", ""}}},
        // Without the line end the old program wrote, the text may as well
        // be cut between the quotes of a doubled one.
        CsvCase{"quote_ending_the_file_without_line_end", "\"1\",\"2\"\"", 2, {{"1", "2\""}}, true},
        CsvCase{"old_program_quote_inside_the_files_last_record", "\"1\",\"2\"\",\"3\"\r\n", 3, {{"1", "2", "3"}}},
        // Cut inside a doubled quote: the old reading would drop "x.
        CsvCase{"cut_after_a_doubled_quote", "\"1\",\"2\"\"x", 2, {{"1", "2\"x"}}, true},
        CsvCase{"doubled_reading_kept_when_neither_fits",
                "\"1\",\"2\"\"3\"\r\n\"4\",\"5\"\r\n",
                3,
                {{"1", "2\"3", "4"}, {"5"}},
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A spreadsheet's "CSV UTF-8" begins with the UTF-8 mark: read as UTF-8;
// bytes that are no UTF-8 character are kept, found and written back.
TEST(CsvRead, AFileWithTheUtf8MarkIsReadAsUtf8) {
    const QByteArray cut("\xe4\xbd", 2);
    files::CsvReader reader(files::kUtf8Mark + QByteArray("\"佐藤\",𠮷田\r\n\"") + cut + "\",\"ｱ\"\r\n");
    EXPECT_EQ(reader.encoding(), files::TextEncoding::Utf8);
    EXPECT_EQ(reader.readRecord(2), QStringList({"佐藤", "𠮷田"}));
    const QStringList second = reader.readRecord(2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(files::holdsUndecodableBytes(second[0]));
    EXPECT_EQ(hex(reader.bytesOf(0)), hex(cut));
    EXPECT_EQ(second[1], "ｱ");
    EXPECT_TRUE(reader.atEnd());
    // Without the mark: UTF-8 when the text is UTF-8 throughout, else CP932.
    EXPECT_EQ(files::CsvReader(QByteArray("\"佐藤\"")).encoding(), files::TextEncoding::Utf8);
    EXPECT_EQ(files::CsvReader(files::encodeCp932("\"佐藤\",\"ｱｲ\"")).encoding(), files::TextEncoding::Cp932);
    EXPECT_EQ(files::CsvReader(QByteArray("\"佐藤\xe4\"")).encoding(), files::TextEncoding::Cp932);
    EXPECT_EQ(files::CsvReader(QByteArray("\"佐藤\",\"\xf0\xa0")).encoding(), files::TextEncoding::Utf8);
    EXPECT_EQ(files::CsvReader(QByteArray("\"a\"")).encoding(), files::TextEncoding::Cp932);
}

// A character beyond the 16-bit range whose second half falls where the
// kept bytes are (U+20089 is D840 DC89) is a character like any other: no
// broken byte in it, written back whole, and one "〓" in CP932.
TEST(Utf8, ACharacterWhoseSecondHalfLooksLikeAKeptByteIsACharacter) {
    const QByteArray bytes("\xf0\xa0\x82\x89\xe7\x94\xb0");  // 𠂉田
    const QString text = files::decodeUtf8(bytes.constData(), bytes.size());
    EXPECT_EQ(text, QString::fromUtf8(bytes));
    EXPECT_FALSE(files::holdsUndecodableBytes(text));
    EXPECT_EQ(hex(files::encodeUtf8(text)), hex(bytes));
    EXPECT_TRUE(files::isUtf8Text(bytes));
    int replaced = 0;
    EXPECT_EQ(hex(files::encodeCp932(text, &replaced)), hex(files::encodeCp932(QString::fromUtf8("〓田"))));
    EXPECT_EQ(replaced, 1);
}

TEST(Utf8, BytesThatAreNoCharacterAreFoundAndWrittenBackUnchanged) {
    // A cut sequence, an overlong form, a surrogate, a byte no character
    // starts with, between characters of one, two, three and four bytes.
    const QByteArray bytes(
        "a\xe4\xbd"
        "\xc3\xa9\xc0\xaf\xe4\xbd\x90\xed\xa0\x80\xf0\xa0\xae\xb7\xff");
    const QString text = files::decodeUtf8(bytes.constData(), bytes.size());
    EXPECT_TRUE(files::holdsUndecodableBytes(text));
    EXPECT_EQ(text.count(QChar(u'\u00e9')), 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("佐")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("𠮷")));
    EXPECT_EQ(text.size(), 1 + 2 + 1 + 2 + 1 + 3 + 2 + 1);
    EXPECT_EQ(hex(files::encodeUtf8(text)), hex(bytes));
    EXPECT_FALSE(files::holdsUndecodableBytes(files::decodeUtf8("\xe4\xbd\x90", 3)));
}

// Numbers and empty values are quoted too, and the line ends in CR LF.
TEST(CsvLine, QuotesEveryValueAndDoublesQuotesInside) {
    EXPECT_EQ(files::csvLine({"a\"b", "c,d", "", "12"}), QString("\"a\"\"b\",\"c,d\",\"\",\"12\"\r\n"));
    // What it writes reads back unchanged.
    const QStringList values = {"a\"b", "c,d\r\ne", "", " x "};
    files::CsvReader reader(files::encodeCp932(files::csvLine(values)));
    EXPECT_EQ(reader.readRecord(4), values);
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordFile, WritesCp932LinesAndCountsReplacements) {
    // Removes the folder and its files when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    files::Cp932RecordFile file;
    ASSERT_TRUE(file.create(path));
    EXPECT_EQ(file.write({QString::fromUtf8("檀家"), "1"}), 0);
    // 𠮷 has no CP932 form, so write returns 1 and the file gets 〓 in its place; 田 is kept.
    EXPECT_EQ(file.write({QString::fromUtf8("𠮷田")}), 1);
    // Closed before it is read back, so that no written text can still be waiting in a buffer.
    file.close();
    EXPECT_EQ(hex(*files::readWholeFile(path)), hex(bytes("\"\x92\x68\x89\xc6\",\"1\"\r\n\"\x81\xac\x93\x63\"\r\n")));
    EXPECT_FALSE(files::readWholeFile(dir.filePath("none.csv")).has_value());
    // A missing parent folder is reported as a failure; create does not make it.
    EXPECT_FALSE(file.create(dir.filePath("no/such/folder.csv")));
}

TEST(FileLists, ListsFoldersAndFilesAndTellsTheDrive) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    QDir(dir.path()).mkdir(".hidden");
    // b.CSV is made before a.csv to show that the lists come sorted by name, and its capitals show
    // that "*.csv" ignores case. Names starting with a dot must stay out of both lists.
    for (const char* name : {"b.CSV", "a.csv", "c.txt", ".x.csv"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(files::subfolders(dir.path()), QStringList({"sub"}));
    EXPECT_EQ(files::filesIn(dir.path(), "*"), QStringList({"a.csv", "b.CSV", "c.txt"}));
    EXPECT_EQ(files::filesIn(dir.path(), "*.csv"), QStringList({"a.csv", "b.CSV"}));
    EXPECT_TRUE(files::canList(dir.path()));
    EXPECT_FALSE(files::canList(dir.filePath("gone")));
    EXPECT_TRUE(files::drives().contains("/"));
    // Several mount points contain this path, and the longest one wins.
    EXPECT_EQ(files::driveOf("/mnt/usb/data", {"/", "/mnt", "/mnt/usb"}), QString("/mnt/usb"));
    // "/mnt/usb" is only the beginning of the name usbstick, not a folder above it, so the match
    // has to end at a whole path part and falls back to "/".
    EXPECT_EQ(files::driveOf("/mnt/usbstick", {"/", "/mnt/usb"}), QString("/"));
}

}  // namespace
