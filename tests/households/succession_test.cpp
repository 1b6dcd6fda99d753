/*
 * Drives the succession screen 代替当 through its own widgets and checks the stored rows, the
 * messages shown and the hand-over record. The fixture stores household 10 with four members and
 * fills HandOverRecord, which the screen reads as it opens; later changes to the record do not
 * reach it. A test therefore registers its stubs and alters the record first, then opens the
 * screen, picks a candidate, queues the answers to the coming questions and clicks 更新. Stub
 * screens report back through the fixture's maps. Two parameterized suites repeat this path for
 * empty items and for rows deleted after the pick.
 */
#include <database/database.h>
#include <database/indexed_table.h>
#include <hand_over_record.h>
#include <households.h>
#include <list_screens.h>
#include <screens/screen_registry.h>
#include <succession.h>
#include <widgets/field_style.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "stub_screen.h"
#include "test_support.h"

using screens::ScreenRegistry;

namespace {

const QString kTitle = "代替り処理";
// Stands alone when it appears: a failed check ends 更新 before the confirming question.
const QString kCheckFailed = "ﾃﾞｰﾀにｴﾗｰがあり登録出来ません。入力した内容をﾁｪｯｸしてください";
const QString kConfirm = "入力された内容で檀家さんを変更しますか？";
const QString kHouseholdUpdated = "入力された内容で檀家さんは更新されました。";
const QString kMemberUpdated = "入力された内容で家族は更新されました。";
const QString kHouseholdMissing = "指定された檀家番号を読めません。DBの整合性を確認して下さい";
// Reported at two points: when the picked name cannot be looked up, and when the member's row is
// gone by the time 更新 stores it.
const QString kMemberNotFound = "家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。";
// Asked only when 家族登 is registered, so a test that stubs that screen has to queue a second answer
// for 更新.
const QString kAskOthers = "その他の家族の続柄も変更しますか？";

// The household, with a name that must travel through every key exactly.
const QString kHousehold = "O'Neil \"山田\"";
// The new head's kana is as long as the member row holds it.
const QString kHanakoKana = "ヤマダハナコヤマダハナコヤマダハナコヤマダハナコヤ";

// Each test starts from the same rows and record. Several values differ on purpose between the
// household row, the member rows and the record, so that an expectation shows which source the
// screen used.
class SuccessionTest : public DbTest {
public:
    // Public because the lambdas in the CheckCase table call it from outside the class.
    static void pick(代替当* s, const QString& name);

protected:
    void SetUp() override {
        DbTest::SetUp();
        registerListScreens();
        // Guards the constant itself: ヤマダハナコ has 6 characters, four repeats make 24 and the last ヤ
        // makes 25. A shorter value would no longer show that the kana is carried over at full
        // length.
        ASSERT_EQ(kHanakoKana.size(), 25);

        records::Household h;
        h.tbldnk_no1 = 10;
        h.tbldnk_nameg = kHousehold;
        h.tbldnk_namek = "ヤマダ";
        // The record below says 一般 instead, so the class on the screen and in the stored row
        // reveals that the record was used.
        h.tbldnk_dnkkbn = "檀家";
        h.tbldnk_toshug = "太郎";
        h.tbldnk_toshuk = "タロウ";
        h.tbldnk_yubin = "100-0001";
        h.tbldnk_jyusho1 = "本町1";
        h.tbldnk_jyusho2 = "2階";
        h.tbldnk_tel = "03-1111-1111";
        h.tbldnk_fax = "03-1111-1112";
        h.tbldnk_chiku = "北町";
        h.tbldnk_bikou = "旧備考";
        h.tbldnk_kanaidx = "ヤ";
        // Has no part in a succession; it is set so that a store that overwrote the whole row
        // would be noticed.
        h.tbldnk_haka_basho = "境外";
        h.tbldnk_oyano = 0;
        h.tbldnk_bunkekbn = "0";
        // A fixed past date, to be told apart from the current date that the new head's row
        // receives.
        h.tbldnk_addymd = QDate(2010, 4, 1);
        addHousehold(h);

        addMember(member("太郎", "タロウ", "本人", 0));
        // She has a postal code, address and telephone of her own but no second address line, fax,
        // district or remarks. That covers both rules for empty member fields: most clear the box,
        // while an empty fax leaves the household's number standing.
        records::FamilyMember hanako = member("花子 \"ハナ\"", kHanakoKana, "妻", 0);
        hanako.tblkzk_yubin = "200-0002";
        hanako.tblkzk_jusho1 = "南町3";
        hanako.tblkzk_tel = "090-2222-2222";
        addMember(hanako);
        // Status 1 marks him deceased, which keeps him off the candidate list.
        addMember(member("一郎", "イチロウ", "長男", 1));
        records::FamilyMember jiro = member("次郎", "ジロウ", "次男", 0);
        // The list is read by household number, but the look-up of a picked member also uses the
        // household name. With 山中 here he is listed, yet picking him fails.
        jiro.tblkzk_dnknameg = "山中";
        addMember(jiro);

        // As the hub hands its household over.
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 10;
        HandOverRecord.HouseholdName = kHousehold;
        HandOverRecord.HouseholdKana = "ヤマダ";
        HandOverRecord.HouseholdClass = "一般";
        HandOverRecord.HeadName = "太郎";
        HandOverRecord.PostalCode = "100-0001";
        HandOverRecord.Address1 = "本町1";
        HandOverRecord.Address2 = "2階";
        HandOverRecord.Tel = "03-1111-1111";
        HandOverRecord.Fax = "03-1111-1112";
        HandOverRecord.District = "北町";
        HandOverRecord.HouseholdRemarks = "旧備考";
        // A marker for a field outside the household part; it must still be there after the screen
        // has handed its household over.
        HandOverRecord.MemberName = "前の家族";
    }

    // Builds the row for storing and also the expected row for comparison, so a test can demand
    // that a whole row is unchanged. Status 0 is living, 1 deceased.
    static records::FamilyMember member(const QString& name, const QString& kana, const QString& relation,
                                        qint16 status) {
        records::FamilyMember m;
        m.tblkzk_no1 = 10;
        m.tblkzk_dnknameg = kHousehold;
        m.tblkzk_dnknamek = "ヤマダ";
        m.tblkzk_nameg = name;
        m.tblkzk_namek = kana;
        m.tblkzk_sei_ymd = QDate(1960, 1, 1);
        m.tblkzk_zokugara = relation;
        m.tblkzk_yubin = "100-0001";
        m.tblkzk_jusho1 = "本町1";
        m.tblkzk_tel = "03-1111-1111";
        // Differs from the "0" that a succession writes for the new head, so the write can be
        // seen.
        m.tblkzk_dohkyokbn = "1";
        m.tblkzk_seishikbn = status;
        m.tblkzk_add_ymd = QDate(2010, 4, 1);
        return m;
    }
    static void addHousehold(const records::Household& h) {
        db::Database db;
        db::IndexedTable table(db, records::tbl_danka, records::idxdnk_no);
        table.addNew();
        records::setFields(table, h);
        table.update();
    }
    static void addMember(const records::FamilyMember& m) {
        db::Database db;
        db::IndexedTable table(db, records::tbl_kazoku, records::idxkzk_kazoku);
        table.addNew();
        records::setFields(table, m);
        table.update();
    }
    // Reads the row afresh through its own connection object, so the result is what was stored,
    // not what the screen holds. Empty when the row does not exist; the second household number is
    // 0 for the rows used here.
    static std::optional<records::Household> household(qint16 no) {
        db::Database db;
        return records::findHousehold(db, no, 0);
    }
    // The household name is part of the key. The default fits members under the present name; 次郎
    // is found only with "山中".
    static std::optional<records::FamilyMember> storedMember(const QString& name,
                                                             const QString& household = kHousehold) {
        db::Database db;
        return records::findFamilyMember(db, 10, household, name);
    }

    // The stub keeps references to its two map entries, which operator[] creates when needed. A
    // screen that was never opened therefore reads as a count of 0.
    void stub(const QString& name) {
        ScreenRegistry::instance().add(name, [this, name] { return new StubScreen(name, loads_[name], seen_[name]); });
    }

    // Pending events are processed so that the list is laid out before pick() asks for the
    // position of a line. Returns null when the registry yields no 代替当, hence the ASSERT_NE in the
    // tests.
    代替当* open() {
        auto* s = dynamic_cast<代替当*>(ScreenRegistry::instance().open("代替当"));
        if (s) QApplication::processEvents();
        return s;
    }
    static QStringList lines(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    // Number of loads by screen name.
    QMap<QString, int> loads_;
    // The record as each stub saw it in its latest load, by screen name; later changes to
    // HandOverRecord do not alter it.
    QMap<QString, HandOverRecordFields> seen_;
};

// Clicks the candidate's line, as a user picks it.
void SuccessionTest::pick(代替当* s, const QString& name) {
    const auto found = s->frm01_toshug->findItems(name, Qt::MatchExactly);
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_EQ(found.size(), 1);
    const QRect at = s->frm01_toshug->visualItemRect(found[0]);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget.
    QTest::mouseClick(s->frm01_toshug->viewport(), Qt::LeftButton, {}, at.center());
}

TEST_F(SuccessionTest, LoadShowsTheHandedOverHouseholdAndItsLivingMembers) {
    auto* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "代替・当主");
    EXPECT_EQ(s->frm01_no->text(), "10");
    EXPECT_EQ(s->frm01_eno->text(), "0");
    EXPECT_EQ(s->frm01_dankag->text(), kHousehold);
    EXPECT_EQ(s->frm01_dankak->text(), "ヤマダ");
    EXPECT_TRUE(s->frm01_dnkkbn2->isChecked()) << "class 一般 from the record";
    EXPECT_EQ(s->frm01_yubinno->text(), "100-0001");
    EXPECT_EQ(s->frm01_fax->text(), "03-1111-1112");
    EXPECT_EQ(s->frm01_地区->currentText(), "北町");
    EXPECT_EQ(s->frm01_toshuk->text(), "") << "the new head's kana starts empty";
    for (QLineEdit* b : {s->frm01_no, s->frm01_eno, s->frm01_dankag, s->frm01_dankak}) EXPECT_TRUE(b->isReadOnly());

    // By number alone: the present head and a member registered under the
    // household's earlier name are listed, the deceased son is not.
    EXPECT_EQ(lines(s->frm01_toshug), QStringList({"太郎", "花子 \"ハナ\"", "次郎"}));
    // Runs parallel to the name list: row 0 is 太郎 with 本人, row 1 花子 with 妻, row 2 次郎 with 次男.
    EXPECT_EQ(lines(s->frm01_tsh_zkgr), QStringList({"本人", "妻", "次男"}));
    EXPECT_TRUE(s->pickedCandidate().isEmpty());
    EXPECT_FALSE(s->家族一覧->isEnabled()) << "家族一 is not registered";
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SuccessionTest, PickedMemberBecomesTheHead) {
    stub("家族登");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    // Another screen switching the record to another household changes
    // nothing here.
    HandOverRecord.HouseholdNo = 77;
    HandOverRecord.HouseholdName = "別の檀家";

    // The quotes in her name, like those in the household's, have to survive the look-up and both
    // stores.
    pick(s, "花子 \"ハナ\"");
    EXPECT_EQ(s->pickedCandidate(), "花子 \"ハナ\"");
    EXPECT_EQ(s->frm01_toshuk->text(), kHanakoKana) << "taken over whole";
    EXPECT_EQ(s->frm01_yubinno->text(), "200-0002");
    EXPECT_EQ(s->frm01_jyusho1->text(), "南町3");
    EXPECT_EQ(s->frm01_tel->text(), "090-2222-2222");
    EXPECT_EQ(s->frm01_jyusho2->text(), "") << "her empty address line 2 clears the box";
    EXPECT_EQ(s->frm01_地区->currentText(), "");
    EXPECT_EQ(s->frm01_biko->text(), "");
    EXPECT_EQ(s->frm01_fax->text(), "03-1111-1112") << "without a fax of her own the household's stays";

    s->frm01_地区->setEditText("新町");
    s->frm01_biko->setText("代替り");
    // Yes to the change, No to the follow-up about the other members.
    messages_.answers({true, false});
    s->更新->click();

    EXPECT_EQ(messages_.texts(), std::vector<QString>({kConfirm, kHouseholdUpdated, kMemberUpdated, kAskOthers}));
    for (const auto& m : messages_.shown()) EXPECT_EQ(m.title, kTitle);
    EXPECT_EQ(messages_.shown()[1].kind, messages::Kind::Exclamation);
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
    EXPECT_EQ(loads_["家族登"], 0) << "No opens nothing";

    const auto h = household(10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->tbldnk_toshug, "花子 \"ハナ\"");
    EXPECT_EQ(h->tbldnk_toshuk, kHanakoKana);
    EXPECT_EQ(h->tbldnk_nameg, kHousehold);
    // The row held 檀家 before; the class shown on the screen replaces it.
    EXPECT_EQ(h->tbldnk_dnkkbn, "一般");
    EXPECT_EQ(h->tbldnk_yubin, "200-0002");
    EXPECT_EQ(h->tbldnk_jyusho1, "南町3");
    EXPECT_EQ(h->tbldnk_jyusho2, "");
    EXPECT_EQ(h->tbldnk_tel, "090-2222-2222");
    EXPECT_EQ(h->tbldnk_fax, "03-1111-1112");
    // The district typed in after the pick is stored, not the empty one from her row.
    EXPECT_EQ(h->tbldnk_chiku, "新町");
    EXPECT_EQ(h->tbldnk_bikou, "代替り");
    EXPECT_EQ(h->tbldnk_kanaidx, "ヤ");
    // What a succession does not pass on.
    EXPECT_EQ(h->tbldnk_haka_basho, "境外");
    EXPECT_EQ(h->tbldnk_addymd, QDate(2010, 4, 1));
    EXPECT_EQ(h->tbldnk_bunkekbn, "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM マスタ WHERE マ_略称 = '新町'").toInt(), 0) << "the district is not learnt";

    const auto head = storedMember("花子 \"ハナ\"");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->tblkzk_zokugara, "本人");
    EXPECT_EQ(head->tblkzk_dohkyokbn, "0");
    EXPECT_EQ(head->tblkzk_seishikbn, 0);
    EXPECT_EQ(head->tblkzk_chiku, "新町");
    EXPECT_EQ(head->tblkzk_bikou, "代替り");
    // Her row had no fax; the household's number, left in the box by the pick, is now written to
    // it as well.
    EXPECT_EQ(head->tblkzk_fax, "03-1111-1112");
    // member() leaves this field unset, so the value comes from the store.
    EXPECT_EQ(head->tblkzk_kanaidx, "ヤ");
    EXPECT_EQ(head->tblkzk_add_ymd, QDate::currentDate());
    EXPECT_EQ(head->tblkzk_namek, kHanakoKana);
    EXPECT_EQ(head->tblkzk_sei_ymd, QDate(1960, 1, 1));

    const auto former = storedMember("太郎");
    ASSERT_TRUE(former);
    // He keeps the relation 本人, so two rows carry it now. Changing the other members' relations is
    // left to the follow-up screen, which was declined here.
    EXPECT_EQ(*former, member("太郎", "タロウ", "本人", 0)) << "the former head's row stays as it was";
    // It was set to 77 after opening; the screen has put its own household back although no other
    // screen was opened.
    EXPECT_EQ(HandOverRecord.HouseholdNo, 10);
}

TEST_F(SuccessionTest, YesToTheFollowUpOpensTheFamilyMemberScreenOnTheHousehold) {
    stub("家族登");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    pick(s, "花子 \"ハナ\"");
    messages_.answers({true, true});
    s->更新->click();

    ASSERT_EQ(loads_["家族登"], 1);
    // The snapshot from the stub's load step, which shows that the record was complete before 家族登
    // started loading.
    const HandOverRecordFields& seen = seen_["家族登"];
    EXPECT_EQ(seen.HouseholdNo, 10);
    EXPECT_EQ(seen.HouseholdNo2, 0);
    EXPECT_EQ(seen.HouseholdName, kHousehold);
    EXPECT_EQ(seen.HouseholdKana, "ヤマダ");
    EXPECT_EQ(seen.HouseholdClass, "一般");
    EXPECT_EQ(seen.HeadName, "花子 \"ハナ\"");
    EXPECT_EQ(seen.HeadKana, kHanakoKana);
    EXPECT_EQ(seen.PostalCode, "200-0002");
    EXPECT_EQ(seen.Tel, "090-2222-2222");
    EXPECT_EQ(seen.MemberName, "前の家族") << "the household part only";
}

// One way to fail the check. beforeOpen can still influence what the screen reads from the record;
// onScreen works on the boxes afterwards.
struct CheckCase {
    const char* name;
    std::function<void()> beforeOpen;
    std::function<void(代替当*)> onScreen;
    QStringList failing;  // in the check's order; the first comes first in the tab order
};

// Found by googletest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SuccessionCheckTest : public SuccessionTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SuccessionCheckTest, EmptyItemsFailTheCheckAndNothingIsStored) {
    const CheckCase& c = GetParam();
    const auto before = household(10);
    c.beforeOpen();
    auto* s = open();
    ASSERT_NE(s, nullptr);
    c.onScreen(s);
    s->更新->click();

    EXPECT_EQ(messages_.texts(), std::vector<QString>({kCheckFailed})) << "no question after a failed check";
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    // Goes through all the checked items, so an item marked as failing without reason is caught as
    // well as one that was missed.
    for (const QString name : {"frm01_dankag", "frm01_dankak", "frm01_yubinno", "frm01_jyusho1", "frm01_tel",
                               "frm01_toshug", "frm01_toshuk"}) {
        EXPECT_EQ(field_style::textColour(s->findChild<QWidget*>(name)),
                  c.failing.contains(name) ? field_style::kFailingText : field_style::kPassingText)
            << name.toStdString();
    }
    // The first failing item moves to the front of the tab order; with postal code and address
    // both empty that is frm01_yubinno.
    EXPECT_EQ(field_style::tabOrder(s).value(0), s->findChild<QWidget*>(c.failing.first()));
    EXPECT_EQ(household(10), before);
    EXPECT_EQ(storedMember("太郎"), member("太郎", "タロウ", "本人", 0));
}

// NoCandidatePicked expects two failing items because the kana box starts empty and is filled by
// the pick. The cases that clear boxes pick 太郎 first, whose row fills every checked item, so only
// the cleared ones fail.
INSTANTIATE_TEST_SUITE_P(
    Items, SuccessionCheckTest,
    ::testing::Values(CheckCase{"NoCandidatePicked", [] {}, [](代替当*) {}, {"frm01_toshug", "frm01_toshuk"}},
                      CheckCase{"EmptyTelephone",
                                [] {},
                                [](代替当* s) {
                                    SuccessionTest::pick(s, "太郎");
                                    s->frm01_tel->clear();
                                },
                                {"frm01_tel"}},
                      CheckCase{"EmptyHeadKana",
                                [] {},
                                [](代替当* s) {
                                    SuccessionTest::pick(s, "太郎");
                                    s->frm01_toshuk->clear();
                                },
                                {"frm01_toshuk"}},
                      CheckCase{"EmptyPostalCodeAndAddress",
                                [] {},
                                [](代替当* s) {
                                    SuccessionTest::pick(s, "太郎");
                                    s->frm01_yubinno->clear();
                                    s->frm01_jyusho1->clear();
                                },
                                {"frm01_yubinno", "frm01_jyusho1"}},
                      // Opened from a screen that handed no household over: no candidates.
                      CheckCase{"NoHousehold",
                                [] { ResetHandOverRecord(); },
                                [](代替当*) {},
                                {"frm01_dankag", "frm01_dankak", "frm01_yubinno", "frm01_jyusho1", "frm01_tel",
                                 "frm01_toshug", "frm01_toshuk"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(SuccessionTest, PassingItemsTurnBlackAgain) {
    stub("家族登");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    // Nothing is picked yet, so this check fails and colours the items that the second 更新 has to
    // turn back.
    s->更新->click();
    ASSERT_EQ(field_style::textColour(s->frm01_toshug), field_style::kFailingText);
    pick(s, "太郎");
    // Drops the message of the failed check, so the comparison below covers the second 更新 alone.
    messages_.clear();
    messages_.answers({true, false});
    s->更新->click();
    EXPECT_EQ(messages_.texts(), std::vector<QString>({kConfirm, kHouseholdUpdated, kMemberUpdated, kAskOthers}));
    EXPECT_EQ(field_style::textColour(s->frm01_toshug), field_style::kPassingText);
    EXPECT_EQ(field_style::textColour(s->frm01_toshuk), field_style::kPassingText);
}

TEST_F(SuccessionTest, FailedCandidateLookUpClearsThePick) {
    auto* s = open();
    ASSERT_NE(s, nullptr);
    // Fills the boxes with her data first; the failed pick that follows must not let them be
    // stored under another name.
    pick(s, "花子 \"ハナ\"");
    ASSERT_EQ(s->frm01_tel->text(), "090-2222-2222");

    // Registered under the household's earlier name: listed, but not found
    // under the present one.
    pick(s, "次郎");
    EXPECT_EQ(messages_.texts(), std::vector<QString>({kMemberNotFound}));
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    EXPECT_EQ(s->frm01_tel->text(), "090-2222-2222") << "the boxes stay as they were";
    EXPECT_TRUE(s->pickedCandidate().isEmpty());
    // A list widget keeps its current row and its selection separately, so both are checked.
    EXPECT_EQ(s->frm01_toshug->currentRow(), -1);
    EXPECT_TRUE(s->frm01_toshug->selectedItems().isEmpty());

    messages_.clear();
    // Yes is queued although no question is expected: if the check passed by mistake, the change
    // would go through and the row comparisons below would show it.
    messages_.answers({true, false});
    s->更新->click();
    EXPECT_EQ(messages_.texts(), std::vector<QString>({kCheckFailed}));
    EXPECT_EQ(field_style::textColour(s->frm01_toshug), field_style::kFailingText);
    EXPECT_EQ(household(10)->tbldnk_toshug, "太郎") << "花子's data were never stored under 次郎's name";
    EXPECT_EQ(storedMember("次郎", "山中")->tblkzk_zokugara, "次男");

    // Picking a readable member again works.
    messages_.clear();
    pick(s, "花子 \"ハナ\"");
    EXPECT_EQ(s->pickedCandidate(), "花子 \"ハナ\"");
    EXPECT_TRUE(messages_.shown().empty());
}

// One row that disappears between pick and 更新. A missing row stops only its own step, unlike a row
// changed elsewhere, which keeps both from being stored.
struct VanishedCase {
    const char* name;
    // SQL run after the pick, so the candidate look-up still succeeds.
    const char* remove;
    std::vector<QString> messages;
    // False means that the row must still be absent afterwards: the step does not create it anew.
    // The same holds for memberWritten.
    bool householdWritten;
    bool memberWritten;
};

void PrintTo(const VanishedCase& c, std::ostream* os) { *os << c.name; }

class SuccessionVanishedTest : public SuccessionTest, public ::testing::WithParamInterface<VanishedCase> {};

// The household step and the member step each report their own missing row;
// the other step is still written.
TEST_P(SuccessionVanishedTest, RowGoneAfterThePickIsReported) {
    const VanishedCase& c = GetParam();
    // Registers 家族登, without which kAskOthers would not appear in the expected messages.
    stub("家族登");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    pick(s, "太郎");
    // Differs from the stored number, so finding it in a row proves that this step wrote the row.
    s->frm01_tel->setText("03-3333-3333");
    sql(c.remove);
    messages_.answers({true, false});
    s->更新->click();

    EXPECT_EQ(messages_.texts(), c.messages);
    const auto h = household(10);
    ASSERT_EQ(h.has_value(), c.householdWritten);
    if (h) {
        EXPECT_EQ(h->tbldnk_tel, "03-3333-3333");
    }
    const auto head = storedMember("太郎");
    ASSERT_EQ(head.has_value(), c.memberWritten);
    if (head) {
        EXPECT_EQ(head->tblkzk_tel, "03-3333-3333");
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SuccessionVanishedTest,
                         ::testing::Values(VanishedCase{"HouseholdRow",
                                                        "DELETE FROM tbl_danka WHERE tbldnk_no1 = 10",
                                                        {kConfirm, kHouseholdMissing, kMemberUpdated, kAskOthers},
                                                        false,
                                                        true},
                                           VanishedCase{"MemberRow",
                                                        "DELETE FROM tbl_kazoku WHERE tblkzk_namek = 'タロウ'",
                                                        {kConfirm, kHouseholdUpdated, kMemberNotFound, kAskOthers},
                                                        true,
                                                        false}),
                         [](const ::testing::TestParamInfo<VanishedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SuccessionTest, EmptyBoxesLeaveFieldsWithoutValueWithoutValue) {
    // Sets real NULLs, which the screen shows as empty boxes just like empty strings; the test
    // checks that storing an untouched empty box does not turn NULL into "".
    sql("UPDATE tbl_danka SET tbldnk_jyusho2 = NULL, tbldnk_bikou = NULL, tbldnk_chiku = NULL WHERE tbldnk_no1 = 10");
    sql("UPDATE tbl_kazoku SET tblkzk_jusho2 = NULL, tblkzk_chiku = NULL, tblkzk_fax = NULL WHERE tblkzk_nameg = "
        "'太郎'");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    pick(s, "太郎");
    EXPECT_EQ(s->frm01_jyusho2->text(), "");
    s->frm01_biko->setText("新しい備考");
    // One answer is enough, because 家族登 is not registered in this test.
    messages_.answers({true});
    s->更新->click();
    // Without the family-member screen in the build there is no follow-up question.
    ASSERT_EQ(messages_.texts(), std::vector<QString>({kConfirm, kHouseholdUpdated, kMemberUpdated}));

    // Gives 1 only if both columns are still NULL; the table holds a single household, so no
    // condition is needed.
    EXPECT_EQ(scalar("SELECT tbldnk_jyusho2 IS NULL AND tbldnk_chiku IS NULL FROM tbl_danka").toInt(), 1);
    EXPECT_EQ(scalar("SELECT tbldnk_bikou FROM tbl_danka").toString(), "新しい備考");
    EXPECT_EQ(
        scalar("SELECT tblkzk_jusho2 IS NULL AND tblkzk_chiku IS NULL FROM tbl_kazoku WHERE tblkzk_nameg = '太郎'")
            .toInt(),
        1);
    EXPECT_EQ(scalar("SELECT tblkzk_fax FROM tbl_kazoku WHERE tblkzk_nameg = '太郎'").toString(), "03-1111-1112")
        << "the household's fax shown on the screen is written";
}

TEST_F(SuccessionTest, FamilyListButtonHandsOverTheScreensHousehold) {
    // Has to come before open(): without a registered 家族一 the button is disabled.
    stub("家族一");
    auto* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->家族一覧->isEnabled());
    s->家族一覧->click();
    ASSERT_EQ(loads_["家族一"], 1);
    EXPECT_EQ(seen_["家族一"].HouseholdNo, 10);
    EXPECT_EQ(seen_["家族一"].HouseholdName, kHousehold);
    // The record was handed over with 太郎 as head. The empty name shows that the button passes on
    // the screen's own state, where nobody is picked yet.
    EXPECT_EQ(seen_["家族一"].HeadName, "") << "no candidate picked yet";

    pick(s, "花子 \"ハナ\"");
    s->家族一覧->click();
    EXPECT_EQ(loads_["家族一"], 1) << "the open list is only brought to the front";
    // Read from the live record, since the stub did not load again. The second click still hands
    // over the new pick, even though the list is already open.
    EXPECT_EQ(HandOverRecord.HeadName, "花子 \"ハナ\"");
    EXPECT_EQ(HandOverRecord.PostalCode, "200-0002");
}

}  // namespace
