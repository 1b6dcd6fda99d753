// One office day with the household register, walked from the main menu
// through the real screens only: a household is registered, looked up again,
// given three members, listed, handed to a new head, found under its kana tab
// and finally purged. Every step is checked against the database file and
// against the message boxes the user saw.

#include <hand_over_record.h>
#include <households_screens.h>
#include <menu.h>
#include <messages/messages.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/result_grid.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <vector>

#include "test_support.h"

using screens::Screen;
using screens::ScreenRegistry;

namespace {

// Readable failure output: the values as UTF-8 text, one per line.
std::string utf8(const QStringList& values) { return values.join('\n').toStdString(); }

const QString kHubTitle = "檀家 登録";
const QString kMemberTitle = "家族登録";
const QString kSuccessionTitle = "代替り処理";
const QString kPurgeTitle = "檀家の抹消";
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// The household as the user types it: an apostrophe in the name, the
// address and the remarks must travel through every key and save unchanged.
const QString kName = "佐々木 O'Neil";
const QString kKana = "ササキ";
const QString kHead = "佐々木太郎";
const QString kHeadKana = "ササキタロウ";
const QString kPostal = "100-0001";
const QString kAddress1 = "東京都千代田区'一番町";
const QString kAddress2 = "二丁目3";
const QString kTel = "03-1234-5678";
const QString kFax = "03-1234-5679";
const QString kDistrict = "北町";
const QString kRemarks = "先代から'檀家";

// One message box as the user saw it.
struct Box {
    messages::Kind kind;
    QString title;
    QString text;
};
Box question(const QString& title, const QString& text) { return {messages::Kind::YesNo, title, text}; }
Box report(const QString& title, const QString& text) { return {messages::Kind::Exclamation, title, text}; }

QString describe(messages::Kind kind, const QString& title, const QString& text) {
    const QString mark = kind == messages::Kind::YesNo ? "?" : kind == messages::Kind::Exclamation ? "!" : " ";
    return mark + " [" + title + "] " + text;
}

QStringList itemsOf(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QStringList rowOf(const QTableView* grid, int row) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c) out << grid->model()->index(row, c).data().toString();
    return out;
}

class UserRoadTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // What an earlier session left behind: the menu's load must clear it.
        HandOverRecord.HouseholdNo = 42;
        HandOverRecord.HouseholdName = "前の檀家";
        registerFoundationScreens();
        registerHouseholdScreens();
    }

    static Screen* shown(const QString& name) { return ScreenRegistry::instance().find(name); }

    template <typename T>
    static T* child(const Screen* s, const QString& name) {
        T* found = s ? s->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QLineEdit* box(const Screen* s, const QString& name) { return child<QLineEdit>(s, name); }
    static QComboBox* combo(const Screen* s, const QString& name) { return child<QComboBox>(s, name); }

    // A button the user presses: it must be there and enabled.
    static void press(const Screen* s, const QString& name) {
        QPushButton* b = child<QPushButton>(s, name);
        if (!b) return;
        EXPECT_TRUE(b->isEnabled()) << name.toStdString();
        b->click();
        QApplication::processEvents();
    }
    static void choose(const Screen* s, const QString& option) {
        if (QRadioButton* b = child<QRadioButton>(s, option)) b->click();
    }
    // Replaces a box's text the way a user does: select it, type over it.
    static void retype(QLineEdit* edit, const QString& text) {
        if (!edit) return;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeInto(edit, text);
    }
    static void retype(const Screen* s, const QString& name, const QString& text) { retype(box(s, name), text); }
    static void retypeCombo(const Screen* s, const QString& name, const QString& text) {
        if (QComboBox* c = combo(s, name)) retype(c->lineEdit(), text);
    }
    // Picks an entry of a combo box's list.
    static void pickFromList(const Screen* s, const QString& name, const QString& entry) {
        QComboBox* c = combo(s, name);
        if (!c) return;
        const int at = c->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        c->setCurrentIndex(at);
    }
    static void clickLine(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QApplication::processEvents();
    }
    static void clickGridRow(QTableView* view, int row, int column) {
        const QModelIndex cell = view->model()->index(row, column);
        ASSERT_TRUE(cell.isValid());
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }

    // The boxes shown since the last check, compared with what the user
    // should have seen; no question may have gone unanswered or unasked.
    void expectBoxes(const std::vector<Box>& expected, const char* step) {
        QStringList seen, want;
        for (const messages::Shown& s : messages_.shown()) seen << describe(s.kind, s.title, s.text);
        for (const Box& b : expected) want << describe(b.kind, b.title, b.text);
        EXPECT_EQ(utf8(seen), utf8(want)) << step;
        EXPECT_EQ(messages_.unexpectedQuestions(), 0) << step;
        EXPECT_EQ(messages_.pendingAnswers(), 0) << step << ": a scripted answer was not asked for";
        messages_.clear();
    }

    // Fields of the rows a query selects, joined with '|', NULL as "∅".
    QStringList rows(const QString& table, const QStringList& fields, const QString& where = "1") {
        QStringList parts;
        for (const QString& f : fields) parts << "ifnull(" + f + ", '∅')";
        return column("SELECT " + parts.join(" || '|' || ") + " FROM " + table + " WHERE " + where + " ORDER BY rowid");
    }
    QStringList master() {
        return column(
            "SELECT \"マ_区分\" || ':' || \"マ_NO\" || ':' || \"マ_略称\" || ':' || \"マ_名称\" FROM \"マスタ\" "
            "ORDER BY \"マ_区分\", \"マ_NO\"");
    }
    QVariant counter() { return scalar("SELECT tblno_sumino FROM tbl_hatsuban WHERE tblno_key2 = '檀家'"); }
    int count(const QString& table) { return scalar("SELECT count(*) FROM " + table).toInt(); }

    // One member on the family-member screen: the boxes keep what the last
    // registration left, so the user types over every one he needs.
    struct NewMember {
        QString name;
        QString kana;
        QStringList birth;  // era (picked from the list), year, month, day; empty: none
        QString relationship;
        bool fromList;  // relationship picked from the list, else typed
        bool apart;
        QString address1;
        QString remarks;
    };
    void enterMember(const Screen* s, const NewMember& m) {
        retype(s, "frm12_nameg", m.name);
        retype(s, "frm12_namek", m.kana);
        if (m.birth.isEmpty()) {
            for (const char* part : {"生年元号", "生年", "生年月", "生年日"}) retypeCombo(s, part, {});
        } else {
            pickFromList(s, "生年元号", m.birth[0]);
            retypeCombo(s, "生年", m.birth[1]);
            retypeCombo(s, "生年月", m.birth[2]);
            retypeCombo(s, "生年日", m.birth[3]);
        }
        if (m.fromList)
            pickFromList(s, "frm12_続柄", m.relationship);
        else
            retypeCombo(s, "frm12_続柄", m.relationship);
        choose(s, m.apart ? "frm12_bekkyo" : "frm12_dohkyo");
        retype(s, "frm12_jyusho1", m.address1);
        retype(s, "frm12_bikou", m.remarks);
    }
};

const QStringList kMemberFields = {
    "tblkzk_no1",       "tblkzk_dnknameg", "tblkzk_dnknamek", "tblkzk_nameg",   "tblkzk_namek",    "tblkzk_sei_gname",
    "tblkzk_sei_gyy",   "tblkzk_sei_gmm",  "tblkzk_sei_gdd",  "tblkzk_sei_ymd", "tblkzk_zokugara", "tblkzk_dohkyokbn",
    "tblkzk_seishikbn", "tblkzk_yubin",    "tblkzk_jusho1",   "tblkzk_jusho2",  "tblkzk_tel",      "tblkzk_fax",
    "tblkzk_chiku",     "tblkzk_bikou",    "tblkzk_kanaidx",  "tblkzk_add_ymd"};

TEST_F(UserRoadTest, HouseholdFromRegistrationThroughSuccessionToPurge) {
    auto& registry = ScreenRegistry::instance();

    // --- The menu; its household button opens an empty hub. ---------------
    Screen* menu = registry.open("メニュー");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->windowTitle(), "メニュー");
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);
    EXPECT_TRUE(HandOverRecord.HouseholdName.isEmpty());
    // Screens of later subsystems are not in this program yet.
    EXPECT_FALSE(child<QPushButton>(menu, "檀家一括登録")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(menu, "お墓一覧")->isEnabled());

    press(menu, "檀家登録");
    Screen* hub = shown("檀家登");
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->windowTitle(), "檀家登録");
    EXPECT_EQ(box(hub, "frm01_no")->text(), "0") << "nothing looked up: the menu cleared the record";
    EXPECT_EQ(box(hub, "frm01_eno")->text(), "0");
    // The household screens opened from the hub are all in this program;
    // the death-register, service and grave screens are not yet.
    for (const QString name : {"家族一覧", "家族登録", "代替り"})
        EXPECT_TRUE(child<QPushButton>(hub, name)->isEnabled()) << name.toStdString();
    for (const QString name : {"過去帳一覧", "過去帳登録", "お墓登録", "法要一覧", "回忌外"})
        EXPECT_FALSE(child<QPushButton>(hub, name)->isEnabled()) << name.toStdString();
    expectBoxes({}, "menu and empty hub");

    // --- Registration under number 1. --------------------------------------
    typeInto(box(hub, "frm01_dankag"), kName);
    typeInto(box(hub, "frm01_dankak"), kKana);
    choose(hub, "frm01_dnkkbn2");  // 一般
    typeInto(box(hub, "frm01_yubinno"), kPostal);
    typeInto(box(hub, "frm01_jyusho1"), kAddress1);
    typeInto(box(hub, "frm01_jyusho2"), kAddress2);
    typeInto(box(hub, "frm01_tel"), kTel);
    typeInto(box(hub, "frm01_fax"), kFax);
    typeInto(combo(hub, "frm01_地区")->lineEdit(), kDistrict);  // not in the code master yet
    typeInto(box(hub, "frm01_toshug"), kHead);
    typeInto(box(hub, "frm01_toshuk"), kHeadKana);
    typeInto(box(hub, "frm01_biko"), kRemarks);
    choose(hub, "frm01_haka_soto");  // 境外
    messages_.answers({true});
    press(hub, "登録");

    expectBoxes({question(kHubTitle, "入力された内容で檀家さんを登録します。内容を確認して下さい。")},
                "registration: the question and no completion message");
    EXPECT_EQ(box(hub, "frm01_no")->text(), "1");
    EXPECT_EQ(
        utf8(rows("tbl_danka", {"tbldnk_no1", "tbldnk_no2", "tbldnk_nameg", "tbldnk_namek", "tbldnk_dnkkbn",
                                "tbldnk_toshug", "tbldnk_toshuk", "tbldnk_yubin", "tbldnk_jyusho1", "tbldnk_jyusho2",
                                "tbldnk_tel", "tbldnk_fax", "tbldnk_chiku", "tbldnk_bikou", "tbldnk_kanaidx",
                                "tbldnk_haka_basho", "tbldnk_oyano", "tbldnk_bunkekbn", "tbldnk_addymd"})),
        utf8({QStringList{"1", "0", kName, kKana, "一般", kHead, kHeadKana, kPostal, kAddress1, kAddress2, kTel, kFax,
                          kDistrict, kRemarks, "サ", "境外", "0", "0", kToday}
                  .join('|')}));
    EXPECT_EQ(utf8(rows("tbl_hatsuban", {"tblno_key1", "tblno_key2", "tblno_sumino", "tblno_edano"})),
              utf8({"0|檀家|1|0"}));
    EXPECT_EQ(utf8(master()), utf8({"1:1:本人:本人", "2:1:北町:北町"})) << "the typed district is learnt";
    for (const QString list : {"frm01_haka_no", "frm01_haka_banchi", "frm01_haka_banchi2", "frm01_haka_bohyo"})
        EXPECT_EQ(child<QListWidget>(hub, list)->count(), 0) << list.toStdString();

    // --- Closed and opened again from the menu, then looked up. -----------
    press(hub, "終了");
    EXPECT_EQ(shown("檀家登"), nullptr);
    press(menu, "檀家登録");
    hub = shown("檀家登");
    ASSERT_NE(hub, nullptr);
    // The menu writes nothing: the hub starts on the household it stored.
    EXPECT_EQ(box(hub, "frm01_no")->text(), "1");
    retype(hub, "frm01_no", "1");
    press(hub, "照会");
    const std::vector<std::pair<const char*, QString>> stored = {
        {"frm01_dankag", kName},      {"frm01_dankak", kKana},     {"frm01_no", "1"},
        {"frm01_eno", "0"},           {"frm01_yubinno", kPostal},  {"frm01_jyusho1", kAddress1},
        {"frm01_jyusho2", kAddress2}, {"frm01_tel", kTel},         {"frm01_fax", kFax},
        {"frm01_toshug", kHead},      {"frm01_toshuk", kHeadKana}, {"frm01_biko", kRemarks},
    };
    for (const auto& [name, text] : stored) EXPECT_EQ(box(hub, name)->text(), text) << name;
    EXPECT_EQ(combo(hub, "frm01_地区")->currentText(), kDistrict);
    EXPECT_TRUE(child<QRadioButton>(hub, "frm01_dnkkbn2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(hub, "frm01_haka_soto")->isChecked());
    EXPECT_EQ(child<QListWidget>(hub, "frm01_haka_no")->count(), 0);
    expectBoxes({}, "look-up");

    // --- Three members on the family-member screen. -----------------------
    press(hub, "家族登録");
    Screen* member = shown("家族登");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->windowTitle(), "家族情報");
    EXPECT_EQ(box(member, "frm12_no")->text(), "1");
    EXPECT_EQ(box(member, "frm12_dankag")->text(), kName);
    EXPECT_EQ(box(member, "frm12_toshunameg")->text(), kHead);
    // A new member starts from the household's name and address.
    EXPECT_EQ(box(member, "frm12_nameg")->text(), kName);
    EXPECT_EQ(box(member, "frm12_namek")->text(), kKana);
    EXPECT_EQ(box(member, "frm12_jyusho1")->text(), kAddress1);
    EXPECT_EQ(combo(member, "frm12_地区")->currentText(), kDistrict);
    EXPECT_EQ(child<QListWidget>(member, "frm12_meibo")->count(), 0);

    const std::vector<NewMember> family = {
        // An era date; a relationship the code master does not know yet.
        {"佐々木花子", "ササキハナコ", {"昭和", "50", "4", "1"}, "妻", false, false, kAddress1, ""},
        // No birth date after one with a date: the Western date must not
        // stay behind from the member before.
        {kHead, kHeadKana, {}, "本人", true, false, kAddress1, ""},
        {"佐々木一郎", "ササキイチロウ", {"平成", "2", "3", "4"}, "長男", false, true, "大阪市北区", "長男'備考"},
    };
    for (const NewMember& m : family) {
        enterMember(member, m);
        messages_.answers({true});
        press(member, "登録");
        expectBoxes({question(kMemberTitle, "入力された内容で家族の登録をします。内容を確認して下さい。"),
                     report(kMemberTitle, "入力された内容で家族は登録されました。")},
                    m.name.toUtf8().constData());
    }
    EXPECT_EQ(
        utf8(rows("tbl_kazoku", kMemberFields)),
        utf8({QStringList{"1",          kName, kKana, "佐々木花子", "ササキハナコ", "昭和",    "50",      "4",  "1",
                          "1975-04-01", "妻",  "0",   "0",          kPostal,        kAddress1, kAddress2, kTel, kFax,
                          kDistrict,    "",    "サ",  kToday}
                  .join('|'),
              QStringList{"1", kName, kKana,   kHead,     kHeadKana, "",   "",   "",        "", "∅",  "本人",
                          "0", "0",   kPostal, kAddress1, kAddress2, kTel, kFax, kDistrict, "", "サ", kToday}
                  .join('|'),
              QStringList{
                  "1",          kName,       kKana, "佐々木一郎", "ササキイチロウ", "平成",       "2",       "3",  "4",
                  "1990-03-04", "長男",      "1",   "0",          kPostal,          "大阪市北区", kAddress2, kTel, kFax,
                  kDistrict,    "長男'備考", "サ",  kToday}
                  .join('|')}));
    // Both typed relationships are learnt, the known district is not again.
    EXPECT_EQ(utf8(master()), utf8({"1:1:本人:本人", "1:2:妻:妻", "1:3:長男:長男", "2:1:北町:北町"}));
    EXPECT_EQ(utf8(itemsOf(child<QListWidget>(member, "frm12_meibo"))), utf8({kHead, "佐々木花子", "佐々木一郎"}));
    EXPECT_EQ(utf8(itemsOf(child<QListWidget>(member, "frm12_mzkgr"))), utf8({"本人", "妻", "長男"}));
    press(member, "終了");
    EXPECT_EQ(shown("家族登"), nullptr);

    // --- The family list, and one member opened from it and waited for. ---
    press(hub, "家族一覧");
    Screen* familyList = shown("家族一");
    ASSERT_NE(familyList, nullptr);
    EXPECT_EQ(familyList->windowTitle(), "家族一覧");
    const std::vector<std::pair<const char*, QString>> header = {
        {"frm21_dankag", kName}, {"frm12_yubinno", kPostal}, {"frm12_jyusho1", kAddress1}, {"frm12_jyusho2", kAddress2},
        {"frm12_tel", kTel},     {"frm12_chiku", kDistrict}, {"frm12_bikou", kRemarks},
    };
    for (const auto& [name, text] : header) EXPECT_EQ(box(familyList, name)->text(), text) << name;
    auto* grid = child<widgets::ResultGrid>(familyList, "frm21_tbl");
    ASSERT_NE(grid, nullptr);
    const int year = QDate::currentDate().year();
    const std::vector<QStringList> listed = {
        {"当主", "氏名", "続柄", "生死", "生年月日", "年齢", "同居", "住所", "備考"},
        // No birth date: first, with no date and no age.
        {"当主", kHead, "本人", "", "", "", "同", "", ""},
        {"", "佐々木花子", "妻", "", "昭和50年4月1日", QString::number(year - 1975), "同", "", ""},
        {"", "佐々木一郎", "長男", "", "平成2年3月4日", QString::number(year - 1990), "別", "大阪市北区", "長男'備考"},
        QStringList(9, QString()),
    };
    for (int r = 0; r < static_cast<int>(listed.size()); ++r)
        EXPECT_EQ(utf8(grid->rowTexts(r)), utf8(listed[r])) << "family list row " << r;
    expectBoxes({}, "family list");

    bool memberShown = false;
    registry.setModalHook([&](Screen& s) {
        if (s.screenName() != "家族登") return;
        memberShown = true;
        EXPECT_TRUE(s.shownModally());
        EXPECT_EQ(box(&s, "frm12_nameg")->text(), "佐々木花子");
        EXPECT_EQ(box(&s, "frm12_namek")->text(), "ササキハナコ");
        EXPECT_EQ(combo(&s, "生年元号")->currentText(), "昭和");
        EXPECT_EQ(combo(&s, "生年")->currentText(), "50");
        EXPECT_EQ(box(&s, "生年日YMD")->text(), "1975/04/01");
        EXPECT_EQ(combo(&s, "frm12_続柄")->currentText(), "妻");
        press(&s, "終了");
    });
    clickGridRow(grid->view(), 1, 1);  // grid row 2: 佐々木花子
    press(familyList, "個別照会");
    registry.setModalHook({});
    EXPECT_TRUE(memberShown);
    EXPECT_EQ(shown("家族登"), nullptr);
    EXPECT_EQ(grid->text(2, 1), "佐々木花子") << "page 1 again after the member screen closed";
    expectBoxes({}, "member opened from the family list");
    press(familyList, "終了");

    // --- Succession: the eldest son becomes the head. ---------------------
    press(hub, "代替り");
    Screen* succession = shown("代替当");
    ASSERT_NE(succession, nullptr);
    EXPECT_EQ(succession->windowTitle(), "代替・当主");
    EXPECT_EQ(box(succession, "frm01_no")->text(), "1");
    EXPECT_EQ(box(succession, "frm01_dankag")->text(), kName);
    EXPECT_TRUE(child<QRadioButton>(succession, "frm01_dnkkbn2")->isChecked());
    EXPECT_EQ(box(succession, "frm01_jyusho1")->text(), kAddress1);
    EXPECT_TRUE(box(succession, "frm01_toshuk")->text().isEmpty());
    auto* candidates = child<QListWidget>(succession, "frm01_toshug");
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(utf8(itemsOf(candidates)), utf8({"佐々木花子", kHead, "佐々木一郎"}));
    EXPECT_EQ(utf8(itemsOf(child<QListWidget>(succession, "frm01_tsh_zkgr"))), utf8({"妻", "本人", "長男"}));

    clickLine(candidates, "佐々木一郎");
    // His own row replaces the household's contact data.
    EXPECT_EQ(box(succession, "frm01_toshuk")->text(), "ササキイチロウ");
    EXPECT_EQ(box(succession, "frm01_jyusho1")->text(), "大阪市北区");
    EXPECT_EQ(box(succession, "frm01_biko")->text(), "長男'備考");
    retype(succession, "frm01_biko", "当主交代'済");  // the user corrects the remarks
    messages_.answers({true, true});
    press(succession, "更新");
    expectBoxes({question(kSuccessionTitle, "入力された内容で檀家さんを変更しますか？"),
                 report(kSuccessionTitle, "入力された内容で檀家さんは更新されました。"),
                 report(kSuccessionTitle, "入力された内容で家族は更新されました。"),
                 question(kSuccessionTitle, "その他の家族の続柄も変更しますか？")},
                "succession");
    EXPECT_EQ(utf8(rows("tbl_danka",
                        {"tbldnk_nameg", "tbldnk_namek", "tbldnk_dnkkbn", "tbldnk_toshug", "tbldnk_toshuk",
                         "tbldnk_yubin", "tbldnk_jyusho1", "tbldnk_jyusho2", "tbldnk_tel", "tbldnk_fax", "tbldnk_chiku",
                         "tbldnk_bikou", "tbldnk_kanaidx", "tbldnk_haka_basho", "tbldnk_addymd"})),
              utf8({QStringList{kName, kKana, "一般", "佐々木一郎", "ササキイチロウ", kPostal, "大阪市北区", kAddress2,
                                kTel, kFax, kDistrict, "当主交代'済", "サ", "境外", kToday}
                        .join('|')}));
    EXPECT_EQ(utf8(rows("tbl_kazoku", {"tblkzk_nameg", "tblkzk_zokugara", "tblkzk_dohkyokbn", "tblkzk_seishikbn",
                                       "tblkzk_jusho1", "tblkzk_bikou", "tblkzk_sei_ymd"})),
              utf8({"佐々木花子|妻|0|0|" + kAddress1 + "||1975-04-01", kHead + "|本人|0|0|" + kAddress1 + "||∅",
                    "佐々木一郎|本人|0|0|大阪市北区|当主交代'済|1990-03-04"}))
        << "the new head lives with the household now; the former head's row is untouched";
    EXPECT_EQ(count("\"マスタ\""), 4) << "the succession learns nothing";

    // Yes to the follow-up: the family-member screen opens on the household
    // with its new head, and the former head becomes 父.
    member = shown("家族登");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(box(member, "frm12_toshunameg")->text(), "佐々木一郎");
    EXPECT_EQ(utf8(itemsOf(child<QListWidget>(member, "frm12_mzkgr"))), utf8({"本人", "妻", "本人"}));
    // The record still names the member the family list opened last.
    EXPECT_EQ(box(member, "frm12_nameg")->text(), "佐々木花子");
    clickLine(child<QListWidget>(member, "frm12_meibo"), kHead);
    EXPECT_EQ(box(member, "frm12_nameg")->text(), kHead);
    EXPECT_TRUE(box(member, "生年日YMD")->text().isEmpty());
    retypeCombo(member, "frm12_続柄", "父");
    messages_.answers({true});
    press(member, "更新");
    expectBoxes({question(kMemberTitle, "入力された内容で家族を変更します。内容を確認して下さい。"),
                 report(kMemberTitle, "入力された内容で家族は更新されました。")},
                "former head's relationship");
    EXPECT_EQ(utf8(rows("tbl_kazoku", {"tblkzk_zokugara", "tblkzk_sei_ymd", "tblkzk_sei_gname", "tblkzk_seishikbn"},
                        "tblkzk_nameg = '" + kHead + "'")),
              utf8({"父|∅||0"}));
    EXPECT_EQ(utf8(itemsOf(child<QListWidget>(member, "frm12_mzkgr"))), utf8({"父", "妻", "本人"}));
    EXPECT_EQ(utf8(master()), utf8({"1:1:本人:本人", "1:2:妻:妻", "1:3:長男:長男", "1:4:父:父", "2:1:北町:北町"}));
    press(member, "終了");
    press(succession, "終了");

    // --- The kana-tabbed list: the household is under さ. ------------------
    // The hub was not refreshed by the succession and still shows the
    // former head.
    EXPECT_EQ(box(hub, "frm01_toshug")->text(), kHead);
    press(menu, "一覧表示");
    Screen* list = shown("檀家一覧");
    ASSERT_NE(list, nullptr);
    list->resize(1100, 600);
    QApplication::processEvents();
    expectBoxes({}, "household list");
    auto* tabs = child<QTabWidget>(list, "SSTab1");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tabText(2), "さ");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    QApplication::processEvents();
    ASSERT_EQ(tabs->currentIndex(), 2);
    for (int t = 1; t <= 11; ++t) {
        auto* g = child<QTableView>(list, QString("DBGrid%1").arg(t));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->model()->rowCount(), t == 3 ? 1 : 0) << "tab " << t;
    }
    auto* saGrid = child<QTableView>(list, "DBGrid3");
    EXPECT_EQ(utf8(rowOf(saGrid, 0)),
              utf8({"1", kName, kKana, "佐々木一郎", kDistrict, "大阪市北区", kTel, "当主交代'済"}));

    clickGridRow(saGrid, 0, 3);
    HandOverRecord.HeadName = "残らない";
    Screen* hubBefore = hub;
    press(list, "照会");
    EXPECT_EQ(HandOverRecord.HouseholdNo, 1);
    EXPECT_EQ(HandOverRecord.HouseholdNo2, 0);
    EXPECT_EQ(HandOverRecord.HouseholdName, kName);
    EXPECT_TRUE(HandOverRecord.HeadName.isEmpty()) << "the record is cleared before the hand-over";
    // The open hub is brought to the front without loading again.
    EXPECT_EQ(shown("檀家登"), hubBefore);
    EXPECT_EQ(box(hub, "frm01_toshug")->text(), kHead);
    press(hub, "照会");
    EXPECT_EQ(box(hub, "frm01_toshug")->text(), "佐々木一郎");
    EXPECT_EQ(box(hub, "frm01_toshuk")->text(), "ササキイチロウ");
    EXPECT_EQ(box(hub, "frm01_jyusho1")->text(), "大阪市北区");
    EXPECT_EQ(box(hub, "frm01_biko")->text(), "当主交代'済");

    // Closed, the hub opens from the list on the picked household.
    press(hub, "終了");
    press(list, "照会");
    hub = shown("檀家登");
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(box(hub, "frm01_no")->text(), "1");
    EXPECT_EQ(box(hub, "frm01_dankag")->text(), kName);
    EXPECT_EQ(box(hub, "frm01_toshug")->text(), "佐々木一郎");
    EXPECT_TRUE(child<QRadioButton>(hub, "frm01_haka_soto")->isChecked());
    press(list, "終了");
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0) << "the list's 終了 lets the next hub start empty";
    expectBoxes({}, "hub from the household list");

    // --- The purge, every question answered Yes. --------------------------
    messages_.answers({true, true, true, true, true, true});
    press(hub, "檀家抹消");
    expectBoxes(
        {
            question(kHubTitle, "檀家さんに関する全ての情報を抹消します。内容を確認して下さい。"),
            question(kPurgeTitle, "檀家さんの情報を抹消しますか　？"),
            report(kPurgeTitle, "指定された檀家さんは削除されました。"),
            question(kPurgeTitle, "檀家さんの家族情報を抹消しますか　？"),
            report(kPurgeTitle, "指定された檀家の家族は削除されました。"),
            question(kPurgeTitle, "檀家さんの法要情報を抹消しますか　？"),
            // No service and no death-register row at all in the file.
            report(kPurgeTitle, "指定された檀家の法要を読めません。DBの整合性を確認して下さい"),
            question(kPurgeTitle, "檀家さんの過去帳を抹消しますか　？"),
            report(kPurgeTitle, "指定された檀家の過去帳を読めません。DBの整合性を確認して下さい"),
            question(kPurgeTitle, "檀家さんのお墓情報を抹消しますか　？"),
            report(kPurgeTitle, "指定された檀家さんのお墓はありません。登録内容を確認して下さい"),
        },
        "purge");
    EXPECT_EQ(count("tbl_danka"), 0);
    EXPECT_EQ(count("tbl_kazoku"), 0);
    EXPECT_EQ(count("tbl_ohaka"), 0);
    EXPECT_EQ(counter().toInt(), 1) << "the number stays used";
    EXPECT_EQ(count("\"マスタ\""), 5) << "learnt code-master entries stay";
    // The hub is not refreshed; a new look-up finds nothing.
    EXPECT_EQ(box(hub, "frm01_dankag")->text(), kName);
    press(hub, "照会");
    expectBoxes({report(kHubTitle, "指定された檀家番号は登録されていません。確認して下さい")},
                "look-up after the purge");
    EXPECT_NE(shown("メニュー"), nullptr) << "the menu stayed open all along";
}

}  // namespace
