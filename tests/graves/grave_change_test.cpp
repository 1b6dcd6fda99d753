/*
 * Drives the screen opened as お墓登 through its pickers, its list and the buttons 照会, 更新, 削除 and 廃棄,
 * then compares the messages and the stored row with what is expected. HandOverRecord, and the
 * answer to a question asked while loading, must be set before openChange, because the screen uses
 * them as it opens. The screen holds a household and a grave number side by side, and several
 * tests check that a grave of another household is not written under the household shown. The last
 * cases replay keys in boxes whose stored text is longer than typing allows.
 */
#include <QApplication>
#include <QClipboard>
#include <QListWidget>

#include "grave_fixture.h"

namespace {

const QString kTitle = QStringLiteral("お墓 登録");
const QString kAskSwitch = QStringLiteral("檀家番号が変更になりました。新しい番号で処理を続けますか？");
const QString kAskChange = QStringLiteral("入力された内容でお墓を変更します。内容を確認して下さい。");
const QString kChanged = QStringLiteral("入力された内容でお墓は更新されました。");
const QString kAskDelete = QStringLiteral("ﾃﾞｰﾀを削除します。内容を確認して下さい。");
const QString kDeleted = QStringLiteral("指定されたお墓は削除されました。");
const QString kDisposed = QStringLiteral("指定されたお墓は廃棄処分されました。");
// Expected from 更新, 削除 and 廃棄 alike when the number box names a grave that the screen has not
// taken over, as after a No to kAskSwitch.
const QString kNumberChanged = QStringLiteral("登録NOが変更されています。照会からやり直して下さい");
const QString kSectionLotRefused = QStringLiteral("区画と番地の変更ができません。入力した内容をﾁｪｯｸしてください");
const QString kGraveUnreadable = QStringLiteral("指定されたお墓番号を読めませんません。DBの整合性を確認して下さい");
const QString kChangedElsewhere = QStringLiteral("他の画面で内容が変更されています。照会し直して下さい");
const QString kMarkerNameRequired = QStringLiteral("墓標名を入力して下さい");
// ISO form, the form in which the stored disposal date is compared.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Holds two households, so that a test can show one and reach for a grave of the other. Expected
// messages are compared as a whole list in order, so an extra question fails a test just as a
// missing one does.
class GraveChangeTest : public GraveTest {
protected:
    // Household 8 gets the class 一般, unlike the 檀家 handed over for household 7, so a switch
    // between them also shows in the class buttons.
    void SetUp() override {
        GraveTest::SetUp();
        addHousehold(7, QStringLiteral("山田"), QStringLiteral("ヤマダ"));
        addHousehold(8, QStringLiteral("鈴木"), QStringLiteral("スズキ"), QStringLiteral("一般"));
    }
    // What the hub hands over for its household 7.
    static void handOverHousehold7() {
        // HandOverRecord is shared with the screens, so this must run before openChange. GraveNo
        // is left alone: a test that wants a grave loaded at once sets it afterwards.
        HandOverRecordFields& r = HandOverRecord;
        r.HouseholdNo = 7;
        r.HouseholdName = QStringLiteral("山田");
        r.HouseholdKana = QStringLiteral("ヤマダ");
        r.HouseholdClass = QStringLiteral("檀家");
        r.HeadName = QStringLiteral("山田一郎");
        r.PostalCode = QStringLiteral("100-0001");
    }
    // The ASSERT leaves only this helper when the screen does not open; the calling test goes on.
    void openChange() { ASSERT_NE(open(QStringLiteral("お墓登")), nullptr); }
    QStringList graveList() const {
        QStringList out;
        auto* list = child<QListWidget>(QStringLiteral("frm13_all_bohyo"));
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Presses a picker button; inside the picker, `act` runs and then 紐付け.
    void throughPicker(const QString& button, const std::function<void(screens::Screen&)>& act) {
        // The hook has to be in place before the click, because the picker opens and closes within
        // it. 紐付け comes after `act`, so `act` must leave a row picked.
        screens::ScreenRegistry::instance().setModalHook([act](screens::Screen& picker) {
            act(picker);
            clickIn(&picker, QStringLiteral("紐付け"));
        });
        click(button);
        // Cleared so that a modal screen opened later in the test does not run this pick again.
        screens::ScreenRegistry::instance().setModalHook({});
    }
};

TEST_F(GraveChangeTest, ASectionPickTiesAFreePlotToTheHouseholdShown) {
    addPlot(plot(1).at("東", "1").marked("", "空"));
    addPlot(plot(2).at("東", "2").of(8).marked("鈴木家"));
    handOverHousehold7();
    openChange();
    EXPECT_EQ(text("frm13_dankag"), "山田");
    // Plot 2 lies in the same section but belongs to household 8, so the picker offers plot 1
    // alone.
    throughPicker(QStringLiteral("区画紐付"), [](screens::Screen& picker) {
        chooseSection(&picker, QStringLiteral("東"));
        EXPECT_EQ(columnOf(&picker, 0), (QStringList{"1"}));
        clickRow(&picker, 1);
    });
    EXPECT_TRUE(texts().empty()) << utf8(texts());
    EXPECT_EQ(text("frm13_haka_no"), "1");
    EXPECT_EQ(text("frm13_banchi1"), "東");

    // The plot was stored as 空. Choosing the second button is what makes 家 the stored kind below.
    child<QRadioButton>("frm13_haka2")->setChecked(true);
    set("frm13_bohyo", QStringLiteral("山田家"));
    set("frm13_no", "99");  // the band shows the household; nothing typed there is stored
    // Answers are queued ahead of the click, since 更新 asks its question and goes on within that
    // click.
    messages_.answer(true);
    click("更新");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kChanged})) << utf8(texts());
    EXPECT_EQ(field(1, "tblhak_dnk_no").toInt(), 7);
    EXPECT_EQ(field(1, "tblhak_dnk_nameg").toString(), "山田");
    EXPECT_EQ(field(1, "tblhak_dnk_namek").toString(), "ヤマダ");
    EXPECT_EQ(field(1, "tblhak_dnk_kbn").toString(), "檀家");
    // The index is the first character of the kana handed over: ヤマダ gives ヤ.
    EXPECT_EQ(field(1, "tblhak_kanaidx").toString(), "ヤ");
    EXPECT_EQ(field(1, "tblhak_bohyo_kbn").toString(), "家");
    EXPECT_EQ(field(1, "tblhak_bohyo_mei").toString(), "山田家");
    EXPECT_EQ(field(1, "tblhak_haiki_kbn").toInt(), 0);
    // A change stores 1899-12-30 as the date of a plot that is not disposed of. Other tests rely
    // on this: a column that is still null there proves that nothing was stored.
    EXPECT_EQ(field(1, "tblhak_haiki_ymd").toString(), "1899-12-30");
    EXPECT_EQ(field(1, "tblhak_add_ymd").toString(), "2001-01-01");
    EXPECT_TRUE(box("frm13_no")->isReadOnly());
}

TEST_F(GraveChangeTest, AGraveOfAnotherHouseholdAsksAndYesShowsThatHousehold) {
    addPlot(plot(5).at("西", "1").of(8, QStringLiteral("鈴木")).marked("鈴木家"));
    addPlot(plot(6).at("西", "2").of(8, QStringLiteral("鈴木")).marked("鈴木別家"));
    handOverHousehold7();
    openChange();
    messages_.answer(true);
    // Row 1 is 鈴木別家, plot 6, although plot 5 has the lower number and was added first. The grave
    // list of the screen shows the same order.
    throughPicker(QStringLiteral("墓標紐付"), [](screens::Screen& picker) { clickRow(&picker, 1); });
    EXPECT_EQ(texts(), (std::vector<QString>{kAskSwitch})) << utf8(texts());
    EXPECT_EQ(text("frm13_no"), "8");
    EXPECT_EQ(text("frm13_dankag"), "鈴木");
    EXPECT_TRUE(checked("frm13_dnkkbn2"));
    // Yes also rewrites the shared record, so a screen opened from here would get household 8 and
    // its kana.
    EXPECT_EQ(HandOverRecord.HouseholdNo, 8);
    EXPECT_EQ(HandOverRecord.HouseholdKana, "スズキ");
    EXPECT_EQ(graveList(), (QStringList{"鈴木別家", "鈴木家"}));
    EXPECT_EQ(text("frm13_bohyo"), "鈴木別家");
}

TEST_F(GraveChangeTest, NoToTheSwitchKeepsTheGraveShownAndEveryWritingButtonRefuses) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    addPlot(plot(5).at("西", "1").of(8, QStringLiteral("鈴木")).marked("鈴木家"));
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    messages_.answer(false);
    throughPicker(QStringLiteral("墓標紐付"), [](screens::Screen& picker) {
        EXPECT_EQ(columnOf(&picker, 6), (QStringList{"山田家", "鈴木家"}));
        clickRow(&picker, 2);
    });
    // After No the number box already names plot 5 while marker and household are still those of
    // plot 3. Writing in this state would put household 7's entries on household 8's grave, hence
    // the refusals below.
    EXPECT_EQ(text("frm13_haka_no"), "5");
    EXPECT_EQ(text("frm13_bohyo"), "山田家");
    EXPECT_EQ(text("frm13_no"), "7");

    messages_.clear();
    click("更新");
    click("削除");
    click("廃棄");
    // Three refusals and no question between them: the number is checked before the user is asked
    // anything.
    EXPECT_EQ(texts(), (std::vector<QString>{kNumberChanged, kNumberChanged, kNumberChanged})) << utf8(texts());
    EXPECT_EQ(field(5, "tblhak_dnk_no").toInt(), 8);
    EXPECT_EQ(field(5, "tblhak_haiki_kbn").toInt(), 0);
    EXPECT_EQ(plotCount(), 2);
}

TEST_F(GraveChangeTest, DisposeUntiesThePlotAndKeepsItsNamesMarkerAndFees) {
    PlotRow p = plot(3).at("東", "1").of(7).marked("山田家");
    p.usageFee = 100000;
    addPlot(p);
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    // No answer is queued, because 廃棄 acts without a question, unlike 更新 and 削除.
    click("廃棄");
    EXPECT_EQ(texts(), (std::vector<QString>{kDisposed})) << utf8(texts());
    EXPECT_EQ(messages_.shown().back().title, kTitle);
    // The household number becomes 0 while the household's name stays, so a disposed plot still
    // tells whose it was.
    EXPECT_EQ(field(3, "tblhak_dnk_no").toInt(), 0);
    EXPECT_EQ(field(3, "tblhak_haiki_kbn").toInt(), 1);
    EXPECT_EQ(field(3, "tblhak_haiki_ymd").toString(), kToday);
    EXPECT_EQ(field(3, "tblhak_dnk_nameg").toString(), "山田");
    EXPECT_EQ(field(3, "tblhak_bohyo_mei").toString(), "山田家");
    EXPECT_EQ(field(3, "tblhak_shiyo_ryokin").toLongLong(), 100000);
}

TEST_F(GraveChangeTest, ChangeAndDisposeRefuseAPlotChangedElsewhere) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    // Changes the row behind the open screen, as another screen would. The screen still holds the
    // fee it read at opening.
    sql("UPDATE tbl_ohaka SET tblhak_kanri_ryokin = 777 WHERE tblhak_no = 3");
    messages_.answer(true);
    click("更新");
    click("廃棄");
    // 更新 asks first and compares the row only after Yes, so its question comes before the refusal.
    // 廃棄 asks nothing and refuses at once.
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kChangedElsewhere, kChangedElsewhere})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_haiki_kbn").toInt(), 0);
    EXPECT_EQ(field(3, "tblhak_kanri_ryokin").toInt(), 777);

    messages_.clear();
    // Reading the row again takes in the fee of 777, after which the same two buttons succeed.
    click("照会");
    messages_.answer(true);
    click("更新");
    click("廃棄");  // its own store is its new reading
    EXPECT_EQ(texts(), (std::vector<QString>{kAskChange, kChanged, kDisposed})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_haiki_kbn").toInt(), 1);
}

TEST_F(GraveChangeTest, DeleteAsksRemovesThePlotAndASecondDeleteFindsNothing) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    // One answer for each click: No keeps the plot, Yes removes it, and the second Yes meets a
    // plot that is gone. The last click still asks, because the row is looked for only after the
    // answer.
    messages_.answers({false, true, true});
    click("削除");
    EXPECT_EQ(plotCount(), 1);
    click("削除");
    click("削除");
    EXPECT_EQ(texts(), (std::vector<QString>{kAskDelete, kAskDelete, kDeleted, kAskDelete, kGraveUnreadable}))
        << utf8(texts());
    EXPECT_EQ(plotCount(), 0);
    EXPECT_EQ(graveList(), (QStringList{"山田家"}));  // the list keeps what it shows
}

TEST_F(GraveChangeTest, ChangeWithNoHouseholdShownIsRefusedAndStoresNothing) {
    addPlot(plot(1).at("東", "1").marked("無縁", "個"));
    // Only the grave is handed over. Plot 1 has no household either, so it loads without the
    // switch question.
    HandOverRecord.GraveNo = 1;
    openChange();
    EXPECT_EQ(text("frm13_bohyo"), "無縁");
    EXPECT_EQ(graveList(), (QStringList{"無縁"}));  // the plots of no household
    messages_.answer(true);
    click("更新");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0], kAskChange);
    EXPECT_EQ(field(1, "tblhak_haiki_ymd"), QVariant());
    // The queued Yes is still there, so the refusal came before any question was asked.
    EXPECT_EQ(messages_.pendingAnswers(), 1);
}

TEST_F(GraveChangeTest, EachListEntryShowsItsOwnGraveAlsoWhenMarkerNamesRepeat) {
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    addPlot(plot(4).at("北", "9").of(7).marked("山田家"));
    addPlot(plot(5).at("南", "2").of(7).marked("古い墓").disposedOf(QDate(2020, 1, 1)));
    handOverHousehold7();
    openChange();
    // Plot 5 also names household 7 but is disposed of, so it is left out.
    EXPECT_EQ(graveList(), (QStringList{"山田家", "山田家"}));
    auto* list = child<QListWidget>(QStringLiteral("frm13_all_bohyo"));
    QListWidgetItem* second = list->item(1);
    // The click goes to the viewport at the middle of the second entry. Both entries read 山田家, so
    // a lookup by marker name could not tell plot 4 from plot 3; the entry has to lead to its own
    // grave.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    EXPECT_EQ(text("frm13_haka_no"), "4");
    EXPECT_EQ(text("frm13_banchi1"), "北");
    EXPECT_EQ(HandOverRecord.GraveNo, 4);
}

TEST_F(GraveChangeTest, ChecksRefuseAnEmptyMarkerNameAndAPairWhoseFirstPlotIsAnotherHouseholds) {
    // Two plots share the pair 東 and 1. Plot 9, added first, belongs to household 8, and that is
    // enough to refuse a change of plot 3.
    addPlot(plot(9).at("東", "1").of(8, QStringLiteral("鈴木")).marked("鈴木家"));
    addPlot(plot(3).at("東", "1").of(7).marked("山田家"));
    addPlot(plot(4).at("東", "2").marked("", "空"));
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    messages_.answer(true);
    click("更新");
    set("frm13_haka_no", "4");
    // Plot 4 belongs to nobody, so it loads under household 7 without a question. Its empty marker
    // name is then what stops 更新.
    click("照会");
    click("更新");
    // Neither refusal is preceded by kAskChange: both checks run before the question.
    EXPECT_EQ(texts(), (std::vector<QString>{kSectionLotRefused, kMarkerNameRequired})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_haiki_ymd"), QVariant());
    EXPECT_EQ(field(4, "tblhak_dnk_no").toInt(), 0);
}

TEST_F(GraveChangeTest, CopyingAnEmptyEntryKeepsTheTargetsWesternDate) {
    PlotRow p = plot(3).at("東", "1").of(7).marked("山田家");
    p.nextBilling = QDate(2027, 4, 1);
    addPlot(p);
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    click("管理次回");
    // The copy empties the first four texts of the target, but the fifth keeps the billing date
    // loaded with the plot.
    EXPECT_EQ(dateTexts("次回"), (QStringList{"", "", "", "", "2027/04/01"}));
}

TEST_F(GraveChangeTest, ARefusedSwitchAtLoadLeavesTheHandedOverGraveToNoWritingButton) {
    addPlot(plot(5).at("西", "1").of(8, QStringLiteral("鈴木")).marked("鈴木家"));
    handOverHousehold7();
    HandOverRecord.GraveNo = 5;  // left by a pick on another household's screen
    // Queued before the screen opens, because the handed-over grave belongs to household 8 and the
    // question comes while loading.
    messages_.answer(false);
    openChange();
    ASSERT_EQ(texts(), (std::vector<QString>{kAskSwitch})) << utf8(texts());
    EXPECT_EQ(text("frm13_haka_no"), "5");

    messages_.clear();
    // Yes is ready for each button, so a question asked by mistake would be accepted and the row
    // checks below would show the damage.
    messages_.answers({true, true, true});
    click("更新");
    click("削除");
    click("廃棄");
    EXPECT_EQ(texts(), (std::vector<QString>{kNumberChanged, kNumberChanged, kNumberChanged})) << utf8(texts());
    EXPECT_EQ(plotCount(), 1);
    EXPECT_EQ(field(5, "tblhak_dnk_no").toInt(), 8);
    EXPECT_EQ(field(5, "tblhak_haiki_kbn").toInt(), 0);
}

TEST_F(GraveChangeTest, AFeeOfEightDigitsAndLongStoredTextsSurviveAChangeThatChangedNothing) {
    // 30 characters, longer than the 25 the remark box lets a user type. Loading and storing must
    // not cut it.
    const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    PlotRow p = plot(3).at("東", "1").of(7).marked(longText);
    p.remarks = longText;
    p.usageFee = 99999999;
    p.managementFee = 1000000;
    addPlot(p);
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    // Eight digits take ten characters with their commas, so the box must have room for the
    // grouped form.
    EXPECT_EQ(text("墓地使用料"), "99,999,999");
    EXPECT_EQ(text("墓地管理費"), "1,000,000");
    messages_.answer(true);
    click("更新");
    ASSERT_EQ(texts(), (std::vector<QString>{kAskChange, kChanged})) << utf8(texts());
    EXPECT_EQ(field(3, "tblhak_shiyo_ryokin").toLongLong(), 99999999);
    EXPECT_EQ(field(3, "tblhak_kanri_ryokin").toLongLong(), 1000000);
    EXPECT_EQ(field(3, "tblhak_bohyo_mei").toString(), longText);
    EXPECT_EQ(field(3, "tblhak_biko").toString(), longText);
}

// Keys in a box holding a stored text longer than its limit: an undo gives
// back its step's text exactly, typing after it stays limited, and 更新
// stores what the box shows.
struct UndoCase {
    const char* name;
    const char* box;
    const char* field;
    std::function<void(QLineEdit*)> keys;
    // Text for the remark, a number for the fee; the test compares both as strings.
    QVariant stored;
};
// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

const QString kLongRemark = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七");  // 27, limit 25

void press(QLineEdit* box, std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) QTest::keyClick(box, key);
}
void undo(QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); }
// Moving the cursor between the two deletions makes them separate undo steps, so the undo brings
// back only the second. The 27-character remark goes to 26, then 25, and back to 26, still one
// over the limit; the fee 12345678 goes to 1234567, 123456 and back to 1234567.
void deleteTwiceThenUndo(QLineEdit* box) {
    press(box, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete});
    undo(box);
}

class GraveUndoTest : public GraveChangeTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(GraveUndoTest, UndoGivesBackItsStepAndTheStoredTextStaysWithinWhatTheLimitAllows) {
    const UndoCase& c = GetParam();
    PlotRow p = plot(3).at("東", "1").of(7).marked("山田家");
    p.remarks = kLongRemark;
    p.usageFee = 12345678;
    addPlot(p);
    handOverHousehold7();
    HandOverRecord.GraveNo = 3;
    openChange();
    // The case rests on this start: the box shows all 27 characters although its limit is 25.
    ASSERT_EQ(text("frm13_biko"), kLongRemark);
    ASSERT_EQ(text("墓地使用料"), "12,345,678");
    c.keys(box(c.box));
    messages_.answer(true);
    click("更新");
    ASSERT_EQ(texts(), (std::vector<QString>{kAskChange, kChanged})) << utf8(texts());
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(field(3, c.field).toString().toStdString(), c.stored.toString().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, GraveUndoTest,
    ::testing::Values(UndoCase{"RemarkUndo", "frm13_biko", "tblhak_biko", deleteTwiceThenUndo, kLongRemark.left(26)},
                      UndoCase{"RemarkTypingAfterAnUndo", "frm13_biko", "tblhak_biko",
                               [](QLineEdit* b) {
                                   // Removes the first character, then the last: 27 to 26 to 25.
                                   // The undo returns to 26, which is over the limit, so none of
                                   // the 20 digits typed next may get in.
                                   press(b, {Qt::Key_Home, Qt::Key_Delete, Qt::Key_End, Qt::Key_Backspace});
                                   undo(b);
                                   QTest::keyClicks(b, QString(20, QLatin1Char('9')));
                               },
                               kLongRemark.mid(1)},
                      UndoCase{"FeeUndo", "墓地使用料", "tblhak_shiyo_ryokin", deleteTwiceThenUndo, 1234567},
                      // A paste cut to fit, then undone: the text before the paste.
                      UndoCase{"RemarkUndoOfACutPaste", "frm13_biko", "tblhak_biko",
                               [](QLineEdit* b) {
                                   // Three deletions leave 24 characters, room for one more. Of
                                   // the four pasted only 甲 fits, and the undo must return to
                                   // these 24, not to some state halfway through the cut.
                                   press(b, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace});
                                   QApplication::clipboard()->setText(QStringLiteral("甲乙丙丁"));
                                   QTest::keySequence(b, QKeySequence::Paste);
                                   QApplication::processEvents();
                                   EXPECT_EQ(b->text(), kLongRemark.left(24) + QStringLiteral("甲"));
                                   undo(b);
                               },
                               kLongRemark.left(24)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
