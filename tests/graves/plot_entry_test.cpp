/*
 * Drives the plot entry screen お墓新 through its boxes and buttons and compares the messages, the
 * boxes, the rows of tbl_ohaka and the number counter with what is expected. A registration
 * proposes the counter's number plus one, checks the fields, asks, and then stores. A change or
 * deletion is accepted only when the number in the box is that of the plot the screen has read.
 * Answers to the questions are queued in messages_ before the button is pressed, because the press
 * runs through the whole exchange. The parameterized suites repeat one such path for several bad
 * fields, amounts or stopping points.
 */
#include <plots.h>
#include <widgets/field_style.h>

#include "grave_fixture.h"

namespace {

const QString kTitle = QStringLiteral("お墓 新規登録");
const QString kAskRegister = QStringLiteral("入力された内容でお墓を登録します。内容を確認して下さい。");
const QString kAskChange = QStringLiteral("入力された内容でお墓を変更します。内容を確認して下さい。");
const QString kAskDelete = QStringLiteral("お墓を削除します。内容を確認して下さい。");
const QString kStored = QStringLiteral("入力された内容でお墓は更新されました。");
const QString kDeleted = QStringLiteral("指定されたお墓は削除されました。");
const QString kNotRegistered = QStringLiteral("指定されたお墓は登録されていません。確認して下さい");
const QString kSectionLotInUse = QStringLiteral("区画と番地がタブっています。入力した内容をﾁｪｯｸしてください");
const QString kSectionLotUnknown = QStringLiteral("区画と番地の変更はできません。入力した内容をﾁｪｯｸしてください");
const QString kNumberChanged = QStringLiteral("登録NOが変更されています。照会からやり直して下さい");
const QString kNumberRequired = QStringLiteral("登録NOを入力して下さい");
const QString kUnreadable = QStringLiteral("指定されたお墓番号を読めませんません。DBの整合性を確認して下さい");
const QString kChangedElsewhere = QStringLiteral("他の画面で内容が変更されています。照会し直して下さい");
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

class PlotEntryTest : public GraveTest {
protected:
    void SetUp() override {
        GraveTest::SetUp();
        // With the counter at 0 the first number proposed is 1; tests that need another start set
        // it again.
        setCounter(0);
    }
    void openEntry() { ASSERT_NE(open(QStringLiteral("お墓新")), nullptr); }
    // The boxes of a plot that passes every check.
    void fillValid(const QString& section = QStringLiteral("西"), const QString& lot = QStringLiteral("3")) {
        set("frm13_banchi1", section);
        set("frm13_banchi2", lot);
        set("frm13_bohyo", QStringLiteral("佐藤家"));
        set("墓地使用料", QStringLiteral("1200.6"));
        set("墓地管理費", QStringLiteral("5000"));
        set("frm13_dnknameg", QStringLiteral("佐藤"));
        set("frm13_biko", QStringLiteral("角地"));
    }
    // Puts a number in the box and presses 照会. The change and delete tests go through this first,
    // because the screen refuses both for a number it has not read.
    void lookUp(int no) {
        set("frm13_haka_no", QString::number(no));
        click("照会");
    }
};

TEST_F(PlotEntryTest, RegisterStoresAnUntiedPlotUnderTheIssuedNumberAndMovesTheCounter) {
    openEntry();
    fillValid();
    child<QRadioButton>("frm13_haka2")->setChecked(true);
    typeDate("開始", QStringLiteral("令和"), 2, 4, 1);
    messages_.answer(true);
    click("登録");

    EXPECT_EQ(texts(), (std::vector<QString>{kAskRegister, kStored})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, kTitle);
    EXPECT_EQ(text("frm13_haka_no"), "1");
    // The 1200.6 from fillValid is rounded to 1201 before it is stored, and the box is rewritten
    // with the grouped amount.
    EXPECT_EQ(text("墓地使用料"), "1,201");
    EXPECT_EQ(text("開始YMD"), "2020/04/01");
    EXPECT_EQ(counter().toInt(), 1);
    EXPECT_EQ(HandOverRecord.GraveNo, 1);
    EXPECT_EQ(field(1, "tblhak_banchi1").toString(), "西");
    // The plot is stored untied: the household number is 0 and the household class empty, while
    // the typed name is kept as plain text.
    EXPECT_EQ(field(1, "tblhak_dnk_no").toInt(), 0);
    EXPECT_EQ(field(1, "tblhak_dnk_kbn").toString(), "");
    EXPECT_EQ(field(1, "tblhak_dnk_nameg").toString(), "佐藤");
    EXPECT_EQ(field(1, "tblhak_bohyo_kbn").toString(), "家");
    EXPECT_EQ(field(1, "tblhak_shiyo_ryokin").toLongLong(), 1201);
    EXPECT_EQ(field(1, "tblhak_kanri_ryokin").toLongLong(), 5000);
    EXPECT_EQ(field(1, "tblhak_shiyo_stymd").toString(), "2020-04-01");
    EXPECT_TRUE(field(1, "tblhak_shiyo_jrymd").isNull());
    EXPECT_TRUE(field(1, "tblhak_haiki_ymd").isNull());
    EXPECT_EQ(field(1, "tblhak_add_ymd").toString(), kToday);
}

struct FieldCase {
    const char* name;
    const char* box;  // emptied or given a bad value
    const char* value;
    const char* message;
};
// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class PlotEntryChecks : public PlotEntryTest, public ::testing::WithParamInterface<FieldCase> {};

// The first press stops at the bad field, and the second, with the field mended, stops at the
// question. Neither moves the counter, so both propose 0 + 1 = 1.
TEST_P(PlotEntryChecks, AFailingFieldStoresNothingAndTheNextPressProposesTheSameNumber) {
    const FieldCase& c = GetParam();
    openEntry();
    fillValid();
    set(c.box, QString::fromUtf8(c.value));
    click("登録");

    EXPECT_EQ(texts(), (std::vector<QString>{QString::fromUtf8(c.message)})) << utf8(texts());
    EXPECT_EQ(field_style::textColour(box(c.box)), field_style::kFailingText);
    EXPECT_EQ(text("frm13_haka_no"), "1");
    EXPECT_EQ(plotCount(), 0);
    EXPECT_EQ(counter().toInt(), 0);

    // fillValid writes each box that the cases spoil, so the same field passes now and its colour
    // must return to normal; the queued no then keeps the press from storing.
    fillValid();
    messages_.answer(false);
    click("登録");
    EXPECT_EQ(text("frm13_haka_no"), "1");
    EXPECT_EQ(field_style::textColour(box(c.box)), field_style::kPassingText);
    EXPECT_EQ(plotCount(), 0);
}

// Each case spoils one box and leaves the rest as fillValid set them, so exactly one message is
// expected. 12a fails with the same message as an empty usage fee.
INSTANTIATE_TEST_SUITE_P(
    Fields, PlotEntryChecks,
    ::testing::Values(FieldCase{"EmptySection", "frm13_banchi1", "", "お墓の場所を入力して下さい"},
                      FieldCase{"EmptyLot", "frm13_banchi2", "", "お墓の番地を入力して下さい"},
                      FieldCase{"EmptyUsageFee", "墓地使用料", "", "墓地使用料に正しく入力して下さい"},
                      FieldCase{"UsageFeeNotANumber", "墓地使用料", "12a", "墓地使用料に正しく入力して下さい"},
                      FieldCase{"ManagementFeeNotANumber", "墓地管理費", "1.2.3", "墓地管理費に正しく入力して下さい"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotEntryTest, AnImpossibleDateFailsWithTheDateCheckMessage) {
    openEntry();
    fillValid();
    // 令和6 is 2024, a leap year, so February ends on the 29th and the 30th does not exist.
    typeDate("次回", QStringLiteral("令和"), 6, 2, 30);
    click("登録");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("管理費次回請求日"))) << utf8(texts());
    EXPECT_EQ(plotCount(), 0);
}

TEST_F(PlotEntryTest, ThePairCheckRefusesAPairInUseAndAdmitsOneWhosePlotIsDisposed) {
    addPlot(plot(5).at("西", "3").of(9));
    addPlot(plot(6).at("西", "4").of(9).disposedOf(QDate(2020, 1, 1)));
    setCounter(6);
    openEntry();
    fillValid("西", "3");
    click("登録");
    EXPECT_EQ(texts(), (std::vector<QString>{kSectionLotInUse})) << utf8(texts());
    EXPECT_EQ(field_style::textColour(box("frm13_banchi1")), field_style::kFailingText);
    EXPECT_EQ(field_style::textColour(box("frm13_banchi2")), field_style::kFailingText);
    EXPECT_EQ(screen_->tabChain().value(0), box("frm13_banchi1"));
    EXPECT_EQ(counter().toInt(), 6);

    messages_.clear();
    set("frm13_banchi2", "4");
    messages_.answer(true);
    click("登録");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskRegister, kStored})) << utf8(texts());
    EXPECT_EQ(field_style::textColour(box("frm13_banchi1")), field_style::kPassingText);
    EXPECT_EQ(column("SELECT tblhak_no FROM tbl_ohaka WHERE tblhak_banchi2 = '4' ORDER BY tblhak_no"),
              (QStringList{"6", "7"}));
}

// A change looks the pair up the other way round: registration refuses a pair in use, a change
// refuses one that no plot has. 西 99 is unknown, so the stored lot stays 3.
TEST_F(PlotEntryTest, ChangeModeRefusesAPairNoPlotHolds) {
    addPlot(plot(5).at("西", "3"));
    openEntry();
    lookUp(5);
    set("frm13_banchi2", "99");
    click("更新");
    EXPECT_EQ(texts(), (std::vector<QString>{kSectionLotUnknown})) << utf8(texts());
    EXPECT_EQ(field(5, "tblhak_banchi2").toString(), "3");
}

// The proposed number 1 is taken, so the plot is not added although the question was answered with
// yes. The counter still moves to 1, and that lets the next press propose 2 instead of running
// into the same plot again.
TEST_F(PlotEntryTest, ANumberInUseAddsNothingMovesTheCounterAndLeavesTheScreenNoNumberToWriteUnder) {
    addPlot(plot(1).at("北", "1").marked("田中家"));  // the counter lags behind this plot
    openEntry();
    fillValid();
    messages_.answer(true);
    click("登録");
    ASSERT_EQ(texts().size(), 2u) << utf8(texts());
    EXPECT_NE(texts()[1], kStored);
    EXPECT_EQ(plotCount(), 1);
    EXPECT_EQ(counter().toInt(), 1);
    EXPECT_EQ(screen_->findChild<QLineEdit*>("frm13_haka_no")->text(), "1");

    messages_.clear();
    // The box still shows 1, which is the grave of 田中家. Both buttons must refuse it, or the entry
    // meant for 西 would overwrite or delete that plot.
    click("更新");
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{kNumberChanged, kNumberChanged})) << utf8(texts());
    EXPECT_EQ(field(1, "tblhak_bohyo_mei").toString(), "田中家");

    messages_.clear();
    messages_.answer(true);
    click("登録");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskRegister, kStored})) << utf8(texts());
    EXPECT_EQ(field(2, "tblhak_banchi1").toString(), "西");
}

TEST_F(PlotEntryTest, LookUpShowsAVacantPlotWithoutMarkerOrDatesAndClearsTheBoxesOfThePlotBefore) {
    PlotRow shown = plot(1).at("東", "1").marked("佐藤家", "個");
    shown.managementFee = 3000;
    shown.feeReceived = QDate(2021, 5, 6);
    shown.remarks = QStringLiteral("前の備考");
    addPlot(shown);
    // Class 空 makes the plot vacant. The marker name and the start date are in the row all the
    // same, to show that the screen leaves them out.
    PlotRow vacant = plot(2).at("東", "2").marked("消えた名", "空");
    vacant.managementFee = std::nullopt;
    vacant.usageFee = std::nullopt;
    vacant.usageStart = QDate(2020, 1, 1);
    addPlot(vacant);
    openEntry();
    lookUp(1);
    EXPECT_TRUE(checked("frm13_haka1"));
    EXPECT_EQ(text("墓地管理費"), "3,000");
    EXPECT_EQ(dateTexts("管受"), (QStringList{"令和", "3", "5", "6", "2021/05/06"}));

    // The boxes filled by plot 1 have to be emptied here, or its fee, receipt date and remarks
    // would be stored under plot 2 by the change below.
    lookUp(2);
    EXPECT_TRUE(texts().empty()) << utf8(texts());
    EXPECT_TRUE(checked("frm13_haka3"));
    EXPECT_EQ(text("frm13_bohyo"), "");
    EXPECT_EQ(text("開始YMD"), "");
    EXPECT_EQ(dateTexts("管受"), (QStringList{"", "", "", "", ""}));
    EXPECT_NE(text("墓地管理費"), "3,000");
    EXPECT_EQ(text("frm13_biko"), "");

    messages_.answer(true);
    click("更新");
    EXPECT_EQ(field(2, "tblhak_kanri_ryokin").toLongLong(), 0);
    EXPECT_EQ(field(2, "tblhak_shiyo_stymd").toString(), "2020-01-01");  // an empty entry keeps the date
    EXPECT_EQ(field(2, "tblhak_bohyo_mei").toString(), "");
}

TEST_F(PlotEntryTest, LookUpOfAnUnknownNumberLeavesTheScreen) {
    openEntry();
    lookUp(42);
    EXPECT_EQ(texts(), (std::vector<QString>{kNotRegistered})) << utf8(texts());
    EXPECT_EQ(text("frm13_haka_no"), "42");
}

TEST_F(PlotEntryTest, ChangeUntiesAHouseholdsPlotAndKeepsItsClassKanaAndDisposalDate) {
    addPlot(plot(3).at("南", "7").of(12).marked("山田家").disposedOf(QDate(2022, 2, 2)));
    // A number in the shared record makes the screen show that grave when it opens. This counts as
    // a look-up, so the change below needs no 照会.
    HandOverRecord.GraveNo = 3;
    openEntry();  // the record's grave is shown at load
    EXPECT_EQ(text("frm13_dnknameg"), "山田");
    EXPECT_TRUE(checked("frm13_haka2"));
    messages_.answer(true);
    click("更新");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kStored})) << utf8(texts());
    // The change sets the household number and the disposal mark to 0, while the household class,
    // the kana and the disposal date are carried over from the stored row.
    EXPECT_EQ(field(3, "tblhak_dnk_no").toInt(), 0);
    EXPECT_EQ(field(3, "tblhak_haiki_kbn").toInt(), 0);
    EXPECT_EQ(field(3, "tblhak_bohyo_kbn").toString(), "家");
    EXPECT_EQ(field(3, "tblhak_dnk_kbn").toString(), "檀家");
    EXPECT_EQ(field(3, "tblhak_dnk_namek").toString(), "ヤマダ");
    EXPECT_EQ(field(3, "tblhak_haiki_ymd").toString(), "2022-02-02");
    EXPECT_EQ(field(3, "tblhak_add_ymd").toString(), kToday);
}

TEST_F(PlotEntryTest, ChangeRefusesAPlotChangedElsewhereAndCountsItsOwnStoreAsItsNewReading) {
    addPlot(plot(3).at("南", "7").marked("山田家"));
    openEntry();
    lookUp(3);
    // Alters the row behind the screen's back, so that it no longer matches what lookUp read.
    sql("UPDATE tbl_ohaka SET tblhak_biko = '他の画面' WHERE tblhak_no = 3");
    set("frm13_bohyo", QStringLiteral("新しい名"));
    messages_.answer(true);
    click("更新");
    // The comparison comes after the question: the user has agreed, and the store is still
    // refused, leaving the old marker name.
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kChangedElsewhere})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_bohyo_mei").toString(), "山田家");

    messages_.clear();
    lookUp(3);
    set("frm13_bohyo", QStringLiteral("新しい名"));
    // Two changes follow one look-up. The second passes only if the first store has replaced the
    // reading that the row is compared with.
    messages_.answers({true, true});
    click("更新");
    set("frm13_bohyo", QStringLiteral("二度目"));
    click("更新");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kStored, kAskChange, kStored})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_bohyo_mei").toString(), "二度目");
    EXPECT_EQ(field(3, "tblhak_biko").toString(), "他の画面");
}

TEST_F(PlotEntryTest, TheNumberGuardRefusesChangeAndDeleteOfANumberNotLookedUp) {
    addPlot(plot(3));
    addPlot(plot(4).at("東", "2"));
    openEntry();
    click("更新");
    lookUp(3);
    set("frm13_haka_no", "4");
    // Plot 3 is on the screen but the box says 4, so a change would write the values of one plot
    // into another.
    click("更新");
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{kNumberRequired, kNumberChanged, kNumberChanged})) << utf8(texts());
    EXPECT_EQ(plotCount(), 2);
}

TEST_F(PlotEntryTest, DeleteRemovesTheLookedUpPlotAndASecondDeleteFindsNothing) {
    addPlot(plot(3));
    openEntry();
    lookUp(3);
    messages_.answers({true, true});
    click("削除");
    // After the first deletion the number still counts as looked up, so the question is asked
    // again and only the reading after it finds no plot.
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskDelete, kDeleted, kAskDelete, kUnreadable})) << utf8(texts());
    EXPECT_EQ(plotCount(), 0);
}

TEST_F(PlotEntryTest, DateButtonsSetTodayAndCopyWholeEntriesAnEmptySourceEmptyingTheTarget) {
    openEntry();
    click("今日");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(text("開始YMD"), today.toString("yyyy/MM/dd"));
    // Index 2 is the month; the five texts are era, year, month, day and the full date, as in 令和,
    // 3, 5, 6, 2021/05/06.
    EXPECT_EQ(dateTexts("開始").value(2), QString::number(today.month()));
    click("使用料受日");
    EXPECT_EQ(dateTexts("受領"), dateTexts("開始"));

    typeDate("次回", QStringLiteral("令和"), 9, 1, 1);
    box("次回YMD")->setText("2027/01/01");
    click("管理次回");  // from the empty management-fee receipt entry
    EXPECT_EQ(dateTexts("次回"), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(plotCount(), 0);
}

// The fee boxes take eight typed characters, and every form of an amount
// that the offering box and the grave import take; what the check writes
// back, formatted, is never cut and is what is stored.
struct TypedFeeCase {
    const char* name;
    const char* typed;
    const char* shown;
    qint64 stored;
};
void PrintTo(const TypedFeeCase& c, std::ostream* os) { *os << c.name; }

class PlotEntryFees : public PlotEntryTest, public ::testing::WithParamInterface<TypedFeeCase> {};

// The same typed amount goes into both fee boxes, is stored, and is then read by a fresh screen
// whose change touches the remarks only. If the formatted text were cut to the typing limit on the
// way, 99,999,999 would shrink to 99,999,9 and a smaller fee would be stored without the user
// having touched it.
TEST_P(PlotEntryFees, ATypedFeeIsStoredWholeAndSurvivesAChangeOfTheRemarksOnly) {
    const TypedFeeCase& c = GetParam();
    openEntry();
    fillValid();
    for (const char* fee : {"墓地使用料", "墓地管理費"}) {
        box(fee)->clear();
        typeInto(box(fee), QString::fromUtf8(c.typed));
    }
    messages_.answer(true);
    click("登録");
    ASSERT_EQ(texts(), (std::vector<QString>{kAskRegister, kStored})) << utf8(texts());
    EXPECT_EQ(text("墓地使用料"), QString::fromUtf8(c.shown));
    EXPECT_EQ(field(1, "tblhak_shiyo_ryokin").toLongLong(), c.stored);
    EXPECT_EQ(field(1, "tblhak_kanri_ryokin").toLongLong(), c.stored);

    // A new screen has to take everything from the table, not from boxes or readings left by the
    // registration.
    resetScreens();
    registerGraveScreens();
    openEntry();
    lookUp(1);
    EXPECT_EQ(text("墓地管理費"), QString::fromUtf8(c.shown));
    // Moves the cursor to the end without selecting, so that 済 is added to 角地 instead of replacing
    // it.
    box("frm13_biko")->end(false);
    typeInto(box("frm13_biko"), QStringLiteral("済"));
    messages_.clear();
    messages_.answer(true);
    click("更新");
    ASSERT_EQ(texts(), (std::vector<QString>{kAskChange, kStored})) << utf8(texts());
    EXPECT_EQ(field(1, "tblhak_biko").toString(), QStringLiteral("角地済"));
    EXPECT_EQ(field(1, "tblhak_shiyo_ryokin").toLongLong(), c.stored);
    EXPECT_EQ(field(1, "tblhak_kanri_ryokin").toLongLong(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Amounts, PlotEntryFees,
                         ::testing::Values(TypedFeeCase{"seven_digits", "1000000", "1,000,000", 1000000},
                                           TypedFeeCase{"eight_digits", "99999999", "99,999,999", 99999999},
                                           TypedFeeCase{"grouped", "1,500", "1,500", 1500},
                                           TypedFeeCase{"decimal_zero", "1500.0", "1,500", 1500},
                                           TypedFeeCase{"plus_sign", "+1500", "1,500", 1500},
                                           TypedFeeCase{"full_width", "１５００", "1,500", 1500},
                                           TypedFeeCase{"full_width_grouped", "１２,０００", "12,000", 12000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotEntryTest, TypingStopsAtEightCharactersOfAFee) {
    openEntry();
    // Ten keys are sent one after the other; the last two, 9 and 0, find the box full.
    QTest::keyClicks(box("墓地使用料"), QStringLiteral("1234567890"));
    EXPECT_EQ(text("墓地使用料"), "12345678");
}

// The texts are 27 and 30 characters long. A box that cut them when showing them would store the
// short form on a change in which the user typed nothing.
TEST_F(PlotEntryTest, StoredTextsLongerThanTheBoxesSurviveAChangeThatChangedNothing) {
    const QString longSection = QStringLiteral("東第一区画の北側にある古い墓域の一番奥の列の西の角です");
    const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    PlotRow p = plot(1).at(longSection, "1").marked(longText, "個");
    p.householdName = longText;
    p.remarks = longText;
    p.usageFee = 99999999;
    addPlot(p);
    setCounter(1);
    ASSERT_GT(longSection.size(), 25);
    openEntry();
    lookUp(1);
    messages_.answer(true);
    click("更新");
    ASSERT_EQ(texts(), (std::vector<QString>{kAskChange, kStored})) << utf8(texts());
    EXPECT_EQ(field(1, "tblhak_banchi1").toString(), longSection);
    EXPECT_EQ(field(1, "tblhak_bohyo_mei").toString(), longText);
    EXPECT_EQ(field(1, "tblhak_dnk_nameg").toString(), longText);
    EXPECT_EQ(field(1, "tblhak_biko").toString(), longText);
    EXPECT_EQ(field(1, "tblhak_shiyo_ryokin").toLongLong(), 99999999);
}

// A 登録 that stops before its plot is stored leaves the proposed number in
// the box, but the number is not the screen's own: behind a lagging counter
// it may be another household's grave.
enum class RegisterStop { SectionEmpty, PairInUse, NoToTheQuestion };
struct StopCase {
    const char* name;
    RegisterStop stop;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoppedRegister : public PlotEntryTest, public ::testing::WithParamInterface<StopCase> {};

// With the counter at 3 the proposed number is 4, which is already the grave of 田中家. Each case
// stops the registration at a different step, and afterwards plot 4 must be as it was.
TEST_P(StoppedRegister, LeavesTheProposedNumberToNoChangeOrDelete) {
    setCounter(3);
    addPlot(plot(4).at("北", "1").of(9).marked("田中家"));
    openEntry();
    fillValid();
    switch (GetParam().stop) {
        case RegisterStop::SectionEmpty:
            set("frm13_banchi1", "");
            break;
        case RegisterStop::PairInUse:
            fillValid(QStringLiteral("北"), QStringLiteral("1"));
            break;
        case RegisterStop::NoToTheQuestion:
            messages_.answer(false);
            break;
    }
    click("登録");
    ASSERT_EQ(text("frm13_haka_no"), "4");
    ASSERT_EQ(plotCount(), 1);

    // 南 9 belongs to no plot, so the pair check of a change would give a message of its own;
    // kNumberChanged shows that the number is checked first.
    fillValid(QStringLiteral("南"), QStringLiteral("9"));
    messages_.clear();
    // With these answers queued, a question that came up by mistake would be agreed to and show up
    // as a changed or missing plot.
    messages_.answers({true, true, true});
    click("更新");
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{kNumberChanged, kNumberChanged})) << utf8(texts());
    EXPECT_EQ(plotCount(), 1);
    EXPECT_EQ(field(4, "tblhak_dnk_no").toInt(), 9);
    EXPECT_EQ(field(4, "tblhak_banchi1").toString(), "北");
    EXPECT_EQ(counter().toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedRegister,
                         ::testing::Values(StopCase{"section_empty", RegisterStop::SectionEmpty},
                                           StopCase{"pair_in_use", RegisterStop::PairInUse},
                                           StopCase{"no_to_the_question", RegisterStop::NoToTheQuestion}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
