#include "grave_fixture.h"

namespace {

const QString kTitle = QStringLiteral("お墓一覧");
const QString kNoPlot = QStringLiteral("照会の区画にお墓はありません。登録内容を確認して下さい");
const QString kOutOfRange = QStringLiteral("有功範囲外を指定しています。やり直して下さい");
const QString kNotTied = QStringLiteral("お墓と檀家さんの紐付けができていません");

class GraveListTest : public GraveTest {
protected:
    screens::Screen* openList() {
        stub(QStringLiteral("檀家登"));
        screens::Screen* s = open(QStringLiteral("お墓一"));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Pads to two digits, so 7 becomes "07" and text order agrees with number order.
    static QString lot(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }
};

TEST_F(GraveListTest, EachColumnShowsItsFieldAsTheListWritesIt) {
    PlotRow full = plot(3).at("東", "2").of(7).marked("山田家");
    full.usageStart = QDate(2020, 4, 1);
    full.usageFee = 1201;
    full.nextBilling = QDate(2031, 1, 15);
    full.managementFee = 5000;
    full.remarks = QStringLiteral("角地");
    addPlot(full);
    // Stored second but with lot 1, so it has to be listed first: the order is by lot, not by plot
    // number or storage.
    addPlot(plot(4).at("東", "1").marked("無縁", "個").disposedOf(QDate(2019, 5, 1)));
    // Changed back into use: its disposal date stays stored but is not shown.
    PlotRow back = plot(5).at("東", "3").of(7).marked("戻り");
    back.disposedOn = QDate(2018, 1, 1);
    // NULL instead of 0, to check that a missing fee leaves its cell blank.
    back.usageFee = std::nullopt;
    addPlot(back);
    screens::Screen* s = openList();
    chooseSection(s, QStringLiteral("東"));

    widgets::ResultGrid* grid = gridOf(s);
    EXPECT_EQ(grid->rowTexts(0), (QStringList{"管理NO", "区画", "番地", "檀家NO", "区分", "檀家名", "墓標名",
                                              "使用開始日", "使用料", "管理費請求日", "管理費", "廃棄日", "備考"}));
    // Household 0 is shown as a blank, but a fee of 0 as "0". 2019 less 2018 gives era year 1.
    EXPECT_EQ(grid->rowTexts(1),
              (QStringList{"4", "東", "1", "", "", "", "無縁", "", "0", "", "0", "令和1年5月1日", ""}));
    EXPECT_EQ(grid->rowTexts(2), (QStringList{"3", "東", "2", "7", "檀家", "山田", "山田家", "令和2年4月1日", "1,201",
                                              "令和13年1月15日", "5,000", "", "角地"}));
    EXPECT_EQ(grid->rowTexts(3).value(8), "");
    // The date is stored, but the flag is 0, so the cell stays empty.
    EXPECT_EQ(grid->rowTexts(3).value(11), "");
    // The mask drops the vertical part of the alignment, which the check leaves open.
    EXPECT_EQ(grid->cellAlignment(2, 2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(GraveListTest, ASectionPagesByLotAsTextAndPagingBackStaysInTheSection) {
    for (int i = 1; i <= 45; ++i) addPlot(plot(i).at("東", lot(i)));
    // With "9" and a second "10" the section has 47 plots, which takes two pages and includes a
    // lot whose text order differs from its number order.
    addPlot(plot(50).at("東", "9"));
    addPlot(plot(51).at("東", "10"));
    addPlot(plot(60).at("西", "1"));
    screens::Screen* s = openList();
    chooseSection(s, QStringLiteral("東"));
    EXPECT_EQ(columnOf(s, 2).size(), 30);
    EXPECT_EQ(columnOf(s, 2).value(9), "10");  // "09", "10", "10"...: text order
    clickIn(s, QStringLiteral("後ページ"));
    // Compared as text, "9" comes after "45" and so ends the section.
    EXPECT_EQ(columnOf(s, 2).last(), "9");
    clickIn(s, QStringLiteral("前ページ"));
    EXPECT_EQ(columnOf(s, 2).first(), "01");

    // Changing section and coming back must start the paging afresh; positions left over from 西 or
    // from the earlier paging would bring up a different first row.
    chooseSection(s, QStringLiteral("西"));
    chooseSection(s, QStringLiteral("東"));
    clickIn(s, QStringLiteral("後ページ"));
    clickIn(s, QStringLiteral("前ページ"));
    EXPECT_EQ(columnOf(s, 2).first(), "01");
    EXPECT_TRUE(texts().empty()) << utf8(texts());
}

TEST_F(GraveListTest, APlotOfNoHouseholdOpensThePlotEntryAndRefusesTheHouseholdButton) {
    addPlot(plot(4).at("東", "1").marked("", "空"));
    stub(QStringLiteral("お墓新"));
    screens::Screen* s = openList();
    chooseSection(s, QStringLiteral("東"));
    clickIn(s, QStringLiteral("檀家"));
    clickRow(s, 1);
    clickIn(s, QStringLiteral("檀家"));
    // 檀家 was pressed once before and once after the pick. Together the presses give one message,
    // and neither opens a screen, as the single entry in seen_ confirms below.
    EXPECT_EQ(texts(), (std::vector<QString>{kNotTied})) << utf8(texts());
    // A plot without a household goes to お墓新; a tied one goes to お墓登.
    clickIn(s, QStringLiteral("お墓"));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].GraveNo, 4);
    EXPECT_EQ(seen_[0].HouseholdNo, 0);
}

TEST_F(GraveListTest, ATiedPlotOpensTheChangeScreenOrTheHouseholdAndTheSectionIsListedAgain) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    addPlot(plot(4).at("東", "2").of(8).marked("鈴木家"));
    stub(QStringLiteral("お墓登"),
         [this] { sql("UPDATE tbl_ohaka SET tblhak_bohyo_mei = '変更後' WHERE tblhak_no = 4"); });
    screens::Screen* s = openList();
    chooseSection(s, QStringLiteral("東"));
    clickRow(s, 2);
    // A value left over from earlier work. The screen being opened must see an empty kana, not
    // this one.
    HandOverRecord.HouseholdKana = QStringLiteral("前のカナ");
    clickIn(s, QStringLiteral("お墓"));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].GraveNo, 4);
    EXPECT_EQ(seen_[0].HouseholdNo, 8);
    EXPECT_EQ(seen_[0].HouseholdKana, "");
    // The whole section is listed again with the new name, unlike the notice screen, which starts
    // again from its last date.
    EXPECT_EQ(columnOf(s, 6), (QStringList{"山田家", "変更後"}));

    clickIn(s, QStringLiteral("檀家"));  // the pick survives the new listing
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].HouseholdNo, 8);
    // The household button passes on the household only; the plot number is cleared.
    EXPECT_EQ(seen_[1].GraveNo, 0);
}

TEST_F(GraveListTest, AClickOutsideTheRowsShownIsRefusedTheHeaderIncluded) {
    addPlot(plot(3).at("東", "1"));
    screens::Screen* s = openList();
    chooseSection(s, QStringLiteral("東"));
    // Only one plot is listed, so row 2 is a blank row of the grid.
    clickRow(s, 2);
    widgets::ResultGrid* grid = gridOf(s);
    QHeaderView* header = grid->view()->horizontalHeader();
    // Aims five pixels inside the second heading, in the header's own viewport, because the
    // headings are not items of the table.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    // One message for each click: the heading gets the same answer as a blank row and does not
    // count as a pick.
    EXPECT_EQ(texts(), (std::vector<QString>{kOutOfRange, kOutOfRange})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, kTitle);
}

}  // namespace
