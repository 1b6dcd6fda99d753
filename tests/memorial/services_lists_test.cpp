/*
 * Tests the start-time text and two paged lists: the bookings of a date range and the services of
 * one household. Each list test stores rows through the fixture, opens the screen by name from the
 * ScreenRegistry, presses its buttons and compares the grid texts. A page holds 30 rows and the
 * next one begins with the last row of the page before, so with one service per sort position a
 * page moves on by 29. Where a button opens a further screen, a RecordingScreen is registered
 * under that name and a modal hook closes it, so the test goes on by itself.
 */
#include <booking_list.h>
#include <hand_over_record.h>
#include <household_services.h>
#include <screens/screen_registry.h>
#include <service_screens.h>
#include <service_texts.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>

#include <QLineEdit>
#include <QPushButton>

#include "services_fixture.h"

using screens::ScreenRegistry;

namespace {

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
struct TimeCase {
    const char* name;
    QString halfDay;
    qint16 hour;
    qint16 minute;
    QString shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimeCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class StartTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StartTimeTextTest, ShowsHalfDayHourAndMinute) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(startTimeText(c.halfDay, c.hour, c.minute), c.shown);
}

// The hour is shown as given, so 13 reads PM 13. Minute 0 reads 00, but 5 stays a single digit. An
// empty half day reads as PM, like "2".
INSTANTIATE_TEST_SUITE_P(Times, StartTimeTextTest,
                         ::testing::Values(TimeCase{"morning", "1", 10, 30, "AM 10：30"},
                                           TimeCase{"afternoon_on_the_hour", "2", 13, 0, "PM 13：00"},
                                           TimeCase{"minute_without_leading_zero", "1", 9, 5, "AM 9：5"},
                                           TimeCase{"no_half_day_is_afternoon", "", 9, 0, "PM 9：00"}),
                         [](const auto& info) { return std::string(info.param.name); });

class BookingListTest : public ServicesTest {
protected:
    // Registration comes first because the screen is looked up by name. ASSERT_NE cannot be used
    // in a function that returns a value, so a failed cast is only reported here, and callers must
    // assert the pointer again before using it.
    法要一* open() {
        registerServiceScreens();
        auto* s = dynamic_cast<法要一*>(ScreenRegistry::instance().open(QStringLiteral("法要一")));
        EXPECT_NE(s, nullptr);
        return s;
    }
    static void list(法要一* s, const QString& from, const QString& to) {
        s->range->startBox()->setText(from);
        s->range->endBox()->setText(to);
        s->表示->click();
    }
    // Scheduled and booked date start out equal; a test that needs them apart changes one
    // afterwards. Number and household name keep the defaults, household 1 and 山田.
    Service booking(const QString& name, const QDate& on, const QString& half, int hour, int minute = 0) {
        Service b;
        b.name = name;
        b.scheduled = on;
        b.booked = 1;
        b.bookedDate = on;
        b.halfDay = half;
        b.hour = hour;
        b.minute = minute;
        b.place = QStringLiteral("本堂");
        return b;
    }
};

TEST_F(BookingListTest, ListsBookedUnperformedServicesByDateHalfDayAndHour) {
    household(1, QStringLiteral("山田"));
    const QDate d(2030, 5, 10);
    // The rows go in out of order, so the expected order cannot come from the order of insertion.
    service(booking(QStringLiteral("午後一時"), d, QStringLiteral("2"), 1));
    service(booking(QStringLiteral("午前十時"), d, QStringLiteral("1"), 10, 30));
    service(booking(QStringLiteral("午前九時"), d, QStringLiteral("1"), 9, 5));
    service(booking(QStringLiteral("翌日"), d.addDays(1), QStringLiteral("1"), 8));
    // At seven in the morning this row would come first in the list if performed services were not
    // left out.
    Service performed = booking(QStringLiteral("実施済"), d, QStringLiteral("1"), 7);
    performed.performed = 1;
    service(performed);
    Service outside = booking(QStringLiteral("範囲外"), d, QStringLiteral("1"), 7);
    // The scheduled date, 10 May, is still inside the range, so this row drops out by its booked
    // date alone.
    outside.bookedDate = QDate(2030, 7, 1);
    service(outside);
    // Scheduled outside the range, booked inside it.
    Service moved = booking(QStringLiteral("予約日で"), QDate(2029, 1, 1), QStringLiteral("2"), 3);
    moved.bookedDate = d.addDays(2);
    service(moved);

    法要一* s = open();
    ASSERT_NE(s, nullptr);
    list(s, QStringLiteral("2030/05/01"), QStringLiteral("2030/05/31"));

    const widgets::ResultGrid* grid = s->list->grid();
    EXPECT_EQ(columnTexts(grid, 4), (QStringList{"午前九時", "午前十時", "午後一時", "翌日", "予約日で"}));
    // PM 1:00 comes after AM 10:30, which shows that the half day sorts before the hour. The last
    // two rows follow by date, 11 and 12 May, whatever their hours.
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"AM 9：5", "AM 10：30", "PM 1：00", "AM 8：00", "PM 3：00"}));
    EXPECT_EQ(grid->text(1, 0), QStringLiteral("令和12年5月10日"));
    // Column 6 shows the scheduled date, 2029, although the row was selected and sorted by its
    // booked date in 2030.
    EXPECT_EQ(grid->text(5, 6), QStringLiteral("令和11年1月1日"));
    EXPECT_EQ(grid->text(1, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->text(1, 7), QStringLiteral("本堂"));
    EXPECT_EQ(grid->text(1, 9), QStringLiteral("住所1"));
    EXPECT_EQ(grid->text(1, 10), QStringLiteral("03-1"));
    EXPECT_EQ(grid->text(1, 12), QStringLiteral("2030/05/10"));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(BookingListTest, NextPageStartsWithTheLastBookingOfThePageBefore) {
    household(1, QStringLiteral("山田"));
    // With two bookings a day, the 36 end on 18 May, well inside the range. The morning one has
    // hour 11 and the afternoon one hour 1, so sorting by hour before half day would swap the
    // pair.
    const QDate d(2030, 5, 1);
    // Two bookings a day, morning and afternoon, at different hours.
    for (int i = 0; i < 36; ++i)
        service(booking(QStringLiteral("故人%1").arg(i, 2, 10, QLatin1Char('0')), d.addDays(i / 2),
                        i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("2"), i % 2 == 0 ? 11 : 1));
    法要一* s = open();
    ASSERT_NE(s, nullptr);
    list(s, QStringLiteral("2030/05/01"), QStringLiteral("2030/05/31"));
    const widgets::ResultGrid* grid = s->list->grid();
    EXPECT_EQ(columnTexts(grid, 4).size(), 30);
    // Page 1 holds 故人00 to 故人29 in grid rows 1 to 30.
    EXPECT_EQ(grid->text(30, 4), QStringLiteral("故人29"));

    s->list->nextPageButton()->click();
    QStringList page2;
    // 故人29 is repeated and 30 to 35 follow, seven rows in all. The comparison also needs the row
    // after them to be empty, so nothing of page 1 may remain there.
    for (int i = 29; i < 36; ++i) page2 << QStringLiteral("故人%1").arg(i);
    EXPECT_EQ(columnTexts(grid, 4), page2);

    s->list->previousPageButton()->click();
    EXPECT_EQ(grid->text(1, 4), QStringLiteral("故人00"));
}

TEST_F(BookingListTest, DeceasedButtonHandsOverThePickedRowAndListsPageOneAgain) {
    household(1, QStringLiteral("山田"));
    household(2, QStringLiteral("田中"));
    // Thirty mornings of 1 May fill page 1.
    for (int hour = 1; hour <= 30; ++hour)
        service(booking(QStringLiteral("早%1").arg(hour), QDate(2030, 5, 1), QStringLiteral("1"), hour));
    // The 31st booking by date, so it lands on page 2 below the repeated 早30. It belongs to
    // another household, which shows that number and name are taken from the picked row.
    Service second = booking(QStringLiteral("田中花子"), QDate(2030, 5, 3), QStringLiteral("1"), 10);
    second.no = 2;
    second.householdName = QStringLiteral("田中");
    service(second);
    std::vector<HandOverRecordFields> seen;
    ScreenRegistry::instance().add(QStringLiteral("過去登"),
                                   [&seen] { return new RecordingScreen(QStringLiteral("過去登"), seen); });
    // The hook closes the opened screen at once, so control returns to the list and the test can
    // look at it.
    ScreenRegistry::instance().setModalHook([](screens::Screen& screen) { screen.close(); });
    // A date left over from earlier, which the button must overwrite: 1899-12-30 is expected in
    // its place below.
    HandOverRecord.ServiceDate = QDate(2001, 1, 1);

    法要一* s = open();
    ASSERT_NE(s, nullptr);
    // Before anything is listed or picked the button does nothing.
    s->故人照会->click();
    EXPECT_TRUE(seen.empty());

    list(s, QStringLiteral("2030/05/01"), QStringLiteral("2030/05/31"));
    const widgets::ResultGrid* grid = s->list->grid();
    s->list->nextPageButton()->click();
    ASSERT_EQ(columnTexts(grid, 4), (QStringList{"早30", "田中花子"}));
    clickRow(s->list->grid(), 2);
    s->故人照会->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].HouseholdNo, 2);
    EXPECT_EQ(seen[0].HouseholdName, QStringLiteral("田中"));
    EXPECT_EQ(seen[0].DeceasedName, QStringLiteral("田中花子"));
    EXPECT_EQ(seen[0].HouseholdClass, QStringLiteral("檀家"));
    EXPECT_EQ(seen[0].ServiceDate, QDate(1899, 12, 30));
    // Back on page 1 of the range; the button still means the row picked,
    // not the one now standing in its place.
    EXPECT_EQ(grid->text(1, 4), QStringLiteral("早1"));
    s->故人照会->click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].DeceasedName, QStringLiteral("田中花子"));
}

class HouseholdServicesTest : public ServicesTest {
protected:
    // The base fixture is set up first, then the screens are registered, before a test can open
    // one by name.
    void SetUp() override {
        ServicesTest::SetUp();
        registerServiceScreens();
    }
    // The hand-over record is global, so it is reset before the number is set. The number alone is
    // enough: the screen reads name, head and remarks from the household's row.
    法要檀* open(qint16 no) {
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = no;
        auto* s = dynamic_cast<法要檀*>(ScreenRegistry::instance().open(QStringLiteral("法要檀")));
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(HouseholdServicesTest, StatusColumnShowsPerformedOrBookedAndTheBookingOnlyWhenNotPerformed) {
    household(1, QStringLiteral("山田"), QStringLiteral("山田太郎"));
    Service plain;
    plain.title = QStringLiteral("1周忌");
    plain.scheduled = QDate(2021, 3, 4);
    service(plain);
    Service both = plain;
    both.title = QStringLiteral("3回忌");
    both.scheduled = QDate(2022, 3, 4);
    both.performed = 1;
    both.booked = 1;
    both.bookedDate = QDate(2022, 3, 1);
    both.hour = 10;
    service(both);
    // 2 March differs from the booked 1 March and the scheduled 4 March, so the cell checked below
    // tells which of the three dates was read.
    exec(QStringLiteral("UPDATE tbl_hohyo SET tblhoy_kaiki_jymd = '2022-03-02' WHERE tblhoy_kaiki_mei = '3回忌'"));
    Service booked = plain;
    booked.title = QStringLiteral("7回忌");
    booked.scheduled = QDate(2026, 3, 4);
    booked.booked = 1;
    booked.bookedDate = QDate(2026, 3, 5);
    booked.halfDay = QStringLiteral("2");
    booked.hour = 9;
    service(booked);

    法要檀* s = open(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frm21_dankag->text(), QStringLiteral("山田"));
    EXPECT_EQ(s->frm21_toshug->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(s->frm21_bikou->text(), QStringLiteral("備考1"));
    const widgets::ResultGrid* grid = s->list->grid();
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"1周忌", "3回忌", "7回忌"}));
    // Columns 4 to 9, status through booking time, stay blank for a service neither performed nor
    // booked.
    EXPECT_EQ(grid->rowTexts(1).mid(4, 6), (QStringList{"", "", "", "", "", ""}));
    // Both flags are set on this row. Performed wins: the status is 済, and columns 8 and 9 stay
    // blank although a booking is stored.
    EXPECT_EQ(grid->text(2, 4), QStringLiteral("済"));
    EXPECT_EQ(grid->text(2, 5), QStringLiteral("令和4年3月2日"));
    EXPECT_EQ(grid->text(2, 8), QString());
    EXPECT_EQ(grid->text(2, 9), QString());
    EXPECT_EQ(grid->text(3, 4), QStringLiteral("予"));
    EXPECT_EQ(grid->text(3, 8), QStringLiteral("令和8年3月5日"));
    EXPECT_EQ(grid->text(3, 9), QStringLiteral("PM 9：00"));
    // The scheduled date in western form, 4 March, not the booked 5 March.
    EXPECT_EQ(grid->text(3, 11), QStringLiteral("2026/03/04"));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HouseholdServicesTest, AHouseholdWithoutServicesIsToldAtOpening) {
    household(1, QStringLiteral("山田"));
    法要檀* s = open(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{QStringLiteral("照会の檀家に法要はありません。登録内容を確認して下さい")}));
    // The header row is still filled in when there is nothing to list.
    EXPECT_EQ(s->list->grid()->text(0, 0), QStringLiteral("俗名"));
}

// Every page after the first begins with the services of the last date of
// the page before; the histories remember the first 50 pages only.
TEST_F(HouseholdServicesTest, PagesThroughFiftyHistorySlotsAndBeyond) {
    household(1, QStringLiteral("山田"));
    const QDate first(2000, 1, 1);
    // That is 1509 services on consecutive days. Page 53 would start at 29 * 52 = 1508, the number
    // of the very last service.
    constexpr int kServices = 29 * 52 + 1;  // 53 pages, each moving on by 29
    {
        db::Database db;
        // One transaction for all the inserts spares a commit for each of the 1509 rows. It is
        // committed before the screen opens and reads them.
        db::Transaction t(db);
        for (int i = 0; i < kServices; ++i)
            db.execute(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, "
                                      "tblhoy_kaiki_mei, tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_rs, "
                                      "tblhoy_tsuchi_s) VALUES (1, '山田', '山田一郎', ?, ?, 0, 0, 0)"),
                       {QString::number(i), first.addDays(i)});
        t.commit();
    }
    法要檀* s = open(1);
    ASSERT_NE(s, nullptr);
    const widgets::ResultGrid* grid = s->list->grid();
    // The title is the service's number as text, so column 2 of the first row tells where the page
    // starts.
    auto firstShown = [&] { return grid->text(1, 2).toInt(); };
    auto pageStart = [](int page) { return 29 * (page - 1); };  // pages from 1

    for (int page = 2; page <= 50; ++page) {
        s->list->nextPageButton()->click();
        ASSERT_EQ(firstShown(), pageStart(page)) << "page " << page;
    }
    // From page 50 back to 49, which starts at 1392, then forward again to 1421: both starts are
    // still held in the histories.
    s->list->previousPageButton()->click();
    EXPECT_EQ(firstShown(), pageStart(49));
    s->list->nextPageButton()->click();
    EXPECT_EQ(firstShown(), pageStart(50));

    // Pages 51 and on are not remembered: back from page 52 refills from
    // its own last date.
    s->list->nextPageButton()->click();
    s->list->nextPageButton()->click();
    ASSERT_EQ(firstShown(), pageStart(52));
    s->list->previousPageButton()->click();
    // Page 52 shows 1479 to 1508. Going back refills from the date of 1508, which is where page 53
    // starts, so the list moves forward here.
    EXPECT_EQ(firstShown(), pageStart(53));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HouseholdServicesTest, ServiceButtonOpensThePickedServiceAndListsPageOneAgain) {
    household(1, QStringLiteral("山田"));
    for (int i = 0; i < 40; ++i) {
        Service sv;
        // Odd numbers belong to 山田花子, so the name handed over also shows whether the right row was
        // read.
        sv.name = i % 2 ? QStringLiteral("山田花子") : QStringLiteral("山田一郎");
        sv.title = QString::number(i);
        sv.scheduled = QDate(2000, 1, 1).addDays(i);
        service(sv);
    }
    std::vector<HandOverRecordFields> seen;
    ScreenRegistry::instance().add(QStringLiteral("法要明"),
                                   [&seen] { return new RecordingScreen(QStringLiteral("法要明"), seen); });
    ScreenRegistry::instance().setModalHook([](screens::Screen& screen) { screen.close(); });
    法要檀* s = open(1);
    ASSERT_NE(s, nullptr);

    s->list->nextPageButton()->click();
    // Page 2 starts at service 29, so row 3 is 31. Its date is 1 January 2000 plus 31 days, the 1
    // February expected below.
    clickRow(s->list->grid(), 3);  // service 31, of 山田花子
    s->個別照会->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].HouseholdNo, 1);
    EXPECT_EQ(seen[0].HouseholdName, QStringLiteral("山田"));
    EXPECT_EQ(seen[0].DeceasedName, QStringLiteral("山田花子"));
    EXPECT_EQ(seen[0].ServiceDate, QDate(2000, 2, 1));
    EXPECT_TRUE(seen[0].DeceasedKana.isEmpty());
    EXPECT_EQ(s->list->grid()->text(1, 2), QStringLiteral("0"));
}

}  // namespace
