/*
 * Runs grave and household imports from small in-memory records and checks what a user and the
 * database are left with: the messages shown, the lines of err.csv, the stored rows and the
 * numbering counters. Most tests seed rows and a counter, queue an answer if the run will ask a
 * question, import, then compare. The parameterised checks skip the screen and call the record
 * validator directly on one list of values. The interruption tests compare the tables with their
 * content before the run, once after a refused insert and once after a child process is killed.
 * Record fields are numbered from 1 throughout.
 */
#include <database/database.h>
#include <exchange_records.h>
#include <exchange_runs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <csignal>

#include "exchange_fixture.h"

namespace {

const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Joining with || gives NULL as soon as one operand is NULL, so the columns that may be NULL are
// wrapped in ifnull. A "-" in the result therefore means NULL, while nothing between two bars
// means an empty text.
const QString kPlotFields =
    "SELECT tblhak_no || '|' || tblhak_banchi1 || '|' || tblhak_banchi2 || '|' || tblhak_dnk_no || '|' || "
    "tblhak_dnk_kbn || '|' || tblhak_dnk_nameg || '|' || tblhak_dnk_namek || '|' || tblhak_bohyo_kbn || '|' || "
    "tblhak_bohyo_mei || '|' || ifnull(tblhak_shiyo_stymd, '-') || '|' || tblhak_shiyo_ryokin || '|' || "
    "ifnull(tblhak_shiyo_jrymd, '-') || '|' || tblhak_kanri_ryokin || '|' || ifnull(tblhak_kanri_jrymd, '-') || "
    "'|' || ifnull(tblhak_kanri_nxymd, '-') || '|' || tblhak_haiki_kbn || '|' || ifnull(tblhak_haiki_ymd, '-') || "
    "'|' || tblhak_biko || '|' || tblhak_kanaidx || '|' || tblhak_add_ymd FROM tbl_ohaka ORDER BY tblhak_no";

using GraveImportTest = ImportTest;

TEST_F(GraveImportTest, DeletingFirstStoresEveryRecordUnderTheCountersNextNumbers) {
    addPlotRow(4, "A", "1", "tied");
    // Ties plot 4 to household 7, so the test also shows that a tied plot does not survive the
    // deletion.
    sql("UPDATE tbl_ohaka SET tblhak_dnk_no = 7");
    setCounter("お墓", 120);
    Values full = grave("東", "10");
    full.set(3, "7").set(4, "檀家").set(5, "山田").set(6, "ヤマダ").set(7, "家").set(8, "山田家");
    // The dates come in mixed forms, with and without leading zeros, with slashes and with
    // hyphens. The expected row has them all as yyyy-mm-dd, for example 2005/4/1 as 2005-04-01.
    full.set(9, "2005/4/1").set(10, "99999999").set(11, "2005-04-02").set(12, "12000");
    full.set(13, "2024/01/05").set(14, "2025/1/5").set(15, "1").set(16, "2024/3/31").set(17, "備考");
    messages_.answer(true);
    importGraves({"削除"}, {full, grave("東", "9")});
    EXPECT_EQ(texts(),
              QStringList({"入力お墓番号は無視し、登録前に一旦全件削除します", "お墓登録 2 件を登録しました"}));
    // The counter stood at 120, so the records get 121 and 122 although the table was emptied
    // first. The index ヤ comes from the kana ヤマダ; a plot without kana gets a single space there.
    // Dates left empty are stored as NULL, fees left empty as 0.
    EXPECT_EQ(column(kPlotFields),
              QStringList({"121|東|10|7|檀家|山田|ヤマダ|家|山田家|2005-04-01|99999999|2005-04-02|12000|2024-01-05|"
                           "2025-01-05|1|2024-03-31|備考|ヤ|" +
                               kToday,
                           "122|東|9|0||||空||-|0|-|0|-|-|0|-|| |" + kToday}));
    EXPECT_EQ(counter("お墓").toInt(), 122);
}

TEST_F(GraveImportTest, AnExistingSectionAndLotIsChangedInPlaceOrRejected) {
    addPlotRow(4, "A", "1", "old");
    // Two plots may share a section and lot in the table, which lets the update below show which
    // of them is changed.
    addPlotRow(5, "A", "1", "second of the same lot");
    setCounter("お墓", 10);
    importGraves({"エラー"}, {grave("A", "1").set(17, "new"), grave("B", "1")});
    EXPECT_EQ(texts(), QStringList({"お墓登録 2 件中 1 がエラーで登録されませんでした"}));
    // Both values that make up the duplicate key are marked with **, and the reason is appended as
    // one more column after the record's own values.
    EXPECT_EQ(linesOf("err.csv"), std::vector<QStringList>({QStringList(grave("A**", "1**").set(17, "new"))
                                                            << "同一区画+整理番号が存在します"}));
    EXPECT_EQ(column("SELECT tblhak_no || tblhak_banchi1 || tblhak_biko FROM tbl_ohaka ORDER BY tblhak_no"),
              QStringList({"4Aold", "5Asecond of the same lot", "11B"}));

    // The second run needs a fresh screen, and the messages are cleared so that texts() holds
    // those of this run alone.
    closeScreen();
    messages_.clear();
    // The first plot of the section and lot takes the values and keeps its
    // number; its dates that the record leaves empty keep their values.
    importGraves({"更新"}, {grave("A", "1").set(17, "new").set(12, "500")});
    EXPECT_EQ(texts(), QStringList({"お墓登録 1 件を登録しました"}));
    // Plot 4 takes the new remarks and fee and gets today's add date, while its two seeded dates
    // stay. Plot 5 keeps its NULL fee and NULL add date, which proves it was not touched.
    EXPECT_EQ(column("SELECT tblhak_no || '|' || tblhak_biko || '|' || ifnull(tblhak_kanri_ryokin, '-') || '|' || "
                     "tblhak_kanri_jrymd || '|' || tblhak_shiyo_stymd || '|' || ifnull(tblhak_add_ymd, '-') "
                     "FROM tbl_ohaka WHERE tblhak_banchi1 = 'A' ORDER BY tblhak_no"),
              QStringList(
                  {"4|new|500|2020-01-01|2019-01-01|" + kToday, "5|second of the same lot|-|2020-01-01|2019-01-01|-"}));
    // The 11 was issued to B in the first run; changing a plot in place uses no number.
    EXPECT_EQ(counter("お墓").toInt(), 11);
}

TEST_F(GraveImportTest, IssuedNumbersInUseArePassedOverAndAFullCounterRejects) {
    // The counter lags behind the plots: 3 and 4 are in use.
    addPlotRow(3, "X", "1", "");
    addPlotRow(4, "X", "2", "");
    setCounter("お墓", 2);
    importGraves({"エラー"}, {grave("B", "1")});
    EXPECT_EQ(texts(), QStringList({"お墓登録 1 件を登録しました"}));
    // From counter 2 the candidates are 3 and 4, both taken, so the plot gets 5. The counter must
    // then stand at 5 too, not at 3.
    EXPECT_EQ(scalar("SELECT tblhak_no FROM tbl_ohaka WHERE tblhak_banchi1 = 'B'").toInt(), 5);
    EXPECT_EQ(counter("お墓").toInt(), 5);

    closeScreen();
    messages_.clear();
    setCounter("お墓", 32767);
    importGraves({"エラー"}, {grave("C", "1"), grave("C", "2")});
    EXPECT_EQ(texts(), QStringList({"お墓登録 2 件中 2 がエラーで登録されませんでした"}));
    // No value carries a ** mark here: the records themselves pass, and it is the issuing of a
    // number that fails.
    EXPECT_EQ(linesOf("err.csv"),
              std::vector<QStringList>(
                  {QStringList(grave("C", "1")) << "発番の更新ができません。DBの整合性を確認して下さい",
                   QStringList(grave("C", "2")) << "発番の更新ができません。DBの整合性を確認して下さい"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_ohaka").toInt(), 3);
}

TEST_F(ImportTest, AHouseholdCounterAt32767RejectsEachRecordWithoutABox) {
    setCounter("檀家", 32767);
    messages_.answer(true);
    importHouseholds({"自動"}, {household(1), household(2)});
    // One question and one summary are the whole list, so a failing record adds no box of its own.
    // The summary also says that the old data was kept, since no record could replace it.
    EXPECT_EQ(texts(), QStringList({"入力檀家番号は無視し、登録前に一旦全件削除します",
                                    "檀家さん 2 件中 2 がエラーで登録されませんでした\n"
                                    "登録できたデータがないため、元のデータはそのまま残しました。"}));
    EXPECT_EQ(linesOf("err.csv")[1], QStringList(household(2)) << "発番の更新ができません。DBの整合性を確認して下さい");
}

// The grave checks: every check marks its values, the first gives the reason;
// a date that passes is rewritten "yyyy/mm/dd".
struct GraveCase {
    // Becomes part of the GoogleTest test name, so it must be unique and hold just letters, digits
    // and underscores.
    const char* name;
    // Pairs of field number and text, applied to an otherwise vacant plot A, 1.
    std::vector<std::pair<int, const char*>> changes;
    std::vector<std::pair<int, const char*>> expected;  // values after the check
    // An empty text means that the record passes.
    const char* reason;
};
// GoogleTest finds this by argument lookup and prints the case name in failures.
void PrintTo(const GraveCase& c, std::ostream* os) { *os << c.name; }

class GraveChecks : public ::testing::TestWithParam<GraveCase> {};

TEST_P(GraveChecks, MarkEveryFailureAndGiveTheFirstReason) {
    const GraveCase& c = GetParam();
    Values v = grave("A", "1");
    for (const auto& [n, text] : c.changes) v.set(n, QString::fromUtf8(text));
    // Starting from the changed input means a case lists only the values the check alters; a field
    // that is marked or rewritten unexpectedly fails the comparison.
    Values want = v;
    for (const auto& [n, text] : c.expected) want.set(n, QString::fromUtf8(text));
    QStringList values = v;
    // The check edits the list in place, so the same list is compared afterwards.
    EXPECT_EQ(exchange::ValidateGraveRecord(values), QString::fromUtf8(c.reason));
    EXPECT_EQ(values, QStringList(want));
}

// Some checks span fields. A marker 家 without name and start marks 7, 8 and 9, yet the reason
// speaks of the name. A next billing date without a receipt date is marked as typed, 2025/1/5**,
// whereas beside a bad receipt date x it is still rewritten to 2025/01/01. In the last case fields
// 2, 10 and 15 all fail and the reason is that of field 2.
INSTANTIATE_TEST_SUITE_P(
    Records, GraveChecks,
    ::testing::Values(
        GraveCase{"vacant_plot_passes", {}, {}, ""},
        GraveCase{"section_and_lot_empty", {{1, ""}, {2, ""}}, {{1, "**"}, {2, "**"}}, "お墓の区画は必須です"},
        GraveCase{"lot_empty", {{2, ""}}, {{2, "**"}}, "お墓の区画整理番号は必須です"},
        GraveCase{"household_number_not_whole", {{3, "1.5"}}, {{3, "1.5**"}}, "檀家番号に正しく入力して下さい"},
        GraveCase{"household_number_too_big", {{3, "40000"}}, {{3, "40000**"}}, "檀家番号に正しく入力して下さい"},
        GraveCase{"class_without_name_and_kana",
                  {{4, "檀家"}},
                  {{4, "檀家**"}, {5, "**"}, {6, "**"}},
                  "檀家区分入力時には檀家名は必須です"},
        GraveCase{"class_0_needs_no_name", {{4, "0"}}, {}, ""},
        GraveCase{"marker_without_name_and_start",
                  {{7, "家"}},
                  {{7, "家**"}, {8, "**"}, {9, "**"}},
                  "墓標区分入力時には墓標名は必須です"},
        GraveCase{"marker_start_not_a_date",
                  {{7, "個"}, {8, "山田"}, {9, "2005/2/30"}},
                  {{7, "個**"}, {9, "2005/2/30**"}},
                  "使用開始日に正しく入力して下さい"},
        GraveCase{"vacant_start_given_is_checked_and_rewritten", {{9, "2005/4/1"}}, {{9, "2005/04/01"}}, ""},
        GraveCase{"vacant_start_not_a_date", {{9, "x"}}, {{9, "x**"}}, "使用開始日に正しく入力して下さい"},
        GraveCase{"usage_fee_not_numeric", {{10, "12a"}}, {{10, "12a**"}}, "使用料に正しく入力して下さい"},
        GraveCase{"usage_fee_largest", {{10, "99999999"}}, {}, ""},
        GraveCase{"usage_fee_too_big", {{10, "100000000"}}, {{10, "100000000**"}}, "使用料に正しく入力して下さい"},
        GraveCase{"usage_receipt_not_a_date",
                  {{11, "2005/13/1"}},
                  {{11, "2005/13/1**"}},
                  "使用料受領日に正しく入力して下さい"},
        GraveCase{"management_fee_negative", {{12, "-5"}}, {{12, "-5**"}}, "管理費に正しく入力して下さい"},
        GraveCase{"receipt_not_a_date",
                  {{13, "x"}, {14, "2025/1/1"}},
                  {{13, "x**"}, {14, "2025/01/01"}},
                  "管理費受領日に正しく入力して下さい"},
        GraveCase{"receipt_without_next_billing",
                  {{13, "2024/1/5"}},
                  {{13, "2024/01/05"}, {14, "**"}},
                  "管理費次回日に正しく入力して下さい"},
        GraveCase{"next_billing_without_receipt",
                  {{14, "2025/1/5"}},
                  {{14, "2025/1/5**"}},
                  "管理費受領日に入力がなければ管理費次回日は無効です"},
        GraveCase{
            "disposed_without_date", {{15, "1"}}, {{15, "1**"}, {16, "**"}}, "墓標区分入力時にはW_廃棄日は必須です"},
        GraveCase{"disposed_date_rewritten", {{15, "1"}, {16, "2005/4/1"}}, {{16, "2005/04/01"}}, ""},
        GraveCase{"disposal_date_not_a_date",
                  {{15, "1"}, {16, "4/1"}},
                  {{15, "1**"}, {16, "4/1**"}},
                  "W_廃棄日に正しく入力して下さい"},
        GraveCase{"disposal_date_checked_in_use_too", {{16, "x"}}, {{16, "x**"}}, "W_廃棄日に正しく入力して下さい"},
        GraveCase{"disposal_flag_unknown", {{15, "2"}}, {{15, "2**"}}, "W_廃棄区分に正しく入力して下さい"},
        GraveCase{"many_failures_first_reason",
                  {{2, ""}, {10, "x"}, {15, "9"}},
                  {{2, "**"}, {10, "x**"}, {15, "9**"}},
                  "お墓の区画整理番号は必須です"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraveImportTest, ARejectedRecordShowsItsDatesRewritten) {
    importGraves({"エラー"}, {grave("", "1").set(15, "1").set(16, "2005/4/1")});
    EXPECT_EQ(linesOf("err.csv"),
              std::vector<QStringList>(
                  {QStringList(grave("**", "1").set(15, "1").set(16, "2005/04/01")) << "お墓の区画は必須です"}));
}

// A run is one transaction: a failure in the middle, or a killed program,
// leaves the tables as they were before the run.
class InterruptedRunTest : public ImportTest {
protected:
    // The snapshot is taken last, so that it includes the seeded household, counter and district.
    void SetUp() override {
        ImportTest::SetUp();
        addHouseholdRow(7, 0, "元の檀家");
        setCounter("檀家", 40);
        sql("INSERT INTO マスタ VALUES (2, 1, '北', '北')");
        before_ = state();
    }
    // Joins the households, the counters and the districts into one list, so a leftover in any of
    // the three shows up in a single comparison.
    QStringList state() {
        return column("SELECT tbldnk_no1 || tbldnk_nameg FROM tbl_danka") +
               column("SELECT tblno_key2 || tblno_sumino FROM tbl_hatsuban") +
               column("SELECT マ_名称 FROM マスタ WHERE マ_区分 = 2");
    }
    std::vector<QStringList> records() {
        std::vector<QStringList> r;
        // Each household names a district not yet in the code master, so a run has new districts
        // to store besides the households.
        for (int i = 1; i <= 5; ++i) r.push_back(household(i).set(12, QString("地区%1").arg(i)));
        return r;
    }
    QStringList before_;
};

TEST_F(InterruptedRunTest, AFailureInTheMiddleLeavesNothing) {
    // The database refuses the third household.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON tbl_danka WHEN NEW.tbldnk_nameg = '檀家3' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    messages_.answer(true);
    importHouseholds({"自動"}, records());
    // An ASSERT, because the next line reads the second message; the first is the question about
    // deleting.
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown()[1].kind, messages::Kind::Exclamation);
    EXPECT_EQ(state(), before_);
}

TEST_F(InterruptedRunTest, AKilledProgramLeavesNothing) {
    // An SQLite connection must not be carried across a fork, so the parent drops its own first
    // and the child opens a new one.
    db::Database::releaseCachedConnection();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while writing the fourth record, the error file open.
        files::Cp932RecordFile errors;
        errors.create(dir() + "/err.csv");
        db::Database db;
        int written = 0;
        // Before :: the name records can only mean the namespace, while records() inside the
        // lambda is the fixture's method.
        records::importHouseholds(db, records::HouseholdImportRule::IssueNumbers,
                                  [&](const records::HouseholdImportWriter& write) {
                                      for (QStringList values : records()) {
                                          records::Household h = exchange::householdFromValues(values, false, {});
                                          write(h);
                                          // SIGKILL cannot be caught and no destructor runs, so
                                          // three households are written but neither committed nor
                                          // rolled back by the program. SQLite itself has to
                                          // discard them when the file is next read.
                                          if (++written == 3) raise(SIGKILL);
                                      }
                                      return true;
                                  });
        // Reached only if the kill did not happen; the parent then fails at WIFSIGNALED. Using
        // _exit keeps the child from going on with the parent's remaining tests and exit handlers.
        _exit(0);
    }
    int status = 0;
    // The tables may be read only once the child is gone, otherwise its transaction could still be
    // open.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(state(), before_);
}

}  // namespace

namespace {

TEST_F(ImportTest, AGraveRunThatFailsInTheMiddleLeavesEveryPlot) {
    addPlotRow(4, "A", "1", "old");
    setCounter("お墓", 120);
    // B, 1 and B, 2 go in before C is refused, so the rollback has to remove them, bring back the
    // deleted plot 4 and return the counter to 120.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON tbl_ohaka WHEN NEW.tblhak_banchi1 = 'C' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    messages_.answer(true);
    importGraves({"削除"}, {grave("B", "1"), grave("B", "2"), grave("C", "1")});
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown()[1].kind, messages::Kind::Exclamation);
    EXPECT_EQ(column("SELECT tblhak_no || tblhak_banchi1 || tblhak_biko FROM tbl_ohaka"), QStringList({"4Aold"}));
    EXPECT_EQ(counter("お墓").toInt(), 120);
}

TEST_F(GraveImportTest, FeesAreTakenInEveryFormTheScreensTake) {
    // Covers grouping commas, a zero fraction, a plus sign and full-width digits, also mixed as in
    // １２,０００. The last fee is the largest one allowed, written with commas.
    importGraves({"エラー"}, {grave("A", "1").set(10, "1,500").set(12, "1500.0"),
                              grave("A", "2").set(10, "+1500").set(12, "１５００"),
                              grave("A", "3").set(10, "１２,０００").set(12, "99,999,999")});
    EXPECT_EQ(texts(), QStringList({"お墓登録 3 件を登録しました"}));
    EXPECT_EQ(column("SELECT tblhak_shiyo_ryokin || '|' || tblhak_kanri_ryokin FROM tbl_ohaka ORDER BY tblhak_banchi2"),
              QStringList({"1500|1500", "1500|1500", "12000|99999999"}));
}

}  // namespace
