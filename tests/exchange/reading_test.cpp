#include "exchange_fixture.h"

namespace {

// One record as a line of CP932 bytes, with the bytes `raw` standing where
// the text `placeholder` stands.
QByteArray line(const QStringList& values, const QByteArray& raw = {}, const QByteArray& placeholder = "@@") {
    QByteArray bytes = files::encodeCp932(files::csvLine(values));
    if (!raw.isEmpty()) bytes.replace(placeholder, raw);
    return bytes;
}

// Files as spreadsheets and the old program write them, read through the
// household import.
struct FileCase {
    const char* name;
    QByteArray file;
    const char* message;
    QStringList stored;  // number|name|remarks
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FilesOfOtherPrograms : public ImportTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FilesOfOtherPrograms, ImportAsTheyWereMeant) {
    const FileCase& c = GetParam();
    writeBytes("in.csv", c.file);
    importHouseholdFile({"入力", "エラー"});
    EXPECT_EQ(texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(column("SELECT tbldnk_no1 || '|' || tbldnk_nameg || '|' || tbldnk_bikou FROM tbl_danka ORDER BY 1"),
              c.stored);
}

// A spreadsheet quotes nothing and writes an empty last value as nothing
// after the last comma.
QByteArray spreadsheetLines() {
    QByteArray bytes;
    for (int no : {1, 2}) bytes += files::encodeCp932(QStringList(household(no)).join(',') + "\r\n");
    return bytes;
}

// The old program wrote a quote inside a value as it stands: a ditto mark
// alone as `"""`, a value ending in one as `"…""`; it read such a value up to
// its first quote.
QByteArray oldProgramLines() {
    return line(household(1).set(17, "@@"), "\"\"\"", "\"@@\"") +
           line(household(2).set(3, "@@"), files::encodeCp932("\"檀家2\"\""), "\"@@\"") +
           line(household(3).set(17, "\"前\"と同じ"));
}
// The same where such a value is the last of the file, before its CR LF.
QByteArray oldProgramLastValue(const QString& quoted) {
    return line(household(1)) + line(household(2).set(17, "@@"), files::encodeCp932(quoted), "\"@@\"");
}

// A spreadsheet's "CSV UTF-8": the UTF-8 mark, then UTF-8 lines, here with
// a character CP932 cannot hold.
QByteArray utf8Lines() {
    QByteArray bytes = files::kUtf8Mark;
    const char* const names[] = {"佐藤", "𠮷田"};
    for (int no = 1; no <= 2; ++no)
        bytes += files::csvLine(household(no).set(3, QString::fromUtf8(names[no - 1]))).toUtf8();
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FilesOfOtherPrograms,
    ::testing::Values(
        FileCase{"spreadsheet_empty_last_value", spreadsheetLines(), "檀家さん 2 件を登録しました",
                 QStringList({"1|檀家1|", "2|檀家2|"})},
        FileCase{"old_program_quotes", oldProgramLines(), "檀家さん 3 件を登録しました",
                 QStringList({"1|檀家1|", "2|檀家2|", "3|檀家3|\"前\"と同じ"})},
        FileCase{"old_program_quote_ending_the_file", oldProgramLastValue("\"寸法5\"\""), "檀家さん 2 件を登録しました",
                 QStringList({"1|檀家1|", "2|檀家2|寸法5"})},
        FileCase{"old_program_ditto_ending_the_file", oldProgramLastValue("\"\"\""), "檀家さん 2 件を登録しました",
                 QStringList({"1|檀家1|", "2|檀家2|"})},
        FileCase{"utf8_with_its_mark", utf8Lines(), "檀家さん 2 件を登録しました", QStringList({"1|佐藤|", "2|𠮷田|"})},
        // Saved as UTF-8 without the mark: read as CP932, 佐藤 would be 菴占陸.
        FileCase{"utf8_without_its_mark", utf8Lines().mid(files::kUtf8Mark.size()), "檀家さん 2 件を登録しました",
                 QStringList({"1|佐藤|", "2|𠮷田|"})},
        // A NUL is no character of a text: the file is damaged there.
        FileCase{"nul_in_a_value", line(household(1).set(17, "@@"), QByteArray("a\0b", 3)) + line(household(2)),
                 "檀家さん 2 件中 1 がエラーで登録されませんでした", QStringList({"2|檀家2|"})}),
    [](const auto& info) { return std::string(info.param.name); });

// A rejected record goes to the error file in the bytes it was read from:
// bytes that are no character, and characters CP932 holds under two codes.
TEST_F(ImportTest, AnErrorLineHoldsTheRecordsOwnBytes) {
    // EE EE is no character; EE CC and ED 40 are characters whose usual
    // code is another one (FB E8, FA 5C).
    const QByteArray undecodable("\xee\xee\xcc", 3);
    const QByteArray secondCode("\xed\x40", 2);
    writeBytes("in.csv", line(household(1).set(3, "@@"), undecodable) +
                             line(household(2).set(8, "@@").set(10, ""), secondCode) + line(household(3)));
    importHouseholdFile({"入力", "エラー"});
    EXPECT_EQ(texts(), QStringList({"檀家さん 3 件中 2 がエラーで登録されませんでした"}));
    const QByteArray expected =
        line(QStringList(household(1).set(3, "@@**")) << "文字コードが正しくありません", undecodable) +
        line(QStringList(household(2).set(8, "@@").set(10, "**")) << "電話は必須です", secondCode);
    EXPECT_EQ(bytesOf("err.csv").toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// Bytes that are no UTF-8 character in a file read as UTF-8 send their
// record to the error file, as CP932's do; the error file is written in
// UTF-8 after the mark, in the bytes the record was read from.
TEST_F(ImportTest, AUtf8FilesBrokenBytesGoToAUtf8ErrorFile) {
    const QByteArray broken("\xe4\xbd\xc0\xaf", 4);
    auto utf8 = [&](const QStringList& values) {
        QByteArray bytes = files::csvLine(values).toUtf8();
        return bytes.replace("@@", broken);
    };
    writeBytes("in.csv", files::kUtf8Mark + utf8(household(1).set(3, "@@")) + utf8(household(2).set(3, "佐藤")));
    importHouseholdFile({"入力", "エラー"});
    EXPECT_EQ(texts(), QStringList({"檀家さん 2 件中 1 がエラーで登録されませんでした"}));
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"佐藤"}));
    const QByteArray expected =
        files::kUtf8Mark + utf8(QStringList(household(1).set(3, "@@**")) << "文字コードが正しくありません");
    EXPECT_EQ(bytesOf("err.csv").toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

}  // namespace
