/*
 * Drives the death register entry screen against a test database and checks the messages shown,
 * the rows written and the boxes left on screen. Each test seeds household 7, sets the global
 * HandOverRecord and opens the screen through the registry; a DeceasedName in the record loads
 * that person's entry, an empty one starts a new entry. Questions are answered from a queue in
 * messages_, so answers have to be queued before the click that raises the question. The
 * parameterised classes derive from the same fixture and so share its seed data and helpers.
 * Several tests alter the record after opening to show that the screen works on the household it
 * was opened for.
 */
#include <database/database.h>
#include <database/statement.h>
#include <death_register.h>
#include <death_register_entry.h>
#include <death_register_screens.h>
#include <hand_over_record.h>
#include <memorial_services.h>
#include <person_services.h>
#include <record_columns.h>
#include <screens/screen_registry.h>
#include <service_screens.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <optional>

#include "../households/stub_screen.h"
#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// The texts are compared character for character, half-width kana included, so a change of wording
// on the screen has to be made here too. The kAsk texts are questions and each consumes one queued
// answer; the others are plain notices and consume none.
const QString kTitle = QStringLiteral("過去帳登録");
const QString kAskRegister = QStringLiteral("入力された内容で過去帳の登録をします。内容を確認して下さい。");
const QString kRegistered = QStringLiteral("入力された内容で過去帳は登録されました。");
const QString kAskSchedule = QStringLiteral("法要等の登録も行いますか？");
const QString kScheduleDone = QStringLiteral("法要等の登録を終了した。");
const QString kAlreadyRegistered = QStringLiteral("既に過去帳は登録されています。確認して下さい");
const QString kAskChange = QStringLiteral("入力された内容で過去帳を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容で家族は更新されました。");
const QString kNoSuchEntry = QStringLiteral("指定された過去帳を読めませんません。DBの整合性を確認して下さい");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kAskDeleteServices = QStringLiteral("法要等の情報も削除しますか？");
const QString kAskMemberLiving = QStringLiteral("家族登録は元に戻しますか？");
const QString kDeleted = QStringLiteral("削除処理を終了しました。");
const QString kMemberUnreadable = QStringLiteral("家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kEntryUnreadable = QStringLiteral("過去帳が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");
const QString kGraveNoWrong = QStringLiteral("管理番号に正しく入力して下さい");
const QString kNoPersonForServices = QStringLiteral("法要記録の照会者を特定して下さい");
const QString kNotTheEntryShown =
    QStringLiteral("表示中の過去帳は入力された氏名のものではありません。照会してから更新して下さい");

using Texts = std::vector<QString>;

// Seeds one household with two living members and one deceased, the smallest set that shows both
// sides of the living filter. The helpers write rows directly through SQL, so a test can set up
// states without going through the screen under test.
class DeathRegisterEntryTest : public DbTest {
protected:
    void SetUp() override {
        // The base class goes first because the inserts below need the database it prepares.
        DbTest::SetUp();
        registerDeathRegisterScreens();
        // The record is global and shared by all screens, so values left by an earlier test would
        // otherwise decide what open() loads.
        ResetHandOverRecord();
        handOverHousehold();
        // The screen takes the household's kana and head from this row even when the record holds
        // others, so changing ヤマダ or 山田太郎 here changes what many tests expect.
        sql(
            QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug) "
                           "VALUES (7, 0, '山田', 'ヤマダ', '山田太郎')"));
        // The three births fix the order of the living list, which goes by birth date: 山田一郎 of
        // 1915 stands before 山田太郎 of 1940.
        addMember(QStringLiteral("山田太郎"), QStringLiteral("本人"), QDate(1940, 5, 1));
        addMember(QStringLiteral("山田一郎"), QStringLiteral("父"), QDate(1915, 3, 3));
        // Status 1 marks the deceased, 0 the living. She is the one member seeded with 1, so a
        // count of deceased members starts at one and not at zero.
        addMember(QStringLiteral("山田祖母"), QStringLiteral("祖母"), QDate(1890, 1, 1), 1);
    }

    // What the hub hands over for its household 7, before a new entry.
    static void handOverHousehold() {
        // A reference to the global itself, not a copy, so the assignments take effect for the
        // next screen opened. Tests that need another starting point overwrite single fields
        // between SetUp and open().
        HandOverRecordFields& r = HandOverRecord;
        r.HouseholdNo = 7;
        r.HouseholdName = QStringLiteral("山田");
        r.HouseholdKana = QStringLiteral("ヤマダ");
        r.HeadName = QStringLiteral("山田太郎");
        // An empty name is what makes the screen start a new entry instead of loading a stored
        // one.
        r.DeceasedName.clear();
    }

    // Opens its own database handle for one statement, which lets a test change rows behind the
    // back of a screen that is already open.
    void exec(const QString& statement, const db::Params& params = {}) {
        db::Database db;
        db.execute(statement, params);
    }

    // The household number is fixed at 7 while the household name can differ, which lets a test
    // show which of the two selects members. The era year is the western year less 1911, so a
    // birth in 1915 is stored as 大正 4 beside the full date.
    void addMember(const QString& name, const QString& relationship, const QDate& born, int status = 0,
                   const QString& household = QStringLiteral("山田")) {
        exec(QStringLiteral("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_nameg, "
                            "tblkzk_namek, tblkzk_sei_gname, tblkzk_sei_gyy, tblkzk_sei_gmm, tblkzk_sei_gdd, "
                            "tblkzk_sei_ymd, tblkzk_zokugara, tblkzk_seishikbn, tblkzk_jusho1) "
                            "VALUES (7, 0, ?, ?, 'カナ', '大正', ?, ?, ?, ?, ?, ?, '住所')"),
             {household, name, QString::number(born.year() - 1911), QString::number(born.month()),
              QString::number(born.day()), born, relationship, status});
    }

    // A stored entry of household 7 as an earlier registration left it.
    void addEntry(const QString& name, const QString& graveKind = QStringLiteral("個"),
                  const QString& place = QStringLiteral("境内"), int graveNo = 12) {
        // Everything not passed in is constant, and tests rely on it: birth 1915-03-03, death
        // 2008-01-10, age 93, remark 備考 and the added date 2008-01-11. The age is 2008 - 1915 =
        // 93, although the birthday in March had not been reached in January.
        exec(QStringLiteral(
                 "INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_dnknamek, tblkak_zokunameg, "
                 "tblkak_zokunamek, tblkak_sei_gname, tblkak_sei_gyy, tblkak_sei_gmm, tblkak_sei_gdd, tblkak_sei_ymd, "
                 "tblkak_mei_gname, tblkak_mei_gyy, tblkak_mei_gmm, tblkak_mei_gdd, tblkak_mei_ymd, tblkak_kaimyoug, "
                 "tblkak_kaimyouk, tblkak_kyounen, tblkak_kankeisha, tblkak_zokugara, tblkak_bikou, tblkak_haka_kbn, "
                 "tblkak_haka_basho, tblkak_haka_no, tblkak_haka_blk1, tblkak_haka_bch, tblkak_kanaidx, "
                 "tblkak_add_ymd) VALUES (7, '山田', 'ヤマダ', ?, 'カナ', '大正', '4', '3', '3', '1915-03-03', "
                 "'平成', '20', '1', '10', '2008-01-10', '釈一道', 'シャクイチドウ', 93, '山田太郎', '父', '備考', "
                 "?, ?, ?, 'A', '3', 'ヤ', '2008-01-11')"),
             {name, graveKind, place, graveNo});
    }

    // The household name is a parameter because the removal of services compares it as well as the
    // person. The number stays 7.
    void addService(const QString& household, const QString& person, const QString& date) {
        exec(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_mei, "
                            "tblhoy_kaiki_yymd, tblhoy_kaiki_s) VALUES (7, ?, ?, '手入力', ?, 0)"),
             {household, person, date});
    }

    // The column name is put into the statement text because a placeholder can bind values but not
    // identifiers; the person's name is bound. With no matching row the result is an invalid
    // QVariant, which toInt() turns into 0, so use isValid() to tell a deleted entry from a stored
    // zero.
    QVariant entryField(const QString& name, const QString& field) {
        db::Database db;
        return db.scalar(QStringLiteral("SELECT %1 FROM tbl_kakocho WHERE tblkak_zokunameg = ?").arg(field), {name});
    }
    int entries() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kakocho")).toInt(); }
    // Counts by person alone, whatever household the rows carry, so services written under a wrong
    // household would still be counted. Tests that care about the household query it separately.
    int servicesOf(const QString& person) {
        db::Database db;
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_zokunameg = ?"), {person}).toInt();
    }
    // Looks the member up by name alone, so names in the seed data have to stay distinct. A name
    // without a member row also reads as 0, the same as living.
    int lifeStatus(const QString& name) {
        db::Database db;
        return db.scalar(QStringLiteral("SELECT tblkzk_seishikbn FROM tbl_kazoku WHERE tblkzk_nameg = ?"), {name})
            .toInt();
    }

    // EXPECT is used because the ASSERT macros cannot return from a function with a result.
    // Callers therefore check for null themselves before touching the screen. On failure the last
    // message shown, if there is one, is added as the likely reason.
    過去登* open() {
        auto* screen = dynamic_cast<過去登*>(ScreenRegistry::instance().open(QStringLiteral("過去登")));
        EXPECT_NE(screen, nullptr) << (messages_.shown().empty() ? "" : messages_.texts().back().toStdString());
        return screen;
    }

    // Returns the texts in row order, so a comparison checks sorting as well as content.
    static QStringList listed(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    // Sends a real mouse click so that the screen's own click handling runs, which selecting the
    // row in code might not trigger. The match is exact and the first hit is taken, so this cannot
    // reach the second of two rows with equal text. A failed ASSERT leaves only this helper, and
    // the test goes on.
    static void click(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // Item rectangles are in viewport coordinates, so the click has to go to the viewport and
        // not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // Writes the edit text of the four boxes, so values that are not in their lists, impossible
    // days and empty strings can all be entered. Passing {} for each part empties the date.
    static void setDate(widgets::EraDateEntry* d, const QString& era, const QString& y, const QString& m,
                        const QString& day) {
        d->Era->setEditText(era);
        d->Year->setEditText(y);
        d->Month->setEditText(m);
        d->Day->setEditText(day);
    }

    // The rest of a death entered as a user does after picking the member.
    static void completeDeath(過去登* s) {
        setDate(s->命日, QStringLiteral("平成"), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("10"));
        s->frm11_kaimyoug->setText(QStringLiteral("釈一道"));
        s->frm11_kaimyouk->setText(QStringLiteral("シャクイチドウ"));
        s->frm11_続柄->setEditText(QStringLiteral("父"));
        s->frm11_haka1->setChecked(true);
        s->frm11_haka_nai->setChecked(true);
        s->frm11_haka_no->setText(QStringLiteral("12"));
    }
};

// Opens a new entry with one stored entry present, which separates the two lists: the deceased
// grandmother appears in the register list and is absent from the living members. The member filed
// under 佐藤 but with number 7 must still be listed.
TEST_F(DeathRegisterEntryTest, NewEntryShowsTheHouseholdItsLivingMembersAndRegister) {
    addEntry(QStringLiteral("山田祖母"));
    addMember(QStringLiteral("佐藤花子"), QStringLiteral("本人"), QDate(1950, 1, 1), 0, QStringLiteral("佐藤"));
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), kTitle);
    EXPECT_EQ(s->frm11_no->text(), QStringLiteral("7"));
    EXPECT_EQ(s->frm11_dankag->text(), QStringLiteral("山田"));
    EXPECT_EQ(s->frm11_dankak->text(), QStringLiteral("ヤマダ"));
    EXPECT_TRUE(s->frm11_no->isReadOnly());
    EXPECT_TRUE(s->命日->WesternDate->isReadOnly());
    EXPECT_TRUE(s->frm11_kyounen->isReadOnly());
    // The head of the household is preselected as the related person, so a test that fills in the
    // rest of a death need not choose one.
    EXPECT_EQ(s->frm11_kankeisha->currentText(), QStringLiteral("山田太郎"));
    // Living members by birth date (the household number alone selects),
    // each relationship on its member's line.
    const QStringList living = {QStringLiteral("山田一郎"), QStringLiteral("山田太郎"), QStringLiteral("佐藤花子")};
    EXPECT_EQ(listed(s->frm11_kazoku), living);
    EXPECT_EQ(listed(s->frm11_lzoku),
              (QStringList{QStringLiteral("父"), QStringLiteral("本人"), QStringLiteral("本人")}));
    // Three choices, as many as there are living members.
    EXPECT_EQ(s->frm11_kankeisha->count(), 3);
    EXPECT_EQ(listed(s->frm11_kakocho), QStringList{QStringLiteral("山田祖母")});
    // These are the grave options of an untouched new entry. Picking a member afterwards clears
    // the kind, as the registration test checks.
    EXPECT_TRUE(s->frm11_haka2->isChecked());
    EXPECT_TRUE(s->frm11_haka_nai->isChecked());
    EXPECT_EQ(s->frm11_続柄->itemText(0), QStringLiteral("本人"));
    EXPECT_TRUE(messages_.shown().empty());
}

// Number 0 stands for no household. The single message has to mention 檀家, which shows that the
// registration stops before the confirming question and before any write, even though a name was
// typed.
TEST_F(DeathRegisterEntryTest, WithoutAHouseholdNothingIsListedAndNothingRegistered) {
    HandOverRecord.HouseholdNo = 0;
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frm11_kazoku->count(), 0);
    EXPECT_TRUE(s->frm11_no->text().isEmpty());
    s->frm11_zoknameg->setText(QStringLiteral("誰か"));
    QTest::mouseClick(s->登録, Qt::LeftButton);
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_NE(messages_.texts()[0].indexOf(QStringLiteral("檀家")), -1);
    EXPECT_EQ(entries(), 0);
}

// Registering a member picked from the list, with each answer to the
// schedule question.
class RegisterWithScheduleAnswer : public DeathRegisterEntryTest, public ::testing::WithParamInterface<bool> {};

// Follows a registration from the pick to the stored rows. Both variants must store the entry and
// mark the member as deceased; the second answer decides only whether services are written.
TEST_P(RegisterWithScheduleAnswer, StoresTheEntryMarksTheMemberAndWritesTheScheduleOnYes) {
    const bool yes = GetParam();
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    EXPECT_EQ(s->frm11_zoknameg->text(), QStringLiteral("山田一郎"));
    EXPECT_EQ(s->生年月日->WesternDate->text(), QStringLiteral("1915/03/03"));
    // None of the three kinds remains selected after a pick, which is why completeDeath has to
    // choose one.
    EXPECT_FALSE(s->frm11_haka1->isChecked() || s->frm11_haka2->isChecked() || s->frm11_haka3->isChecked());
    completeDeath(s);
    // Another screen switches the record to another household meanwhile.
    HandOverRecord.HouseholdNo = 8;
    HandOverRecord.HouseholdName = QStringLiteral("佐藤");

    // The first answer confirms the registration, the second is for the schedule question. The
    // notice between them takes no answer.
    messages_.answers({true, yes});
    QTest::mouseClick(s->登録, Qt::LeftButton);

    Texts expected = {kAskRegister, kRegistered, kAskSchedule};
    if (yes) expected.push_back(kScheduleDone);
    EXPECT_EQ(messages_.texts(), expected);
    // Index 1 is the notice that follows the confirming question.
    EXPECT_EQ(messages_.shown()[1].title, kTitle);
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_no")).toInt(), 7);
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_dnknameg")).toString(),
              QStringLiteral("山田"));
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_mei_ymd")).toString(),
              QStringLiteral("2008-01-10"));
    // 2008 - 1915 = 93. The age is checked in the row and in the box, because the screen computes
    // it during the registration and shows the same number.
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_kyounen")).toInt(), 93);
    EXPECT_EQ(s->frm11_kyounen->text(), QStringLiteral("93"));
    // The option captioned 個人名 stores "家".
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_haka_kbn")).toString(),
              QStringLiteral("家"));
    // The grave lies inside the grounds, so the typed 12 is kept; a grave outside would store 0.
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_haka_no")).toInt(), 12);
    // The index is ヤ, the first character of the household's kana ヤマダ, not of the person's kana
    // カナ.
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_kanaidx")).toString(),
              QStringLiteral("ヤ"));
    EXPECT_EQ(lifeStatus(QStringLiteral("山田一郎")), 1);
    // The screen stays on the person just registered even though the shared record already names
    // another household.
    EXPECT_EQ(s->screenPerson(), QStringLiteral("山田一郎"));
    // The services land on the screen's household.
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎")), yes ? 14 : 0);
    if (yes) {
        // Counts again with number and name fixed, which proves that all 14 rows went to household
        // 7 and none to the 佐藤 now in the record.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_no = 7 AND tblhoy_danknameg = '山田'"))
                .toInt(),
            14);
    }
}

// The suffix names must be plain letters, digits or underscores, as GoogleTest builds the test
// name from them.
INSTANTIATE_TEST_SUITE_P(Answers, RegisterWithScheduleAnswer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

// What the hand-over record may hold of another household when the entry
// screen opens for household 7: the hub's last household, or nothing at all
// (the list screens hand over number, name and person only).
struct HandedOverHousehold {
    // The texts are kept as plain UTF-8 literals and decoded with fromUtf8 in the test, where an
    // empty literal becomes an empty field.
    const char* label;
    const char* kana;
    const char* head;
};
// Lets GoogleTest print the label for a failing case instead of the raw bytes of the struct. The
// other case structs have the same operator for the same reason.
std::ostream& operator<<(std::ostream& out, const HandedOverHousehold& c) { return out << c.label; }

class NewEntryOfItsOwnHousehold : public DeathRegisterEntryTest,
                                  public ::testing::WithParamInterface<HandedOverHousehold> {};

// Puts foreign or empty values into the record, then expects those of the household row in the
// boxes, in the stored entry and in the services. Checking all three matters because the kana and
// the index are stored in both tables.
TEST_P(NewEntryOfItsOwnHousehold, TakesKanaAndHeadFromTheHouseholdRow) {
    HandOverRecord.HouseholdKana = QString::fromUtf8(GetParam().kana);
    HandOverRecord.HeadName = QString::fromUtf8(GetParam().head);
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frm11_dankak->text(), QStringLiteral("ヤマダ"));
    EXPECT_EQ(s->frm11_kankeisha->currentText(), QStringLiteral("山田太郎"));

    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    // Picking a member must leave the related person as it was, since the head is stored with the
    // entry below.
    EXPECT_EQ(s->frm11_kankeisha->currentText(), QStringLiteral("山田太郎"));
    completeDeath(s);
    messages_.answers({true, true});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    ASSERT_EQ(messages_.texts(), (Texts{kAskRegister, kRegistered, kAskSchedule, kScheduleDone}));
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_dnknamek")).toString(),
              QStringLiteral("ヤマダ"));
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_kanaidx")).toString(),
              QStringLiteral("ヤ"));
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_kankeisha")).toString(),
              QStringLiteral("山田太郎"));
    // DISTINCT reduces the 14 services to one line if they all agree, so a single row with other
    // kana or another index would show up as a second line.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT tblhoy_danknamek || '/' || tblhoy_kanaidx FROM tbl_hohyo")),
              QStringList{QStringLiteral("ヤマダ/ヤ")});
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎")), 14);
}

INSTANTIATE_TEST_SUITE_P(Records, NewEntryOfItsOwnHousehold,
                         ::testing::Values(HandedOverHousehold{"AnotherHousehold", "サトウ", "佐藤一郎"},
                                           HandedOverHousehold{"NothingHandedOver", "", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// Dates are given as the user types them, in the order that setDate takes them. The age is a
// string because it is compared with the text of the box as well as with the stored value.
struct AgeCase {
    const char* label;
    QStringList born;  // era, year, month, day
    QStringList died;
    QString age;
};
std::ostream& operator<<(std::ostream& out, const AgeCase& c) { return out << c.label; }

class AgeAtDeath : public DeathRegisterEntryTest, public ::testing::WithParamInterface<AgeCase> {};

// The age is the year of death less the year of birth, with no regard to month and day. It can be
// zero or negative, and a negative age is stored without being refused.
TEST_P(AgeAtDeath, IsTheDifferenceOfTheYears) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    const AgeCase& c = GetParam();
    // Set after completeDeath, which would otherwise put the date of death back to 平成20.
    setDate(s->生年月日, c.born[0], c.born[1], c.born[2], c.born[3]);
    setDate(s->命日, c.died[0], c.died[1], c.died[2], c.died[3]);
    // A wrong age is put in first, so the test fails if the registration merely keeps what the box
    // holds.
    s->frm11_kyounen->setText(QStringLiteral("55"));
    messages_.answers({true, false});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(s->frm11_kyounen->text(), c.age);
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_kyounen")).toString(), c.age);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, AgeAtDeath,
    ::testing::Values(
        AgeCase{"NewYearsDayAfterBirthOnNewYearsEve", {"平成", "2", "12", "31"}, {"平成", "3", "1", "1"}, "1"},
        AgeCase{"SameYear", {"平成", "2", "1", "1"}, {"平成", "2", "12", "31"}, "0"},
        AgeCase{"DeathBeforeBirth", {"平成", "3", "1", "1"}, {"平成", "2", "1", "1"}, "-1"},
        // A mistyped era: more characters than the box takes from typing.
        AgeCase{"DeathAnEraTooEarly", {"平成", "3", "1", "1"}, {"明治", "22", "1", "1"}, "-102"}),
    [](const auto& info) { return std::string(info.param.label); });

// A day that the month lacks stops the registration at the check: no question is asked, so no
// answer is queued. The western box still shows the impossible 2008/2/30 in the failing colour,
// and the age keeps the 55 entered because it is not recomputed from a failing date.
TEST_F(DeathRegisterEntryTest, AFailingDateOfDeathKeepsTheAgeAndSavesNothing) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    setDate(s->命日, QStringLiteral("平成"), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("30"));
    s->frm11_kyounen->setText(QStringLiteral("55"));
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), Texts{QStringLiteral("命日　年月日に正しく入力して下さい")});
    EXPECT_EQ(s->命日->WesternDate->text(), QStringLiteral("2008/2/30"));
    EXPECT_EQ(field_style::textColour(s->命日->WesternDate), field_style::kFailingText);
    EXPECT_EQ(s->frm11_kyounen->text(), QStringLiteral("55"));
    EXPECT_EQ(entries(), 0);

    // All four parts of the birth date empty.
    messages_.clear();
    // The date of death is still wrong at this point, yet the birth date is reported, so the birth
    // date is checked first. An empty date also has a shorter message than one with wrong parts.
    setDate(s->生年月日, {}, {}, {}, {});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), Texts{QStringLiteral("生年月日に正しく入力して下さい")});
}

// The check's order: with every field empty from one on, that field's
// message is the one shown.
TEST_F(DeathRegisterEntryTest, TheCheckReportsTheFirstEmptyFieldInItsOrder) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    // Each step captures the screen pointer by value, so the screen has to stay open until the
    // loop ends.
    const std::vector<std::pair<std::function<void()>, QString>> steps = {
        {[s] { s->frm11_続柄->setEditText(QString()); }, QStringLiteral("続柄を選択して下さい")},
        {[s] { s->frm11_kankeisha->setEditText(QString()); }, QStringLiteral("関係者を選択して下さい")},
        {[s] { s->frm11_kaimyouk->clear(); }, QStringLiteral("戒名カナを入力して下さい")},
        {[s] { s->frm11_kaimyoug->clear(); }, QStringLiteral("戒名を入力して下さい")},
        {[s] { setDate(s->命日, {}, {}, {}, {}); }, QStringLiteral("命日に正しく入力して下さい")},
        {[s] { s->frm11_zoknamek->clear(); }, QStringLiteral("俗名カナを入力して下さい")},
        {[s] { s->frm11_zoknameg->clear(); }, QStringLiteral("俗名を入力して下さい")},
    };
    for (const auto& [empty, message] : steps) {
        empty();
        // Cleared in each round so that the comparison sees only the message of this click.
        messages_.clear();
        QTest::mouseClick(s->登録, Qt::LeftButton);
        EXPECT_EQ(messages_.texts(), Texts{message});
    }
    // The name was emptied last and is checked first, so it is the field that carries the failing
    // colour at the end.
    EXPECT_EQ(field_style::textColour(s->frm11_zoknameg), field_style::kFailingText);
    EXPECT_EQ(entries(), 0);
}

// The boxes keep their contents after the first registration, so a second click submits the same
// person again. The refusal comes after the confirming question, and nothing of the first
// registration may be doubled or altered.
TEST_F(DeathRegisterEntryTest, TheSamePersonTwiceIsRefusedAndChangesNothing) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    messages_.answers({true, true});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    // Makes the members living again, so that a refused registration that still marked the member
    // would show as status 1 below.
    exec(QStringLiteral("UPDATE tbl_kazoku SET tblkzk_seishikbn = 0"));
    messages_.clear();

    messages_.answers({true});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskRegister, kAlreadyRegistered}));
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(lifeStatus(QStringLiteral("山田一郎")), 0);
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎")), 14);
}

// The person is typed in and has no member row, so there is nobody to mark as deceased. That must
// neither stop the registration nor drop the schedule question.
TEST_F(DeathRegisterEntryTest, AnAncestorWhoWasNeverAMemberIsRegisteredWithTheScheduleQuestion) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    s->frm11_zoknameg->setText(QStringLiteral("山田先祖"));
    s->frm11_zoknamek->setText(QStringLiteral("ヤマダセンゾ"));
    // No pick fills the birth date here, and the check refuses an empty one, so it is entered by
    // hand.
    setDate(s->生年月日, QStringLiteral("明治"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    completeDeath(s);
    messages_.answers({true, false});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskRegister, kRegistered, kAskSchedule}));
    EXPECT_EQ(entries(), 1);
    // The one deceased member is the grandmother from SetUp; a second would mean that the
    // registration marked somebody else.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kazoku WHERE tblkzk_seishikbn = 1")).toInt(), 1);
}

// The largest signed 16-bit number is 32767, so 40000 is too large; 12a is no number and -1 is
// negative. Each must fail the check before the confirming question and leave the table empty.
TEST_F(DeathRegisterEntryTest, AGraveNumberThatIsNoSixteenBitCountFailsTheCheck) {
    for (const QString& typed : {QStringLiteral("12a"), QStringLiteral("40000"), QStringLiteral("-1")}) {
        過去登* s = open();
        ASSERT_NE(s, nullptr);
        click(s->frm11_kazoku, QStringLiteral("山田一郎"));
        completeDeath(s);
        s->frm11_haka_no->setText(typed);
        messages_.clear();
        QTest::mouseClick(s->登録, Qt::LeftButton);
        EXPECT_EQ(messages_.texts(), Texts{kGraveNoWrong}) << typed.toStdString();
        EXPECT_EQ(field_style::textColour(s->frm11_haka_no), field_style::kFailingText);
        EXPECT_EQ(entries(), 0);
        // Closes the screen so that the next value goes through open() and a fresh pick again.
        s->closeScreen();
    }
}

// Two ways to reach a stored 0: an empty box for a grave inside the grounds, and a grave outside.
// Both registrations are made from the same open screen.
TEST_F(DeathRegisterEntryTest, AnEmptyGraveNumberAndAGraveOutsideStoreZero) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    s->frm11_haka_no->clear();
    messages_.answers({true, false});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_haka_no")).toInt(), 0);

    click(s->frm11_kazoku, QStringLiteral("山田太郎"));
    completeDeath(s);
    // completeDeath has typed 12 and chosen the place inside the grounds. Choosing outside
    // afterwards leaves the 12 in the box for the check, but the stored number must be 0.
    s->frm11_haka_soto->setChecked(true);
    messages_.answers({true, false});
    QTest::mouseClick(s->登録, Qt::LeftButton);
    EXPECT_EQ(entryField(QStringLiteral("山田太郎"), QStringLiteral("tblkak_haka_basho")).toString(),
              QStringLiteral("境外"));
    EXPECT_EQ(entryField(QStringLiteral("山田太郎"), QStringLiteral("tblkak_haka_no")).toInt(), 0);
}

// The reverse of storing: 家 selects the first kind and 個 the second, and the place selects its own
// option. The first entry is loaded by opening with its name in the record, the second by a click
// in the register list.
TEST_F(DeathRegisterEntryTest, LoadingAnEntrySelectsTheOptionsItWasStoredFrom) {
    addEntry(QStringLiteral("山田甲"), QStringLiteral("家"), QStringLiteral("境内"), 0);
    addEntry(QStringLiteral("山田乙"), QStringLiteral("個"), QStringLiteral("境外"), 12);
    HandOverRecord.DeceasedName = QStringLiteral("山田甲");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->frm11_haka1->isChecked());
    EXPECT_TRUE(s->frm11_haka_nai->isChecked());
    // A stored 0 is shown as an empty box, which matches an empty box being stored as 0.
    EXPECT_TRUE(s->frm11_haka_no->text().isEmpty());
    EXPECT_EQ(s->frm11_kyounen->text(), QStringLiteral("93"));
    EXPECT_EQ(s->命日->WesternDate->text(), QStringLiteral("2008/01/10"));

    click(s->frm11_kakocho, QStringLiteral("山田乙"));
    EXPECT_EQ(s->frm11_zoknameg->text(), QStringLiteral("山田乙"));
    EXPECT_TRUE(s->frm11_haka2->isChecked());
    EXPECT_TRUE(s->frm11_haka_soto->isChecked());
    // The row holds 12, but for a grave outside the number is not shown.
    EXPECT_TRUE(s->frm11_haka_no->text().isEmpty());
    // Picking an entry also writes it to the shared record, so a screen opened next finds the
    // person and the date of death there.
    EXPECT_EQ(HandOverRecord.DeceasedName, QStringLiteral("山田乙"));
    EXPECT_EQ(HandOverRecord.DeathDate, QDate(2008, 1, 10));
    EXPECT_TRUE(messages_.shown().empty());
}

// The record names somebody who has no entry. The screen opens all the same, reports the failed
// reading and keeps the household name from the record, while the kana stay empty.
TEST_F(DeathRegisterEntryTest, APersonWithoutEntryLeavesAnEmptyEntry) {
    HandOverRecord.DeceasedName = QStringLiteral("山田無し");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_.texts(), Texts{kEntryUnreadable});
    EXPECT_EQ(s->frm11_dankag->text(), QStringLiteral("山田"));
    EXPECT_TRUE(s->frm11_dankak->text().isEmpty());
}

// Two graves share the marker 山田家, so the text cannot tell them apart and the screen has to go by
// the row clicked. The third grave has its disposal flag set to 1 and must not be listed.
TEST_F(DeathRegisterEntryTest, EveryGraveOfTwoWithOneMarkerNameCanBePicked) {
    for (const auto& [no, lot] : {std::pair{21, "5"}, std::pair{22, "6"}})
        exec(QStringLiteral("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, "
                            "tblhak_bohyo_mei, tblhak_haiki_kbn) VALUES (?, '東', ?, 7, '山田家', 0)"),
             {no, QString::fromLatin1(lot)});
    exec(
        QStringLiteral("INSERT INTO tbl_ohaka (tblhak_no, tblhak_dnk_no, tblhak_bohyo_mei, tblhak_haiki_kbn) "
                       "VALUES (23, 7, '廃棄墓', 1)"));
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    ASSERT_EQ(listed(s->frm11_haka_abohyo), (QStringList{QStringLiteral("山田家"), QStringLiteral("山田家")}));
    s->frm11_haka_soto->setChecked(true);
    // The second row is addressed by index because the click helper would find the first of the
    // two equal texts.
    QListWidgetItem* second = s->frm11_haka_abohyo->item(1);
    QTest::mouseClick(s->frm11_haka_abohyo->viewport(), Qt::LeftButton, {},
                      s->frm11_haka_abohyo->visualItemRect(second).center());
    EXPECT_EQ(s->frm11_haka_no->text(), QStringLiteral("22"));
    EXPECT_EQ(s->frm11_haka_banchi->text(), QStringLiteral("東"));
    EXPECT_EQ(s->frm11_haka_blk2->text(), QStringLiteral("6"));
    // Picking a grave fills in the number and the lot but must not switch the place option that
    // the user chose before.
    EXPECT_TRUE(s->frm11_haka_soto->isChecked());
}

// Changes an entry after a detour through the member list and checks which columns follow the
// boxes and which keep their stored values. Picking a member does not discard the reading of the
// entry, so the change is still accepted once the name is typed back.
TEST_F(DeathRegisterEntryTest, AChangeStoresTheBoxesAndLearnsATypedRelationship) {
    addEntry(QStringLiteral("山田祖母"));
    addService(QStringLiteral("山田"), QStringLiteral("山田祖母"), QStringLiteral("2009-01-10"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    // A pick in the member list clears the grave options; the user then
    // types the entry's name back and completes it.
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    s->frm11_zoknameg->setText(QStringLiteral("山田祖母"));
    setDate(s->命日, QStringLiteral("平成"), QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("10"));
    s->frm11_kaimyoug->setText(QStringLiteral("釈一道"));
    s->frm11_kaimyouk->setText(QStringLiteral("シャクイチドウ"));
    s->frm11_続柄->setEditText(QStringLiteral("曾祖母"));
    s->frm11_haka_soto->setChecked(true);
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);

    EXPECT_EQ(messages_.texts(), (Texts{kAskChange, kChanged}));
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_zokugara")).toString(),
              QStringLiteral("曾祖母"));
    // The date of death is now 平成21, that is 2009, and the birth year is 1915, so the age becomes
    // 94 instead of the stored 93.
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_kyounen")).toInt(), 94);
    // No option selected keeps the stored kind; outside stores number 0.
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_haka_kbn")).toString(),
              QStringLiteral("個"));
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_haka_no")).toInt(), 0);
    // A change must not touch the date on which the entry was first added.
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_add_ymd")).toString(),
              QStringLiteral("2008-01-11"));
    // 曾祖母 was typed and not picked, and the change adds it to the master table exactly once under
    // class 1, the relationships.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM マスタ WHERE マ_区分 = 1 AND マ_略称 = '曾祖母'")).toInt(),
              1);
    // The services keep the dates computed before.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tblhoy_kaiki_yymd FROM tbl_hohyo")).toString(),
              QStringLiteral("2009-01-10"));
    // She was deceased before the change, and a change leaves that status alone.
    EXPECT_EQ(lifeStatus(QStringLiteral("山田祖母")), 1);

    // The screen's own store is its new reading: a second change goes through.
    messages_.clear();
    s->frm11_bikou->setText(QStringLiteral("二度目"));
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskChange, kChanged}));
}

// The screen remembers the entry as it read it and compares before writing. A row altered in the
// meantime makes it refuse the whole change, so neither the other screen's text nor the old remark
// is overwritten.
TEST_F(DeathRegisterEntryTest, AChangeOverANewerChangeIsRefusedUntilTheEntryIsPickedAgain) {
    addEntry(QStringLiteral("山田祖母"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    // Stands in for another screen that saves the same entry while this one still shows the older
    // reading.
    exec(QStringLiteral("UPDATE tbl_kakocho SET tblkak_kaimyoug = '他画面の戒名'"));
    s->frm11_bikou->setText(QStringLiteral("古い読みから"));
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskChange, records::changedElsewhereMessage}));
    EXPECT_EQ(messages_.shown()[1].title, kTitle);
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_kaimyoug")).toString(),
              QStringLiteral("他画面の戒名"));
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_bikou")).toString(),
              QStringLiteral("備考"));

    messages_.clear();
    // A new pick reads the row again. It also fills the boxes with the other screen's posthumous
    // name, which is why that name survives the change that follows.
    click(s->frm11_kakocho, QStringLiteral("山田祖母"));
    s->frm11_bikou->setText(QStringLiteral("読み直して"));
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskChange, kChanged}));
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_kaimyoug")).toString(),
              QStringLiteral("他画面の戒名"));
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_bikou")).toString(),
              QStringLiteral("読み直して"));
}

// The entry of the typed name is protected against a change the screen
// never read it for, and the user is told why.
struct UnreadEntryCase {
    const char* label;
    const char* loaded;  // the entry the screen shows; empty: a new entry
};
std::ostream& operator<<(std::ostream& out, const UnreadEntryCase& c) { return out << c.label; }

class ChangeOfAnUnreadEntry : public DeathRegisterEntryTest, public ::testing::WithParamInterface<UnreadEntryCase> {};

// Types the name of a stored entry that the screen did not load, and fills in everything else so
// that the check passes and the refusal can only come from the comparison with the entry shown.
// Both entries must keep their old remark.
TEST_P(ChangeOfAnUnreadEntry, IsRefusedAsNotTheEntryShown) {
    addEntry(QStringLiteral("山田祖母"));
    addEntry(QStringLiteral("山田祖父"));
    HandOverRecord.DeceasedName = QString::fromUtf8(GetParam().loaded);
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    s->frm11_zoknameg->setText(QStringLiteral("山田祖父"));
    s->frm11_zoknamek->setText(QStringLiteral("ヤマダソフ"));
    setDate(s->生年月日, QStringLiteral("大正"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("3"));
    completeDeath(s);
    s->frm11_bikou->setText(QStringLiteral("上書き"));
    // Removes whatever opening the screen may have shown, since the comparison below expects just
    // the question and the refusal.
    messages_.clear();
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);
    ASSERT_EQ(messages_.texts(), (Texts{kAskChange, kNotTheEntryShown}));
    EXPECT_EQ(messages_.shown()[1].title, kTitle);
    for (const QString& name : {QStringLiteral("山田祖母"), QStringLiteral("山田祖父")})
        EXPECT_EQ(entryField(name, QStringLiteral("tblkak_bikou")).toString(), QStringLiteral("備考"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeOfAnUnreadEntry,
                         ::testing::Values(UnreadEntryCase{"AnotherEntryShown", "山田祖母"},
                                           UnreadEntryCase{"NewEntry", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// Here the typed name has no row at all, which gives the message for a missing entry instead of
// the one for an entry that is not shown.
TEST_F(DeathRegisterEntryTest, AChangeOfANameWithoutEntryWritesNothing) {
    addEntry(QStringLiteral("山田祖母"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    s->frm11_zoknameg->setText(QStringLiteral("山田別人"));
    messages_.answer(true);
    QTest::mouseClick(s->更新, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskChange, kNoSuchEntry}));
}

// The two flags are the answers to the second and third questions of a deletion; the first
// question is answered with yes in each case.
struct DeleteCase {
    const char* label;
    bool services;
    bool member;
};
std::ostream& operator<<(std::ostream& out, const DeleteCase& c) { return out << c.label; }

class DeleteWithAnswers : public DeathRegisterEntryTest, public ::testing::WithParamInterface<DeleteCase> {};

// The four combinations show that the two follow-up steps are independent: both questions are
// asked whatever the answers are, the entry goes in each case, and the closing notice comes last.
TEST_P(DeleteWithAnswers, EachAnswerSkipsOrDoesItsOwnStep) {
    const DeleteCase& c = GetParam();
    addEntry(QStringLiteral("山田祖母"));
    addService(QStringLiteral("山田"), QStringLiteral("山田祖母"), QStringLiteral("2009-01-10"));
    addService(QStringLiteral("山田"), QStringLiteral("山田祖母"), QStringLiteral("2010-01-10"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    // Another screen switches the record meanwhile.
    HandOverRecord.HouseholdNo = 8;
    HandOverRecord.HouseholdName = QStringLiteral("佐藤");
    messages_.answers({true, c.services, c.member});
    QTest::mouseClick(s->削除, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskDelete, kAskDeleteServices, kAskMemberLiving, kDeleted}));
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(servicesOf(QStringLiteral("山田祖母")), c.services ? 0 : 2);
    EXPECT_EQ(lifeStatus(QStringLiteral("山田祖母")), c.member ? 0 : 1);
    // The boxes keep what they showed.
    EXPECT_EQ(s->frm11_zoknameg->text(), QStringLiteral("山田祖母"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteWithAnswers,
                         ::testing::Values(DeleteCase{"NoNo", false, false}, DeleteCase{"YesNo", true, false},
                                           DeleteCase{"NoYes", false, true}, DeleteCase{"YesYes", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A no to the first question ends the deletion with the entry still there. For a name without an
// entry the two follow-up questions are not asked, and the entry loaded earlier stays as it is.
TEST_F(DeathRegisterEntryTest, DeleteWithNoWritesNothingAndAMissingEntryIsReported) {
    addEntry(QStringLiteral("山田祖母"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    messages_.answer(false);
    QTest::mouseClick(s->削除, Qt::LeftButton);
    EXPECT_EQ(entries(), 1);
    s->frm11_zoknameg->setText(QStringLiteral("山田無し"));
    messages_.clear();
    messages_.answer(true);
    QTest::mouseClick(s->削除, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), (Texts{kAskDelete, kNoSuchEntry}));
    EXPECT_EQ(entries(), 1);
}

// This person has an entry but no member row, so the yes to the third question cannot be carried
// out. It is reported, but the entry is already gone and the deletion still ends with its closing
// notice.
TEST_F(DeathRegisterEntryTest, MakingANonMemberLivingAgainIsReportedAndTheDeletionEnds) {
    addEntry(QStringLiteral("山田先祖"));
    HandOverRecord.DeceasedName = QStringLiteral("山田先祖");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    messages_.answers({true, false, true});
    QTest::mouseClick(s->削除, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(),
              (Texts{kAskDelete, kAskDeleteServices, kAskMemberLiving, kMemberUnreadable, kDeleted}));
    EXPECT_EQ(entries(), 0);
}

// The name in the box decides who is deleted, not the entry loaded, in contrast to a change, which
// is refused in this situation. All three steps must follow the typed name.
TEST_F(DeathRegisterEntryTest, ADeletionNamingAnotherPersonActsOnThatPersonOnly) {
    addEntry(QStringLiteral("山田祖母"));
    addEntry(QStringLiteral("山田一郎"));
    // 山田一郎 is seeded as living, so he is set to deceased first; otherwise the final status 0 would
    // prove nothing.
    exec(QStringLiteral("UPDATE tbl_kazoku SET tblkzk_seishikbn = 1 WHERE tblkzk_nameg = '山田一郎'"));
    for (const QString& person : {QStringLiteral("山田祖母"), QStringLiteral("山田一郎")})
        addService(QStringLiteral("山田"), person, QStringLiteral("2009-01-10"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    s->frm11_zoknameg->setText(QStringLiteral("山田一郎"));
    messages_.answers({true, true, true});
    QTest::mouseClick(s->削除, Qt::LeftButton);

    // isValid() shows that the row itself is gone, which a number converted from it could not.
    EXPECT_FALSE(entryField(QStringLiteral("山田一郎"), QStringLiteral("tblkak_no")).isValid());
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎")), 0);
    EXPECT_EQ(lifeStatus(QStringLiteral("山田一郎")), 0);
    // The person the screen had loaded is untouched.
    EXPECT_EQ(entryField(QStringLiteral("山田祖母"), QStringLiteral("tblkak_no")).toInt(), 7);
    EXPECT_EQ(servicesOf(QStringLiteral("山田祖母")), 1);
    EXPECT_EQ(lifeStatus(QStringLiteral("山田祖母")), 1);
}

// The service under 旧山田 has the same number and person, and only the household name differs. It
// lies by date between two matching services, so the test also shows that the removal goes on past
// it and deletes the later one.
TEST_F(DeathRegisterEntryTest, TheRemovalPassesOverAServiceUnderAnotherHouseholdName) {
    addEntry(QStringLiteral("山田祖母"));
    addService(QStringLiteral("山田"), QStringLiteral("山田祖母"), QStringLiteral("2009-01-10"));
    addService(QStringLiteral("旧山田"), QStringLiteral("山田祖母"), QStringLiteral("2009-06-01"));
    addService(QStringLiteral("山田"), QStringLiteral("山田祖母"), QStringLiteral("2010-01-10"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    messages_.answers({true, true, false});
    QTest::mouseClick(s->削除, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT tblhoy_danknameg FROM tbl_hohyo")), QStringList{QStringLiteral("旧山田")});
}

// Checks both outcomes of the service button: a person with a usable date of death is written to
// the record and the next screen opens, otherwise a message asks for a person and nothing opens.
TEST_F(DeathRegisterEntryTest, ServiceRecordHandsOverTheShownPersonOrAsksForOne) {
    int loads = 0;
    HandOverRecordFields seen;
    // Registered before open() because the button is enabled only when its screen is known. The
    // stub counts its loads and leaves the record it found in seen; both are captured by
    // reference, so they must outlive each opening of the stub.
    ScreenRegistry::instance().add(QStringLiteral("法要個"),
                                   [&] { return new StubScreen(QStringLiteral("法要個"), loads, seen); });
    addEntry(QStringLiteral("山田祖母"));
    HandOverRecord.DeceasedName = QStringLiteral("山田祖母");
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->法要記録->isEnabled());
    // Another screen switches the record meanwhile.
    HandOverRecord.HouseholdNo = 8;
    QTest::mouseClick(s->法要記録, Qt::LeftButton);
    EXPECT_EQ(loads, 1);
    // The button writes the screen's own household back into the record, replacing the 8 set a
    // moment ago.
    EXPECT_EQ(seen.HouseholdNo, 7);
    EXPECT_EQ(seen.DeceasedName, QStringLiteral("山田祖母"));
    EXPECT_EQ(seen.PosthumousName, QStringLiteral("釈一道"));
    EXPECT_EQ(seen.DeathDate, QDate(2008, 1, 10));
    EXPECT_EQ(seen.AgeAtDeath, 93);
    // Closed so that the click at the end of the test would count as another load if it opened the
    // stub again.
    ScreenRegistry::instance().find(QStringLiteral("法要個"))->closeScreen();

    // A date of death the check left as a day the month lacks.
    setDate(s->命日, QStringLiteral("平成"), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("30"));
    messages_.answer(true);
    // The change runs the check over the impossible 2008/2/30 and stops there. The service button
    // then has no date of death to hand over and must refuse, with the load count still at 1.
    QTest::mouseClick(s->更新, Qt::LeftButton);
    messages_.clear();
    QTest::mouseClick(s->法要記録, Qt::LeftButton);
    EXPECT_EQ(messages_.texts(), Texts{kNoPersonForServices});
    EXPECT_EQ(loads, 1);
}

// A death checked but not registered yet: its services' screen shows the
// person as this screen handed them over.
TEST_F(DeathRegisterEntryTest, ServiceRecordOfAnEntryNotYetRegisteredShowsTheHeaderHandedOver) {
    registerServiceScreens();
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    click(s->frm11_kazoku, QStringLiteral("山田一郎"));
    completeDeath(s);
    s->frm11_bikou->setText(QStringLiteral("未登録"));
    // The no comes after the check has passed, so the entered values have been taken over although
    // nothing is stored.
    messages_.answer(false);
    QTest::mouseClick(s->登録, Qt::LeftButton);
    ASSERT_EQ(messages_.texts(), Texts{kAskRegister});
    EXPECT_EQ(entries(), 0);
    messages_.clear();

    QTest::mouseClick(s->法要記録, Qt::LeftButton);
    auto* services = dynamic_cast<法要個*>(ScreenRegistry::instance().find(QStringLiteral("法要個")));
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(messages_.texts(), Texts{QStringLiteral("照会者の法要は登録されていません")});
    EXPECT_EQ(services->frm21_dankag->text(), QStringLiteral("山田"));
    EXPECT_EQ(services->frm21_zoknameg->text(), QStringLiteral("山田一郎"));
    EXPECT_EQ(services->frm21_zoknamek->text(), QStringLiteral("カナ"));
    EXPECT_EQ(services->frm21_kaimyog->text(), QStringLiteral("釈一道"));
    EXPECT_EQ(services->frm21_kaimyok->text(), QStringLiteral("シャクイチドウ"));
    // The era boxes 平成, 20, 1 and 10 arrive as one formatted date.
    EXPECT_EQ(services->frm21_meigymd->text(), QStringLiteral("平成20年1月10日"));
    EXPECT_EQ(services->frm21_kyounen->text(), QStringLiteral("93"));
    EXPECT_EQ(services->frm21_bikou->text(), QStringLiteral("未登録"));
}

// The buttons take their state from the registry when the screen opens, so the screen is closed
// and opened again after the two target screens are added.
TEST_F(DeathRegisterEntryTest, OpeningButtonsAreUsableOnceTheirScreensAreRegistered) {
    過去登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->法要記録->isEnabled());
    EXPECT_FALSE(s->回忌外->isEnabled());
    EXPECT_FALSE(s->代替り->isEnabled());
    s->closeScreen();

    int loads = 0;
    HandOverRecordFields seen;
    for (const QString& name : {QStringLiteral("法要外"), QStringLiteral("代替当")})
        ScreenRegistry::instance().add(name, [&loads, &seen, name] { return new StubScreen(name, loads, seen); });
    s = open();
    ASSERT_NE(s, nullptr);
    // A marker that these two buttons must pass on unchanged, unlike the service button, which
    // puts the shown person into the record.
    HandOverRecord.DeceasedName = QStringLiteral("書かれない");
    QTest::mouseClick(s->回忌外, Qt::LeftButton);
    QTest::mouseClick(s->代替り, Qt::LeftButton);
    EXPECT_EQ(loads, 2);
    // Neither writes into the record first.
    EXPECT_EQ(seen.DeceasedName, QStringLiteral("書かれない"));
    EXPECT_NE(ScreenRegistry::instance().find(QStringLiteral("法要外")), nullptr);
}

}  // namespace
