/*
 * Drives the family list screen 家族一 through its widgets, against rows stored in the test database.
 * The fixture stores household 7 and puts its number and name into the global HandOverRecord; a
 * test then registers the screens, adds members, opens the list and reads back the grid, the
 * header boxes and the messages caught by messages_. The record passes data between screens, so it
 * and the rows have to be in place before open(), which loads the list from both. Where a further
 * screen is to open, a modal hook set beforehand plays its user and closes it.
 */
#include <database/database.h>
#include <family_list.h>
#include <family_member.h>
#include <family_screens.h>
#include <hand_over_record.h>
#include <screens/screen_registry.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// The title is expected on the window and on the messages alike. Texts are compared whole, so a
// new wording on the screen has to be repeated here.
const QString kTitle = QStringLiteral("家族一覧");
const QString kNoMember = QStringLiteral("照会の家族情報は登録されていません");
const QString kNoHousehold = QStringLiteral("指定された檀家を読めません。DBの整合性を確認して下さい");
const QString kOutOfRange = QStringLiteral("有功範囲外を指定しています。やり直して下さい");

// A screen the list opens, standing in for it: it keeps the hand-over record
// as its load step saw it.
struct StubScreen : screens::Screen {
    // Keeps a reference to the test's own vector, so the test can read it after the screen has
    // closed; the vector has to outlive the last load().
    StubScreen(const QString& name, std::vector<HandOverRecordFields>& seen) : Screen(name, name), seen_(seen) {}
    // push_back copies the record, so later writes to the global one do not change what was seen.
    void load() override { seen_.push_back(HandOverRecord); }
    std::vector<HandOverRecordFields>& seen_;
};

// Stores the household but registers no screens: each test calls registerFamilyScreens() itself
// before open().
class FamilyListTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The record is global, so it is emptied before the two fields are set. The postal code
        // stays empty, which makes the list read its header from the tbl_danka row stored below.
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 7;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
        exec(
            QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, "
                           "tbldnk_dnkkbn, tbldnk_toshug, tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, "
                           "tbldnk_jyusho2, tbldnk_tel, tbldnk_fax, tbldnk_chiku, tbldnk_bikou) "
                           "VALUES (7, 0, '山田', 'ヤマダ', '一般', '山田太郎', 'ヤマダタロウ', '100-0001', "
                           "'東京都', '一丁目', '03-1', '03-2', '中央', '古い檀家')"));
    }

    void exec(const QString& statement, const db::Params& params = {}) {
        db::Database db;
        db.execute(statement, params);
    }

    // A member of household 7 (or `no`) with the birth date as entered on
    // the Shōwa era; no date: the four texts empty and no stored date.
    void addMember(const QString& name, std::optional<QDate> born, const QString& relationship = QStringLiteral("長男"),
                   qint16 status = 0, const QString& together = QStringLiteral("0"),
                   const QString& address1 = QStringLiteral("住所一"), qint16 no = 7) {
        // The values follow the column order, in which together comes before status, the reverse
        // of the parameters. 昭和 1 is 1926, hence the year minus 1925: 1950-02-03 is stored as 昭和,
        // 25, 2, 3 beside the date itself. The household name is 山田 whatever the number, and the
        // remarks repeat the member's name.
        exec(
            QStringLiteral("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_sei_gname, "
                           "tblkzk_sei_gyy, tblkzk_sei_gmm, tblkzk_sei_gdd, tblkzk_sei_ymd, tblkzk_zokugara, "
                           "tblkzk_dohkyokbn, tblkzk_seishikbn, tblkzk_jusho1, tblkzk_bikou) "
                           "VALUES (?, '山田', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {no, name, born ? QStringLiteral("昭和") : QString(),
             born ? QString::number(born->year() - 1925) : QString(), born ? QString::number(born->month()) : QString(),
             born ? QString::number(born->day()) : QString(), born ? QVariant(*born) : QVariant(), relationship,
             together, status, address1, QStringLiteral("備考:") + name});
    }

    // A failed open and a screen of another type both end as null. ASSERT_NE cannot be used in a
    // function that returns a value, so callers repeat the check with it before they use the
    // pointer.
    家族一* open() {
        auto* screen = dynamic_cast<家族一*>(ScreenRegistry::instance().open(QStringLiteral("家族一")));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // The names in column 1 of the rows shown.
    static QStringList names(const 家族一* s) {
        QStringList out;
        // Row 0 holds the headings. Rows without a name are skipped, so the size of the result is
        // the number of members shown.
        for (int r = 1; r < widgets::PagedListGrid::kGridRows; ++r)
            if (const QString t = s->list->grid()->text(r, 1); !t.isEmpty()) out << t;
        return out;
    }

    // The row is counted as in the grid, with the headings as 0, while the view's items start at
    // the first member: grid row 4 is view row 3.
    static void click(const 家族一* s, int row) {
        QTableWidget* view = s->list->grid()->view();
        QTableWidgetItem* item = view->item(row - 1, 0);
        // visualItemRect() gives viewport coordinates, so the item is scrolled into view first;
        // otherwise the click could land outside the visible part.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // Pads to two digits, 1 giving 家族01, so that order by name equals order by number up to 99.
    static QString numbered(int i) { return QStringLiteral("家族%1").arg(i, 2, 10, QLatin1Char('0')); }
};

// The members are stored in another order than the one expected, so the rows prove the sorting by
// birth date and then by name.
TEST_F(FamilyListTest, EachMemberRowShowsWhatItsLifeStatusAllows) {
    registerFamilyScreens();
    // The age is the difference of the calendar years, whether or not the birthday has passed:
    // someone born on 1960-12-31 counts as 70 throughout 2030.
    const int age1960 = QDate::currentDate().year() - 1960;
    // Takes the default address 住所一, which must not appear: the address is shown for the member
    // living apart, not for those marked 同.
    addMember(QStringLiteral("山田太郎"), QDate(1950, 2, 3), QStringLiteral("本人"));
    addMember(QStringLiteral("山田次郎"), QDate(1960, 12, 31), QStringLiteral("次男"), 0, QStringLiteral("1"),
              QStringLiteral("京都市"));
    addMember(QStringLiteral("山田一子"), QDate(1960, 12, 31), QStringLiteral("長女"), 0, QStringLiteral("0"),
              QStringLiteral("東京都"));
    addMember(QStringLiteral("山田祖父"), QDate(1920, 1, 1), QStringLiteral("本人"), 1);
    addMember(QStringLiteral("他家"), QDate(1930, 1, 1), QStringLiteral("本人"), 0, QStringLiteral("0"), {}, 8);

    家族一* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), kTitle);
    const widgets::ResultGrid* grid = s->list->grid();
    EXPECT_EQ(grid->rowTexts(0),
              (QStringList{"当主", "氏名", "続柄", "生死", "生年月日", "年齢", "同居", "住所", "備考"}));
    const std::vector<QStringList> expected = {
        // A deceased head: no 当主, no date, age or cohabitation.
        {"", "山田祖父", "本人", "死", "", "", "", "", "備考:山田祖父"},
        {"当主", "山田太郎", "本人", "", "昭和25年2月3日", QString::number(age1960 + 10), "同", "", "備考:山田太郎"},
        // The same birth date: by name.
        {"", "山田一子", "長女", "", "昭和35年12月31日", QString::number(age1960), "同", "", "備考:山田一子"},
        {"", "山田次郎", "次男", "", "昭和35年12月31日", QString::number(age1960), "別", "京都市", "備考:山田次郎"},
    };
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        EXPECT_EQ(grid->rowTexts(i + 1), expected[i]) << "row " << i + 1;
    // Nine empty cells: the member of household 8 does not follow the four of household 7.
    EXPECT_EQ(grid->rowTexts(5), QStringList(9, QString()));
    // The mask drops the vertical bits, so only the horizontal alignment of the remarks column is
    // compared.
    EXPECT_EQ(grid->cellAlignment(1, 8) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(FamilyListTest, HeaderComesFromTheRecordOrElseFromTheHouseholdTable) {
    registerFamilyScreens();
    addMember(QStringLiteral("山田太郎"), QDate(1950, 2, 3), QStringLiteral("本人"));
    struct Case {
        const char* what;
        qint16 no;
        QString postalCode;
        QStringList header;  // 郵便番号, 住所1, 2, 電話番号, 地区, 備考
        std::vector<QString> messages;
    };
    // The postal code decides. When it is filled, the record is shown as it is, and its empty
    // second address and telephone number are not completed from the table. When it is empty, the
    // table wins, although the record still carries 沖縄, 南 and 渡された. Household 5 has neither a row
    // nor members, so both messages come, in this order.
    const std::vector<Case> cases = {
        {"filled record", 7, "900-0000", {"900-0000", "沖縄", "", "", "南", "渡された"}, {}},
        {"only number and name", 7, "", {"100-0001", "東京都", "一丁目", "03-1", "中央", "古い檀家"}, {}},
        {"no such household", 5, "", {"", "", "", "", "", ""}, {kNoHousehold, kNoMember}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetScreens();
        registerFamilyScreens();
        messages_.clear();
        // The look-up writes into the record, so it is rebuilt for each case.
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = c.no;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
        HandOverRecord.PostalCode = c.postalCode;
        HandOverRecord.Address1 = QStringLiteral("沖縄");
        HandOverRecord.District = QStringLiteral("南");
        HandOverRecord.HouseholdRemarks = QStringLiteral("渡された");

        家族一* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((QStringList{s->header.frm12_yubinno->text(), s->header.frm12_jyusho1->text(),
                               s->header.frm12_jyusho2->text(), s->header.frm12_tel->text(),
                               s->header.frm12_chiku->text(), s->header.frm12_bikou->text()}),
                  c.header);
        // Holds for household 5 too: the name comes with the record even when the table has no
        // such household.
        EXPECT_EQ(s->header.frm21_dankag->text(), QStringLiteral("山田"));
        EXPECT_EQ(messages_.texts(), c.messages);
        for (const messages::Shown& m : messages_.shown()) EXPECT_EQ(m.title, kTitle);
    }
    // The look-up hands the household on to the screens the list opens.
    resetScreens();
    registerFamilyScreens();
    ResetHandOverRecord();
    // Now the name is missing as well, so it too has to come from the table.
    HandOverRecord.HouseholdNo = 7;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(HandOverRecord.HouseholdName, QStringLiteral("山田"));
    EXPECT_EQ(HandOverRecord.HouseholdKana, QStringLiteral("ヤマダ"));
    EXPECT_EQ(HandOverRecord.HeadName, QStringLiteral("山田太郎"));
    EXPECT_EQ(HandOverRecord.Fax, QStringLiteral("03-2"));
    EXPECT_EQ(HandOverRecord.HouseholdClass, QStringLiteral("一般"));
}

TEST_F(FamilyListTest, MembersWithoutBirthDateComeFirstOnPageOne) {
    registerFamilyScreens();
    addMember(QStringLiteral("山田太郎"), QDate(1950, 2, 3), QStringLiteral("本人"));
    addMember(QStringLiteral("乙"), std::nullopt);
    addMember(QStringLiteral("甲"), std::nullopt);

    家族一* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    // 乙 (U+4E59) precedes 甲 (U+7532) by code point and was also stored first.
    EXPECT_EQ(names(s), (QStringList{"乙", "甲", "山田太郎"}));
    EXPECT_EQ(s->list->grid()->rowTexts(1), (QStringList{"", "乙", "長男", "", "", "", "同", "", "備考:乙"}));

    // A household whose members all lack a birth date is listed too.
    resetScreens();
    registerFamilyScreens();
    // Removes 山田太郎, the one member with a date, and leaves the other two.
    exec(QStringLiteral("DELETE FROM tbl_kazoku WHERE tblkzk_sei_ymd IS NOT NULL"));
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(names(s), (QStringList{"乙", "甲"}));
}

TEST_F(FamilyListTest, MoreThanThirtyMembersArePagedAcrossMembersWithoutBirthDate) {
    registerFamilyScreens();
    // 31 members without a birth date, then four with one: page 1 ends on a
    // member without a date, whom page 2 shows again first.
    for (int i = 1; i <= 31; ++i) addMember(numbered(i), std::nullopt);
    // Numbers 32 to 35 get 1 to 4 January, so birth dates and numbers rise together.
    for (int i = 32; i <= 35; ++i) addMember(numbered(i), QDate(1950, 1, i - 31));
    QStringList all;
    for (int i = 1; i <= 35; ++i) all << numbered(i);

    家族一* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(names(s), all.mid(0, 30));

    s->list->nextPageButton()->click();
    // Index 29 is 家族30, so page 2 holds the six names 30 to 35: two without a date, then the four
    // with one.
    EXPECT_EQ(names(s), all.mid(29));
    s->list->nextPageButton()->click();  // the last page
    EXPECT_EQ(names(s), all.mid(29));

    s->list->previousPageButton()->click();
    EXPECT_EQ(names(s), all.mid(0, 30));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(FamilyListTest, OpeningALivingMemberWaitsForTheMemberScreenAndRestartsAtPageOne) {
    registerFamilyScreens();
    // Each member is born a day after the one before, so the list position equals the number.
    for (int i = 1; i <= 33; ++i) addMember(numbered(i), QDate(1950, 1, 1).addDays(i));
    家族一* s = open();
    ASSERT_NE(s, nullptr);
    s->list->nextPageButton()->click();
    // Page 2 repeats 家族30 as its first row and ends with 33, which is index 3 here and grid row 4.
    ASSERT_EQ(names(s).value(3), numbered(33));
    click(s, 4);
    // The click hits column 0; checking column 8 shows that the whole row is marked.
    EXPECT_EQ(s->list->grid()->cellBackground(4, 8), field_style::kSelectedRow);
    // Another screen writes another household meanwhile.
    HandOverRecord.HouseholdNo = 9;
    HandOverRecord.HouseholdName = QStringLiteral("鈴木");

    QString shownName;
    int modalDepth = 0;
    // Runs while the list waits for the opened screen. It writes to locals by reference and reads
    // the depth here, while that screen is still open.
    ScreenRegistry::instance().setModalHook([&](screens::Screen& screen) {
        auto* member = dynamic_cast<家族登*>(&screen);
        if (member) {
            shownName = member->frm12_nameg->text();
            modalDepth = ScreenRegistry::instance().modalDepth();
            // A member added meanwhile shows on the restarted page 1.
            member->frm12_nameg->setText(QStringLiteral("家族00"));
            member->frm12_namek->setText(QStringLiteral("カ"));
            member->frm12_続柄->setEditText(QStringLiteral("孫"));
            // With all four date parts empty the new member sorts before the dated ones and so
            // lands in row 1.
            for (QComboBox* part :
                 {member->生年月日->Era, member->生年月日->Year, member->生年月日->Month, member->生年月日->Day})
                part->setEditText(QString());
            // The answer is queued before the click, because the registration asks its question
            // during it.
            messages_.answers({true});
            member->登録->click();
        }
        // Closes the screen even if it is of another type, so that the waiting click below can
        // return.
        screen.close();
    });
    s->個別照会->click();

    EXPECT_EQ(shownName, numbered(33));
    EXPECT_EQ(modalDepth, 1);
    EXPECT_EQ(HandOverRecord.HouseholdNo, 7);
    EXPECT_EQ(HandOverRecord.HouseholdName, QStringLiteral("山田"));
    // Still the member picked in the list, although 家族00 was registered in the meantime.
    EXPECT_EQ(HandOverRecord.MemberName, numbered(33));
    EXPECT_EQ(names(s).value(0), QStringLiteral("家族00"));
    // There are 34 members now, and page 1 is full with 30 of them.
    EXPECT_EQ(names(s).size(), 30);
    EXPECT_EQ(s->header.frm21_dankag->text(), QStringLiteral("山田"));
    // Going back to page 1 also removes the mark from the row picked before.
    EXPECT_EQ(s->list->grid()->cellBackground(4, 0), field_style::kWhite);
}

TEST_F(FamilyListTest, OpeningADeceasedMemberHandsHimToTheDeathRegisterWhenItExists) {
    addMember(QStringLiteral("山田太郎"), QDate(1950, 2, 3), QStringLiteral("本人"));
    addMember(QStringLiteral("山田祖父"), QDate(1920, 1, 1), QStringLiteral("本人"), 1);
    std::vector<HandOverRecordFields> seen;
    auto& registry = ScreenRegistry::instance();

    // Without the death-register entry: nothing opens, nothing is written.
    registerFamilyScreens();
    家族一* s = open();
    ASSERT_NE(s, nullptr);
    // Row 1 is 山田祖父, born in 1920, ahead of the member born in 1950.
    click(s, 1);
    EXPECT_EQ(s->pickedMemberDeceased(), 1);
    s->個別照会->click();
    EXPECT_EQ(HandOverRecord.DeceasedName, QString());
    EXPECT_TRUE(messages_.shown().empty());

    // Added while the list is already open, so the list has to look for the entry when the button
    // is pressed. The picked row still stands and needs no second click.
    registry.add(QStringLiteral("過去登"), [&seen] { return new StubScreen(QStringLiteral("過去登"), seen); });
    registry.setModalHook([](screens::Screen& screen) { screen.close(); });
    s->個別照会->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].DeceasedName, QStringLiteral("山田祖父"));
    EXPECT_EQ(seen[0].HouseholdNo, 7);
    // A deceased member travels in DeceasedName; the field for living members stays empty.
    EXPECT_EQ(seen[0].MemberName, QString());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(FamilyListTest, ARefusedClickLeavesNothingToOpen) {
    registerFamilyScreens();
    addMember(QStringLiteral("山田太郎"), QDate(1950, 2, 3), QStringLiteral("本人"));
    int opened = 0;
    ScreenRegistry::instance().setModalHook([&](screens::Screen& screen) {
        ++opened;
        screen.close();
    });
    家族一* s = open();
    ASSERT_NE(s, nullptr);

    // With one member, row 5 is empty. The click is answered by a message and must not leave a
    // picked row behind for the button.
    click(s, 5);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].text, kOutOfRange);
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    s->個別照会->click();
    EXPECT_EQ(opened, 0);

    // The counterpart: a valid row opens a screen, so the zero above is not due to a hook that
    // does not run.
    click(s, 1);
    s->個別照会->click();
    EXPECT_EQ(opened, 1);
}

}  // namespace
