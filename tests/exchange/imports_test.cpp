/*
 * Takes the household import from the checks on names and options through to the stored rows, and
 * the grave import through its option checks. The fixture writes the input file, fills in the open
 * screen and runs it; the tests compare messages, tables, the counter and the bytes of err.csv.
 * Parameterised tables cover the refusals, the texts derived from codes, and
 * ValidateHouseholdRecord called directly. A run with automatic numbers passes from the option
 * checks to the deletion question and then to opening the files, and no old household goes before
 * those steps succeed.
 */
#include <database/database.h>
#include <exchange_records.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <csignal>

#include "exchange_fixture.h"

namespace {

const QString kToday = QDate::currentDate().toString(Qt::ISODate);
const QString kHouseholdTitle = "檀家一括登録";

// The name and option checks of the household import, in their order: the
// reason is shown and nothing is read, written or deleted.
struct OptionCase {
    const char* name;
    const char* input;
    const char* output;
    QStringList options;
    const char* message;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// ImportTest already brings in the GoogleTest base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second base of that kind.
class HouseholdOptions : public ImportTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(HouseholdOptions, RefuseBeforeAnything) {
    const OptionCase& c = GetParam();
    addHouseholdRow(7, 0, "山田");
    writeFile("in.csv", {household(1)});
    // Old content that would be lost if the run opened the error file for writing before its
    // checks were done.
    writeBytes("err.csv", "old");
    open("檀家一括");
    name("入力File", c.input);
    name("出力File", c.output);
    for (const QString& o : c.options) check(o);
    // If a run got as far as the deletion question, the prepared yes would carry it on, and the
    // message count and the stored row below would show it.
    messages_.answer(true);
    run();
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Plain);
    EXPECT_EQ(messages_.shown()[0].title, kHouseholdTitle);
    EXPECT_EQ(messages_.shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"山田"}));
    EXPECT_EQ(bytesOf("err.csv"), "old");
}

// Output and input are compared as files, not as texts: "./in.csv" is refused against "in.csv". 自動
// tolerates no other option, while 入力 needs exactly one of 更新 and エラー. 更新 alone is refused for
// want of a way of numbering.
INSTANTIATE_TEST_SUITE_P(
    Checks, HouseholdOptions,
    ::testing::Values(
        OptionCase{"no_output", "in.csv", "", {"自動"}, "出力ファイルを指定して下さい。"},
        OptionCase{"output_is_input", "in.csv", "in.csv", {"自動"}, "出力ファイルを指定して下さい。"},
        OptionCase{"output_is_input_by_another_name", "in.csv", "./in.csv", {"自動"}, "出力ファイルを指定して下さい。"},
        OptionCase{"no_input", "", "err.csv", {"自動"}, "入力ファイルを指定して下さい。"},
        OptionCase{"automatic_with_input",
                   "in.csv",
                   "err.csv",
                   {"自動", "入力"},
                   "自動採番を選択時は他のオプションの選択は出来ません"},
        OptionCase{"automatic_with_update",
                   "in.csv",
                   "err.csv",
                   {"自動", "更新"},
                   "自動採番を選択時は他のオプションの選択は出来ません"},
        OptionCase{"input_without_rule", "in.csv", "err.csv", {"入力"}, "同一データ存在時の処理を選択して下さい"},
        OptionCase{"input_with_both_rules",
                   "in.csv",
                   "err.csv",
                   {"入力", "更新", "エラー"},
                   "同一データ存在時の処理はどちらかを選択して下さい"},
        OptionCase{"rule_only", "in.csv", "err.csv", {"更新"}, "自動採番又は番号入力のどちらかを選択して下さい"},
        OptionCase{"nothing", "in.csv", "err.csv", {}, "自動採番又は番号入力のどちらかを選択して下さい"}),
    [](const auto& info) { return std::string(info.param.name); });

class GraveOptions : public ImportTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(GraveOptions, RefuseBeforeAnything) {
    const OptionCase& c = GetParam();
    // The existing plot shows that nothing was deleted. No err.csv is written here beforehand, so
    // its absence afterwards shows that the run made none.
    addPlotRow(1, "A", "1", "");
    writeFile("in.csv", {grave("B", "1")});
    open("お墓一括");
    name("入力File", c.input);
    name("出力File", c.output);
    for (const QString& o : c.options) check(o);
    messages_.answer(true);
    run();
    EXPECT_EQ(texts(), QStringList({QString::fromUtf8(c.message)}));
    EXPECT_EQ(messages_.shown()[0].title, "お墓一括登録");
    EXPECT_EQ(column("SELECT tblhak_banchi1 FROM tbl_ohaka"), QStringList({"A"}));
    EXPECT_FALSE(QFileInfo::exists(dir() + "/err.csv"));
}

// The first case leaves both names empty and expects the reason for the input, so the input is
// checked before the output. Unlike the household import, exactly one option has to be ticked.
INSTANTIATE_TEST_SUITE_P(
    Checks, GraveOptions,
    ::testing::Values(
        OptionCase{"no_input", "", "", {"削除"}, "入力ファイルを指定して下さい。"},
        OptionCase{"no_output", "in.csv", "", {"削除"}, "出力ファイルを指定して下さい。"},
        OptionCase{"output_is_input", "in.csv", "in.csv", {"削除"}, "出力ファイルを指定して下さい。"},
        OptionCase{"two_options", "in.csv", "err.csv", {"削除", "エラー"}, "選択できるオプションは一個のみです"},
        OptionCase{
            "three_options", "in.csv", "err.csv", {"削除", "更新", "エラー"}, "選択できるオプションは一個のみです"},
        OptionCase{"none", "in.csv", "err.csv", {}, "オプションを選択して下さい"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, ADatabaseFilePickedAsTheErrorFileIsRefused) {
    addHouseholdRow(7, 0, "山田");
    writeFile("in.csv", {household(1)});
    const QByteArray before = bytesOf("Vesmora.mdb");
    open("檀家一括");
    name("入力File", "in.csv");
    // The database lies in the folder the panel starts in and can be picked from the list, but
    // writing error lines to it would destroy the data. The refusal comes before the deletion
    // question, and the file stays the same byte for byte.
    pick("OUTFile", "Vesmora.mdb");
    check("自動");
    run();
    EXPECT_EQ(texts(), QStringList({"出力ファイルを指定して下さい。"}));
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
    EXPECT_EQ(bytesOf("Vesmora.mdb"), before);
}

TEST_F(ImportTest, AutomaticNumbersReplaceEveryHouseholdAfterTheQuestion) {
    addHouseholdRow(7, 0, "古い檀家");
    sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg) VALUES (7, '古い檀家', '花子')");
    setCounter("檀家", 40);
    // With a no, the run ends before the error file is created.
    messages_.answer(false);
    importHouseholds({"自動"}, {household(5), household(6), household(7)});
    EXPECT_EQ(texts(), QStringList({"入力檀家番号は無視し、登録前に一旦全件削除します"}));
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::YesNo);
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"古い檀家"}));
    EXPECT_FALSE(QFileInfo::exists(dir() + "/err.csv"));

    messages_.clear();
    messages_.answer(true);
    run();
    EXPECT_EQ(texts(),
              QStringList({"入力檀家番号は無視し、登録前に一旦全件削除します", "檀家さん 3 件を登録しました"}));
    // The file's numbers 5, 6 and 7 are ignored. Deleting the rows does not reset the counter, so
    // numbering goes on from 40 with 41, 42 and 43.
    EXPECT_EQ(column("SELECT tbldnk_no1 || '-' || tbldnk_no2 || tbldnk_nameg FROM tbl_danka ORDER BY 1"),
              QStringList({"41-0檀家5", "42-0檀家6", "43-0檀家7"}));
    EXPECT_EQ(counter("檀家").toInt(), 43);
    // Only the household rows go.
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_kazoku").toInt(), 1);
    // The error file is made even if no record fails, and is then empty.
    EXPECT_EQ(bytesOf("err.csv"), "");
}

TEST_F(ImportTest, EveryFieldOfAStoredHousehold) {
    setCounter("檀家", 0);
    // The record brings number 9 but is stored as 1, the number after the counter's 0. Its class
    // text is empty and the class code 1 gives 檀家; the place code 0 without a text gives 境外.
    Values v = household(9);
    v.set(5, "1")
        .set(6, "")
        .set(9, "二丁目")
        .set(11, "03-9")
        .set(12, "東地区")
        .set(15, "0")
        .set(16, "")
        .set(17, "備考");
    messages_.answer(true);
    importHouseholds({"自動"}, {v});
    EXPECT_EQ(
        column("SELECT tbldnk_no1 || '|' || tbldnk_no2 || '|' || tbldnk_nameg || '|' || tbldnk_namek || '|' || "
               "tbldnk_dnkkbn || '|' || tbldnk_toshug || '|' || tbldnk_toshuk || '|' || tbldnk_yubin || '|' || "
               "tbldnk_jyusho1 || '|' || tbldnk_jyusho2 || '|' || tbldnk_tel || '|' || tbldnk_fax || '|' || "
               "tbldnk_chiku || '|' || tbldnk_bikou || '|' || tbldnk_kanaidx || '|' || tbldnk_haka_basho || "
               "'|' || tbldnk_oyano || '|' || tbldnk_bunkekbn || '|' || tbldnk_addymd FROM tbl_danka"),
        QStringList(
            {"1|0|檀家9|ダンカ9|檀家|当主|トウシュ|100-0001|東京都千代田区|二丁目|03-1234-5678|03-9|東地区|備考|ダ|"
             "境外|0|0|" +
             kToday}));
    // The district is learnt into the code master.
    EXPECT_EQ(column("SELECT マ_名称 FROM マスタ WHERE マ_区分 = 2"), QStringList({"東地区"}));
}

// Class and grave place taken from the text or the code.
struct ValueRule {
    const char* name;
    const char* classCode;
    const char* cls;
    const char* placeCode;
    const char* place;
    const char* storedClass;
    const char* storedPlace;
};
void PrintTo(const ValueRule& c, std::ostream* os) { *os << c.name; }

class HouseholdValueRules : public ImportTest, public ::testing::WithParamInterface<ValueRule> {};

TEST_P(HouseholdValueRules, GiveTheStoredTexts) {
    const ValueRule& c = GetParam();
    Values v = household(3);
    v.set(5, c.classCode).set(6, c.cls).set(15, c.placeCode).set(16, c.place);
    importHouseholds({"入力", "エラー"}, {v});
    EXPECT_EQ(column("SELECT tbldnk_dnkkbn || '|' || tbldnk_haka_basho FROM tbl_danka"),
              QStringList({QString::fromUtf8(c.storedClass) + "|" + QString::fromUtf8(c.storedPlace)}));
}

// For the class a text beats the code: "0" with 檀家 is stored as 檀家. Without a text, code 1 gives
// 檀家 and two empty values give 一般. The grave place is weighed the other way round, as code 1 gives
// 境内 even against the text 境外; two empty values give 境外.
INSTANTIATE_TEST_SUITE_P(Fields, HouseholdValueRules,
                         ::testing::Values(ValueRule{"texts_win", "0", "檀家", "0", "境内", "檀家", "境内"},
                                           ValueRule{"general_and_outside", "0", "一般", "0", "境外", "一般", "境外"},
                                           ValueRule{"class_code_1", "1", "", "", "", "檀家", "境外"},
                                           ValueRule{"both_class_values_empty", "", "", "", "", "一般", "境外"},
                                           ValueRule{"place_code_1", "0", "一般", "1", "", "一般", "境内"},
                                           ValueRule{"place_code_1_beats_text", "0", "一般", "1", "境外", "一般",
                                                     "境内"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, WithTheFilesNumbersAnExistingHouseholdIsRejectedOrRewritten) {
    addHouseholdRow(3, 1, "元の檀家");
    // A household is identified by both numbers together: 3-1 exists and is refused with both
    // values marked, while 4-0 is free.
    importHouseholds({"入力", "エラー"}, {household(3).set(2, "1"), household(4)});
    EXPECT_EQ(texts(), QStringList({"檀家さん 2 件中 1 がエラーで登録されませんでした"}));
    const std::vector<QStringList> lines = linesOf("err.csv");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], QStringList(household(3).set(1, "3**").set(2, "1**")) << "同一檀家番号が存在します");
    EXPECT_EQ(column("SELECT tbldnk_no1 || '-' || tbldnk_no2 || tbldnk_nameg FROM tbl_danka ORDER BY 1"),
              QStringList({"3-1元の檀家", "4-0檀家4"}));

    closeScreen();
    messages_.clear();
    // An empty second number counts as 0, so the last record becomes 5-0. Under 更新, 3-1 takes the
    // new name and today's date, and the new 5-0 is inserted in the same run.
    importHouseholds({"入力", "更新"}, {household(3).set(2, "1"), household(5).set(2, "")});
    EXPECT_EQ(texts(), QStringList({"檀家さん 2 件を登録しました"}));
    EXPECT_EQ(
        column("SELECT tbldnk_no1 || '-' || tbldnk_no2 || tbldnk_nameg || tbldnk_addymd FROM tbl_danka ORDER BY 1"),
        QStringList({"3-1檀家3" + kToday, "4-0檀家4" + kToday, "5-0檀家5" + kToday}));
    EXPECT_EQ(bytesOf("err.csv"), "");
}

TEST_F(ImportTest, AnEmptyFileRegistersNothingAndLeavesAnEmptyErrorFile) {
    writeBytes("err.csv", "old lines");
    importHouseholds({"入力", "エラー"}, {});
    EXPECT_EQ(texts(), QStringList({"檀家さん 0 件を登録しました"}));
    EXPECT_EQ(bytesOf("err.csv"), "");
}

TEST_F(ImportTest, ErrorLinesKeepTheRecordAsReadInCp932) {
    // A short last record, then blank lines; bytes that are no CP932
    // character; a record that passes in between.
    QByteArray file = files::encodeCp932(files::csvLine(household(1).set(3, "\"引用\"の檀家")));
    // In CP932 the byte 0x82 opens a two-byte character that the following quote cannot complete.
    // The line is put together from raw bytes, because encoding a text would not yield half a
    // character.
    file += QByteArray("\"2\",\"0\",\"\x82\",") + files::encodeCp932(files::csvLine(QStringList(household(2)).mid(3)));
    file += files::encodeCp932(files::csvLine(household(3)));
    file += files::encodeCp932("\"4\",\"0\",\"檀家4\"\r\n\r\n\r\n");
    writeBytes("in.csv", file);
    importHouseholdFile({"入力", "エラー"});
    // The blank lines at the end are not counted, so the total is four: two stored and two
    // rejected.
    EXPECT_EQ(texts(), QStringList({"檀家さん 4 件中 2 がエラーで登録されませんでした"}));
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka ORDER BY tbldnk_no1"),
              QStringList({"\"引用\"の檀家", "檀家3"}));
    const QByteArray errors = bytesOf("err.csv");
    // The mark goes behind the byte as read, so the user finds the broken value unchanged in the
    // error file.
    QByteArray expected =
        QByteArray("\"2\",\"0\",\"\x82**\",") +
        files::encodeCp932(files::csvLine(QStringList(household(2)).mid(3) << "文字コードが正しくありません"));
    // The short record has 3 values and is filled up with 14 empty ones to the full 17 before the
    // reason follows.
    expected += files::encodeCp932(
        files::csvLine(QStringList({"4", "0", "檀家4"}) << QStringList(14, "") << "項目数が不足しています"));
    EXPECT_EQ(errors.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// The household checks in their order: only the first failure marks.
struct RecordCase {
    const char* name;
    std::vector<std::pair<int, const char*>> changes;
    // True if the household numbers are taken from the file and so have to be valid; false if they
    // will be issued and the file's are ignored.
    bool numbersFromFile;
    std::vector<int> marked;
    const char* reason;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class HouseholdChecks : public ::testing::TestWithParam<RecordCase> {};

TEST_P(HouseholdChecks, MarkTheFirstFailureOnly) {
    const RecordCase& c = GetParam();
    Values v = household(1);
    for (const auto& [n, text] : c.changes) v.set(n, QString::fromUtf8(text));
    QStringList values = v;
    QStringList expected = values;
    for (int n : c.marked) expected[n - 1] += "**";
    EXPECT_EQ(exchange::ValidateHouseholdRecord(values, c.numbersFromFile), QString::fromUtf8(c.reason));
    EXPECT_EQ(values, expected);
}

// The checks stop at the first failure: with name and telephone both empty, value 3 alone is
// marked. One check may still mark two values, as the class text and its code (6 and 5) belong
// together, and so do two unfit numbers. The first number is refused at 0 and at 32768, the second
// at -1 and at 99999; 32767 passes for both.
INSTANTIATE_TEST_SUITE_P(
    Records, HouseholdChecks,
    ::testing::Values(
        RecordCase{"passes", {}, true, {}, ""},
        RecordCase{"name_and_telephone_empty", {{3, ""}, {10, ""}}, true, {3}, "檀家名は必須です"},
        RecordCase{"kana_empty", {{4, ""}}, true, {4}, "檀家名カナは必須です"},
        RecordCase{"class_unknown", {{6, "寺"}}, true, {6, 5}, "檀家区分は必須です"},
        RecordCase{"postal_code_empty", {{7, ""}}, true, {7}, "郵便番号は必須です"},
        RecordCase{"address_empty", {{8, ""}, {9, ""}}, true, {8}, "住所1は必須です"},
        RecordCase{"telephone_empty", {{10, ""}, {11, ""}, {12, ""}}, true, {10}, "電話は必須です"},
        RecordCase{"head_empty", {{13, ""}}, true, {13}, "当主名は必須です"},
        RecordCase{"head_kana_empty", {{14, ""}}, true, {14}, "当主カナは必須です"},
        RecordCase{"grave_place_unknown", {{16, "墓地"}}, true, {16, 15}, "墓所を正しく入力して下さい"},
        RecordCase{"number_empty", {{1, ""}}, true, {1}, "檀家番号入力を選択時は必須です"},
        RecordCase{"number_ignored_when_issued", {{1, ""}, {2, "x"}}, false, {}, ""},
        RecordCase{"number_zero", {{1, "0"}}, true, {1}, "檀家番号に正しく入力して下さい"},
        RecordCase{"number_too_big", {{1, "32768"}}, true, {1}, "檀家番号に正しく入力して下さい"},
        RecordCase{"number_not_whole", {{1, "1.5"}}, true, {1}, "檀家番号に正しく入力して下さい"},
        RecordCase{"second_number_negative", {{2, "-1"}}, true, {2}, "檀家番号に正しく入力して下さい"},
        RecordCase{"both_numbers_unfit", {{1, "x"}, {2, "99999"}}, true, {1, 2}, "檀家番号に正しく入力して下さい"},
        RecordCase{"largest_numbers_pass", {{1, "32767"}, {2, "32767"}}, true, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A file that cannot be read or made ends the run before anything is
// deleted, after the question.
TEST_F(ImportTest, AFileThatCannotBeOpenedDeletesNothing) {
    addHouseholdRow(7, 0, "山田");
    writeFile("in.csv", {household(1)});
    // The first case names an input file that does not exist, the second an output file in the
    // missing folder "no".
    const std::vector<std::tuple<const char*, const char*, QString>> cases = {
        {"none.csv", "err.csv",
         "入力ファイル「" + dir() + "/none.csv」を開けません。ファイル名とフォルダを確認して下さい。"},
        {"in.csv", "no/e.csv",
         "出力ファイル「" + dir() + "/no/e.csv」を作成できません。ファイル名とフォルダを確認して下さい。"},
    };
    for (const auto& [input, output, message] : cases) {
        messages_.clear();
        open("檀家一括");
        name("入力File", input);
        name("出力File", output);
        check("自動");
        messages_.answer(true);
        run();
        EXPECT_EQ(texts(), QStringList({"入力檀家番号は無視し、登録前に一旦全件削除します", message}));
        EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"山田"}));
        // Closed inside the loop, so the next case opens a fresh screen with no names or options
        // left over.
        closeScreen();
    }
}

}  // namespace
