/*
 * Drives screens through their widgets while a direct SQL update plays the other user. A case
 * fills the shared hand-over record, opens its screen and brings its row up; only then does the
 * test change the row and press the button, because a change made earlier would simply be read as
 * the current state. Questions are answered from a queue filled before the click. The test then
 * compares the whole sequence of messages with the expected one and counts the row in the
 * database. The purge cases come from a helper, since one button there asks six questions in a
 * row.
 */
#include <gtest/gtest.h>
#include <hand_over_record.h>
#include <record_columns.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "exchange_fixture.h"

// Every delete, dispose and purge step of every screen, on a row that
// another screen changed after this one read it: the step is refused with
// the stale-write message and the row stays as the other screen left it.
namespace {

using S = screens::Screen*;

// Asked once, before the questions of the single steps; it takes the first of the six answers.
const QString kHubAskPurge = QStringLiteral("檀家さんに関する全ての情報を抹消します。内容を確認して下さい。");
// In the order the purge asks them. The index is the step number given to purgeStep, so a question
// moved here must move there too.
const std::vector<QString> kPurgeQuestions = {
    QStringLiteral("檀家さんの情報を抹消しますか　？"),     QStringLiteral("檀家さんの家族情報を抹消しますか　？"),
    QStringLiteral("檀家さんの法要情報を抹消しますか　？"), QStringLiteral("檀家さんの過去帳を抹消しますか　？"),
    QStringLiteral("檀家さんのお墓情報を抹消しますか　？"),
};

// A missing widget is a failure that does not end the test, and null is returned; callers must
// check it before use.
template <class T>
T* child(S screen, const char* name) {
    T* found = screen->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
void click(S screen, const char* button) {
    if (auto* b = child<QAbstractButton>(screen, button)) QTest::mouseClick(b, Qt::LeftButton);
}
// Replaces the whole text of the box. setText emits textChanged but not textEdited, so it is not
// the same as typing by key.
void type(S screen, const char* box, const QString& text) {
    if (auto* edit = child<QLineEdit>(screen, box)) edit->setText(text);
}
// The line must match exactly one item. The click goes to the viewport because visualItemRect
// gives viewport coordinates. A failed ASSERT leaves only this function; the test itself goes on.
void pick(S screen, const char* list, const QString& line) {
    auto* l = child<QListWidget>(screen, list);
    if (!l) return;
    const auto found = l->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line.toStdString();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found[0]).center());
}
// Writes into the edit line without selecting an item, which works only on an editable combo box.
void choose(S screen, const char* combo, const QString& text) {
    if (auto* c = child<QComboBox>(screen, combo)) c->setEditText(text);
}

void handOverDeceased() {
    HouseholdTwelveTest::handOverHousehold();
    HandOverRecord.DeceasedName = QStringLiteral("山田花子");
}

// The answers must be as many as the questions in asked and askedAfter together, in the order they
// are asked; the refusal message between the two lists takes none.
struct StaleCase {
    const char* name;
    const char* screen;
    std::function<void()> handOver;
    // What the user does, after the screen has opened, to have the row shown.
    std::function<void(S, messages::MessageDouble&)> read;
    // What another screen writes into the row meanwhile.
    const char* change;
    // Object name of the button that starts the step, not its caption.
    const char* button;
    std::vector<bool> answers;
    // The questions of the step before its refusal, and any after it.
    std::vector<QString> asked;
    // Filled only for the purge, where a refused step does not keep the later questions from being
    // asked.
    std::vector<QString> askedAfter;
    // One row when the changed row is still there as changed.
    const char* kept;
};

std::ostream& operator<<(std::ostream& out, const StaleCase& c) { return out << c.name; }

// One step of the purge answered Yes, the others No.
StaleCase purgeStep(const char* name, int step, const char* kept) {
    // Slot 0 answers the opening question and slot step + 1 the step's own. For step 2 the answers
    // are yes, no, no, yes, no, no: the opening question and the first three are asked before the
    // refusal, the last two after it.
    std::vector<bool> answers(6, false);
    answers[0] = true;
    answers[step + 1] = true;
    std::vector<QString> asked = {kHubAskPurge};
    asked.insert(asked.end(), kPurgeQuestions.begin(), kPurgeQuestions.begin() + step + 1);
    // The changed row is the household's for each step, also for those that remove family,
    // service, death register or grave rows. The kept query therefore looks at the rows the step
    // itself would have touched.
    return {name,
            "檀家登",
            [] { HandOverRecord.HouseholdNo = 12; },
            {},
            "UPDATE tbl_danka SET tbldnk_toshug = '山田太郎' WHERE tbldnk_no1 = 12",
            "檀家抹消",
            answers,
            asked,
            std::vector<QString>(kPurgeQuestions.begin() + step + 1, kPurgeQuestions.end()),
            kept};
}

class StaleDeleteTest : public HouseholdTwelveTest, public ::testing::WithParamInterface<StaleCase> {
protected:
    // The record is global and a case sets only the fields it needs, so values left by an earlier
    // test would otherwise reach the screen.
    void SetUp() override {
        HouseholdTwelveTest::SetUp();
        ResetHandOverRecord();
    }
};

TEST_P(StaleDeleteTest, IsRefusedAndTheRowKept) {
    const StaleCase& c = GetParam();
    c.handOver();
    S screen = screens::ScreenRegistry::instance().open(QString::fromUtf8(c.screen));
    ASSERT_NE(screen, nullptr);
    // Empty for screens that need no action after opening. Reading may show messages of its own;
    // they are dropped below so that the comparison sees only those of the step.
    if (c.read) c.read(screen, messages_);
    ASSERT_EQ(messages_.unexpectedQuestions(), 0);
    messages_.clear();

    sql(QString::fromUtf8(c.change));
    // Queued before the click, since the questions come up while the click is being handled.
    for (const bool answer : c.answers) messages_.answer(answer);
    click(screen, c.button);

    std::vector<QString> expected = c.asked;
    expected.push_back(records::changedElsewhereMessage);
    expected.insert(expected.end(), c.askedAfter.begin(), c.askedAfter.end());
    const std::vector<QString> shown = messages_.texts();
    // Compared as one text, so a missing, extra or misplaced message fails and the difference is
    // readable.
    EXPECT_EQ(QStringList(shown.begin(), shown.end()).join('\n').toStdString(),
              QStringList(expected.begin(), expected.end()).join('\n').toStdString());
    // An answer left over means a question was never asked.
    EXPECT_EQ(messages_.pendingAnswers(), 0);
    EXPECT_EQ(scalar(QString::fromUtf8(c.kept)).toInt(), 1);
}

// purgeStep runs while this table is initialised, so the question constants it reads must stay
// above it in this file.
const std::vector<StaleCase> kCases = {
    {"code_master_entry",
     "マスター登",
     [] {},
     [](S s, messages::MessageDouble&) { click(s, "地区"); },
     "UPDATE マスタ SET マ_名称 = '中央町' WHERE マ_区分 = 2 AND マ_NO = 1",
     "削除",
     {true},
     {QStringLiteral("入力内容を削除します。")},
     {},
     "SELECT COUNT(*) FROM マスタ WHERE マ_区分 = 2 AND マ_NO = 1 AND マ_名称 = '中央町'"},
    {"era",
     "年号登",
     [] {},
     [](S s, messages::MessageDouble&) {
         type(s, "fnen_nengo", QStringLiteral("令和"));
         click(s, "西暦照会");
     },
     "UPDATE tbl_nengo SET tblnen_enen = 2049 WHERE tblnen_nengo = '令和'",
     "削除",
     {true},
     {QStringLiteral("登録内容を削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_nengo WHERE tblnen_nengo = '令和' AND tblnen_enen = 2049"},
    {"household",
     "檀家登",
     [] { HandOverRecord.HouseholdNo = 12; },
     {},
     "UPDATE tbl_danka SET tbldnk_toshug = '山田太郎' WHERE tbldnk_no1 = 12",
     "削除",
     {true},
     {QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_danka WHERE tbldnk_no1 = 12 AND tbldnk_toshug = '山田太郎'"},
    purgeStep("purge_household_rows", 0,
              "SELECT COUNT(*) FROM tbl_danka WHERE tbldnk_no1 = 12 AND tbldnk_toshug = '山田太郎'"),
    purgeStep("purge_family_members", 1, "SELECT COUNT(*) FROM tbl_kazoku WHERE tblkzk_no1 = 12"),
    purgeStep("purge_memorial_services", 2, "SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_no = 12"),
    purgeStep("purge_death_register", 3, "SELECT COUNT(*) FROM tbl_kakocho WHERE tblkak_no = 12"),
    purgeStep("purge_release_graves", 4,
              "SELECT COUNT(*) FROM tbl_ohaka WHERE tblhak_no = 3 AND tblhak_dnk_no = 12 AND tblhak_haiki_kbn = 0"),
    {"family_member",
     "家族登",
     [] { HouseholdTwelveTest::handOverHousehold(); },
     [](S s, messages::MessageDouble&) { pick(s, "frm12_meibo", QStringLiteral("山田太郎")); },
     "UPDATE tbl_kazoku SET tblkzk_zokugara = '本人' WHERE tblkzk_nameg = '山田太郎'",
     "削除",
     {true},
     {QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_kazoku WHERE tblkzk_nameg = '山田太郎' AND tblkzk_zokugara = '本人'"},
    {"death_register_entry",
     "過去登",
     handOverDeceased,
     {},
     "UPDATE tbl_kakocho SET tblkak_kaimyoug = '釋尼新' WHERE tblkak_zokunameg = '山田花子'",
     "削除",
     {true},
     {QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_kakocho WHERE tblkak_zokunameg = '山田花子' AND tblkak_kaimyoug = '釋尼新'"},
    {"memorial_service_record",
     "法要明",
     [] {
         handOverDeceased();
         HandOverRecord.ServiceDate = QDate(2024, 3, 4);
     },
     {},
     "UPDATE tbl_hohyo SET tblhoy_bikou = '予約済' WHERE tblhoy_kaiki_yymd = '2024-03-04'",
     "削除",
     {true},
     {QStringLiteral("指定された法要を削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_kaiki_yymd = '2024-03-04' AND tblhoy_bikou = '予約済'"},
    // The one row this screen reads is the service it registered itself.
    {"hand_entered_service",
     "法要外",
     handOverDeceased,
     [](S s, messages::MessageDouble& messages) {
         // Year 12 of 令和 is 2030, as year 1 is 2019; the service is thus stored under 2030-05-01,
         // the date by which the change and the final count find it.
         type(s, "frm31_hohyo_mei", QStringLiteral("百箇日"));
         choose(s, "予約年号", QStringLiteral("令和"));
         choose(s, "予約年", "12");
         choose(s, "予約月", "5");
         choose(s, "予約日", "1");
         if (auto* am = child<QRadioButton>(s, "frm31_am")) am->setChecked(true);
         choose(s, "開始時", "10");
         choose(s, "開始分", "30");
         choose(s, "frm31_法要場所", QStringLiteral("本堂"));
         messages.answer(true);
         click(s, "登録");
         // Without a registered service the later update would change no row and there would be
         // nothing stale to refuse.
         EXPECT_EQ(messages.texts().back(), QStringLiteral("指定された法要は登録されました。"));
     },
     "UPDATE tbl_hohyo SET tblhoy_ofuse = 5000 WHERE tblhoy_kaiki_yymd = '2030-05-01'",
     "削除",
     {true},
     {QStringLiteral("指定された法要を削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_kaiki_yymd = '2030-05-01' AND tblhoy_ofuse = 5000"},
    {"plot_entry",
     "お墓新",
     [] { HandOverRecord.GraveNo = 5; },
     {},
     "UPDATE tbl_ohaka SET tblhak_dnk_no = 12, tblhak_bohyo_kbn = '家' WHERE tblhak_no = 5",
     "削除",
     {true},
     {QStringLiteral("お墓を削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_ohaka WHERE tblhak_no = 5 AND tblhak_dnk_no = 12"},
    {"grave_change_delete",
     "お墓登",
     [] {
         HouseholdTwelveTest::handOverHousehold();
         HandOverRecord.GraveNo = 3;
     },
     {},
     "UPDATE tbl_ohaka SET tblhak_kanri_ryokin = 777 WHERE tblhak_no = 3",
     "削除",
     {true},
     {QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。")},
     {},
     "SELECT COUNT(*) FROM tbl_ohaka WHERE tblhak_no = 3 AND tblhak_kanri_ryokin = 777"},
    {"grave_change_dispose",
     "お墓登",
     [] {
         // No question is expected before disposal, so the refusal is the only message. The count
         // also requires household 12 and a disposal flag of 0, which shows that the grave was not
         // disposed of.
         HouseholdTwelveTest::handOverHousehold();
         HandOverRecord.GraveNo = 3;
     },
     {},
     "UPDATE tbl_ohaka SET tblhak_kanri_ryokin = 777 WHERE tblhak_no = 3",
     "廃棄",
     {},
     {},
     {},
     "SELECT COUNT(*) FROM tbl_ohaka WHERE tblhak_no = 3 AND tblhak_kanri_ryokin = 777 AND tblhak_dnk_no = 12 AND "
     "tblhak_haiki_kbn = 0"},
};

// The case name becomes part of the test name, so it must be unique and hold only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, StaleDeleteTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

}  // namespace
