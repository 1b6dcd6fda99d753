/*
 * Drives the two grave pickers, 紐区画 by section and 紐墓標 by marker name, against plots that each
 * test adds before opening the screen. The section picker starts empty and lists the free or
 * vacant plots of the section chosen, while the marker picker fills its grid at load with the
 * plots that have a marker name. The tests read grid columns back and compare the messages shown.
 * A click on a row puts the grave number into the shared HandOverRecord.PickedGraveNo, which 紐付け
 * leaves there and 終了 sets back to 0.
 */
#include "grave_fixture.h"

namespace {

const QString kNoPlot = QStringLiteral("照会の区画にお墓はありません。登録内容を確認して下さい");
const QString kOutOfRange = QStringLiteral("有功範囲外を指定しています。やり直して下さい");

class GravePickerTest : public GraveTest {
protected:
    screens::Screen* openPicker(const QString& name) {
        screens::Screen* s = open(name);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Pads to two digits, so that lot(3) is "03" and the text order of the lots agrees with their
    // numeric order up to 99.
    static QString lot(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }
    bool isOpen(const QString& name) const { return screens::ScreenRegistry::instance().find(name) != nullptr; }
};

TEST_F(GravePickerTest, SectionPickerPagesThroughTheFreePlotsOfTheSectionOnly) {
    // Lots 01 to 40; every eighth plot is tied to a household and not free.
    for (int i = 1; i <= 40; ++i) {
        PlotRow p = plot(100 + i).at("東", lot(i));
        if (i % 8 == 0) p.of(7);
        addPlot(p);
    }
    addPlot(plot(1).at("西", "01"));
    screens::Screen* s = openPicker(QStringLiteral("紐区画"));
    EXPECT_TRUE(columnOf(s, 0).isEmpty());
    chooseSection(s, QStringLiteral("東"));
    const QStringList first = columnOf(s, 2);
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(first.front(), "01");
    EXPECT_EQ(first.back(), "34");  // the 30th free plot: 01-34 less 08, 16, 24, 32
    EXPECT_FALSE(first.contains("08"));

    clickIn(s, QStringLiteral("後ページ"));
    // The next page begins with the last row of the page before, so 34 appears twice. Of the 35
    // free plots 30 are on the first page, and the other five plus the repeated one make six rows;
    // 40 is tied and left out.
    EXPECT_EQ(columnOf(s, 2), (QStringList{"34", "35", "36", "37", "38", "39"}));
    EXPECT_TRUE(texts().empty()) << utf8(texts());

    chooseSection(s, QStringLiteral("西"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"1"}));
    clickIn(s, QStringLiteral("前ページ"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"1"}));
}

TEST_F(GravePickerTest, SectionPickerListsVacantAndFreePlotsDisposedOrNotAndLeavesOthersOut) {
    addPlot(plot(1).at("東", "1").of(7).marked("", "空"));                                // vacant, number kept
    addPlot(plot(2).at("東", "2").of(7).marked("山田家").disposedOf(QDate(2020, 1, 1)));  // another's, disposed
    addPlot(plot(3).at("東", "3").marked("無縁").disposedOf(QDate(2020, 1, 1)));          // free, disposed
    addPlot(plot(4).at("東", "10"));
    // The apostrophe checks that a section name containing a quote still finds its plots.
    addPlot(plot(5).at("O'Hara", "1"));
    screens::Screen* s = openPicker(QStringLiteral("紐区画"));
    chooseSection(s, QStringLiteral("東"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"1", "4", "3"}));  // lots as text: 1, 10, 3
    // The vacant plot is listed although it still carries household 7; the two untied ones show 0.
    EXPECT_EQ(columnOf(s, 3), (QStringList{"7", "0", "0"}));
    chooseSection(s, QStringLiteral("O'Hara"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"5"}));
}

TEST_F(GravePickerTest, ASectionOfTiedPlotsOnlyShowsAnEmptyGridAndOffersNothingToPick) {
    addPlot(plot(1).at("東", "1"));
    addPlot(plot(2).at("北", "1").of(7));
    screens::Screen* s = openPicker(QStringLiteral("紐区画"));
    chooseSection(s, QStringLiteral("東"));
    chooseSection(s, QStringLiteral("北"));
    EXPECT_TRUE(columnOf(s, 0).isEmpty());
    EXPECT_TRUE(texts().empty()) << utf8(texts());
    clickRow(s, 1);  // within the rows of the page before: ignored
    clickRow(s, 2);  // beyond them
    EXPECT_EQ(texts(), (std::vector<QString>{kOutOfRange})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, QStringLiteral("お墓紐付･区画"));
    clickIn(s, QStringLiteral("紐付け"));
    EXPECT_EQ(HandOverRecord.PickedGraveNo, 0);
}

struct ReturnCase {
    const char* name;
    // Grid rows counted from 1, as row 0 holds the headings; they are clicked in this order.
    std::vector<int> rowsClicked;
    bool nextPageAfter;
    const char* closer;
    int expected;  // index into the marker-sorted plots, 0 for none
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class PickerReturns : public GravePickerTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PickerReturns, TheLastAcceptedPickIsReturnedUnlessTheUserEnds) {
    const ReturnCase& c = GetParam();
    // Marker names 墓01 to 墓35 sort in the order of the numbers, so row n of the first page holds
    // grave 200 + n and a click on row 5 picks 205. The household numbers run through 0, 1 and 2,
    // since this picker lists tied plots as well as untied ones.
    for (int i = 1; i <= 35; ++i)
        addPlot(plot(200 + i)
                    .at("東", lot(i))
                    .of(i % 3, QStringLiteral("家%1").arg(i))
                    .marked(QStringLiteral("墓%1").arg(lot(i))));
    addPlot(plot(1).at("東", "99"));  // no marker name: never listed
    HandOverRecord.PickedGraveNo = 0;
    screens::Screen* s = openPicker(QStringLiteral("紐墓標"));
    ASSERT_EQ(columnOf(s, 0).size(), 30);
    for (int row : c.rowsClicked) clickRow(s, row);
    if (c.nextPageAfter) {
        clickIn(s, QStringLiteral("後ページ"));
        EXPECT_EQ(columnOf(s, 6).size(), 6);
    }
    clickIn(s, QString::fromUtf8(c.closer));
    EXPECT_FALSE(isOpen(QStringLiteral("紐墓標")));
    EXPECT_EQ(HandOverRecord.PickedGraveNo, c.expected == 0 ? 0 : 200 + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Protocol, PickerReturns,
                         ::testing::Values(ReturnCase{"NothingPicked", {}, false, "紐付け", 0},
                                           ReturnCase{"LastOfTwoPicks", {3, 5}, false, "紐付け", 5},
                                           ReturnCase{"PickKeptOverAPageChange", {4}, true, "紐付け", 4},
                                           ReturnCase{"EndClearsThePick", {3}, false, "終了", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GravePickerTest, MarkerPickerListsEveryHouseholdsAndDisposedGravesByName) {
    addPlot(plot(1).at("東", "1").of(7).marked("佐藤家"));
    addPlot(plot(2).at("東", "2").of(8).marked("井上家").disposedOf(QDate(2020, 1, 1)));
    addPlot(plot(3).at("東", "3").marked("", "空"));
    screens::Screen* s = openPicker(QStringLiteral("紐墓標"));
    // 井 comes before 佐 in code point order, so grave 2 is listed ahead of grave 1, and the plot
    // without a marker name is left out.
    EXPECT_EQ(columnOf(s, 6), (QStringList{"井上家", "佐藤家"}));
    EXPECT_EQ(columnOf(s, 5), (QStringList{"山田", "山田"}));
    EXPECT_EQ(gridOf(s)->text(0, 0), "管理NO");
}

TEST_F(GravePickerTest, MarkerPickerWithoutAnyMarkerNameSaysSoAtLoad) {
    addPlot(plot(3).at("東", "3").marked("", "空"));
    screens::Screen* s = openPicker(QStringLiteral("紐墓標"));
    EXPECT_EQ(texts(), (std::vector<QString>{kNoPlot})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, QStringLiteral("お墓紐付･墓標"));
    EXPECT_TRUE(columnOf(s, 0).isEmpty());
}

TEST_F(GravePickerTest, MarkerPickerPagesPastThirtyGravesOfOneMarkerName) {
    addPlot(plot(1).at("東", "1").marked("佐藤家"));
    // These 35 plots share one name and straddle the page break, so paging by the name alone would
    // skip or repeat some of them.
    for (int i = 0; i < 35; ++i) addPlot(plot(10 + i).at("西", lot(i)).marked("先祖代々之墓"));
    addPlot(plot(2).at("南", "1").marked("鈴木家"));
    screens::Screen* s = openPicker(QStringLiteral("紐墓標"));
    // "佐藤家" < "先祖代々之墓" < "鈴木家" in code point order.
    const QStringList first = columnOf(s, 0);
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(first.front(), "1");
    EXPECT_EQ(first.back(), "38");

    clickIn(s, QStringLiteral("後ページ"));
    EXPECT_EQ(columnOf(s, 0), (QStringList{"38", "39", "40", "41", "42", "43", "44", "2"}));
    // Row 7 is grave 44, counting the repeated 38 as row 1. The pick reaches the record at the
    // click, before the picker is closed.
    clickRow(s, 7);
    EXPECT_EQ(HandOverRecord.PickedGraveNo, 44);

    clickIn(s, QStringLiteral("前ページ"));
    EXPECT_EQ(columnOf(s, 0), first);
    EXPECT_TRUE(texts().empty()) << utf8(texts());
}

}  // namespace
