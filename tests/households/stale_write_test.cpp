#include <family_member.h>
#include <hand_over_record.h>
#include <household_hub.h>
#include <households_screens.h>
#include <record_columns.h>
#include <screens/screen_registry.h>
#include <succession.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

std::string utf8(const std::vector<QString>& values) {
    return QStringList(values.begin(), values.end()).join('\n').toStdString();
}

const QString kHubTitle = "檀家 登録";
const QString kHubAsk = "入力された内容で檀家さんを変更します。内容を確認して下さい。";
const QString kHubStored = "入力された内容で檀家さんは更新されました。";
const QString kSuccessionTitle = "代替り処理";
const QString kSuccessionAsk = "入力された内容で檀家さんを変更しますか？";
const QString kSuccessionHousehold = "入力された内容で檀家さんは更新されました。";
const QString kSuccessionMember = "入力された内容で家族は更新されました。";
const QString kAskOthers = "その他の家族の続柄も変更しますか？";
const QString kMemberTitle = "家族登録";
const QString kMemberAsk = "入力された内容で家族を変更します。内容を確認して下さい。";
const QString kMemberStored = "入力された内容で家族は更新されました。";
const QString kHubAskRegister = "入力された内容で檀家さんを登録します。内容を確認して下さい。";
const QString kMemberAskRegister = "入力された内容で家族の登録をします。内容を確認して下さい。";
const QString kMemberRegistered = "入力された内容で家族は登録されました。";

// The hub, the succession and the family-member screen open side by side on
// household 10, as an office user keeps them.
class StaleWriteTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetHandOverRecord();
        registerHouseholdScreens();
        sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_dnkkbn, "
            "tbldnk_toshug, tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, tbldnk_jyusho2, tbldnk_tel, tbldnk_fax, "
            "tbldnk_chiku, tbldnk_bikou, tbldnk_kanaidx, tbldnk_haka_basho, tbldnk_oyano, tbldnk_bunkekbn, "
            "tbldnk_addymd) VALUES (10, 0, '山田', 'ヤマダ', '檀家', '太郎', 'タロウ', '100-0001', '本町1', '', "
            "'03-1111-1111', '', '', '旧備考', 'ヤ', '境内', 0, '0', '2010-04-01')");
        for (const QString values :
             {"'太郎', 'タロウ', '本人'", "'花子', 'ハナコ', '妻'", "'一郎', 'イチロウ', '長男'"})
            sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_no2, tblkzk_dnknameg, tblkzk_dnknamek, tblkzk_nameg, "
                "tblkzk_namek, tblkzk_zokugara, tblkzk_sei_gname, tblkzk_sei_gyy, tblkzk_sei_gmm, tblkzk_sei_gdd, "
                "tblkzk_sei_ymd, tblkzk_dohkyokbn, tblkzk_seishikbn, tblkzk_yubin, tblkzk_jusho1, tblkzk_jusho2, "
                "tblkzk_tel, tblkzk_fax, tblkzk_chiku, tblkzk_bikou, tblkzk_kanaidx, tblkzk_add_ymd) VALUES (10, 0, "
                "'山田', 'ヤマダ', " +
                values +
                ", '昭和', '35', '1', '1', '1960-01-01', '0', 0, '100-0001', '本町1', '', '03-1111-1111', '', '', "
                "'', 'ヤ', '2010-04-01')");
        HandOverRecord.HouseholdNo = 10;
        hub_ = dynamic_cast<檀家登*>(ScreenRegistry::instance().open("檀家登"));
        ASSERT_NE(hub_, nullptr);
    }

    QString household(const QString& field) {
        return scalar("SELECT " + field + " FROM tbl_danka WHERE tbldnk_no1 = 10").toString();
    }
    QString member(const QString& name, const QString& field) {
        return scalar("SELECT " + field + " FROM tbl_kazoku WHERE tblkzk_nameg = '" + name + "'").toString();
    }
    // Every message so far, each under the title given; then forgotten.
    void expectMessages(const QString& title, const std::vector<QString>& texts) {
        EXPECT_EQ(utf8(messages_.texts()), utf8(texts));
        for (const messages::Shown& shown : messages_.shown()) EXPECT_EQ(shown.title, title);
        EXPECT_EQ(messages_.unexpectedQuestions(), 0);
        messages_.clear();
    }
    static void clickLine(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    }
    // A hub button, then the screen it opened once its load has run.
    template <class T>
    T* openedFromHub(const char* button, const char* screen) {
        hub_->findChild<QPushButton*>(button)->click();
        auto* s = dynamic_cast<T*>(ScreenRegistry::instance().find(screen));
        if (s) QApplication::processEvents();
        return s;
    }
    // 家族登録 on the hub, then the pick of the member; nothing when the
    // screen did not open or does not show him.
    家族登* memberShown(const QString& name) {
        auto* f = openedFromHub<家族登>("家族登録", "家族登");
        if (!f) return nullptr;
        clickLine(f->frm12_meibo, name);
        return f->frm12_nameg->text() == name ? f : nullptr;
    }
    // 代替り on the hub, then the pick of the new head.
    代替当* successionTo(const QString& name) {
        auto* s = openedFromHub<代替当>("代替り", "代替当");
        if (s) clickLine(s->frm01_toshug, name);
        return s;
    }
    // Yes to the change; when it is stored, No to the other members.
    void storeSuccession(代替当* s, bool stored) {
        messages_.answer(true);
        if (stored) messages_.answer(false);
        s->更新->click();
    }
    void changeOnHub(const QString& remarks) {
        hub_->frm01_biko->setText(remarks);
        messages_.answer(true);
        hub_->更新->click();
    }

    檀家登* hub_ = nullptr;
};

// A succession stored from 代替当 is not undone by the hub's 更新 of what it
// read before: nothing is stored until the hub looks the household up again,
// and after that the hub's own stores are its readings.
TEST_F(StaleWriteTest, HubChangeAfterASuccessionStoresNothingUntilLookedUpAgain) {
    代替当* s = successionTo("花子");
    ASSERT_NE(s, nullptr);
    storeSuccession(s, true);
    expectMessages(kSuccessionTitle, {kSuccessionAsk, kSuccessionHousehold, kSuccessionMember, kAskOthers});
    ASSERT_EQ(household("tbldnk_toshug"), "花子");

    changeOnHub("新備考");
    expectMessages(kHubTitle, {kHubAsk, records::changedElsewhereMessage});
    EXPECT_EQ(household("tbldnk_toshug"), "花子");
    EXPECT_EQ(household("tbldnk_toshuk"), "ハナコ");
    EXPECT_EQ(household("tbldnk_bikou"), "") << "the new head's remarks";
    EXPECT_EQ(hub_->frm01_biko->text(), "新備考") << "the screen works on as before";

    hub_->照会->click();
    EXPECT_EQ(hub_->frm01_toshug->text(), "花子");
    changeOnHub("新備考");
    changeOnHub("新備考2");
    expectMessages(kHubTitle, {kHubAsk, kHubStored, kHubAsk, kHubStored});
    EXPECT_EQ(household("tbldnk_bikou"), "新備考2");
    EXPECT_EQ(household("tbldnk_toshug"), "花子");
}

// 代替当 stores neither row when the household (here by the hub) or the new
// head's row changed after the pick; a new pick reads both again.
TEST_F(StaleWriteTest, SuccessionAfterAnotherChangeStoresNeitherRowUntilPickedAgain) {
    代替当* s = successionTo("花子");
    ASSERT_NE(s, nullptr);
    changeOnHub("新備考");
    expectMessages(kHubTitle, {kHubAsk, kHubStored});

    storeSuccession(s, false);
    expectMessages(kSuccessionTitle, {kSuccessionAsk, records::changedElsewhereMessage});
    EXPECT_EQ(household("tbldnk_toshug"), "太郎");
    EXPECT_EQ(household("tbldnk_bikou"), "新備考");
    EXPECT_EQ(member("花子", "tblkzk_zokugara"), "妻");

    clickLine(s->frm01_toshug, "一郎");
    sql("UPDATE tbl_kazoku SET tblkzk_bikou = '他の画面' WHERE tblkzk_nameg = '一郎'");
    storeSuccession(s, false);
    expectMessages(kSuccessionTitle, {kSuccessionAsk, records::changedElsewhereMessage});
    EXPECT_EQ(household("tbldnk_toshug"), "太郎") << "the household row is not stored without its member";
    EXPECT_EQ(member("一郎", "tblkzk_zokugara"), "長男");

    clickLine(s->frm01_toshug, "花子");
    storeSuccession(s, true);
    expectMessages(kSuccessionTitle, {kSuccessionAsk, kSuccessionHousehold, kSuccessionMember, kAskOthers});
    EXPECT_EQ(household("tbldnk_toshug"), "花子");
    EXPECT_EQ(member("花子", "tblkzk_zokugara"), "本人");
}

// A member that the death register marked deceased after 家族登 read him is
// not made living again by 家族登's 更新; a member the screen stored itself
// can be changed again at once.
TEST_F(StaleWriteTest, MemberChangeAfterTheMemberDiedStoresNothing) {
    家族登* f = memberShown("花子");
    ASSERT_NE(f, nullptr);
    // What the death register writes when it registers her death.
    sql("UPDATE tbl_kazoku SET tblkzk_seishikbn = 1 WHERE tblkzk_nameg = '花子'");

    f->frm12_bikou->setText("変更");
    messages_.answer(true);
    f->更新->click();
    expectMessages(kMemberTitle, {kMemberAsk, records::changedElsewhereMessage});
    EXPECT_EQ(member("花子", "tblkzk_seishikbn"), "1");
    EXPECT_EQ(member("花子", "tblkzk_bikou"), "");

    clickLine(f->frm12_meibo, "一郎");
    for (const QString remarks : {"一回目", "二回目"}) {
        f->frm12_bikou->setText(remarks);
        messages_.answer(true);
        f->更新->click();
        expectMessages(kMemberTitle, {kMemberAsk, kMemberStored});
        EXPECT_EQ(member("一郎", "tblkzk_bikou"), remarks);
    }
}

// A registration leaves its screen a reading that matches the row as stored,
// so the next 更新 of the household or member just registered is not taken
// for a change made elsewhere.
TEST_F(StaleWriteTest, ARegistrationIsItsScreensReading) {
    messages_.answer(true);
    hub_->登録->click();
    const QString no = hub_->frm01_no->text();
    ASSERT_NE(no, "10");
    changeOnHub("登録後");
    expectMessages(kHubTitle, {kHubAskRegister, kHubAsk, kHubStored});
    EXPECT_EQ(scalar("SELECT tbldnk_bikou FROM tbl_danka WHERE tbldnk_no1 = " + no).toString(), "登録後");

    hub_->frm01_no->setText("10");
    hub_->照会->click();
    hub_->findChild<QPushButton*>("家族登録")->click();
    auto* f = dynamic_cast<家族登*>(ScreenRegistry::instance().find("家族登"));
    ASSERT_NE(f, nullptr);
    f->frm12_nameg->setText("次郎");
    f->frm12_namek->setText("ジロウ");
    f->frm12_続柄->setEditText("次男");
    messages_.answer(true);
    f->登録->click();
    f->frm12_bikou->setText("登録後");
    messages_.answer(true);
    f->更新->click();
    expectMessages(kMemberTitle, {kMemberAskRegister, kMemberRegistered, kMemberAsk, kMemberStored});
    EXPECT_EQ(member("次郎", "tblkzk_bikou"), "登録後");
}

// 家族登 shows 一郎 as 長男; 代替当 makes him the head; 家族登's 削除
// answered Yes deletes nothing: the head's own row stays.
TEST_F(StaleWriteTest, MemberDeleteAfterASuccessionKeepsTheNewHeadsRow) {
    家族登* f = memberShown("一郎");
    ASSERT_NE(f, nullptr);
    代替当* s = successionTo("一郎");
    ASSERT_NE(s, nullptr);
    storeSuccession(s, true);
    ASSERT_EQ(member("一郎", "tblkzk_zokugara"), "本人");
    messages_.clear();

    messages_.answer(true);
    f->findChild<QPushButton*>("削除")->click();
    expectMessages(kMemberTitle, {"ﾃﾞｰﾀを削除します。内容を確認して下さい。", records::changedElsewhereMessage});
    EXPECT_EQ(member("一郎", "tblkzk_zokugara"), "本人");
    EXPECT_EQ(household("tbldnk_toshug"), "一郎");
}

}  // namespace

namespace {

const QString kHubAskDelete = "ﾃﾞｰﾀを削除します。内容を確認して下さい。";
const QString kHubDeleted = "指定された檀家さんは削除されました。";
const QString kHubNumberChanged = "登録NOが変更されています。照会からやり直して下さい";

// The hub writes and deletes only the household it last looked up: not one
// whose 照会 failed while the boxes still show the one before, nor another
// branch number typed after the look-up, nor a row another screen added
// under a number the hub found empty or deleted itself.
TEST_F(StaleWriteTest, HubWritesAndDeletesOnlyTheHouseholdItRead) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, tbldnk_bikou) "
        "VALUES (11, 0, '佐藤', 'サトウ', '佐藤一郎', '佐藤の備考'), "
        "(10, 1, '山田', 'ヤマダ', '山田分家', '分家の備考')");
    const auto kept = [this] {
        return column(
            "SELECT tbldnk_no1 || '-' || tbldnk_no2 || '|' || tbldnk_toshug || '|' || tbldnk_bikou "
            "FROM tbl_danka ORDER BY tbldnk_no1, tbldnk_no2");
    };
    const QStringList before = kept();
    ASSERT_EQ(before.size(), 3);
    messages_.clear();

    // 11 typed and looked up while the file is away: the boxes still show 10.
    hub_->frm01_no->setText("11");
    {
        TroubledFile file(dbPath(), FileTrouble::Missing);
        hub_->照会->click();
    }
    ASSERT_EQ(messages_.texts().size(), 1u);
    ASSERT_EQ(hub_->frm01_toshug->text(), "太郎");
    messages_.clear();
    // 更新 and 削除 are refused by the number guard before any question.
    const auto bothRefused = [&](const QString& remarks) {
        hub_->frm01_biko->setText(remarks);
        hub_->更新->click();
        hub_->削除->click();
        expectMessages(kHubTitle, {kHubNumberChanged, kHubNumberChanged});
        EXPECT_EQ(kept(), before);
    };
    bothRefused("照会できず");

    // Branch number 1 typed after the look-up of 10-0.
    hub_->frm01_no->setText("10");
    hub_->照会->click();
    hub_->frm01_eno->setText("1");
    bothRefused("枝番違い");

    // 10-0 deleted here, then stored again by another screen.
    hub_->frm01_eno->setText("0");
    messages_.answer(true);
    hub_->削除->click();
    expectMessages(kHubTitle, {kHubAskDelete, kHubDeleted});
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, tbldnk_toshuk, "
        "tbldnk_yubin, tbldnk_jyusho1, tbldnk_tel, tbldnk_bikou) VALUES (10, 0, '山田', 'ヤマダ', '新当主', "
        "'シントウシュ', '100-0002', '新町1', '03-2222-2222', '他の画面')");
    const QStringList readded = kept();
    changeOnHub("削除後");
    messages_.answer(true);
    hub_->削除->click();
    expectMessages(kHubTitle,
                   {kHubAsk, records::changedElsewhereMessage, kHubAskDelete, records::changedElsewhereMessage});
    EXPECT_EQ(kept(), readded);

    // Once looked up again it is the hub's to change and delete.
    hub_->照会->click();
    changeOnHub("照会後");
    messages_.answer(true);
    hub_->削除->click();
    expectMessages(kHubTitle, {kHubAsk, kHubStored, kHubAskDelete, kHubDeleted});
    EXPECT_EQ(kept(), (QStringList{"10-1|山田分家|分家の備考", "11-0|佐藤一郎|佐藤の備考"}));
}

}  // namespace
