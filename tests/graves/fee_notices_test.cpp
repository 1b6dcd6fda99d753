/*
 * Drives the screen opened as お墓通 through its boxes and buttons and checks which plots it lists,
 * how it pages them, what it hands to other screens and which labels it prints. A test stores
 * plots, opens the screen and clicks 表示, since the list stays empty until that click. Later steps
 * build on the listing: 通知 prints for the range listed last, and a screen opened from here
 * receives the row picked. Many due dates are offsets from today, because the range offered at
 * opening runs from today to one year later.
 */
#include <printing/label_sheet.h>

#include <QDir>
#include <QProcess>

#include "grave_fixture.h"

namespace {

const QString kTitle = QStringLiteral("お墓管理費通知");
const QString kNothingDue = QStringLiteral("管理費通知予定はありません。");
const QString kOutOfRange = QStringLiteral("有功範囲外を指定しています。選択し直して下さい");
// Read once at program start, so stored due dates and expected box texts are worked out from the
// same day.
const QDate kToday = QDate::currentDate();

class FeeNoticesTest : public GraveTest {
protected:
    screens::Screen* openNotices() {
        screens::Screen* s = open(QStringLiteral("お墓通"));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Fills the two boxes in the form the screen itself shows, such as 2034/01/01. The list does
    // not follow until 表示 is clicked.
    void range(const QDate& from, const QDate& to) {
        set("frm21_from", from.toString("yyyy/MM/dd"));
        set("frm21_to", to.toString("yyyy/MM/dd"));
    }
};

TEST_F(FeeNoticesTest, ShowListsThePlotsDueInTheRangeByDateThenNumberWhateverTheirState) {
    // Plots 9 and 2 share a due date and are added in falling number order, so the number has to
    // act as second sort key to put 2 before 9.
    addPlot(plot(9).at("東", "1").of(7).marked("山田家").billed(kToday.addMonths(2)));
    addPlot(plot(2).at("東", "2").marked("無縁", "個").billed(kToday.addMonths(2)));
    addPlot(plot(5).at("東", "3").of(8).marked("鈴木家").billed(kToday).disposedOf(QDate(2020, 1, 1)));
    PlotRow inUseAgain = plot(6).at("東", "4").of(8).marked("戻り").billed(kToday.addDays(3));
    // Sets the date directly instead of through disposedOf; column 11 shows it all the same, as
    // 令和1年5月1日.
    inUseAgain.disposedOn = QDate(2019, 5, 1);
    addPlot(inUseAgain);
    addPlot(plot(7).at("東", "5").billed(kToday.addYears(1).addDays(1)));  // after the default end
    addPlot(plot(8).at("東", "6").billed(kToday.addDays(-1)));             // before today
    addPlot(plot(10).at("東", "7"));                                       // never billed
    screens::Screen* s = openNotices();
    EXPECT_EQ(text("frm21_from"), kToday.toString("yyyy/MM/dd"));
    EXPECT_EQ(text("frm21_to"), kToday.addYears(1).toString("yyyy/MM/dd"));
    EXPECT_TRUE(columnOf(s, 0).isEmpty());

    click("表示");
    // Due today, in 3 days and twice in 2 months. Plot 5 shows that the first day of the range
    // counts.
    EXPECT_EQ(columnOf(s, 0), (QStringList{"5", "6", "2", "9"}));
    EXPECT_EQ(columnOf(s, 3), (QStringList{"8", "8", "0", "7"}));
    EXPECT_EQ(columnOf(s, 11), (QStringList{"令和2年1月1日", "令和1年5月1日", "", ""}));
    EXPECT_EQ(gridOf(s)->rowTexts(0).value(0), "管理番号");

    // Added while the screen is open, so the next click must read the table again.
    addPlot(plot(11).at("西", "1").billed(QDate(2034, 3, 3)));
    range(QDate(2034, 1, 1), QDate(2034, 12, 31));
    click("表示");
    EXPECT_EQ(columnOf(s, 0), (QStringList{"11"}));
    EXPECT_EQ(columnOf(s, 9), (QStringList{"令和16年3月3日"}));

    range(QDate(2040, 1, 1), QDate(2040, 12, 31));
    click("表示");
    EXPECT_EQ(texts(), (std::vector<QString>{kNothingDue})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, kTitle);
}

TEST_F(FeeNoticesTest, PlotsBilledOnOneDayArePagedByNumberWithoutSkipOrRepeat) {
    const QDate due = kToday.addDays(10);
    // Stored out of number order, as rows come from imports and purges.
    for (int i : {33, 5,  17, 1, 29, 12, 35, 8, 21, 2,  26, 14, 31, 3,  19, 10, 24, 6,
                  34, 15, 28, 4, 22, 11, 30, 7, 18, 25, 9,  32, 13, 27, 16, 20, 23})
        addPlot(plot(i).at("東", QString::number(i)).billed(due));
    screens::Screen* s = openNotices();
    click("表示");
    QStringList expected;
    for (int i = 1; i <= 30; ++i) expected << QString::number(i);
    EXPECT_EQ(columnOf(s, 0), expected);
    // A page holds 30 rows and the next one starts with the last row of the page before, so plot
    // 30 shows on both.
    clickIn(s, QStringLiteral("後ページ"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"30", "31", "32", "33", "34", "35"}));
    clickIn(s, QStringLiteral("前ページ"));
    EXPECT_EQ(columnOf(s, 0), expected);
    EXPECT_TRUE(texts().empty()) << utf8(texts());
}

TEST_F(FeeNoticesTest, OpenedScreensGetThePickLastMadeAndTheListComesBackFromItsLastDate) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家").billed(kToday.addDays(1)));
    addPlot(plot(4).at("東", "2").billed(kToday.addDays(2)));
    stub(QStringLiteral("お墓登"),
         [this] { sql("UPDATE tbl_ohaka SET tblhak_bohyo_mei = '変更後' WHERE tblhak_no = 4"); });
    stub(QStringLiteral("檀家登"));
    screens::Screen* s = openNotices();
    clickIn(s, QStringLiteral("お墓照会"));  // nothing picked yet
    click("表示");
    clickRow(s, 1);
    // Only two plots are listed, so there is no row 5: the message appears and the pick of row 1
    // stays. Data rows count from 1, as row 0 holds the headings.
    clickRow(s, 5);
    clickIn(s, QStringLiteral("お墓照会"));
    // The return from the first screen has relisted from plot 4's date, which drops plot 3, yet
    // household 7 is still handed over: the pick outlives its row.
    clickIn(s, QStringLiteral("檀家照会"));
    EXPECT_EQ(texts(), (std::vector<QString>{kOutOfRange})) << utf8(texts());
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].GraveNo, 0);
    EXPECT_EQ(seen_[0].HouseholdNo, 0);
    EXPECT_EQ(seen_[1].GraveNo, 3);
    EXPECT_EQ(seen_[1].HouseholdNo, 7);
    EXPECT_EQ(seen_[1].HouseholdKana, "");
    EXPECT_EQ(seen_[2].HouseholdNo, 7);
    // Listed again from the date of the last row shown before.
    EXPECT_EQ(columnOf(s, 6), (QStringList{"変更後"}));
    EXPECT_EQ(HandOverRecord.GraveNo, 0);
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);
}

TEST_F(FeeNoticesTest, NoticeRunPrintsTheLabelsOfTheRangeListedLastIntoAPdf) {
    printing::PrintSystemDouble noPrinter;
    noPrinter.destination = {};
    // Counting from the first of next month puts the due dates on the 4th, the 21st and the 6th of
    // the month after, so a range of one calendar month takes in plots 1 and 2 only, whatever day
    // the test runs.
    const QDate nextMonth = QDate(kToday.year(), kToday.month(), 1).addMonths(1);
    addHousehold(7, QStringLiteral("山田"));
    addHousehold(8, QStringLiteral("鈴木"));
    addHousehold(9, QStringLiteral("高橋"));
    addPlot(plot(1).at("東", "1").of(7).billed(nextMonth.addDays(3)));
    addPlot(plot(2).at("東", "2").of(8).billed(nextMonth.addDays(20)));
    addPlot(plot(3).at("東", "3").of(9).billed(nextMonth.addMonths(1).addDays(5)));
    openNotices();
    range(nextMonth, nextMonth.addMonths(1).addDays(-1));
    click("表示");
    set("frm21_to", nextMonth.addMonths(3).toString("yyyy/MM/dd"));  // typed, never shown
    // The widened end would take in plot 3 as well, so a label for 高橋 would mean that the typed
    // range was used.
    click("通知");

    const QStringList pdfs = QDir(dir()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(dir()).absoluteFilePath(pdfs.first());
    EXPECT_EQ(
        texts(),
        (std::vector<QString>{"プリンターが設定されていないため、宛名ラベルをPDFファイルに出力しました。\n" + pdf}));
    QProcess reader;
    // The dash sends the text to standard output. If pdftotext cannot be started, waitForFinished
    // returns false and the test stops here.
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // Text taken from a PDF can hold compatibility forms of a character; NFKC folds them so that
    // the searches below match.
    const QString printed = QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(printed.contains(QStringLiteral("山田一郎"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("鈴木一郎"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("高橋"))) << printed.toStdString();
    // A notice run writes nothing: the billing dates stay.
    EXPECT_EQ(field(1, "tblhak_kanri_nxymd").toString(), nextMonth.addDays(3).toString(Qt::ISODate));
}

}  // namespace
