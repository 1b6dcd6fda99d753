/*
 * Runs an import with a deleting option on a file in which each record is rejected, and checks
 * that the old row and the number counter survive. Each table row picks the household or the grave
 * screen, and the same body switches records, queries and counter to match. The old row and the
 * counter are set before the run and read back afterwards.
 */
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
