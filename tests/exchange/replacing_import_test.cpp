#include "exchange_fixture.h"

namespace {

// A run that deletes the register first and then stores not one record
// leaves the register as it was; the error file is written all the same.
struct ReplacingRun {
    const char* name;
    const char* screen;
    const char* option;
    const char* message;
    const char* stored;  // what the register holds before and after
};
void PrintTo(const ReplacingRun& c, std::ostream* os) { *os << c.name; }

class ReplacingImportStoringNothing : public ImportTest, public ::testing::WithParamInterface<ReplacingRun> {};

TEST_P(ReplacingImportStoringNothing, KeepsTheRegister) {
    const ReplacingRun& c = GetParam();
    const bool households = QString::fromUtf8(c.screen) == "檀家一括";
    addHouseholdRow(7, 0, "山田");
    // Both registers get a row in either case; only the one the screen replaces is queried at the
    // end.
    addPlotRow(1, "A", "1", "");
    // The counter starts at 40, far from what two new records would need, so numbering that began
    // afresh and was kept would show.
    setCounter(households ? "檀家" : "お墓", 40);
    // Each record has one value emptied, a different one in each, so both are rejected and the run
    // has nothing to store.
    const std::vector<QStringList> rejected =
        households ? std::vector<QStringList>{household(1).set(3, ""), household(2).set(4, "")}
                   : std::vector<QStringList>{grave("", "1"), grave("B", "")};
    writeFile("in.csv", rejected);
    open(QString::fromUtf8(c.screen));
    name("入力File", "in.csv");
    name("出力File", "err.csv");
    check(QString::fromUtf8(c.option));
    messages_.answer(true);
    run();
    // Only the last message is compared, which leaves room for others before it, such as the
    // question answered above.
    EXPECT_EQ(texts().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(column(households ? "SELECT tbldnk_nameg FROM tbl_danka" : "SELECT tblhak_banchi1 FROM tbl_ohaka"),
              QStringList({QString::fromUtf8(c.stored)}));
    EXPECT_EQ(counter(households ? "檀家" : "お墓").toInt(), 40);
    // One line for each rejected record: keeping the register does not cost the user the error
    // file.
    EXPECT_EQ(linesOf("err.csv").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplacingImportStoringNothing,
                         ::testing::Values(ReplacingRun{"automatic_household_numbers", "檀家一括", "自動",
                                                        "檀家さん 2 件中 2 がエラーで登録されませんでした\n"
                                                        "登録できたデータがないため、元のデータはそのまま残しました。",
                                                        "山田"},
                                           ReplacingRun{"graves_deleted_first", "お墓一括", "削除",
                                                        "お墓登録 2 件中 2 がエラーで登録されませんでした\n"
                                                        "登録できたデータがないため、元のデータはそのまま残しました。",
                                                        "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A replacing run over a file that ends in the middle of a record keeps the
// register whole: the records before the cut are not all the file meant to
// hold. The error file is written all the same. A last record that has all
// its values is whole without a line end.
enum class Ending {
    ShortLastLine,
    ShortWithoutLineEnd,
    OpenQuote,
    AfterLastComma,
    InDoubledQuote,
    AfterDoubledQuote,
    NoLineEnd
};
struct CutCase {
    const char* name;
    Ending ending;
    const char* reason;  // the cut record's, in the error file; none: the file is whole
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

const QString kCutMessage =
    "入力ファイルがレコードの途中で終わっています。何も登録せず、元のデータはそのまま残しました。";

class ReplacingImportOfACutFile : public ImportTest, public ::testing::WithParamInterface<std::tuple<bool, CutCase>> {
protected:
    // Two whole records and a last one ending as the case says.
    QByteArray file(bool households, Ending ending) const {
        const auto record = [&](int i) -> QStringList {
            return households ? QStringList(household(i)) : QStringList(grave("B", QString::number(i)));
        };
        QByteArray bytes = files::encodeCp932(files::csvLine(record(1)) + files::csvLine(record(2)));
        const QString last = files::csvLine(record(3));
        switch (ending) {
            case Ending::ShortLastLine:
                return bytes + files::encodeCp932(files::csvLine(record(3).mid(0, 5)));
            case Ending::ShortWithoutLineEnd:
                return bytes + files::encodeCp932(files::csvLine(record(3).mid(0, 5)).chopped(2));
            case Ending::OpenQuote:
                return bytes + files::encodeCp932(last.chopped(3) + "備考\r\n");  // a quote that nothing closes
            case Ending::AfterLastComma:
                return bytes + files::encodeCp932(last.chopped(4));  // `,""` with its line end cut off
            case Ending::InDoubledQuote:
            case Ending::AfterDoubledQuote: {
                // A remark holding a quote, written doubled: `"寸法""5"`.
                QStringList quoted = record(3);
                quoted[16] = "寸法\"5";
                return bytes +
                       files::encodeCp932(files::csvLine(quoted).chopped(ending == Ending::InDoubledQuote ? 3 : 4));
            }
            case Ending::NoLineEnd:
                return bytes + files::encodeCp932(last.chopped(2));
        }
        return bytes;
    }
};

TEST_P(ReplacingImportOfACutFile, KeepsTheRegisterAndWritesTheErrorFile) {
    const auto& [households, c] = GetParam();
    addHouseholdRow(7, 0, "山田");
    addPlotRow(1, "A", "1", "");
    setCounter(households ? "檀家" : "お墓", 40);
    writeBytes("in.csv", file(households, c.ending));
    open(households ? "檀家一括" : "お墓一括");
    name("入力File", "in.csv");
    name("出力File", "err.csv");
    check(households ? "自動" : "削除");
    messages_.answer(true);
    run();
    const QString query = households ? "SELECT tbldnk_no1 || tbldnk_nameg FROM tbl_danka ORDER BY 1"
                                     : "SELECT tblhak_no || tblhak_banchi1 || tblhak_banchi2 FROM tbl_ohaka ORDER BY 1";
    if (!c.reason) {
        EXPECT_EQ(texts().last(), households ? "檀家さん 3 件を登録しました" : "お墓登録 3 件を登録しました");
        EXPECT_EQ(column(query),
                  households ? QStringList({"41檀家1", "42檀家2", "43檀家3"}) : QStringList({"41B1", "42B2", "43B3"}));
        EXPECT_EQ(bytesOf("err.csv"), "");
        return;
    }
    EXPECT_EQ(texts().last(), kCutMessage);
    EXPECT_EQ(column(query), households ? QStringList({"7山田"}) : QStringList({"1A1"}));
    EXPECT_EQ(counter(households ? "檀家" : "お墓").toInt(), 40);
    const std::vector<QStringList> lines = linesOf("err.csv");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 18);
    EXPECT_EQ(lines[0].last(), QString::fromUtf8(c.reason));
    EXPECT_EQ(lines[0].first(), households ? "3" : "B");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ReplacingImportOfACutFile,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            CutCase{"short_last_line", Ending::ShortLastLine, "項目数が不足しています"},
            CutCase{"short_without_line_end", Ending::ShortWithoutLineEnd, "項目数が不足しています"},
            CutCase{"open_quote", Ending::OpenQuote, "ファイルが項目の途中で終わっています"},
            CutCase{"after_the_last_comma", Ending::AfterLastComma, "ファイルが項目の途中で終わっています"},
            CutCase{"inside_a_doubled_quote", Ending::InDoubledQuote, "ファイルが項目の途中で終わっています"},
            CutCase{"after_a_doubled_quote", Ending::AfterDoubledQuote, "ファイルが項目の途中で終わっています"},
            CutCase{"whole_without_line_end", Ending::NoLineEnd, nullptr})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "households_" : "graves_") + std::get<1>(info.param).name;
    });

// A run that does not delete first stores the records before the cut, as
// it stores the records before any rejected one.
TEST_F(ImportTest, ARunThatKeepsTheRegisterStoresTheRecordsBeforeTheCut) {
    writeBytes("in.csv", files::encodeCp932(files::csvLine(household(1)) + files::csvLine(household(2).v.mid(0, 5))));
    importHouseholdFile({"入力", "エラー"});
    EXPECT_EQ(texts(), QStringList({"檀家さん 2 件中 1 がエラーで登録されませんでした"}));
    EXPECT_EQ(column("SELECT tbldnk_nameg FROM tbl_danka"), QStringList({"檀家1"}));
    EXPECT_EQ(linesOf("err.csv").size(), 1u);
}

}  // namespace
