/*
 * Checks the purge of a household, which asks five questions and after each Yes deletes rows from
 * one table or, for graves, releases the plots. Tests start it either from the button on the hub
 * screen 檀家登, which asks a question of its own first, or by calling PurgeHousehold with the number
 * already in HandOverRecord. Answers are queued on messages_ before the purge starts and used up
 * in order. Afterwards the messages shown are compared as one text, and row counts or whole-table
 * dumps show what changed.
 */
#include <database/database.h>
#include <database/statement.h>
#include <hand_over_record.h>
#include <household_purge.h>
#include <hub_screens.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// Readable failure output: the values as UTF-8 text, one per line.
std::string utf8(const QStringList& values) { return values.join('\n').toStdString(); }
std::string utf8(const std::vector<QString>& values) { return utf8(QStringList(values.begin(), values.end())); }

const QString kPurgeTitle = "檀家の抹消";
const QString kHubQuestion = "檀家さんに関する全ての情報を抹消します。内容を確認して下さい。";
// The index here is the step: household, family, services, death register, graves. kDone, kNothing
// and kCounts use the same order, so a step moved in one array must move in the others.
const std::array<QString, 5> kQuestions = {
    "檀家さんの情報を抹消しますか　？",     "檀家さんの家族情報を抹消しますか　？",
    "檀家さんの法要情報を抹消しますか　？", "檀家さんの過去帳を抹消しますか　？",
    "檀家さんのお墓情報を抹消しますか　？",
};
const std::array<QString, 5> kDone = {
    "指定された檀家さんは削除されました。",   "指定された檀家の家族は削除されました。",
    "指定された檀家の法要は削除されました。", "指定された檀家の過去帳は削除されました。",
    "指定されたお墓は廃棄されました。",
};
const std::array<QString, 5> kNothing = {
    "指定された檀家さんの情報を読めません。DBの整合性を確認して下さい",
    "指定された檀家の家族を読めません。DBの整合性を確認して下さい",
    "指定された檀家の法要を読めません。DBの整合性を確認して下さい",
    "指定された檀家の過去帳を読めません。DBの整合性を確認して下さい",
    "指定された檀家さんのお墓はありません。登録内容を確認して下さい",
};
// The rows each step removes or releases, counted for one household number.
const std::array<QString, 5> kCounts = {
    "SELECT count(*) FROM tbl_danka WHERE tbldnk_no1 = %1",    "SELECT count(*) FROM tbl_kazoku WHERE tblkzk_no1 = %1",
    "SELECT count(*) FROM tbl_hohyo WHERE tblhoy_no = %1",     "SELECT count(*) FROM tbl_kakocho WHERE tblkak_no = %1",
    "SELECT count(*) FROM tbl_ohaka WHERE tblhak_dnk_no = %1",
};
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

class PurgeTest : public DbTest {
protected:
    // The hand-over record is global and would carry a number from one test into the next, so it
    // is reset before the hub screens are registered.
    void SetUp() override {
        DbTest::SetUp();
        ResetHandOverRecord();
        registerHubScreens();
    }

    // Household 7 with two rows (second numbers 0 and 1), members and death
    // register under an earlier and the present household name, services,
    // and two graves (one already disposed); household 8 beside it, and a
    // vacant plot of no household.
    void addHouseholds() {
        sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (7, 0, '山田'), (7, 1, '山田分家'), "
            "(8, 0, '佐藤')");
        sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg) VALUES (7, '旧姓家', '太郎'), "
            "(7, '山田', '花子'), (8, '佐藤', '次郎')");
        sql("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd) VALUES (7, '太郎', '2020-01-01'), "
            "(7, '太郎', '2021-01-01'), (8, '次郎', '2020-05-05')");
        sql("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) VALUES (7, '旧姓家', '太郎'), "
            "(8, '佐藤', '次郎')");
        // The marker names sort against the grave numbers: A山田花子 on grave 2 comes before B山田家 on
        // grave 1. The test of the failed step depends on that order.
        sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_dnk_kbn, "
            "tblhak_dnk_nameg, tblhak_dnk_namek, tblhak_bohyo_kbn, tblhak_bohyo_mei, tblhak_shiyo_stymd, "
            "tblhak_shiyo_ryokin, tblhak_shiyo_jrymd, tblhak_kanri_ryokin, tblhak_kanri_jrymd, tblhak_kanri_nxymd, "
            "tblhak_haiki_kbn, tblhak_haiki_ymd, tblhak_biko, tblhak_kanaidx, tblhak_add_ymd) VALUES "
            "(1, 'A', '1-2', 7, '檀家', '山田', 'ヤマダ', '家', 'B山田家', '2000-01-01', 300000, '2000-01-02', "
            "5000, '2000-01-03', '2030-04-01', 0, NULL, '備考', 'ヤ', '1999-09-09'), "
            "(2, 'B', '3', 7, '檀家', '山田', 'ヤマダ', '個', 'A山田花子', NULL, NULL, NULL, NULL, NULL, NULL, "
            "1, '2010-10-10', NULL, 'ヤ', '1999-09-09'), "
            "(3, 'C', '4', 8, '檀家', '佐藤', 'サトウ', '家', '佐藤家', NULL, 1, NULL, 2, NULL, NULL, 0, NULL, "
            "NULL, 'サ', '1999-09-09'), "
            "(4, 'D', '5', 0, NULL, NULL, NULL, '空', NULL, NULL, 1, NULL, 2, NULL, NULL, 0, NULL, NULL, NULL, "
            "'1999-09-09')");
    }

    // Everything stored, one line per row, to show that nothing changed.
    QStringList rows(const QString& table) {
        db::Database database;
        db::Statement query(database, "SELECT * FROM " + table + " ORDER BY rowid");
        QStringList out;
        while (query.step()) {
            const db::Row row = query.row();
            QStringList values;
            // NULL is written out as a word so that a column changing between NULL and empty text
            // shows up as a difference.
            for (int i = 0; i < row.columnCount(); ++i)
                values << (row.at(i).isNull() ? QString("NULL") : row.at(i).toString());
            out << values.join('|');
        }
        return out;
    }
    QStringList everything() {
        QStringList all;
        for (const QString table : {"tbl_danka", "tbl_kazoku", "tbl_hohyo", "tbl_kakocho", "tbl_ohaka"})
            all << rows(table);
        return all;
    }

    // The hub looks the number up; 檀家抹消 is answered Yes, then the five
    // questions as given.
    void purgeFromTheHub(const QString& number, std::initializer_list<bool> answers) {
        // The look-up comes first because the hub must hold the number before its button is
        // pressed. The Yes for the hub's own question is queued ahead of the five step answers,
        // since that question is asked first.
        ResetHandOverRecord();
        lookUpOnTheHub(number);
        auto* hub = ScreenRegistry::instance().find("檀家登");
        messages_.answer(true);
        messages_.answers(answers);
        hub->findChild<QPushButton*>("檀家抹消")->click();
    }

    // Enters the number as a user would and presses 照会. Messages from the look-up are dropped, so
    // a test's list begins with the hub's question.
    void lookUpOnTheHub(const QString& number) {
        auto* hub = ScreenRegistry::instance().open("檀家登");
        hub->findChild<QLineEdit*>("frm01_no")->setText(number);
        hub->findChild<QPushButton*>("照会")->click();
        messages_.clear();
    }

    // step is the array index from 0 to 4, not the step number from 1 to 5 printed on failure.
    int count(int step, int household) { return scalar(kCounts[step].arg(household)).toInt(); }
};

struct AnswerCase {
    const char* what;
    std::array<bool, 5> yes;
};
// GoogleTest finds this by the argument's type and prints the case name instead of raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class PurgeAnswers : public PurgeTest, public ::testing::WithParamInterface<AnswerCase> {};

// Builds the expected dialogue from the answers. For "family only" it is the hub's question, the
// first two questions, the family report and the last three questions, seven texts; for "all Yes"
// it is eleven. A report directly after its question shows that the step ran before the next
// question was asked.
TEST_P(PurgeAnswers, EachYesRunsItsStepAtOnceAndEveryQuestionIsAsked) {
    const AnswerCase& c = GetParam();
    addHouseholds();
    // The rows addHouseholds stores for household 7, in step order; a No must leave exactly these.
    const std::array<int, 5> before = {2, 2, 2, 1, 2};
    purgeFromTheHub("7", {c.yes[0], c.yes[1], c.yes[2], c.yes[3], c.yes[4]});

    std::vector<QString> expected = {kHubQuestion};
    for (int step = 0; step < 5; ++step) {
        expected.push_back(kQuestions[step]);
        if (c.yes[step]) expected.push_back(kDone[step]);
        EXPECT_EQ(count(step, 7), c.yes[step] ? 0 : before[step]) << "step " << step + 1;
        EXPECT_EQ(count(step, 8), 1) << "household 8 keeps its rows, step " << step + 1;
    }
    EXPECT_EQ(utf8(messages_.texts()), utf8(expected));
    // Starts at 1 because the first message belongs to the hub and bears its title.
    for (std::size_t i = 1; i < messages_.shown().size(); ++i) EXPECT_EQ(messages_.shown()[i].title, kPurgeTitle);
    EXPECT_EQ(messages_.shown()[0].title, "檀家 登録");
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_ohaka").toInt(), 4) << "graves are released, never deleted";
}

INSTANTIATE_TEST_SUITE_P(Cases, PurgeAnswers,
                         ::testing::Values(AnswerCase{"all No", {false, false, false, false, false}},
                                           AnswerCase{"household rows only", {true, false, false, false, false}},
                                           AnswerCase{"family only", {false, true, false, false, false}},
                                           AnswerCase{"services only", {false, false, true, false, false}},
                                           AnswerCase{"death register only", {false, false, false, true, false}},
                                           AnswerCase{"graves only", {false, false, false, false, true}},
                                           AnswerCase{"all Yes", {true, true, true, true, true}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "all No" becomes all_No.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(PurgeTest, ReleasedGravesBecomeVacantDisposedPlotsUnderTheirNumbers) {
    addHouseholds();
    HandOverRecord.HouseholdNo = 7;
    // Called directly, the purge asks no hub question, so five answers are enough. The four No
    // answers keep the other tables out of this test.
    messages_.answers({false, false, false, false, true});
    檀家抹消::PurgeHousehold();

    // quote() renders each value as an SQL literal, so NULL, 0 and text stay distinct in the
    // joined string.
    const QString released =
        "SELECT quote(tblhak_banchi1) || quote(tblhak_banchi2) || quote(tblhak_dnk_no) || quote(tblhak_dnk_kbn) || "
        "quote(tblhak_dnk_nameg) || quote(tblhak_dnk_namek) || quote(tblhak_bohyo_kbn) || quote(tblhak_bohyo_mei) || "
        "quote(tblhak_shiyo_stymd) || quote(tblhak_shiyo_ryokin) || quote(tblhak_shiyo_jrymd) || "
        "quote(tblhak_kanri_ryokin) || quote(tblhak_kanri_jrymd) || quote(tblhak_kanri_nxymd) || "
        "quote(tblhak_haiki_kbn) || quote(tblhak_haiki_ymd) || quote(tblhak_biko) || quote(tblhak_kanaidx) || "
        "quote(tblhak_add_ymd) FROM tbl_ohaka WHERE tblhak_no = %1";
    const QString today = "'" + kToday + "'";
    // Grave 1 keeps its plot address and the fees 300000 and 5000. Its household number becomes 0,
    // its marker kind 空, the disposal mark 1, and the disposal and entry dates today; the other
    // columns are NULL.
    EXPECT_EQ(scalar(released.arg(1)).toString(),
              "'A''1-2'0NULLNULLNULL'空'NULLNULL300000NULL5000NULLNULL1" + today + "NULLNULL" + today);
    // This grave was already disposed of on 2010-10-10; the release replaces that date with
    // today's.
    EXPECT_EQ(scalar(released.arg(2)).toString(),
              "'B''3'0NULLNULLNULL'空'NULLNULLNULLNULLNULLNULLNULL1" + today + "NULLNULL" + today)
        << "fees without a value keep none";
    EXPECT_EQ(utf8(column("SELECT tblhak_no || tblhak_dnk_no || tblhak_bohyo_kbn || tblhak_add_ymd FROM tbl_ohaka "
                          "WHERE tblhak_no IN (3, 4) ORDER BY tblhak_no")),
              utf8(QStringList({"38家1999-09-09", "40空1999-09-09"})))
        << "other households' plots and vacant plots stay as they were";
    EXPECT_EQ(count(0, 7), 2);
}

TEST_F(PurgeTest, StepsThatFindNothingSaySo) {
    addHouseholds();
    // Number 5 lies below households 7 and 8: the sweeps find rows at or
    // after it, delete nothing and report completion. Number 9 lies after
    // every row: they report that they found nothing.
    const struct {
        // The graves are matched by the exact number, so for number 5 the last step reports that
        // it found nothing while the four sweeps before it report completion.
        const char* number;
        std::array<QString, 5> reports;
    } cases[] = {
        {"5", {kDone[0], kDone[1], kDone[2], kDone[3], kNothing[4]}},
        {"9", kNothing},
    };
    // One snapshot serves both rounds, since neither may change a row.
    const QStringList before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        purgeFromTheHub(c.number, {true, true, true, true, true});
        std::vector<QString> expected = {kHubQuestion};
        for (int step = 0; step < 5; ++step) {
            expected.push_back(kQuestions[step]);
            expected.push_back(c.reports[step]);
        }
        EXPECT_EQ(utf8(messages_.texts()), utf8(expected));
        EXPECT_EQ(utf8(everything()), utf8(before));
        messages_.clear();
        // The next round opens the hub by name again, so the hub screens are registered anew after
        // the reset.
        resetScreens();
        registerHubScreens();
    }
}

TEST_F(PurgeTest, HouseholdNumberZeroChangesNothing) {
    addHouseholds();
    // Rows that carry number 0: the vacant plot of no household above, and
    // rows of other programs' making.
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (0, 0, '番号なし')");
    sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg) VALUES (0, '番号なし', '誰か')");
    const QStringList before = everything();

    // Rows with number 0 and with higher numbers exist here, yet every step must report that it
    // found nothing. Number 5 above gets completion reports in such a case, so 0 has to be told
    // apart from an ordinary number.
    purgeFromTheHub("0", {true, true, true, true, true});
    EXPECT_EQ(utf8(everything()), utf8(before));
    std::vector<QString> expected = {kHubQuestion};
    for (int step = 0; step < 5; ++step) {
        expected.push_back(kQuestions[step]);
        expected.push_back(kNothing[step]);
    }
    EXPECT_EQ(utf8(messages_.texts()), utf8(expected));
}

TEST_F(PurgeTest, AFailedStepLosesNothingAndTheLaterQuestionsAreStillAsked) {
    addHouseholds();
    // The family rows cannot be deleted, and the second grave of household 7
    // in marker-name order cannot be added back.
    sql("CREATE TRIGGER keep_family BEFORE DELETE ON tbl_kazoku BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // Releasing a plot deletes its row and adds it back. Grave 2 goes first by marker name and
    // succeeds, then grave 1 is refused, so the step must undo the finished release of grave 2 as
    // well.
    sql("CREATE TRIGGER refuse_plot BEFORE INSERT ON tbl_ohaka WHEN NEW.tblhak_no = 1 "
        "BEGIN SELECT RAISE(ABORT, 'full'); END");
    const QStringList plotsBefore = rows("tbl_ohaka");
    HandOverRecord.HouseholdNo = 7;
    messages_.answers({true, true, true, true, true});
    檀家抹消::PurgeHousehold();

    // The first step's deletion stands: a failure undoes its own step, not the ones before it.
    EXPECT_EQ(count(0, 7), 0);
    EXPECT_EQ(count(1, 7), 2) << "the failed step left every member";
    EXPECT_EQ(count(2, 7), 0) << "the later steps ran";
    EXPECT_EQ(count(3, 7), 0);
    EXPECT_EQ(utf8(rows("tbl_ohaka")), utf8(plotsBefore)) << "no plot is lost, none half released";
    const std::vector<QString> texts = messages_.texts();
    // Five questions with one report each: for step index s the question is at 2s and the report
    // at 2s + 1. The failed steps 1 and 4 therefore report at 3 and 9, where any text but the
    // completion message is accepted.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[2], kQuestions[1]);
    EXPECT_NE(texts[3], kDone[1]);
    EXPECT_EQ(texts[4], kQuestions[2]);
    EXPECT_EQ(texts[8], kQuestions[4]);
    EXPECT_NE(texts[9], kDone[4]);
    for (const messages::Shown& shown : messages_.shown()) EXPECT_EQ(shown.title, kPurgeTitle);
}

TEST_F(PurgeTest, DeclinedAtTheHubNothingIsAskedOrChanged) {
    addHouseholds();
    const QStringList before = everything();
    lookUpOnTheHub("7");
    auto* hub = ScreenRegistry::instance().find("檀家登");
    // Cleared after the look-up, so that a hub copying its number 7 too early would be seen in the
    // last check.
    HandOverRecord.HouseholdNo = 0;
    // A single answer is queued, because no further question may follow the No.
    messages_.answer(false);
    hub->findChild<QPushButton*>("檀家抹消")->click();
    EXPECT_EQ(utf8(messages_.texts()), utf8(std::vector<QString>({kHubQuestion})));
    EXPECT_EQ(utf8(everything()), utf8(before));
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0) << "nothing is copied before the Yes";
}

}  // namespace
