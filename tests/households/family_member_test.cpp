/*
 * Drives the member screen 家族登, which registers, changes and deletes the members of one household,
 * and compares its boxes, lists and messages with the rows left in tbl_kazoku and マスタ. The fixture
 * registers the screens and fills the global HandOverRecord with household 7, which the screen
 * reads when open() loads it; members to be listed have to be stored before that. A test then
 * fills boxes, queues the answers to the coming yes/no questions in messages_ and clicks a button.
 * Reading the rows back by household and name shows what was written, and that refused or declined
 * actions wrote nothing.
 */
#include <database/database.h>
#include <database/statement.h>
#include <family_list.h>
#include <family_member.h>
#include <family_screens.h>
#include <hand_over_record.h>
#include <screens/screen_registry.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// Title of the message boxes; the window itself is titled 家族情報.
const QString kTitle = QStringLiteral("家族登録");
// Each action has a question and a report of success. A test that expects both compares them as a
// list, so their order counts too.
const QString kAskRegister = QStringLiteral("入力された内容で家族の登録をします。内容を確認して下さい。");
const QString kRegistered = QStringLiteral("入力された内容で家族は登録されました。");
const QString kAskChange = QStringLiteral("入力された内容で家族を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容で家族は更新されました。");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kDeleted = QStringLiteral("指定された家族は削除されました。");
const QString kCannotRead = QStringLiteral("指定された家族を読めませんません。DBの整合性を確認して下さい");
const QString kAlreadyRegistered = QStringLiteral("既に登録されています。家族名をﾁｪｯｸしてください");
const QString kNotFoundOnPick = QStringLiteral("家族名が取出せません、ﾃﾞｰﾀﾍﾞｰｽの整合性を確認して下さい。");

// A member row as a fixture writes it; a birth date of no value is NULL.
struct MemberRow {
    // The defaults describe a living member of household 7 who lives with the family and has no
    // birth date, so a test names only what differs.
    qint16 no = 7;
    QString household = QStringLiteral("山田");
    QString name;
    std::optional<QDate> born;
    QString relationship = QStringLiteral("長男");
    qint16 status = 0;
    QString together = QStringLiteral("0");
    QString address1;
    QString district;

    // This and the following setters return the object itself, so calls can be chained on the
    // result of member(). The chain has to end within the same statement, as in
    // addMember(member(name).deceased()); a reference kept from it would outlive the temporary.
    MemberRow& of(qint16 n, const QString& h) {
        no = n;
        household = h;
        return *this;
    }
    MemberRow& bornOn(int y, int m, int d) {
        born = QDate(y, m, d);
        return *this;
    }
    MemberRow& as(const QString& r) {
        relationship = r;
        return *this;
    }
    // Status 1 means deceased, 0 living.
    MemberRow& deceased() {
        status = 1;
        return *this;
    }
    // Takes the status as a number, for a test that loops over both values.
    MemberRow& withStatus(qint16 s) {
        status = s;
        return *this;
    }
    // Sets the mark and the address together; the address may be empty.
    MemberRow& apart(const QString& address) {
        together = QStringLiteral("1");
        address1 = address;
        return *this;
    }
    MemberRow& inDistrict(const QString& d) {
        district = d;
        return *this;
    }
};
MemberRow member(const QString& name) {
    MemberRow m;
    m.name = name;
    return m;
}

// Unlike a test that builds its own record, those here start with a complete household, so what
// the boxes show after loading is known.
class FamilyMemberTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerFamilyScreens();
        ResetHandOverRecord();
        // Has to follow the reset, which would wipe the household again.
        handOverHousehold();
        exec(
            QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek) "
                           "VALUES (7, 0, '山田', 'ヤマダ')"));
    }

    // What the hub hands over for its household 7.
    static void handOverHousehold() {
        // All fields are filled with distinct values, so a box that shows the wrong one is
        // noticed.
        HandOverRecordFields& r = HandOverRecord;
        r.HouseholdNo = 7;
        r.HouseholdName = QStringLiteral("山田");
        r.HouseholdKana = QStringLiteral("ヤマダ");
        r.HeadName = QStringLiteral("山田太郎");
        r.PostalCode = QStringLiteral("100-0001");
        r.Address1 = QStringLiteral("東京都千代田区");
        r.Address2 = QStringLiteral("一丁目1番");
        r.Tel = QStringLiteral("03-1111-2222");
        r.Fax = QStringLiteral("03-1111-3333");
        r.District = QStringLiteral("中央");
    }

    void exec(const QString& statement, const db::Params& params = {}) {
        db::Database db;
        db.execute(statement, params);
    }

    void addMember(const MemberRow& m) {
        // The four texts and the date column come from the same value: 1960-05-01 is stored as 昭和,
        // 35, 5, 1 and the date. Without a birth date the texts are empty.
        const QString era = m.born ? QStringLiteral("昭和") : QString();
        const QString year = m.born ? QString::number(m.born->year() - 1925) : QString();
        const QString month = m.born ? QString::number(m.born->month()) : QString();
        const QString day = m.born ? QString::number(m.born->day()) : QString();
        // The columns with fixed values serve as a mark: kana カナ, second address 二 and entry date
        // 2020-01-01 differ from what the screen would write, so a test can tell an untouched row
        // from a rewritten one.
        exec(QStringLiteral("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_dnknamek, "
                            "tblkzk_nameg, tblkzk_namek, tblkzk_sei_gname, tblkzk_sei_gyy, tblkzk_sei_gmm, "
                            "tblkzk_sei_gdd, tblkzk_sei_ymd, tblkzk_zokugara, tblkzk_dohkyokbn, tblkzk_seishikbn, "
                            "tblkzk_yubin, tblkzk_jusho1, tblkzk_jusho2, tblkzk_tel, tblkzk_fax, tblkzk_chiku, "
                            "tblkzk_bikou, tblkzk_kanaidx, tblkzk_add_ymd) "
                            "VALUES (?, 0, ?, 'ヤマダ', ?, 'カナ', ?, ?, ?, ?, ?, ?, ?, ?, '111-2222', ?, '二', "
                            "'0120', '0130', ?, '備考', 'ヤ', '2020-01-01')"),
             {m.no, m.household, m.name, era, year, month, day, m.born ? QVariant(*m.born) : QVariant(), m.relationship,
              m.together, m.status, m.address1, m.district});
    }

    // The member's row as stored, column by column; empty when there is none.
    QVariantMap storedMember(qint16 no, const QString& name) {
        // Looks in the table whatever the status, so it also finds deceased members, whom the
        // screen does not list.
        db::Database db;
        db::Statement row(db, QStringLiteral("SELECT * FROM tbl_kazoku WHERE tblkzk_no1 = ? AND tblkzk_nameg = ?"),
                          {no, name});
        QVariantMap out;
        if (!row.step()) return out;
        const db::Row r = row.row();
        // The values are copied into the map while the statement is still open, so the result can
        // be used after it is gone.
        for (int i = 0; i < r.columnCount(); ++i) out.insert(r.columnName(i), r.at(i));
        return out;
    }

    // Counts the members of all households, so a row written under a wrong number is noticed as
    // well.
    int memberCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kazoku")).toInt(); }

    // Null when the screen cannot be opened or is of another type; callers stop with ASSERT_NE
    // before using it.
    家族登* open() {
        auto* screen = dynamic_cast<家族登*>(ScreenRegistry::instance().open(QStringLiteral("家族登")));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static QStringList listed(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    // setEditText() writes into the edit line of the combo box, so texts that are not in its list,
    // even invalid ones, can be entered as if typed.
    static void setDate(家族登* s, const QString& era, const QString& year, const QString& month, const QString& day) {
        s->生年月日->Era->setEditText(era);
        s->生年月日->Year->setEditText(year);
        s->生年月日->Month->setEditText(month);
        s->生年月日->Day->setEditText(day);
    }

    // Completes the new member's boxes the way a user does after the load.
    static void typeNewMember(家族登* s, const QString& name) {
        // Call it after open(), since loading fills these boxes from the household. Address,
        // telephone and district keep the household's values. The date 昭和50年4月1日 is 1975-04-01.
        s->frm12_nameg->setText(name);
        s->frm12_namek->setText(QStringLiteral("ハナコ"));
        setDate(s, QStringLiteral("昭和"), QStringLiteral("50"), QStringLiteral("4"), QStringLiteral("1"));
        s->frm12_続柄->setEditText(QStringLiteral("長女"));
    }
};

TEST_F(FamilyMemberTest, LoadShowsTheHouseholdItsLivingMembersAndThePickLists) {
    // Stored before the older 山田一郎 but expected after him, so the list is sorted by birth date and
    // not by order of entry.
    addMember(member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1).as(QStringLiteral("次男")));
    addMember(member(QStringLiteral("山田一郎")).bornOn(1950, 1, 1).as(QStringLiteral("本人")));
    addMember(member(QStringLiteral("山田祖父")).bornOn(1920, 1, 1).deceased());
    addMember(member(QStringLiteral("佐藤花子")).of(8, QStringLiteral("佐藤")));

    家族登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("家族情報"));
    EXPECT_EQ(s->frm12_no->text(), QStringLiteral("7"));
    EXPECT_EQ(s->frm12_dankag->text(), QStringLiteral("山田"));
    EXPECT_EQ(s->frm12_dankak->text(), QStringLiteral("ヤマダ"));
    EXPECT_EQ(s->frm12_toshunameg->text(), QStringLiteral("山田太郎"));
    // The new member's boxes start from the household.
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田"));
    EXPECT_EQ(s->frm12_namek->text(), QStringLiteral("ヤマダ"));
    EXPECT_EQ(s->frm12_yubinno->text(), QStringLiteral("100-0001"));
    EXPECT_EQ(s->frm12_jyusho1->text(), QStringLiteral("東京都千代田区"));
    EXPECT_EQ(s->frm12_jyusho2->text(), QStringLiteral("一丁目1番"));
    EXPECT_EQ(s->frm12_tel->text(), QStringLiteral("03-1111-2222"));
    EXPECT_EQ(s->frm12_fax->text(), QStringLiteral("03-1111-3333"));
    EXPECT_EQ(s->frm12_地区->currentText(), QStringLiteral("中央"));
    EXPECT_TRUE(s->frm12_dohkyo->isChecked());

    // Living members of this household only, by birth date, each with his
    // relationship on the same line.
    EXPECT_EQ(listed(s->frm12_meibo), (QStringList{QStringLiteral("山田一郎"), QStringLiteral("山田次郎")}));
    // The two lists are separate widgets; equal positions belong to the same member.
    EXPECT_EQ(listed(s->frm12_mzkgr), (QStringList{QStringLiteral("本人"), QStringLiteral("次男")}));

    // Although 次男 is in use by a listed member, the pick list offers only 本人: it is filled from
    // マスタ, not from the members.
    EXPECT_EQ(s->frm12_続柄->count(), 1);
    EXPECT_EQ(s->frm12_続柄->itemText(0), QStringLiteral("本人"));
    EXPECT_EQ(s->生年月日->Era->itemText(0), QStringLiteral("令和"));
    EXPECT_EQ(s->生年月日->Year->count(), 100);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(FamilyMemberTest, RegisterStoresEveryFieldAndLearnsTypedRelationshipAndDistrict) {
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    // Quotes, apostrophes and characters outside the basic plane are kept.
    const QString name = QStringLiteral("山田 O'Neil \"花子\" 𠮷");
    typeNewMember(s, name);
    s->frm12_bekkyo->setChecked(true);
    s->frm12_yubinno->setText(QStringLiteral("530-0001"));
    s->frm12_jyusho1->setText(QStringLiteral("大阪市北区'1"));
    s->frm12_jyusho2->setText(QStringLiteral("梅田ビル"));
    s->frm12_tel->setText(QStringLiteral("06-1234-5678"));
    s->frm12_fax->setText(QStringLiteral("06-1234-5679"));
    s->frm12_地区->setEditText(QStringLiteral("北区"));
    s->frm12_bikou->setText(QStringLiteral("長女'です"));
    // The row must still be stored under 7, the number the screen took when it loaded.
    HandOverRecord.HouseholdNo = 99;  // another screen writes the record meanwhile
    messages_.answers({true});

    s->登録->click();

    ASSERT_EQ(messages_.texts(), (std::vector<QString>{kAskRegister, kRegistered}));
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::YesNo);
    EXPECT_EQ(messages_.shown()[1].kind, messages::Kind::Exclamation);
    EXPECT_EQ(messages_.shown()[1].title, kTitle);
    // Looking under household 7 is itself the proof that the 99 was ignored.
    const QVariantMap row = storedMember(7, name);
    ASSERT_FALSE(row.isEmpty());
    // Three values are derived. 昭和 50 becomes 1975 in the date column, living apart is stored as
    // 1, and the index ヤ is the first character of the household's kana ヤマダ, not of the member's
    // ハナコ.
    const QVariantMap expected = {
        {"tblkzk_no1", 7},
        {"tblkzk_no2", 0},
        {"tblkzk_dnknameg", "山田"},
        {"tblkzk_dnknamek", "ヤマダ"},
        {"tblkzk_nameg", name},
        {"tblkzk_namek", "ハナコ"},
        {"tblkzk_sei_gname", "昭和"},
        {"tblkzk_sei_gyy", "50"},
        {"tblkzk_sei_gmm", "4"},
        {"tblkzk_sei_gdd", "1"},
        {"tblkzk_sei_ymd", "1975-04-01"},
        {"tblkzk_zokugara", "長女"},
        {"tblkzk_dohkyokbn", "1"},
        {"tblkzk_seishikbn", 0},
        {"tblkzk_yubin", "530-0001"},
        {"tblkzk_jusho1", "大阪市北区'1"},
        {"tblkzk_jusho2", "梅田ビル"},
        {"tblkzk_tel", "06-1234-5678"},
        {"tblkzk_fax", "06-1234-5679"},
        {"tblkzk_chiku", "北区"},
        {"tblkzk_bikou", "長女'です"},
        {"tblkzk_kanaidx", "ヤ"},
        {"tblkzk_add_ymd", QDate::currentDate().toString(Qt::ISODate)},
    };
    // Compares as text, so that numbers, dates and strings from the database need no separate
    // treatment, and names the column when one differs.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(s->生年月日->WesternDate->text(), QStringLiteral("1975/04/01"));

    // Relationships are stored under 1 and districts under 2, each numbered on its own: 長女 follows
    // 本人 as 1:2, and 北区 starts its group as 2:1. The short and the full name both take the typed
    // text.
    EXPECT_EQ(
        column(QStringLiteral("SELECT \"マ_区分\" || ':' || \"マ_NO\" || ':' || \"マ_略称\" || ':' || \"マ_名称\" "
                              "FROM \"マスタ\" ORDER BY 1")),
        (QStringList{QStringLiteral("1:1:本人:本人"), QStringLiteral("1:2:長女:長女"),
                     QStringLiteral("2:1:北区:北区")}));
    // The list shows the new member; the boxes keep what was typed.
    EXPECT_EQ(listed(s->frm12_meibo), QStringList{name});
    EXPECT_EQ(s->frm12_nameg->text(), name);
}

TEST_F(FamilyMemberTest, RegisterRefusesAFailedCheckWithItsFirstMessage) {
    // spoil breaks an otherwise complete entry, so the message can be traced to that one change.
    struct Case {
        const char* what;
        std::function<void(家族登*)> spoil;
        QString message;
        std::function<QWidget*(家族登*)> firstInTabOrder;  // null: no box moves
    };
    // 昭和50年2月30日 passes as three numbers but is no date. No single part is to blame, so no box is
    // marked. In the last case two boxes fail, and the message and the mark both go to the name.
    const std::vector<Case> cases = {
        {"no name", [](家族登* s) { s->frm12_nameg->clear(); }, QStringLiteral("家族名は必須項目です、入力して下さい"),
         [](家族登* s) -> QWidget* { return s->frm12_nameg; }},
        {"no kana", [](家族登* s) { s->frm12_namek->clear(); },
         QStringLiteral("家族名カナは必須項目です、入力して下さい"),
         [](家族登* s) -> QWidget* { return s->frm12_namek; }},
        {"no relationship", [](家族登* s) { s->frm12_続柄->setEditText(QString()); },
         QStringLiteral("続柄は必須項目です、選択又は入力をして下さい"),
         [](家族登* s) -> QWidget* { return s->frm12_続柄; }},
        {"year no number", [](家族登* s) { s->生年月日->Year->setEditText(QStringLiteral("五十")); },
         QStringLiteral("生年月日　年に正しく入力して下さい"), [](家族登* s) -> QWidget* { return s->生年月日->Year; }},
        {"no such day",
         [](家族登* s) {
             setDate(s, QStringLiteral("昭和"), QStringLiteral("50"), QStringLiteral("2"), QStringLiteral("30"));
         },
         QStringLiteral("生年月日　年月日に正しく入力して下さい"), nullptr},
        {"name and kana empty: the first wins",
         [](家族登* s) {
             s->frm12_nameg->clear();
             s->frm12_namek->clear();
         },
         QStringLiteral("家族名は必須項目です、入力して下さい"), [](家族登* s) -> QWidget* { return s->frm12_nameg; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetScreens();
        registerFamilyScreens();
        messages_.clear();
        家族登* s = open();
        ASSERT_NE(s, nullptr);
        // Has to come before spoil(), or it would fill the spoiled box again.
        typeNewMember(s, QStringLiteral("山田花子"));
        c.spoil(s);

        s->登録->click();

        // Exactly one message: the check reports the first failure and ends the registration
        // before its question.
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
        EXPECT_EQ(messages_.shown()[0].title, kTitle);
        EXPECT_EQ(messages_.shown()[0].text, c.message);
        EXPECT_EQ(memberCount(), 0);
        if (c.firstInTabOrder) {
            QWidget* failing = c.firstInTabOrder(s);
            // The failing box is coloured and moved to the front of the tab order.
            EXPECT_EQ(field_style::textColour(failing), field_style::kFailingText);
            EXPECT_EQ(s->tabChain().value(0), failing);
        }
    }
    // No answers were queued here, so a yes/no question would have been counted.
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
}

TEST_F(FamilyMemberTest, RegisterRefusesANameTheHouseholdHasLivingOrDeceased) {
    // A deceased member is not shown in the name list, so the second pass proves that the check
    // asks the table and not the list.
    for (const qint16 status : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(status);
        // Each pass starts from an empty table, so the count of 1 below is the row just added.
        exec(QStringLiteral("DELETE FROM tbl_kazoku"));
        addMember(member(QStringLiteral("山田花子")).bornOn(1975, 4, 1).withStatus(status));
        resetScreens();
        registerFamilyScreens();
        messages_.clear();
        家族登* s = open();
        ASSERT_NE(s, nullptr);
        typeNewMember(s, QStringLiteral("山田花子"));

        s->登録->click();

        // The refusal comes alone, so the duplicate is found before the user is asked to confirm.
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kAlreadyRegistered});
        EXPECT_EQ(memberCount(), 1);
        // カナ is the fixture's value; a registration written over the row would have left ハナコ.
        EXPECT_EQ(storedMember(7, QStringLiteral("山田花子")).value("tblkzk_namek").toString(), QStringLiteral("カナ"));
    }
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
}

TEST_F(FamilyMemberTest, RegisterAnsweredNoStoresAndLearnsNothing) {
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    typeNewMember(s, QStringLiteral("山田花子"));
    messages_.answers({false});

    s->登録->click();

    EXPECT_EQ(messages_.texts(), std::vector<QString>{kAskRegister});
    EXPECT_EQ(memberCount(), 0);
    // One row, 本人, is there from the start; the typed 長女 must not be added when the answer is no.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"マスタ\"")).toInt(), 1);
}

TEST_F(FamilyMemberTest, MemberWithoutBirthDateIsStoredWithoutDateAndListedFirst) {
    addMember(member(QStringLiteral("山田一郎")).bornOn(1950, 1, 1).as(QStringLiteral("本人")));
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    typeNewMember(s, QStringLiteral("山田赤子"));
    // All four parts are emptied together: a member without a birth date is allowed, while a
    // partly wrong date is refused.
    setDate(s, {}, {}, {}, {});
    messages_.answers({true});

    s->登録->click();

    ASSERT_EQ(messages_.texts(), (std::vector<QString>{kAskRegister, kRegistered}));
    const QVariantMap row = storedMember(7, QStringLiteral("山田赤子"));
    ASSERT_FALSE(row.isEmpty());
    // The date column is NULL, not an empty text, which is what the family list is tested with as
    // well.
    EXPECT_TRUE(row.value("tblkzk_sei_ymd").isNull());
    EXPECT_EQ(row.value("tblkzk_sei_gname").toString(), QString());
    // Listed before the member born in 1950, although registered later.
    EXPECT_EQ(listed(s->frm12_meibo), (QStringList{QStringLiteral("山田赤子"), QStringLiteral("山田一郎")}));

    // The family list shows him on page 1, before the member with a date.
    messages_.clear();
    auto* list = dynamic_cast<家族一*>(ScreenRegistry::instance().open(QStringLiteral("家族一")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(list->list->grid()->text(1, 1), QStringLiteral("山田赤子"));
    EXPECT_EQ(list->list->grid()->text(1, 5), QString());  // no age without a date
    EXPECT_EQ(list->list->grid()->text(2, 1), QStringLiteral("山田一郎"));
}

TEST_F(FamilyMemberTest, RegisterWithoutHouseholdIsRefused) {
    // Undoes the household set by the fixture before the screen loads.
    ResetHandOverRecord();
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    // A missing household shows as an empty box and not as 0.
    EXPECT_EQ(s->frm12_no->text(), QString());
    typeNewMember(s, QStringLiteral("誰か"));
    messages_.answers({true});

    s->登録->click();

    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    EXPECT_TRUE(messages_.shown()[0].text.contains(QStringLiteral("檀家が指定されていない")));
    EXPECT_EQ(memberCount(), 0);
    // The queued answer is still there, so the screen refused before reaching its question.
    EXPECT_EQ(messages_.pendingAnswers(), 1);  // never asked
}

TEST_F(FamilyMemberTest, HandedOverMemberIsPreselectedOnlyFromThisHousehold) {
    addMember(member(QStringLiteral("山田次郎"))
                  .bornOn(1960, 5, 1)
                  .as(QStringLiteral("次男"))
                  .apart(QStringLiteral("京都市"))
                  .inDistrict(QStringLiteral("左京")));
    addMember(member(QStringLiteral("佐藤花子")).of(8, QStringLiteral("佐藤")));

    // A name of this household's list: loaded into the boxes.
    HandOverRecord.MemberName = QStringLiteral("山田次郎");
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    ASSERT_NE(s->frm12_meibo->currentItem(), nullptr);
    EXPECT_EQ(s->frm12_meibo->currentItem()->text(), QStringLiteral("山田次郎"));
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田次郎"));
    // 1960 minus 1925 gives 昭和 35.
    EXPECT_EQ(s->生年月日->Year->currentText(), QStringLiteral("35"));
    EXPECT_EQ(s->生年月日->WesternDate->text(), QStringLiteral("1960/05/01"));
    EXPECT_EQ(s->frm12_続柄->currentText(), QStringLiteral("次男"));
    EXPECT_TRUE(s->frm12_bekkyo->isChecked());
    EXPECT_EQ(s->frm12_jyusho1->text(), QStringLiteral("京都市"));
    EXPECT_EQ(s->frm12_地区->currentText(), QStringLiteral("左京"));
    // The head still comes from the household; loading a member does not replace it.
    EXPECT_EQ(s->frm12_toshunameg->text(), QStringLiteral("山田太郎"));

    // A name left by another household's list: nothing is picked, nothing
    // reported, the boxes keep the household's data.
    resetScreens();
    registerFamilyScreens();
    // Household 7 is still in the record; only the member name belongs to household 8, which is
    // why it is not found in the list.
    HandOverRecord.MemberName = QStringLiteral("佐藤花子");
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(s->frm12_meibo->currentItem(), nullptr);
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田"));
}

TEST_F(FamilyMemberTest, PickingAListedNameLoadsThatMember) {
    addMember(member(QStringLiteral("山田一郎")).bornOn(1950, 1, 1));
    addMember(
        member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1).apart(QString()).inDistrict(QStringLiteral("左京")));
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    QListWidget* names = s->frm12_meibo;
    // Item 1 is the younger 山田次郎, as the list is sorted by birth date. The click goes to the
    // viewport, the widget that receives mouse events in an item view.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(1)).center());
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田次郎"));
    EXPECT_TRUE(s->frm12_bekkyo->isChecked());
    EXPECT_EQ(s->frm12_地区->currentText(), QStringLiteral("左京"));

    // The row vanished since the list was filled: reported, boxes unchanged.
    exec(QStringLiteral("DELETE FROM tbl_kazoku WHERE tblkzk_nameg = '山田一郎'"));
    // The list still shows the name, but the click reads the table again and finds no row.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(0)).center());
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNotFoundOnPick});
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田次郎"));
}

TEST_F(FamilyMemberTest, ChangeRewritesTheMemberOfTheScreensHousehold) {
    addMember(member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1).as(QStringLiteral("次男")).deceased());
    // The same name in another household stays as it is.
    addMember(member(QStringLiteral("山田次郎")).of(8, QStringLiteral("佐藤")));
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    // The screen has to write to the household it loaded, not to the one now in the record, where
    // a member of the same name exists.
    HandOverRecord.HouseholdNo = 8;
    HandOverRecord.HouseholdName = QStringLiteral("佐藤");
    // Not listed (deceased), but typed.
    s->frm12_nameg->setText(QStringLiteral("山田次郎"));
    s->frm12_namek->setText(QStringLiteral("ジロウ"));
    // 平成 1 is 1989, so year 2 is 1990 and the date column becomes 1990-03-04.
    setDate(s, QStringLiteral("平成"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
    s->frm12_続柄->setEditText(QStringLiteral("孫"));
    s->frm12_bikou->setText(QStringLiteral("変更"));
    messages_.answers({true});

    s->更新->click();

    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskChange, kChanged}));
    const QVariantMap row = storedMember(7, QStringLiteral("山田次郎"));
    EXPECT_EQ(row.value("tblkzk_namek").toString(), QStringLiteral("ジロウ"));
    EXPECT_EQ(row.value("tblkzk_sei_ymd").toString(), QStringLiteral("1990-03-04"));
    EXPECT_EQ(row.value("tblkzk_sei_gname").toString(), QStringLiteral("平成"));
    EXPECT_EQ(row.value("tblkzk_zokugara").toString(), QStringLiteral("孫"));
    EXPECT_EQ(row.value("tblkzk_seishikbn").toInt(), 0);  // stored as living
    EXPECT_EQ(row.value("tblkzk_bikou").toString(), QStringLiteral("変更"));
    // The row held 二 before. The member was typed and not picked, so the address boxes still had
    // the household's values, and a change stores every one of these boxes, not just the edited
    // ones.
    EXPECT_EQ(row.value("tblkzk_jusho2").toString(), QStringLiteral("一丁目1番"));
    // Replaces the fixture's 2020-01-01: a change sets the entry date to today.
    EXPECT_EQ(row.value("tblkzk_add_ymd").toString(), QDate::currentDate().toString(Qt::ISODate));
    // The key and household fields are never rewritten.
    EXPECT_EQ(row.value("tblkzk_dnknamek").toString(), QStringLiteral("ヤマダ"));
    EXPECT_EQ(storedMember(8, QStringLiteral("山田次郎")).value("tblkzk_namek").toString(), QStringLiteral("カナ"));
    // Listed now, because the change stored him as living.
    EXPECT_EQ(listed(s->frm12_meibo), QStringList{QStringLiteral("山田次郎")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"マスタ\" WHERE \"マ_略称\" = '孫'")).toInt(), 1);
}

TEST_F(FamilyMemberTest, ChangeAndDeleteOfAnUnknownNameWriteNothing) {
    addMember(member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1));
    struct Case {
        const char* what;
        QPushButton* 家族登::*button;
        QString question;
    };
    // The button is given as a pointer to member, since each pass opens a new screen and the
    // button exists only with it.
    for (const Case& c : {Case{"change", &家族登::更新, kAskChange}, Case{"delete", &家族登::削除, kAskDelete}}) {
        SCOPED_TRACE(c.what);
        resetScreens();
        registerFamilyScreens();
        messages_.clear();
        家族登* s = open();
        ASSERT_NE(s, nullptr);
        typeNewMember(s, QStringLiteral("山田三郎"));
        messages_.answers({true});

        (s->*c.button)->click();

        // The question comes first and the row is looked for after the answer, unlike a
        // registration, which checks for a duplicate before it asks.
        EXPECT_EQ(messages_.texts(), (std::vector<QString>{c.question, kCannotRead}));
        EXPECT_EQ(memberCount(), 1);
        // The typed relationship 長女 is not learned when the change finds no row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"マスタ\"")).toInt(), 1);
    }
}

TEST_F(FamilyMemberTest, ChangeRefusedByCheckOrAnsweredNoWritesNothing) {
    addMember(member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1));
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    typeNewMember(s, QStringLiteral("山田次郎"));
    s->frm12_namek->clear();
    s->更新->click();
    // A change runs the same check of the boxes before its question as a registration does.
    EXPECT_EQ(messages_.texts(), std::vector<QString>{QStringLiteral("家族名カナは必須項目です、入力して下さい")});

    messages_.clear();
    s->frm12_namek->setText(QStringLiteral("ジロウ"));
    messages_.answers({false});
    s->更新->click();
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kAskChange});
    EXPECT_EQ(storedMember(7, QStringLiteral("山田次郎")).value("tblkzk_namek").toString(), QStringLiteral("カナ"));
}

TEST_F(FamilyMemberTest, DeleteRemovesOnlyThatMembersRow) {
    addMember(member(QStringLiteral("山田一郎")).bornOn(1950, 1, 1));
    addMember(member(QStringLiteral("山田次郎")).bornOn(1960, 5, 1));
    exec(
        QStringLiteral("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) "
                       "VALUES (7, '山田', '山田次郎')"));
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    // The name is enough: the row is found by household and name, and the name need not be picked
    // from the list.
    s->frm12_nameg->setText(QStringLiteral("山田次郎"));

    messages_.answers({false});
    s->削除->click();
    // Answering no keeps both rows.
    EXPECT_EQ(memberCount(), 2);

    messages_.clear();
    messages_.answers({true});
    s->削除->click();
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskDelete, kDeleted}));
    EXPECT_EQ(column(QStringLiteral("SELECT tblkzk_nameg FROM tbl_kazoku")), QStringList{QStringLiteral("山田一郎")});
    // The death-register entry for the same household and name is left alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kakocho")).toInt(), 1);
    EXPECT_EQ(listed(s->frm12_meibo), QStringList{QStringLiteral("山田一郎")});
    // The box keeps the name after the row is gone; only the list is refreshed.
    EXPECT_EQ(s->frm12_nameg->text(), QStringLiteral("山田次郎"));
}

TEST_F(FamilyMemberTest, BoxesHoldNoMoreThanTheirLimits) {
    家族登* s = open();
    ASSERT_NE(s, nullptr);
    const std::vector<std::pair<QLineEdit*, int>> limits = {
        {s->frm12_nameg, 25},   {s->frm12_namek, 25}, {s->frm12_yubinno, 8}, {s->frm12_jyusho1, 25},
        {s->frm12_jyusho2, 25}, {s->frm12_tel, 15},   {s->frm12_fax, 15},    {s->frm12_bikou, 25},
    };
    for (const auto& [box, limit] : limits) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Loading has filled these boxes, so they are emptied to count only what is typed.
        box->clear();
        // Five characters more than fit: the postal code gets 13 and keeps 8.
        QTest::keyClicks(box, QString(limit + 5, QLatin1Char('9')));
        EXPECT_EQ(box->text().size(), limit);
    }
}

}  // namespace
