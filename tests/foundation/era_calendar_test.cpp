/*
 * Checks the entry of dates by Japanese era and the conversions between era years and western
 * years. The date boxes sit on a real screen and are filled by simulated keys and clicks.
 * CheckEraDateItem then turns them into a western date and leaves its outcome in the global
 * HandOverRecord, the text colours and the tab order, which the tests compare. That record is
 * shared, so the fixture starts a new check run on it before each test. The conversion functions
 * are also called directly, without a screen.
 */
#include <era_calendar.h>
#include <hand_over_record.h>
#include <input_check.h>
#include <screens/screen.h>
#include <widgets/era_date_entry.h>
#include <widgets/field_style.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cctype>
#include <ostream>
#include <string>

#include "test_support.h"

namespace {

using messages::Kind;
using widgets::EraDateEntry;

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The texts in list order, so one comparison covers content, order and count.
QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets) out << w->objectName();
    return out;
}

// Clicks into the box and types over what it holds, one key per character.
void type(QComboBox* combo, const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    // The window is made active and the box clicked so that the keys reach a line edit that has
    // the focus, as they would for a user.
    QApplication::setActiveWindow(combo->window());
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selects all and deletes, so an empty text passed to this function just empties the box.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, ch.toLatin1());
        } else {
            // keyClick takes a Latin character, which can't carry kana, kanji or a full-width
            // digit such as ４. Those are sent as an unknown key with the character as the event's
            // text.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

void pick(QComboBox* combo, const QString& item) {
    const int row = combo->findText(item);
    // findText gives -1 for a text not in the list. Stopping here avoids clicking at the place of
    // a row that doesn't exist.
    ASSERT_GE(row, 0) << item.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex index = view->model()->index(row, 0);
    // Must come before visualRect, which depends on the scroll position. A late row of the hundred
    // years would otherwise lie outside the popup's viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// One era-date entry on a screen, named as the family-member screen names
// its birth date, after a box that comes first in the screen's tab order.
class EraDateTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        screen_ = std::make_unique<screens::Screen>(QStringLiteral("試験"), QStringLiteral("試験"));
        // The unique_ptr owns the screen. If closing deleted it as well, it would be destroyed
        // twice.
        screen_->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(screen_.get());
        before_ = new QLineEdit(screen_.get());
        before_->setObjectName("前");
        layout->addWidget(before_);
        entry_ = new EraDateEntry(screen_.get());
        entry_->setObjectNames("生年元号", "生年", "生年月", "生年日", "生年日YMD");
        layout->addWidget(entry_);
        // The chain holds the box in front and the entry's four combo boxes. The western date box
        // isn't among them, so it doesn't appear in the tab orders expected below.
        screen_->setTabChain(QList<QWidget*>{before_} + entry_->combos());
        screen_->show();
        FillEraDateLists(*entry_);
        // Starts a new run on the global record, so that a failure left by an earlier test doesn't
        // count as the first one of this test.
        InputCheck::onHandOverRecord().start();
    }
    void TearDown() override {
        // Destroys the screen and its widgets while the test database is still set up, in the
        // reverse order of SetUp.
        screen_.reset();
        DbTest::TearDown();
    }

    void enter(const QString& era, const QString& year, const QString& month, const QString& day) {
        type(entry_->Era, era);
        type(entry_->Year, year);
        type(entry_->Month, month);
        type(entry_->Day, day);
    }

    // Owns the widgets below as its children. before_ and entry_ are plain pointers that end with
    // it and must not be used after it is reset.
    std::unique_ptr<screens::Screen> screen_;
    QLineEdit* before_ = nullptr;
    EraDateEntry* entry_ = nullptr;
};

TEST_F(EraDateTest, ListsHoldTheErasNewestFirstAndTheNumbersAndKeepTypedText) {
    // The fixture's entry already has its lists. A second one is needed to type text first and
    // fill the lists afterwards.
    screens::Screen screen("一覧", "一覧");
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    EraDateEntry fresh(&screen);
    type(fresh.Era, "昭和");
    type(fresh.Day, "7");
    FillEraDateLists(fresh);

    EXPECT_EQ(items(fresh.Era), (QStringList{"令和", "平成", "昭和", "大正", "明治"}));
    const auto expectNumbers = [](const QComboBox* combo, int last) {
        QStringList expected;
        for (int n = 1; n <= last; ++n) expected << QString::number(n);
        EXPECT_EQ(items(combo), expected) << combo->objectName().toStdString();
    };
    expectNumbers(fresh.Year, 100);
    expectNumbers(fresh.Month, 12);
    expectNumbers(fresh.Day, 31);
    EXPECT_EQ(fresh.Era->currentText(), "昭和");
    // A QComboBox makes the first item it receives current by itself, which would put 1 into this
    // box. Filling the lists must leave an empty box empty.
    EXPECT_EQ(fresh.Year->currentText(), "");
    EXPECT_EQ(fresh.Day->currentText(), "7");
}

TEST_F(EraDateTest, TypedTextIsNeverCompletedNorAddedToTheList) {
    // 平 is the start of 平成 and 1 the start of 10, so both texts would be extended if the boxes
    // completed what is typed.
    type(entry_->Era, "平");
    type(entry_->Year, "1");
    EXPECT_EQ(entry_->Era->currentText(), "平");
    EXPECT_EQ(entry_->Year->currentText(), "1");
    QTest::keyClick(entry_->Era->lineEdit(), Qt::Key_Return);
    QTest::keyClick(entry_->Year->lineEdit(), Qt::Key_Return);
    type(entry_->Month, "13");
    // An editable QComboBox by default adds an unknown text to its list on Return. Month 13 isn't
    // in the list, so the count of 12 below shows that this is turned off.
    QTest::keyClick(entry_->Month->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(entry_->Era->currentText(), "平");
    EXPECT_EQ(entry_->Year->currentText(), "1");
    EXPECT_EQ(entry_->Month->currentText(), "13");
    EXPECT_EQ(entry_->Era->count(), 5);
    EXPECT_EQ(entry_->Month->count(), 12);
    EXPECT_TRUE(entry_->WesternDate->isReadOnly());
}

TEST_F(EraDateTest, PickedAndTypedPartsMakeTheWesternDate) {
    pick(entry_->Era, "平成");
    pick(entry_->Year, "1");
    type(entry_->Month, "1");
    pick(entry_->Day, "8");
    // Makes sure the clicks in the popups took effect, so a failure further down points at the
    // check and not at the picking.
    ASSERT_EQ(entry_->Era->currentText(), "平成");
    ASSERT_EQ(entry_->Day->currentText(), "8");

    CheckEraDateItem(7, *entry_);
    // 平成 1 is 1989, and month 1 and day 8 are padded to two digits. The record and the western box
    // get the same text.
    EXPECT_EQ(HandOverRecord.CheckedDate, "1989/01/08");
    EXPECT_EQ(entry_->WesternDate->text(), "1989/01/08");
    EXPECT_EQ(HandOverRecord.CheckFailed, "0");
    EXPECT_TRUE(messages_.shown().empty());
}

// Each box has its own bit, so a case can name several at once: YearBox | MonthBox is 3, and
// testing it with DayBox gives 0.
enum Box { None = 0, YearBox = 1, MonthBox = 2, DayBox = 4 };

// What is typed into the four boxes, and the state expected after one check on a run with no
// earlier failure.
struct CheckCase {
    const char* what;
    const char* era;
    const char* year;
    const char* month;
    const char* day;
    // Can be filled although the check fails: a date made of readable numbers that doesn't exist
    // is kept as it was put together, without padding, as in 2020/2/30.
    const char* checkedDate;  // HandOverRecord.CheckedDate, also the Western box's text
    const char* message;      // the run's message after the item's label; empty: the run passes
    int redBoxes;             // year, month and day boxes in light red
    int firstInTab;           // the box put first in the tab order
    bool eraMessage;          // the era conversion's own message was shown
};

// Googletest prints a failing parameter with this, so the report shows the short description
// instead of raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

// Test names may hold only letters, digits and underscores, so "past the era's end" becomes
// past_the_era_s_end. Descriptions within one suite must stay different after this replacement, or
// the names would clash.
std::string caseName(const char* what) {
    std::string name = what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class CheckEraDateCases : public EraDateTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckEraDateCases, ResultFailureColoursAndTabOrder) {
    const CheckCase& c = GetParam();
    // Colours from an earlier check must give way to this one's.
    for (QWidget* box : entry_->combos()) field_style::setTextColour(box, kRed);
    enter(c.era, c.year, c.month, c.day);

    CheckEraDateItem(7, *entry_);

    const bool fails = *c.message != '\0';
    EXPECT_EQ(HandOverRecord.CheckedDate, c.checkedDate);
    EXPECT_EQ(entry_->WesternDate->text(), c.checkedDate);
    EXPECT_EQ(HandOverRecord.CheckFailed, fails ? "1" : "0");
    EXPECT_EQ(HandOverRecord.ErrorReported, fails ? "1" : "0");
    // The label 生年月日 belongs to date item 7. The cases hold only the part after it, and a passing
    // run leaves the message empty.
    EXPECT_EQ(HandOverRecord.CheckMessage, fails ? QStringLiteral("生年月日") + c.message : QString());
    EXPECT_EQ(HandOverRecord.DateCheckError, fails ? 1 : 0);

    EXPECT_EQ(field_style::textColour(entry_->Year), (c.redBoxes & YearBox) ? kRed : kBlack);
    EXPECT_EQ(field_style::textColour(entry_->Month), (c.redBoxes & MonthBox) ? kRed : kBlack);
    EXPECT_EQ(field_style::textColour(entry_->Day), (c.redBoxes & DayBox) ? kRed : kBlack);
    EXPECT_EQ(field_style::textColour(entry_->Era), kRed) << "the era box is never coloured";
    // The western date is expected red only when it shows a date that doesn't exist. If the check
    // failed before a date could be built, the box is empty and black.
    const bool readable = !fails || *c.checkedDate == '\0';
    EXPECT_EQ(field_style::textColour(entry_->WesternDate), readable ? kBlack : kRed);

    QStringList order{"前", "生年元号", "生年", "生年月", "生年日"};
    const QMap<int, QString> boxNames{{YearBox, "生年"}, {MonthBox, "生年月"}, {DayBox, "生年日"}};
    // The box named by the case moves to the front and the others keep their order. With None the
    // chain stays as SetUp made it.
    if (c.firstInTab != None) order.move(order.indexOf(boxNames[c.firstInTab]), 0);
    EXPECT_EQ(names(field_style::tabOrder(screen_.get())), order);

    if (c.eraMessage) {
        // Stops the test if the count is wrong, because the lines below read element 0.
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0].kind, Kind::Exclamation);
        EXPECT_EQ(messages_.shown()[0].title, "檀家 登録");
        EXPECT_EQ(messages_.shown()[0].text,
                  "元号の変換が出来ません。入力した元号・ﾃﾞｰﾀ･ﾍﾞｰｽの整合性をﾁｪｯｸしてください");
    } else {
        // A failed check shows no message box itself. Its text is only stored in the record, apart
        // from the conversion's own message above.
        EXPECT_TRUE(messages_.shown().empty());
    }
}

// Western years follow from the era: 昭和 64 is 1925 + 64 = 1989 and 令和 2 is 2018 + 2 = 2020. 平成 40
// gives 2028, as a year past the era's end is accepted. Unreadable parts turn red together, but
// the first of year, month and day gives the message and the tab position. If the parts are
// readable and the date doesn't exist, all three turn red and none moves. An era that can't be
// converted colours no box.
INSTANTIATE_TEST_SUITE_P(
    EraDates, CheckEraDateCases,
    ::testing::Values(
        CheckCase{"all empty", "", "", "", "", "", "", None, None, false},
        CheckCase{"inside an era", "昭和", "64", "1", "7", "1989/01/07", "", None, None, false},
        CheckCase{"past the era's end", "平成", "40", "01", "08", "2028/01/08", "", None, None, false},
        CheckCase{"year empty", "令和", "", "", "1", "", "　年に正しく入力して下さい", YearBox | MonthBox, YearBox,
                  false},
        CheckCase{"year not a number", "令和", "二", "1", "1", "", "　年に正しく入力して下さい", YearBox, YearBox,
                  false},
        CheckCase{"year with a sign", "令和", "-1", "1", "1", "", "　年に正しく入力して下さい", YearBox, YearBox,
                  false},
        CheckCase{"year too large", "令和", "40000", "1", "1", "", "　年に正しく入力して下さい", YearBox, YearBox,
                  false},
        CheckCase{"month not a number", "令和", "2", "1.5", "x", "", "　月に正しく入力して下さい", MonthBox | DayBox,
                  MonthBox, false},
        CheckCase{"day not a number", "令和", "2", "3", "４", "", "　日に正しく入力して下さい", DayBox, DayBox, false},
        CheckCase{"no such day", "令和", "2", "2", "30", "2020/2/30", "　年月日に正しく入力して下さい",
                  YearBox | MonthBox | DayBox, None, false},
        CheckCase{"no such month", "令和", "2", "13", "1", "2020/13/1", "　年月日に正しく入力して下さい",
                  YearBox | MonthBox | DayBox, None, false},
        CheckCase{"unknown era", "大化", "2", "1", "1", "", "　年月日に正しく入力して下さい", None, None, true},
        CheckCase{"no era", "", "2", "1", "1", "", "　年月日に正しく入力して下さい", None, None, true}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return caseName(info.param.what); });

TEST_F(EraDateTest, ALaterFailureOfTheRunKeepsTheFirstMessageAndTabPosition) {
    InputCheck check = InputCheck::onHandOverRecord();
    // This object works on the same global record as CheckEraDateItem, so the failure entered here
    // counts as the first one of the run the check joins.
    check.FailField(before_, "先の誤り");
    enter("令和", "", "1", "1");
    CheckEraDateItem(8, *entry_);
    EXPECT_EQ(HandOverRecord.CheckMessage, "先の誤り");
    // A later failure still colours its box. Only the message and the first tab position belong to
    // the earlier one.
    EXPECT_EQ(field_style::textColour(entry_->Year), kRed);
    EXPECT_EQ(names(field_style::tabOrder(screen_.get())).first(), "前");

    // Fails in a different way, through the era conversion, which must not replace the first
    // message either.
    enter("大化", "1", "1", "1");
    CheckEraDateItem(8, *entry_);
    EXPECT_EQ(HandOverRecord.CheckFailed, "1");
    EXPECT_EQ(HandOverRecord.CheckMessage, "先の誤り");
}

TEST_F(EraDateTest, TheDateItemNamesTheMessage) {
    // A date that doesn't exist, checked as item 5. The ending is the same as for item 7, and only
    // the label in front changes.
    enter("令和", "2", "2", "30");
    CheckEraDateItem(5, *entry_);
    EXPECT_EQ(HandOverRecord.CheckMessage, "法要予定日　年月日に正しく入力して下さい");
}

TEST_F(EraDateTest, EraConversionNeverClearsTheFlag) {
    QString western = "前の値";
    // The flag goes in already set and must come out set although the conversion works. A caller
    // can thus run several conversions and look at the flag once, but has to clear it beforehand.
    qint16 flag = 1;
    EraYearToWesternYear(western, "令和", "3", flag);
    EXPECT_EQ(western, "2021");
    EXPECT_EQ(flag, 1);

    flag = 0;
    EraYearToWesternYear(western, "大化", "3", flag);
    // 2021 comes from the first call, 2018 + 3. An unknown era sets the flag and doesn't touch the
    // text, so the text alone doesn't tell whether the conversion worked.
    EXPECT_EQ(western, "2021") << "left as it was";
    EXPECT_EQ(flag, 1);
}

// A date and the three texts expected for it: the whole era date, the era's name and the year
// within the era.
struct EraTextCase {
    const char* what;
    QDate date;
    const char* eraText;
    const char* eraName;
    const char* eraYear;
};

void PrintTo(const EraTextCase& c, std::ostream* os) { *os << c.what; }

class DateToEraTextCases : public DbTest, public ::testing::WithParamInterface<EraTextCase> {};

TEST_P(DateToEraTextCases, GivesTheEraOfTheYear) {
    const EraTextCase& c = GetParam();
    // Without 大正, 1912 to 1926 lie in a gap between two eras.
    sql("DELETE FROM tbl_nengo WHERE tblnen_nengo = '大正'");
    // Filled with x so that an output the function leaves unwritten shows up as a difference.
    QString text = "x", name = "x", year = "x";
    DateToEraText(c.date, text, name, year);
    EXPECT_EQ(text, c.eraText);
    EXPECT_EQ(name, c.eraName);
    EXPECT_EQ(year, c.eraYear);
    EXPECT_TRUE(messages_.shown().empty());
}

// The era is chosen by the year alone: 7 January 1989 gives 平成 1, though 昭和 still ran that day. A
// year after the last era goes on counting, 2061 - 2018 = 43. With 大正 deleted, 1912 is still 明治
// 45, while 1920 lies in the gap and is counted from the following era, 1920 - 1925 = -5.
INSTANTIATE_TEST_SUITE_P(
    EraDates, DateToEraTextCases,
    ::testing::Values(EraTextCase{"inside an era", QDate(1988, 12, 31), "昭和63年12月31日", "昭和", "63"},
                      EraTextCase{"change-over year", QDate(1989, 1, 7), "平成1年1月7日", "平成", "1"},
                      EraTextCase{"first year of the last era", QDate(2019, 12, 1), "令和1年12月1日", "令和", "1"},
                      EraTextCase{"after the last era", QDate(2061, 3, 4), "令和43年3月4日", "令和", "43"},
                      EraTextCase{"last year before a gap", QDate(1912, 12, 31), "明治45年12月31日", "明治", "45"},
                      EraTextCase{"in a gap", QDate(1920, 5, 5), "昭和-5年5月5日", "昭和", "-5"}),
    [](const ::testing::TestParamInfo<EraTextCase>& info) { return caseName(info.param.what); });

using EraTextTest = DbTest;

TEST_F(EraTextTest, BeforeEveryEraSaysSoAndChangesNothing) {
    // The three outputs start with recognisable texts, because here the function must leave them
    // as they are. 1867 is the year before 明治 1, so no era covers it or comes before it.
    QString text = "前", name = "前の元号", year = "9";
    DateToEraText(QDate(1867, 12, 31), text, name, year);
    EXPECT_EQ(text, "前");
    EXPECT_EQ(name, "前の元号");
    EXPECT_EQ(year, "9");
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].kind, Kind::Exclamation);
    // This title is the conversion's own and differs from 檀家 登録, the title used when an era year
    // can't be turned into a western one.
    EXPECT_EQ(messages_.shown()[0].title, "和暦に変換");
    EXPECT_EQ(messages_.shown()[0].text, "該当する年号がありません。確認して下さい。");
}

}  // namespace
