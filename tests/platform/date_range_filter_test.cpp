/*
 * Drives a date range filter through a small screen and checks its starting values, the check made
 * when a box is left and the re-check made by 表示. The three variants differ in when a typed date
 * is stored, so the tests compare the stored dates as well as the messages, the error number and
 * the text colour. Messages gather in messages_, and a test that opens several screens clears it
 * before each one. The last test needs no screen and checks only how text is read as a date.
 */
#include <gtest/gtest.h>
#include <screens/screen.h>
#include <widgets/date_range_filter.h>
#include <widgets/field_style.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_support.h"

using widgets::DateRangeFilter;
using widgets::DateRangeVariant;
using widgets::kEndDateError;
using widgets::kStartDateError;

namespace {

// Fixed so that the expected ends don't depend on the day the tests run: 2026/3/5 gives 2026/4/5
// for 法要一 and 2027/3/5 for the other two.
const QDate kToday(2026, 3, 5);

// A screen holding the boxes and a 表示 that lists when the re-check lets it.
class RangeScreen : public screens::Screen {
public:
    explicit RangeScreen(DateRangeVariant variant, const QDate& today = kToday) : Screen("試験", "試験") {
        // The tests keep the screen in a local variable, so Qt must not delete it when it closes.
        setAttribute(Qt::WA_DeleteOnClose, false);
        filter = new DateRangeFilter(variant, this, today);
        auto* show = new QPushButton("表示", this);
        show->setObjectName("表示");
        // Each press adds one entry, so a test sees both how often 表示 ran and whether the re-check
        // let it list.
        onClicked(show, [this] { listed.push_back(filter->recheck()); });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(filter);
        layout->addWidget(show);
        this->show();
        // Keyboard focus only takes effect in the active window; without this the boxes would get
        // no focus to lose and the check on leaving would not run.
        QApplication::setActiveWindow(this);
    }

    // Any name other than "start" gives the end box. Comparing with a std::string compares the
    // characters, not the pointers.
    QLineEdit* box(const char* which) const {
        return which == std::string("start") ? filter->startBox() : filter->endBox();
    }
    // Types into a box and leaves it with Tab, as a user does.
    void typeAndLeave(const char* which, const QString& text) const {
        QLineEdit* b = box(which);
        b->setFocus();
        // The box already holds a date, so the typed text has to replace it instead of being added
        // to it.
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
    }
    // A simulated mouse click goes through the button's normal event handling, so the focus can
    // move off a box before the handler runs; calling the handler directly would skip that.
    void pressShow() const { QTest::mouseClick(findChild<QPushButton*>("表示"), Qt::LeftButton); }
    bool red(const char* which) const { return field_style::textColour(box(which)) == field_style::kFailingText; }

    DateRangeFilter* filter;
    std::vector<bool> listed;
};

class DateRangeFilterTest : public DbTest {};

// The end date is written out in each row, not computed, so the test does not repeat the filter's
// own arithmetic.
struct DefaultsCase {
    DateRangeVariant variant;
    QDate today;
    const char* startName;
    const char* endName;
    const char* label;
    int maxLength;
    QDate end;
};

TEST_F(DateRangeFilterTest, EachScreenStartsFromTodayWithItsOwnEndDateBoxesAndLabel) {
    // The leap-day rows pin the month ends. From 2024/2/29, the last day of its month, 法要一 ends on
    // 2024/3/31 and not on the 29th, while お墓通 ends on 2025/2/28 because that year has no 29
    // February.
    const std::vector<DefaultsCase> cases = {
        {DateRangeVariant::法要一, kToday, "frm02_from", "frm02_to", "検索開始日", 10, QDate(2026, 4, 5)},
        {DateRangeVariant::法要通, kToday, "frm02_from", "frm02_to", "通知検索開始日", 0, QDate(2027, 3, 5)},
        {DateRangeVariant::お墓通, kToday, "frm21_from", "frm21_to", "通知検索開始日", 10, QDate(2027, 3, 5)},
        {DateRangeVariant::法要一, QDate(2024, 2, 29), "frm02_from", "frm02_to", "検索開始日", 10, QDate(2024, 3, 31)},
        {DateRangeVariant::お墓通, QDate(2024, 2, 29), "frm21_from", "frm21_to", "通知検索開始日", 10,
         QDate(2025, 2, 28)},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.label + std::string(" ") + c.today.toString(Qt::ISODate).toStdString());
        RangeScreen screen(c.variant, c.today);
        // The box names differ between the variants, so finding them by name also checks that each
        // variant gave its boxes the right ones.
        auto* start = screen.findChild<QLineEdit*>(c.startName);
        auto* end = screen.findChild<QLineEdit*>(c.endName);
        // Stops here if a name is wrong, before the null pointer would be used below.
        ASSERT_TRUE(start && end);
        EXPECT_EQ(start->text(), c.today.toString("yyyy/MM/dd"));
        EXPECT_EQ(end->text(), c.end.toString("yyyy/MM/dd"));
        // The range is filled from the start, before a box has been left or 表示 pressed.
        EXPECT_EQ(screen.filter->rangeStartDate(), c.today);
        EXPECT_EQ(screen.filter->rangeEndDate(), c.end);
        EXPECT_EQ(field_style::typedLimit(start), c.maxLength);
        EXPECT_EQ(field_style::typedLimit(end), c.maxLength);
        EXPECT_EQ(screen.findChild<QLabel*>("Label1")->text(), c.label);
        EXPECT_EQ(screen.findChild<QLabel*>("Label2")->text(), "～");
    }
}

// start and end are the dates the filter has stored, which can differ from what the boxes show.
// error is 1 in the rows whose text is no date and 0 in those where the two dates are merely in
// the wrong order.
struct FocusCase {
    const char* name;
    DateRangeVariant variant;
    const char* box;
    QString typed;
    std::vector<QString> messages;
    bool startRed, endRed;
    QDate start, end;
    int error;
};

TEST_F(DateRangeFilterTest, LeavingABoxChecksItUnderTheScreensTitle) {
    // The untouched end of 法要通 and お墓通, one year after kToday.
    const QDate year(2027, 3, 5);
    // Leaving a box stores a readable date in 法要一 and 法要通, even one that puts the end before the
    // start, but お墓通 only checks it. The order check lets both dates fall on the same day: an end
    // of 2026/3/5 passes, 2026/3/1 does not. A failed read keeps the old date, so "abc" leaves the
    // start at kToday.
    const std::vector<FocusCase> cases = {
        {"start not a date",
         DateRangeVariant::法要一,
         "start",
         "abc",
         {kStartDateError},
         true,
         false,
         kToday,
         QDate(2026, 4, 5),
         1},
        {"start stored",
         DateRangeVariant::法要一,
         "start",
         "2026/4/1",
         {},
         false,
         false,
         QDate(2026, 4, 1),
         QDate(2026, 4, 5),
         0},
        {"start checked, not stored", DateRangeVariant::お墓通, "start", "2026/4/1", {}, false, false, kToday, year, 0},
        {"start after the end checks the end too",
         DateRangeVariant::法要通,
         "start",
         "2027/6/1",
         {kEndDateError},
         false,
         true,
         QDate(2027, 6, 1),
         year,
         0},
        {"end before start is stored but passes",
         DateRangeVariant::法要一,
         "end",
         "2026/3/1",
         {kEndDateError},
         false,
         true,
         kToday,
         QDate(2026, 3, 1),
         0},
        {"end on the start day", DateRangeVariant::法要一, "end", "2026/3/5", {}, false, false, kToday, kToday, 0},
        {"end before start, not stored",
         DateRangeVariant::お墓通,
         "end",
         "2026/3/1",
         {kEndDateError},
         false,
         true,
         kToday,
         year,
         0},
        {"end not a day", DateRangeVariant::法要通, "end", "2026/02/30", {kEndDateError}, false, true, kToday, year, 1},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        RangeScreen screen(c.variant);
        screen.typeAndLeave(c.box, c.typed);
        // Compares the whole list, so a check that ran twice would fail here as well as one that
        // did not run.
        EXPECT_EQ(messages_.texts(), c.messages);
        for (const messages::Shown& shown : messages_.shown()) {
            EXPECT_EQ(shown.kind, messages::Kind::Exclamation);
            EXPECT_EQ(shown.title, screen.filter->settings().title);
        }
        EXPECT_EQ(screen.red("start"), c.startRed);
        EXPECT_EQ(screen.red("end"), c.endRed);
        EXPECT_EQ(screen.filter->rangeStartDate(), c.start);
        EXPECT_EQ(screen.filter->rangeEndDate(), c.end);
        EXPECT_EQ(screen.filter->dateRangeError(), c.error);
    }
}

// Covers how the variants differ at 表示: which boxes are checked again, which dates are stored, and
// that an end before the start gives a message but still lets the list run.
TEST_F(DateRangeFilterTest, ShowRechecksAsEachScreenDoes) {
    {
        SCOPED_TRACE("booking list: the end check runs again every time");
        messages_.clear();
        RangeScreen screen(DateRangeVariant::法要一);
        screen.box("end")->setFocus();
        // Sets the text without leaving the box, so nothing is checked until the click moves the
        // focus.
        screen.box("end")->setText("2026/3/1");
        screen.pressShow();  // leaving the box for the button checks it first
        EXPECT_EQ(messages_.texts(), (std::vector<QString>{kEndDateError, kEndDateError}));
        EXPECT_EQ(screen.listed, std::vector<bool>{true}) << "an end before the start lists the empty range";
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2026, 3, 1));

        messages_.clear();
        screen.box("start")->setText("2026/13/1");
        // A valid end that must not be taken: the start names month 13, so the re-check stops
        // there and the stored end stays at 2026/3/1.
        screen.box("end")->setText("2026/12/1");
        screen.filter->recheck();
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kStartDateError}) << "a failed start ends 表示";
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2026, 3, 1));
    }
    {
        SCOPED_TRACE("notice list: only changed boxes are checked");
        messages_.clear();
        RangeScreen screen(DateRangeVariant::法要通);
        // Leaving the box gives the one message and stores 2026/3/1. At 表示 the box still matches
        // the stored date, so it is passed over.
        screen.typeAndLeave("end", "2026/3/1");
        screen.pressShow();
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kEndDateError}) << "the stored end is not checked again";
        EXPECT_EQ(screen.listed, std::vector<bool>{true});

        messages_.clear();
        // Now the text differs from the stored end, so it is checked, and the failure keeps
        // 2026/3/1.
        screen.box("end")->setText("x");
        EXPECT_FALSE(screen.filter->recheck());
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kEndDateError});
        EXPECT_EQ(screen.filter->dateRangeError(), 1);
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2026, 3, 1));

        messages_.clear();
        screen.box("end")->setText("2026/3/9");
        EXPECT_TRUE(screen.filter->recheck()) << "表示 clears the error of the check before";
        EXPECT_EQ(screen.filter->dateRangeError(), 0);
        EXPECT_FALSE(screen.red("end"));
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2026, 3, 9));
    }
    {
        SCOPED_TRACE("fee-notice list: only 表示 takes the dates");
        messages_.clear();
        RangeScreen screen(DateRangeVariant::お墓通);
        screen.typeAndLeave("start", "2026/4/1");
        screen.typeAndLeave("end", "2026/5/1");
        // Both boxes were left with valid dates, yet the range is still the one the screen opened
        // with.
        EXPECT_EQ(screen.filter->rangeStartDate(), kToday);
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2027, 3, 5));
        EXPECT_TRUE(screen.filter->recheck());
        EXPECT_EQ(screen.filter->rangeStartDate(), QDate(2026, 4, 1));
        EXPECT_EQ(screen.filter->rangeEndDate(), QDate(2026, 5, 1));

        // The day is missing, so the start fails and keeps the 2026/4/1 taken by the re-check
        // before. The messages were not cleared in between, so the single one expected also shows
        // that the earlier steps raised none.
        screen.box("start")->setText("2026/4/");
        EXPECT_FALSE(screen.filter->recheck());
        EXPECT_EQ(messages_.texts(), std::vector<QString>{kStartDateError});
        EXPECT_EQ(screen.filter->rangeStartDate(), QDate(2026, 4, 1));
    }
}

TEST_F(DateRangeFilterTest, AnotherWindowTakingTheFocusIsNoLeavingOfTheBox) {
    // A message box coming up takes the focus from the window; checking then
    // would raise the next message box, and so on.
    RangeScreen screen(DateRangeVariant::法要一);
    screen.box("start")->setText("abc");
    // Sent straight to the box with the reason Qt gives when the window itself loses the focus.
    // sendEvent returns after the box has handled it, so the messages can be looked at at once.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(screen.box("start"), &out);
    EXPECT_TRUE(messages_.shown().empty());
}

// Month and day may have one or two digits, and blanks around the date and full-width characters
// are accepted. The year needs four digits and both separators must be the same, so "2026/3-5" is
// refused.
TEST(DateRangeFilterDates, ABoxHoldsADateOnlyWhenItNamesARealDay) {
    // An empty QDate is invalid and here stands for text that must not be read as a date.
    const std::vector<std::pair<QString, QDate>> cases = {
        {"2026/3/5", QDate(2026, 3, 5)},
        {"2026/03/05", QDate(2026, 3, 5)},
        {"2026-03-05", QDate(2026, 3, 5)},
        {" 2026/3/5 ", QDate(2026, 3, 5)},
        {"２０２６／３／５", QDate(2026, 3, 5)},
        {"2024/2/29", QDate(2024, 2, 29)},
        {"2030/12/31", QDate(2030, 12, 31)},
        {"2026/2/29", {}},
        {"2026/3", {}},
        {"26/3/5", {}},
        {"2026/3-5", {}},
        {"", {}},
        {"abc", {}},
    };
    for (const auto& [text, date] : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QDate> parsed = DateRangeFilter::parseDate(text);
        EXPECT_EQ(parsed.has_value(), date.isValid());
        // An empty optional must not be dereferenced; the line above has already reported a
        // mismatch.
        if (parsed) {
            EXPECT_EQ(*parsed, date);
        }
    }
}

}  // namespace
