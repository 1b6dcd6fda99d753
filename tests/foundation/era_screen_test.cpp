/*
 * Checks the screen that registers, changes, deletes and looks up eras, each with a name and a
 * first and last western year in tbl_nengo. SetUp opens the screen over five eras, 明治 to 令和, so a
 * test's own sql() runs behind a screen that is already open. A test fills the boxes, queues
 * answers on messages_ and presses a button, then compares the messages, the colours of the boxes
 * and the rows read back by eras(). eraList() adds the view of another screen that fills its lists
 * afterwards. Two parameterized suites cover the year checks and the look-up by year.
 */
#include <era_calendar.h>
#include <master_screens.h>
#include <record_columns.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

#include "test_support.h"

namespace {

using screens::ScreenRegistry;

// Serves as the window title and as the title of the messages; on the code master screen these are
// two different texts.
const QString kTitle = QStringLiteral("年号登録");
const QString kYearMessage = QStringLiteral("入力された西暦年を確認して下さい。");
const QString kNotRegistered = QStringLiteral("年号が登録されていません。確認して下さい。");
const QString kNoEra = QStringLiteral("該当する年号がありません。確認して下さい。");
const QString kAskRegister = QStringLiteral("入力ﾃﾞｰﾀで登録します。内容を確認して下さい。");
const QString kAskChange = QStringLiteral("入力ﾃﾞｰﾀで更新します。内容を確認して下さい。");
const QString kAskDelete = QStringLiteral("登録内容を削除します。内容を確認して下さい。");
// Marks a failing box. Some tests also paint boxes with it beforehand, to see that a passing check
// turns them black again.
const QColor kDarkRed{128, 0, 0};
const QColor kBlack{0, 0, 0};

// Opens the screen in SetUp, so the derived parameterized suites start each case with a new screen
// and the five eras in place.
class EraScreenTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerMasterScreens();
        screen_ = ScreenRegistry::instance().open(QStringLiteral("年号登"));
        ASSERT_NE(screen_, nullptr);
        QApplication::processEvents();
    }

    QLineEdit* box(const char* name) const {
        auto* edit = screen_->findChild<QLineEdit*>(QString::fromUtf8(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    void press(const char* name) {
        auto* button = screen_->findChild<QPushButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    void type(const char* name, const QString& text) {
        box(name)->clear();
        typeInto(box(name), text);
    }
    void fill(const QString& name, const QString& start, const QString& end) {
        type("fnen_nengo", name);
        type("fnen_snen", start);
        type("fnen_enen", end);
    }
    QStringList boxes() const {
        return {box("fnen_nengo")->text(), box("fnen_snen")->text(), box("fnen_enen")->text()};
    }
    QColor colour(const char* name) const { return field_style::textColour(box(name)); }
    QString firstInTabOrder() const { return field_style::tabOrder(screen_).value(0)->objectName(); }

    // "name first-last" of every era, oldest first.
    QStringList eras() {
        // Neighbouring eras share their change-over year, as in "昭和 1926-1989" and "平成 1989-2019".
        // The name is a second sort key, so that eras starting in the same year come in a fixed
        // order.
        return column(
            "SELECT tblnen_nengo || ' ' || tblnen_snen || '-' || tblnen_enen FROM tbl_nengo ORDER BY tblnen_snen, "
            "tblnen_nengo");
    }
    // The era list an entry screen gets the next time it fills its lists.
    QStringList eraList() {
        // The filling function takes all four boxes of a date, but only the first is read. Its
        // eras run from newest to oldest, the reverse of eras().
        QComboBox era, year, month, day;
        FillEraDateLists(&era, &year, &month, &day);
        QStringList names;
        for (int i = 0; i < era.count(); ++i) names << era.itemText(i);
        return names;
    }
    // Every message had the screen's title: exclamations with OK, questions
    // without an icon.
    void expectTitles() const {
        // Questions are compared too, unlike in the code master's check, which skips them.
        for (const messages::Shown& shown : messages_.shown())
            EXPECT_EQ(shown.title, kTitle) << shown.text.toStdString();
    }

    screens::Screen* screen_ = nullptr;
};

TEST_F(EraScreenTest, OpensEmptyWithItsTabOrder) {
    EXPECT_EQ(screen_->windowTitle(), kTitle);
    EXPECT_EQ(boxes(), (QStringList{"", "", ""}));
    QStringList order;
    for (QWidget* w : field_style::tabOrder(screen_)) order << w->objectName();
    EXPECT_EQ(order, (QStringList{"fnen_nengo", "fnen_snen", "fnen_enen", "年号照会", "登録", "更新", "終了", "削除",
                                  "西暦照会"}));
    EXPECT_EQ(field_style::typedLimit(box("fnen_snen")), 4);
    EXPECT_TRUE(messages_.shown().empty());
}

// The years to register and which of the two boxes must fail. Both flags can be set, yet one
// message is expected in that case as well.
struct YearCase {
    const char* start;
    const char* end;
    bool startFails;
    bool endFails;
};

std::ostream& operator<<(std::ostream& os, const YearCase& c) { return os << c.start << " - " << c.end; }

class EraYearChecks : public EraScreenTest, public ::testing::WithParamInterface<YearCase> {};

// Registering a new era: failing years are dark red, the first one shows the
// message at once and comes first in the tab order, and nothing is asked or
// written; years that pass are asked about and stored.
TEST_P(EraYearChecks, PaintTheFailingYearsAndShowTheFirstOnce) {
    const YearCase& c = GetParam();
    const QStringList before = eras();
    fill("新元号", QString::fromUtf8(c.start), QString::fromUtf8(c.end));
    // Both start in dark red, so that a passing box must be painted black.
    field_style::setTextColour(box("fnen_snen"), kDarkRed);
    field_style::setTextColour(box("fnen_enen"), kDarkRed);
    // Queued for passing and failing cases alike. A failing case must leave it unused, and the
    // count of one pending answer proves that no question took it.
    messages_.answer(true);
    press("登録");
    EXPECT_EQ(colour("fnen_snen"), c.startFails ? kDarkRed : kBlack);
    EXPECT_EQ(colour("fnen_enen"), c.endFails ? kDarkRed : kBlack);
    expectTitles();
    if (c.startFails || c.endFails) {
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kYearMessage});
        EXPECT_EQ(messages_.pendingAnswers(), 1) << "nothing asked";
        EXPECT_EQ(eras(), before);
        // When both years fail, the start year is the one that comes first.
        EXPECT_EQ(firstInTabOrder(), c.startFails ? "fnen_snen" : "fnen_enen");
    } else {
        EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskRegister, "指定された年号は登録されました。"}));
        EXPECT_TRUE(eras().contains(QStringLiteral("新元号 %1-%2").arg(c.start, c.end)));
    }
}

// Both limits count as valid, and so does an end equal to its start. 2019-2030 and 2050-2050 lie
// within 令和 2019-2050, so overlapping an era already held is no failure. The years compare as
// numbers: 999 is before 1500, though as text it would sort after it. A start that can't be read,
// such as 元年, fails alone; the end is then judged without it, and 1600 passes.
const YearCase kYearCases[] = {
    {"1500", "1500", false, false},  // an era of one year
    {"2050", "2050", false, false},
    {"2019", "2030", false, false},  // starts in a shared change-over year
    {"1499", "1600", true, false},   // before 1500
    {"2051", "2051", true, true},    // after 2050
    {"1500", "2051", false, true},
    {"1600", "1599", false, true},  // end before start
    {"1500", "999", false, true},
    {"1499", "1498", true, true},  // before its start, which fails too
    {"", "", true, true},
    {"元年", "1600", true, false},   // no start year to compare with
    {"1990", "67536", false, true},  // does not fit 16 bits
    {"1990", "2000.5", false, true},
    {"19.5", "2000", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EraYearChecks, ::testing::ValuesIn(kYearCases));

TEST_F(EraScreenTest, RegisterWithoutANameChecksNothingElse) {
    // Both years are wrong on purpose. They must stay black, because an empty name ends the checks
    // before the years are looked at.
    fill("", "1", "99999");
    press("登録");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{"年号を入力して下さい。"});
    EXPECT_EQ(colour("fnen_nengo"), kDarkRed);
    EXPECT_EQ(firstInTabOrder(), "fnen_nengo");
    EXPECT_EQ(colour("fnen_snen"), kBlack) << "the years are not checked";
    EXPECT_EQ(colour("fnen_enen"), kBlack);
    EXPECT_EQ(eras().size(), 5);
    expectTitles();
}

TEST_F(EraScreenTest, RegisterOfAHeldNameShowsOneMessageAndPaintsWrongYears) {
    // A held name, unlike an empty one, doesn't stop the year checks: 1400 is before 1500 and is
    // painted, while 2019 passes. The message is about the name, so the name box comes first.
    fill("平成", "1400", "2019");
    press("登録");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{"この年号はすでに登録されています。確認して下さい。"});
    EXPECT_EQ(colour("fnen_nengo"), kDarkRed);
    EXPECT_EQ(colour("fnen_snen"), kDarkRed) << "painted without a second message";
    EXPECT_EQ(colour("fnen_enen"), kBlack);
    EXPECT_EQ(firstInTabOrder(), "fnen_nengo");
    EXPECT_TRUE(eras().contains("平成 1989-2019"));
    EXPECT_EQ(eras().size(), 5);
    expectTitles();
}

TEST_F(EraScreenTest, RegisterAddsTheEraAndTheNextEraListHoldsIt) {
    fill("新元号", "2040", "2050");
    messages_.answer(false);
    press("登録");
    EXPECT_EQ(eras().size(), 5) << "answered No";
    messages_.clear();

    // The boxes still hold the texts from the first press, so only the answer differs.
    messages_.answer(true);
    press("登録");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskRegister, "指定された年号は登録されました。"}));
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::YesNo);
    EXPECT_EQ(messages_.shown()[1].kind, messages::Kind::Exclamation);
    EXPECT_EQ(colour("fnen_nengo"), kBlack);
    EXPECT_TRUE(eras().contains("新元号 2040-2050"));
    // 新元号 starts in 2040, later than 令和 in 2019, and therefore heads the list.
    EXPECT_EQ(eraList(), (QStringList{"新元号", "令和", "平成", "昭和", "大正", "明治"}));
    expectTitles();
}

TEST_F(EraScreenTest, ChangeKeepsTheNameAndChangesTheYears) {
    // An unknown name is reported before a question is asked, so no answer is queued.
    fill("元禄", "1688", "1704");
    press("更新");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNotRegistered});
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
    messages_.clear();

    fill("令和", "2019", "2051");
    press("更新");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kYearMessage});
    EXPECT_EQ(colour("fnen_enen"), kDarkRed);
    messages_.clear();

    // Only the end is typed again; the name and the start of 2019 remain from the refused attempt.
    type("fnen_enen", "2040");
    messages_.answer(false);
    press("更新");
    EXPECT_TRUE(eras().contains("令和 2019-2050")) << "answered No";
    messages_.clear();

    // Moves the start away from 2019, the year 平成 ends in. The store goes through, so a change
    // need not keep the year shared with the era before.
    type("fnen_snen", "2020");
    messages_.answer(true);
    press("更新");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskChange, "指定された年号は更新されました。"}));
    EXPECT_EQ(eras(),
              (QStringList{"明治 1868-1912", "大正 1912-1926", "昭和 1926-1989", "平成 1989-2019", "令和 2020-2040"}));
    EXPECT_EQ(colour("fnen_enen"), kBlack);
    expectTitles();
}

// The era's row is changed where it stands: a change never goes through
// deleting the era, so no failure on the way can lose it.
TEST_F(EraScreenTest, AChangeNeverLosesTheEra) {
    // The trigger makes each insert into the table fail. A change done as a delete followed by an
    // insert would break here, so the success below shows that the row was updated in place.
    sql("CREATE TRIGGER no_new_era BEFORE INSERT ON tbl_nengo BEGIN SELECT RAISE(ABORT, 'refused'); END");
    fill("昭和", "1926", "1990");
    messages_.answer(true);
    press("更新");
    EXPECT_TRUE(eras().contains("昭和 1926-1990"));
    EXPECT_EQ(messages_.texts().back(), "指定された年号は更新されました。");
    messages_.clear();

    sql("DROP TRIGGER no_new_era");
    // Now the update itself fails, after the question was answered Yes. The era must keep 1990
    // from the first change, not the 1989 just typed.
    sql("CREATE TRIGGER no_change BEFORE UPDATE ON tbl_nengo BEGIN SELECT RAISE(ABORT, 'refused'); END");
    type("fnen_enen", "1989");
    messages_.answer(true);
    press("更新");
    EXPECT_TRUE(eras().contains("昭和 1926-1990")) << "a failed change leaves the era as it was";
    // Stops the test if there are fewer than two messages, since the next line reads the second
    // one. The wording of the failure is left open.
    ASSERT_EQ(messages_.texts().size(), 2u);
    EXPECT_NE(messages_.texts()[1], "指定された年号は更新されました。") << "the failure is reported, not a success";
    expectTitles();
}

// 更新 rewrites an era only while it is as the screen showed it: years
// another screen stored since are kept and the change is refused; shown
// again, the era changes, and the screen's own store is its next reading.
TEST_F(EraScreenTest, AChangeOfAnEraChangedSinceItWasShownIsRefused) {
    type("fnen_nengo", "令和");
    // Looking the era up by name is what gives the screen its reading of 2019-2050. The update
    // that follows makes that reading out of date.
    press("西暦照会");
    sql("UPDATE tbl_nengo SET tblnen_enen = 2049 WHERE tblnen_nengo = '令和'");
    type("fnen_enen", "2040");
    messages_.answer(true);
    press("更新");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskChange, records::changedElsewhereMessage}));
    EXPECT_TRUE(eras().contains("令和 2019-2049"));
    messages_.clear();

    // Takes a new reading, which brings in the 2049 stored elsewhere; from here on a change is
    // accepted.
    press("西暦照会");
    EXPECT_EQ(boxes(), (QStringList{"令和", "2019", "2049"}));
    // The first store relies on the look-up just made. The second relies on the screen having
    // noted its own 2040, or 2045 would be refused as a change made elsewhere.
    for (const char* end : {"2040", "2045"}) {
        type("fnen_enen", QString::fromUtf8(end));
        messages_.answer(true);
        press("更新");
        EXPECT_EQ(messages_.texts().back(), "指定された年号は更新されました。") << end;
        EXPECT_TRUE(eras().contains(QStringLiteral("令和 2019-") + QString::fromUtf8(end)));
    }

    // A name typed over the one shown, never looked up, is changed as found.
    fill("平成", "1989", "2018");
    messages_.answer(true);
    press("更新");
    EXPECT_EQ(messages_.texts().back(), "指定された年号は更新されました。");
    EXPECT_TRUE(eras().contains("平成 1989-2018"));
    expectTitles();
}

TEST_F(EraScreenTest, DeleteRemovesTheEraFromTheNextEraList) {
    type("fnen_nengo", "元禄");
    press("削除");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNotRegistered});
    EXPECT_EQ(messages_.unexpectedQuestions(), 0);
    messages_.clear();

    // Only the name is typed. The year boxes stay empty, and the delete neither checks nor needs
    // them.
    type("fnen_nengo", "大正");
    messages_.answer(false);
    press("削除");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kAskDelete});
    EXPECT_EQ(eras().size(), 5);
    messages_.clear();

    // 大正 is still in the name box after the No, so the same press is simply repeated.
    messages_.answer(true);
    press("削除");
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskDelete, "指定された年号は削除されました。"}));
    EXPECT_EQ(eraList(), (QStringList{"令和", "平成", "昭和", "明治"}));
    expectTitles();
}

TEST_F(EraScreenTest, WesternLookUpShowsTheYearsOfTheNamedEra) {
    fill("昭和", "", "");
    press("西暦照会");
    EXPECT_EQ(boxes(), (QStringList{"昭和", "1926", "1989"}));
    EXPECT_TRUE(messages_.shown().empty());

    // Texts that no era has. A failed look-up must leave them standing, where a success would
    // overwrite both years.
    fill("元禄", "1", "2");
    press("西暦照会");
    EXPECT_EQ(messages_.texts(), std::vector<QString>{kNotRegistered});
    EXPECT_EQ(boxes(), (QStringList{"元禄", "1", "2"}));
    expectTitles();
}

// typed goes into the start year box. message is null when an era is found, and then no message at
// all may appear.
struct EraLookUpCase {
    const char* typed;
    QStringList shown;  // the three boxes afterwards
    const char* message;
    bool startFails;
};

std::ostream& operator<<(std::ostream& os, const EraLookUpCase& c) { return os << "year '" << c.typed << "'"; }

class EraLookUps : public EraScreenTest, public ::testing::WithParamInterface<EraLookUpCase> {};

// The era of a typed year, over eras with a gap: 大正 is missing, so 明治
// ends in 1912 and 昭和 begins in 1926.
TEST_P(EraLookUps, FindTheEraThatCoversTheYear) {
    const EraLookUpCase& c = GetParam();
    sql("DELETE FROM tbl_nengo WHERE tblnen_nengo = '大正'");
    // The name and the end year get filler texts, so that each case can tell whether the look-up
    // replaced, emptied or kept them.
    fill("入力", c.typed, "1");
    // Painted beforehand so that a year that is accepted has to turn the box black again.
    field_style::setTextColour(box("fnen_snen"), kDarkRed);
    press("年号照会");
    EXPECT_EQ(boxes(), c.shown);
    EXPECT_EQ(messages_.texts(),
              c.message ? std::vector<QString>{QString::fromUtf8(c.message)} : std::vector<QString>{});
    EXPECT_EQ(colour("fnen_snen"), c.startFails ? kDarkRed : kBlack);
    expectTitles();
}

// 1989 ends 昭和 and begins 平成, and 平成 is shown. 1920 falls between 1912 and 1926 and gives 昭和, with
// its own years in the boxes in place of the one typed. 2100 and 1800 share a message but not the
// outcome: past the last era the name and end are emptied, before the first one the boxes keep
// their texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, EraLookUps,
    ::testing::Values(EraLookUpCase{"1950", {"昭和", "1926", "1989"}, nullptr, false},
                      EraLookUpCase{"1989", {"平成", "1989", "2019"}, nullptr, false},  // shared: the later era
                      EraLookUpCase{"1868", {"明治", "1868", "1912"}, nullptr, false},
                      EraLookUpCase{"1920", {"昭和", "1926", "1989"}, nullptr, false},  // in the gap: the next era
                      EraLookUpCase{"2050", {"令和", "2019", "2050"}, nullptr, false},
                      EraLookUpCase{"2100", {"", "2100", ""}, "該当する年号がありません。確認して下さい。", true},
                      EraLookUpCase{"1800", {"入力", "1800", "1"}, "該当する年号がありません。確認して下さい。", true},
                      EraLookUpCase{"abc", {"入力", "abc", "1"}, "入力された西暦年を確認して下さい。", true}));

TEST_F(EraScreenTest, LookUpOfAYearThatIsNoNumberTakesTheFirstTabPosition) {
    // Digits followed by a letter don't count as 12. The name box is first when the screen opens,
    // so finding the start year there shows that the failed look-up moved it.
    fill("", "12a", "");
    press("年号照会");
    EXPECT_EQ(firstInTabOrder(), "fnen_snen");
}

TEST_F(EraScreenTest, CloseButtonClosesTheScreen) {
    press("終了");
    QApplication::processEvents();
    EXPECT_EQ(ScreenRegistry::instance().find("年号登"), nullptr);
}

}  // namespace
