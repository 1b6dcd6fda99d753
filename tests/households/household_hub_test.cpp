/*
 * Drives the household screen through its own widgets, typing into boxes and clicking buttons, and
 * after each step compares the database rows, the global HandOverRecord and the messages shown. A
 * test inserts its rows and sets HandOverRecord.HouseholdNo before it opens the screen, because
 * loading reads that number and looks the household up. The answer to a question has to be set
 * before the click that asks it, and expectOnlyMessages empties the message log after comparing
 * it, so that the next step is judged by itself. The later tests lock, damage or replace the
 * database file before or after the screen opens, and then check what the next click does.
 */
#include <database/database.h>
#include <database/row_set.h>
#include <hand_over_record.h>
#include <household_hub.h>
#include <hub_screens.h>
#include <record_columns.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <widgets/field_style.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

#include "test_support.h"

using screens::ScreenRegistry;

namespace {

// Readable failure output: the values as UTF-8 text, one per line.
std::string utf8(const QStringList& values) { return values.join('\n').toStdString(); }
// Joining hides one difference: an empty list and a list holding one empty string both give an
// empty text.
std::string utf8(const std::vector<QString>& values) { return utf8(QStringList(values.begin(), values.end())); }

// expectOnlyMessages demands this title of the messages it finds. It has a space in it, unlike the
// window title that the layout test checks.
const QString kTitle = "檀家 登録";
const QString kCheckFailed = "ﾃﾞｰﾀにｴﾗｰがあり登録出来ません。入力した内容をﾁｪｯｸしてください";
const QString kNotRegistered = "指定された檀家番号は登録されていません。確認して下さい";
const QString kAlreadyRegistered = "指定された檀家番号は既に登録されています";
// Expected when the number box differs from the household the screen itself looked up or stored,
// even if a row with the typed number exists.
const QString kNumberChanged = "登録NOが変更されています。照会からやり直して下さい";
// Expected when the number guard has passed and the question was answered yes, but the row has
// meanwhile gone from the table. A failed 照会 gives kNotRegistered instead.
const QString kUnreadable = "指定された檀家番号を読めませんません。DBの整合性を確認して下さい";
const QString kNumberUnfit = "登録番号は 0～32767 の半角数字で入力して下さい";
const QString kRegisterQuestion = "入力された内容で檀家さんを登録します。内容を確認して下さい。";
const QString kChangeQuestion = "入力された内容で檀家さんを変更します。内容を確認して下さい。";
const QString kDeleteQuestion = "ﾃﾞｰﾀを削除します。内容を確認して下さい。";
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// frm01_jyusho2, frm01_fax and frm01_biko are left out because a registration goes through with
// them empty, as the tests that only call fillRequired show.
const QStringList kRequired = {"frm01_dankag", "frm01_dankak", "frm01_yubinno", "frm01_jyusho1",
                               "frm01_tel",    "frm01_toshug", "frm01_toshuk"};

// A screen that a hub button opens, standing in for the real one: it notes
// what HandOverRecord held when it loaded.
struct StubScreen : screens::Screen {
    explicit StubScreen(const QString& name) : Screen(name, name) {}
    // A copy, because tests alter HandOverRecord again after the screen has loaded, and seen has
    // to keep the values of that moment.
    void load() override { seen = HandOverRecord; }
    HandOverRecordFields seen;
};

// hub_ is null until openHub has run, and the finders below dereference it, so a test opens the
// screen before it touches a box, list or button.
class HubTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The record is global and outlives a test. Without the reset, a number left by an earlier
        // test would be looked up when the next one opens the screen.
        ResetHandOverRecord();
        registerHubScreens();
    }

    // Set HandOverRecord.HouseholdNo before this call. With 0 the screen opens empty and without a
    // message; with 12 it shows household 12 straight away. Another call after resetScreens and
    // registerHubScreens replaces hub_.
    screens::Screen* openHub() {
        hub_ = ScreenRegistry::instance().open("檀家登");
        return hub_;
    }
    // findChild returns null for a name that does not exist, and the callers of these finders
    // mostly use the result unchecked; click is the one helper that tests for null first.
    QLineEdit* box(const QString& name) const { return hub_->findChild<QLineEdit*>(name); }
    QComboBox* district() const { return hub_->findChild<QComboBox*>("frm01_地区"); }
    QRadioButton* option(const QString& name) const { return hub_->findChild<QRadioButton*>(name); }
    QListWidget* list(const QString& name) const { return hub_->findChild<QListWidget*>(name); }
    QPushButton* button(const QString& name) const { return hub_->findChild<QPushButton*>(name); }
    // A failed ASSERT leaves this helper only, and the calling test goes on. Qt also ignores
    // click() on a disabled button, so a disabled button shows up as a missing message or a
    // missing screen in the checks that follow.
    void click(const QString& name) const {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    void type(const QString& name, const QString& text) const {
        // Key events carry Latin-1 text only; the rest arrives as the input
        // method would commit it.
        QLineEdit* b = box(name);
        // Replaces the old contents instead of adding to them; an empty text therefore just
        // empties the box.
        b->clear();
        bool latin = true;
        // The bound is ASCII, narrower than Latin-1: "123-4567" is typed key by key, while
        // "ｵﾌﾞﾗｲｴﾝ" and also "Ünïcödé" are set in one piece.
        for (QChar c : text) latin = latin && c.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(b, text);
        else
            b->setText(text);
    }
    void fillRequired() const {
        // The last three characters of the box name make the values differ: frm01_dankag gets 値kag
        // and frm01_tel gets 値tel, so a value stored in the wrong column would be noticed.
        for (const QString& name : kRequired) box(name)->setText("値" + name.right(3));
    }
    // Keeps the order of the rows, so a comparison with it checks the sorting of a list as well as
    // its contents.
    QStringList lines(const QString& name) const {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i) out << list(name)->item(i)->text();
        return out;
    }
    // extra is a second statement, run after the insert, for values that householdSql fixes for
    // each household.
    void addHousehold(int no, int no2, const QString& name, const QString& extra = {}) {
        sql(householdSql(no, no2, name));
        if (!extra.isEmpty()) sql(extra);
    }
    // Kept apart from addHousehold so that the same row can also be written into a differently
    // laid out file. The name is pasted between quotes and must not contain an apostrophe. The
    // parent number 7, the '1' after it and the date 2001-02-03 are there to show that a change
    // leaves them alone.
    static QString householdSql(int no, int no2, const QString& name) {
        return QString(
                   "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_dnkkbn, "
                   "tbldnk_toshug, tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, tbldnk_jyusho2, tbldnk_tel, "
                   "tbldnk_fax, tbldnk_chiku, tbldnk_bikou, tbldnk_kanaidx, tbldnk_haka_basho, tbldnk_oyano, "
                   "tbldnk_bunkekbn, tbldnk_addymd) VALUES (%1, %2, '%3', 'ヤマダ', '檀家', '山田一郎', "
                   "'ヤマダイチロウ', '100-0001', '東京都千代田区', '一番地', '03-1111-2222', '03-1111-3333', "
                   "'北', '備考', 'ヤ', '境内', 7, '1', '2001-02-03')")
            .arg(no)
            .arg(no2)
            .arg(name);
    }
    // arg(no) replaces each %1, so plot 3 gets 区3 and 番3 and its row can be recognised in the four
    // lists. The marker decides the place in the lists, and a disposed value of 1 keeps the plot
    // out of them.
    void addPlot(int no, int household, const QString& marker, int disposed = 0) {
        sql(QString("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, "
                    "tblhak_bohyo_mei, tblhak_haiki_kbn) VALUES (%1, '区%1', '番%1', %2, '%3', %4)")
                .arg(no)
                .arg(household)
                .arg(marker)
                .arg(disposed));
    }
    // last is the number issued last, so the next registration proposes last + 1: after
    // setCounter(4) it is 5.
    void setCounter(int last) { sql(QString("INSERT INTO tbl_hatsuban VALUES (0, '檀家', %1, 0)").arg(last)); }
    QVariant counter() { return scalar("SELECT tblno_sumino FROM tbl_hatsuban WHERE tblno_key2 = '檀家'"); }
    // field is pasted in as an expression, which is why count(*) and length(tbldnk_bikou) work
    // here too. count(*) gives 0 for a missing household, where a plain column has no row to read.
    QVariant household(int no, const QString& field) {
        return scalar(QString("SELECT %1 FROM tbl_danka WHERE tbldnk_no1 = %2").arg(field).arg(no));
    }
    int households() { return scalar("SELECT count(*) FROM tbl_danka").toInt(); }
    // Compares the texts in the order they were shown, so a question has to be listed before the
    // result that follows it. An empty list asserts silence. Because the log is emptied at the
    // end, two calls in a row do not see the same message twice.
    void expectOnlyMessages(const std::vector<QString>& texts) {
        EXPECT_EQ(utf8(messages_.texts()), utf8(texts));
        for (const messages::Shown& shown : messages_.shown()) EXPECT_EQ(shown.title, kTitle);
        EXPECT_EQ(messages_.unexpectedQuestions(), 0);
        messages_.clear();
    }

    screens::Screen* hub_ = nullptr;
};

TEST_F(HubTest, LayoutColoursLimitsAndTabOrder) {
    // The columns are マ_区分, マ_NO, マ_略称 and マ_名称. The third row has 区分 1 and must stay out of the
    // districts, and the short name, not the full one, is what the combo box shows.
    sql("INSERT INTO マスタ VALUES (2, 1, '北', '北地区'), (2, 2, '南', '南地区'), (1, 5, '長男', '長男')");
    openHub();
    EXPECT_EQ(hub_->windowTitle(), "檀家登録");
    EXPECT_EQ(box("frm01_no")->text(), "0");
    EXPECT_EQ(box("frm01_eno")->text(), "0");
    EXPECT_TRUE(option("frm01_dnkkbn1")->isChecked());
    EXPECT_TRUE(option("frm01_haka_nai")->isChecked());
    QStringList districts;
    for (int i = 0; i < district()->count(); ++i) districts << district()->itemText(i);
    EXPECT_EQ(utf8(districts), utf8(QStringList({"北", "南"})));

    // These limits bound typing only. A longer text read from the table must still fit into the
    // box, as the test with the 40000-character note shows.
    const std::map<QString, int> limits = {
        {"frm01_dankag", 20},  {"frm01_dankak", 20},  {"frm01_no", 5},    {"frm01_yubinno", 8},
        {"frm01_jyusho1", 25}, {"frm01_jyusho2", 25}, {"frm01_tel", 15},  {"frm01_fax", 15},
        {"frm01_toshug", 25},  {"frm01_toshuk", 25},  {"frm01_biko", 25},
    };
    for (const auto& [name, limit] : limits) EXPECT_EQ(field_style::typedLimit(box(name)), limit) << name.toStdString();
    // The flag is a hint to the input method and rejects nothing, so unfit text can still get into
    // the number boxes and is tested separately.
    for (const QString name : {"frm01_no", "frm01_eno", "frm01_yubinno", "frm01_tel", "frm01_fax"})
        EXPECT_TRUE(box(name)->inputMethodHints() & Qt::ImhLatinOnly) << name.toStdString();

    const QStringList red = {"檀家名", "カナ",     "登録番号", "檀家区分",  "郵便番号",
                             "住所1",  "電話番号", "当主氏名", "カナシメイ"};
    const QStringList blue = {"管理番号", "お墓区画（場所）", "区画番地", "墓標"};
    const QStringList plain = {"家", "2", "FAX", "地区", "備考", "お墓"};
    // A label whose text is in none of the three lists fails the test, so a label added to the
    // screen needs an entry in one of them.
    for (QLabel* label : hub_->findChildren<QLabel*>()) {
        const QColor colour = field_style::textColour(label);
        // Plain labels have to keep the screen's own text colour; the two lines below override it
        // for the coloured ones.
        QColor expected = hub_->palette().color(QPalette::Text);
        if (red.contains(label->text())) expected = QColor(255, 0, 0);
        if (blue.contains(label->text())) expected = QColor(0, 0, 255);
        if (red.contains(label->text()) || blue.contains(label->text()) || plain.contains(label->text())) {
            EXPECT_EQ(colour, expected) << label->text().toStdString();
        } else {
            ADD_FAILURE() << "unexpected label " << label->text().toStdString();
        }
    }
    auto* classFrame = hub_->findChild<QGroupBox*>("Frame2");
    EXPECT_EQ(classFrame->title(), "区分");
    EXPECT_EQ(classFrame->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Qt passes a widget's palette down to its children, so red set for a frame title could reach
    // the option buttons as well. This option must keep a different colour.
    EXPECT_NE(option("frm01_dnkkbn1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(hub_->findChild<QGroupBox*>("Frame1")->title(), "場所");
    for (const QString name : {"frm01_haka_no", "frm01_haka_banchi", "frm01_haka_banchi2", "frm01_haka_bohyo"})
        EXPECT_EQ(field_style::background(list(name)), QColor(224, 224, 224)) << name.toStdString();

    // The key is the object name and the value is the visible caption. They can differ, as 代替り
    // shows 代替処理, and the runs of spaces are part of the compared text.
    const std::map<QString, QString> captions = {
        {"法要一覧", "法要一覧"},
        {"回忌外", "   回忌外       法要"},
        {"代替り", "代替処理"},
        {"過去帳一覧", "  過去帳        一覧"},
        {"過去帳登録", "  過去帳        登録"},
        {"お墓登録", "お墓登録"},
        {"家族一覧", "家族一覧"},
        {"家族登録", "家族登録"},
        {"登録", "登録"},
        {"照会", "照会"},
        {"更新", "更新"},
        {"檀家抹消", "檀家抹消"},
        {"削除", "削除"},
        {"終了", "終了"},
    };
    for (const auto& [name, caption] : captions) {
        ASSERT_NE(button(name), nullptr) << name.toStdString();
        EXPECT_EQ(button(name)->text(), caption);
    }

    QStringList order;
    for (QWidget* w : field_style::tabOrder(hub_)) order << w->objectName();
    const QStringList entries = {"frm01_dankag",  "frm01_dankak",  "frm01_no",      "frm01_eno",
                                 "frm01_yubinno", "frm01_jyusho1", "frm01_jyusho2", "frm01_tel",
                                 "frm01_fax",     "frm01_toshug",  "frm01_toshuk",  "frm01_biko"};
    // Only the twelve entry boxes have a fixed sequence at the front, and the district is last.
    // For the widgets checked below, it is enough that they come after the remarks box.
    EXPECT_EQ(order.mid(0, entries.size()), entries);
    EXPECT_EQ(order.last(), "frm01_地区");
    // indexOf gives -1 for a widget missing from the tab order, so a missing one fails here too.
    for (const QString name : {"登録", "frm01_dnkkbn1", "frm01_haka_soto", "frm01_haka_bohyo"})
        EXPECT_GT(order.indexOf(name), order.indexOf("frm01_biko")) << name.toStdString();
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HubTest, LoadLooksUpTheHandedOverHouseholdAndListsItsGraves) {
    // The UPDATE has no WHERE clause and relies on this being the only household so far. 一般 should
    // select the second class option and 境外 the outside option, neither of which is selected on an
    // empty screen.
    addHousehold(12, 0, "山田", "UPDATE tbl_danka SET tbldnk_dnkkbn = '一般', tbldnk_haka_basho = '境外'");
    // Plots 3 and 4 are inserted in number order but carry the markers B and A, so the expected
    // order 4, 3 can only come from sorting by marker.
    addPlot(3, 12, "B墓");
    addPlot(4, 12, "A墓");
    addPlot(5, 12, "C墓", 1);  // disposed: never listed
    // Belongs to household 13 and must not turn up in the lists of 12.
    addPlot(6, 13, "D墓");
    HandOverRecord.HouseholdNo = 12;
    HandOverRecord.HouseholdNo2 = 5;  // whatever it holds, (12, 0) is looked up
    openHub();

    EXPECT_EQ(box("frm01_no")->text(), "12");
    EXPECT_EQ(box("frm01_eno")->text(), "0");
    EXPECT_EQ(box("frm01_dankag")->text(), "山田");
    EXPECT_EQ(box("frm01_toshuk")->text(), "ヤマダイチロウ");
    EXPECT_EQ(district()->currentText(), "北");
    EXPECT_TRUE(option("frm01_dnkkbn2")->isChecked());
    EXPECT_TRUE(option("frm01_haka_soto")->isChecked());
    EXPECT_EQ(utf8(lines("frm01_haka_no")), utf8(QStringList({"4", "3"})));
    EXPECT_EQ(utf8(lines("frm01_haka_banchi")), utf8(QStringList({"区4", "区3"})));
    EXPECT_EQ(utf8(lines("frm01_haka_banchi2")), utf8(QStringList({"番4", "番3"})));
    EXPECT_EQ(utf8(lines("frm01_haka_bohyo")), utf8(QStringList({"A墓", "B墓"})));
    // The load also writes back to the record: the grave place comes from the row, and the 5 set
    // above has become 0.
    EXPECT_EQ(HandOverRecord.GravePlace, "境外");
    EXPECT_EQ(HandOverRecord.HouseholdNo2, 0);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HubTest, LookUpOfAnUnknownNumberKeepsTheScreen) {
    addHousehold(12, 0, "山田");
    addPlot(3, 12, "A墓");
    addHousehold(14, 0, "鈴木");
    HandOverRecord.HouseholdNo = 12;
    openHub();

    // A failed look-up leaves the boxes and lists of household 12 in place, but the record takes
    // the typed number all the same. 99 has no row, and 0 is refused as a number.
    for (const QString number : {"99", "0"}) {
        type("frm01_no", number);
        click("照会");
        expectOnlyMessages({kNotRegistered});
        EXPECT_EQ(box("frm01_dankag")->text(), "山田");
        EXPECT_EQ(utf8(lines("frm01_haka_no")), utf8(QStringList({"3"})));
        EXPECT_EQ(HandOverRecord.HouseholdNo, number.toInt()) << "the record holds the typed number";
    }

    // A household without graves after one with graves: empty lists.
    type("frm01_no", "14");
    click("照会");
    EXPECT_EQ(box("frm01_dankag")->text(), "鈴木");
    EXPECT_TRUE(lines("frm01_haka_no").isEmpty());
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HubTest, ZeroLooksUpNothingEvenWhenARowHoldsIt) {
    // With a row for (0, 0) in the table a plain query would find it, so this shows that 0 itself
    // is turned away. The number box already holds 0 after opening, and the button can be clicked
    // without typing.
    addHousehold(0, 0, "番号なし");
    addPlot(4, 0, "空き区画");  // a plot of no household
    openHub();
    click("照会");
    expectOnlyMessages({kNotRegistered});
    EXPECT_TRUE(box("frm01_dankag")->text().isEmpty());
    EXPECT_TRUE(lines("frm01_haka_no").isEmpty());
}

TEST_F(HubTest, RegistrationStoresEveryFieldUnderTheIssuedNumber) {
    sql("INSERT INTO マスタ VALUES (2, 3, '北', '北地区')");
    openHub();
    // Holds both kinds of quote and a character outside the basic plane, which takes two QChars. A
    // name pasted into SQL or cut in the middle of a character would not come back the same.
    const QString name = "O'Brien \"様\" 𠮷野";
    type("frm01_dankag", name);
    type("frm01_dankak", "ｵﾌﾞﾗｲｴﾝ");
    type("frm01_yubinno", "123-4567");
    // Text shaped like SQL has to be stored character for character.
    type("frm01_jyusho1", "府'; DROP TABLE x;--");
    type("frm01_jyusho2", "２丁目");
    type("frm01_tel", "06-1234-5678");
    type("frm01_fax", "06-1234-5679");
    district()->setEditText("新町");
    type("frm01_toshug", "오브라이언");
    type("frm01_toshuk", "オブライエン");
    type("frm01_biko", "Ünïcödé");
    option("frm01_dnkkbn2")->setChecked(true);
    option("frm01_haka_soto")->setChecked(true);

    // No: nothing is stored and the number stays free.
    messages_.answer(false);
    click("登録");
    expectOnlyMessages({kRegisterQuestion});
    EXPECT_EQ(households(), 0);
    EXPECT_EQ(counter().toInt(), 0) << "the issue creates the counter at 0";

    messages_.answer(true);
    click("登録");
    expectOnlyMessages({kRegisterQuestion});  // a stored household gets no message
    // The counter stood at 0, so the new household gets 0 + 1 = 1, and the screen puts that number
    // into its box.
    EXPECT_EQ(box("frm01_no")->text(), "1");
    EXPECT_EQ(counter().toInt(), 1);
    // In SQL, || with a NULL gives NULL, so one column left null would wipe out the whole line.
    // The comparison therefore also shows that none of these columns is null.
    const QStringList stored = column(
        "SELECT tbldnk_no1 || '|' || tbldnk_no2 || '|' || tbldnk_nameg || '|' || tbldnk_namek || '|' || "
        "tbldnk_dnkkbn || '|' || tbldnk_yubin || '|' || tbldnk_jyusho1 || '|' || tbldnk_jyusho2 || '|' || "
        "tbldnk_tel || '|' || tbldnk_fax || '|' || tbldnk_chiku || '|' || tbldnk_bikou || '|' || "
        "tbldnk_kanaidx || '|' || tbldnk_haka_basho || '|' || tbldnk_toshug || '|' || tbldnk_toshuk || "
        "'|' || tbldnk_oyano || '|' || tbldnk_bunkekbn || '|' || tbldnk_addymd FROM tbl_danka");
    // The values after the remarks that nobody typed are set by the registration: ｵ is the first
    // character of the kana name, a new household gets 0 for tbldnk_oyano and tbldnk_bunkekbn, and
    // the last value is the current date.
    EXPECT_EQ(utf8(stored), utf8(QStringList({"1|0|" + name +
                                              "|ｵﾌﾞﾗｲｴﾝ|一般|123-4567|府'; DROP TABLE x;--|２丁目|06-1234-5678|"
                                              "06-1234-5679|新町|Ünïcödé|ｵ|境外|오브라이언|オブライエン|0|0|" +
                                              kToday})));
    // A district not yet in the master is added under the next number, 3 + 1 = 4, with the typed
    // text as both short and full name.
    EXPECT_EQ(
        utf8(column("SELECT マ_NO || '|' || マ_略称 || '|' || マ_名称 FROM マスタ WHERE マ_区分 = 2 ORDER BY マ_NO")),
        utf8(QStringList({"3|北|北地区", "4|新町|新町"})));

    // Found again exactly.
    type("frm01_dankag", "");
    type("frm01_no", "1");
    click("照会");
    // The name box was emptied before the look-up, so this text can only have come from the table.
    EXPECT_EQ(box("frm01_dankag")->text(), name);
    EXPECT_EQ(box("frm01_jyusho1")->text(), "府'; DROP TABLE x;--");

    // An empty district is stored empty and learns nothing.
    district()->setEditText("");
    messages_.answer(true);
    // 登録 makes a new household even though household 1 is on the screen. The number comes from the
    // counter, 1 + 1 = 2, and not from the number box.
    click("登録");
    EXPECT_EQ(household(2, "tbldnk_chiku").toString(), "");
    EXPECT_EQ(scalar("SELECT count(*) FROM マスタ WHERE マ_区分 = 2").toInt(), 2);
    EXPECT_EQ(counter().toInt(), 2);
}

TEST_F(HubTest, EachEmptyRequiredBoxStopsTheRegistration) {
    // Each round starts from 4, so the number proposed is 5 every time.
    setCounter(4);
    openHub();
    for (const QString& required : kRequired) {
        SCOPED_TRACE(required.toStdString());
        fillRequired();
        box(required)->clear();
        click("登録");
        // The boxes are checked before the question is asked and before a number is issued, which
        // is why there is no question here and the counter stays at 4.
        expectOnlyMessages({kCheckFailed});
        EXPECT_EQ(households(), 0);
        EXPECT_EQ(counter().toInt(), 4);
        EXPECT_EQ(field_style::textColour(box(required)), QColor(255, 0, 0));
        // The box that failed is moved to the front of the tab order as well as coloured red.
        EXPECT_EQ(field_style::tabOrder(hub_).first(), box(required));
        for (const QString& other : kRequired)
            if (other != required) {
                // From the second round on, this also shows that the box marked in the round
                // before has gone back to black.
                EXPECT_EQ(field_style::textColour(box(other)), QColor(0, 0, 0));
            }

        // Only emptiness counts: a blank passes, and the same number is proposed.
        box(required)->setText(" ");
        messages_.answer(true);
        click("登録");
        expectOnlyMessages({kRegisterQuestion});
        EXPECT_EQ(households(), 1);
        EXPECT_EQ(household(5, "count(*)").toInt(), 1);
        EXPECT_EQ(field_style::textColour(box(required)), QColor(0, 0, 0));
        // Removes the household and sets the counter back from 5 to 4, so that the next round can
        // register 5 again.
        sql("DELETE FROM tbl_danka");
        sql("UPDATE tbl_hatsuban SET tblno_sumino = 4");
    }

    // Two failures: the first in check order takes the tab position.
    fillRequired();
    // frm01_toshuk is emptied first, yet frm01_yubinno goes to the front, so the order of checking
    // decides and not the order of emptying. Both boxes are marked.
    box("frm01_toshuk")->clear();
    box("frm01_yubinno")->clear();
    click("登録");
    EXPECT_EQ(field_style::tabOrder(hub_).first(), box("frm01_yubinno"));
    EXPECT_EQ(field_style::textColour(box("frm01_toshuk")), QColor(255, 0, 0));
}

TEST_F(HubTest, RefusedRegistrationDoesNotAdoptTheOtherHousehold) {
    addHousehold(3, 0, "他家");
    // The next number is 2 + 1 = 3, which is already taken. The clash only comes to light after
    // the question has been answered yes.
    setCounter(2);
    openHub();
    fillRequired();
    messages_.answer(true);
    click("登録");
    expectOnlyMessages({kRegisterQuestion, kAlreadyRegistered});
    EXPECT_EQ(counter().toInt(), 3) << "the counter moves past the number in use";
    EXPECT_EQ(households(), 1);
    EXPECT_EQ(household(3, "tbldnk_nameg").toString(), "他家");
    // The record must not take over 3, or a later step would treat the other household as the one
    // on this screen.
    EXPECT_EQ(HandOverRecord.HouseholdNo, 0);

    // The number box shows 3, but household 3 was never looked up here.
    click("更新");
    click("削除");
    expectOnlyMessages({kNumberChanged, kNumberChanged});
    EXPECT_EQ(household(3, "tbldnk_nameg").toString(), "他家");

    messages_.answer(true);
    click("登録");
    expectOnlyMessages({kRegisterQuestion});
    EXPECT_EQ(box("frm01_no")->text(), "4");
    // The counter was left at 3, so the second attempt gets 4. 値kag is what fillRequired put into
    // frm01_dankag.
    EXPECT_EQ(household(4, "tbldnk_nameg").toString(), "値kag");
}

// After a refused registration the number box shows the other household's
// number, and a typed number was never looked up: no opening button and no
// purge takes either over as the screen's household, so the 更新 that
// follows is refused too and nothing is written. Back at the screen's own
// number, the buttons open as before.
TEST_F(HubTest, OpeningButtonsAndPurgeRefuseANumberNeverLookedUp) {
    const std::map<QString, QString> opens = {
        {"家族一覧", "家族一"}, {"家族登録", "家族登"}, {"過去帳一覧", "過去一"}, {"過去帳登録", "過去登"},
        {"回忌外", "法要外"},   {"代替り", "代替当"},   {"法要一覧", "法要檀"},   {"お墓登録", "お墓登"},
    };
    int opened = 0;
    // The factory holds a reference to the local variable opened, so it must not be called after
    // this test has returned.
    for (const auto& [control, target] : opens)
        ScreenRegistry::instance().add(target, [target, &opened] {
            ++opened;
            return new StubScreen(target);
        });
    // The grave screen is opened modally. If it were opened by mistake, closing it at once would
    // keep the click from waiting for ever.
    ScreenRegistry::instance().setModalHook([](screens::Screen& shown) { shown.close(); });
    addHousehold(3, 0, "他家");
    addHousehold(12, 0, "山田");
    setCounter(2);
    HandOverRecord.HouseholdNo = 12;
    openHub();
    type("frm01_dankag", "山田（新）");
    messages_.answer(true);
    click("登録");
    expectOnlyMessages({kRegisterQuestion, kAlreadyRegistered});
    ASSERT_EQ(box("frm01_no")->text(), "3");
    const QStringList before = column("SELECT tbldnk_no1 || '|' || tbldnk_nameg FROM tbl_danka ORDER BY 1");

    QStringList pressed;
    for (const auto& [control, target] : opens) pressed << control;
    // Pressed after the opening buttons, so 更新 is tried on a screen where each of those has just
    // been refused. If one of them had adopted the typed number, 更新 would go through here.
    pressed << "檀家抹消"
            << "更新";
    // 3 is a household of somebody else, which the refused registration left in the box; 13 has no
    // row at all. Both get the same refusal, and the record and the screen stay at 12.
    for (const QString& number : QStringList{"3", "13"}) {
        type("frm01_no", number);
        for (const QString& control : pressed) {
            SCOPED_TRACE((number + " " + control).toStdString());
            // A yes is kept ready for each click, so that a question wrongly asked would go
            // through and show in the rows compared below.
            messages_.answer(true);
            click(control);
            expectOnlyMessages({kNumberChanged});
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(HandOverRecord.HouseholdNo, 12);
            EXPECT_EQ(static_cast<檀家登*>(hub_)->screenHouseholdNo(), 12);
        }
    }
    messages_.answer(false);  // a purge question answered, had one been asked
    EXPECT_EQ(utf8(column("SELECT tbldnk_no1 || '|' || tbldnk_nameg FROM tbl_danka ORDER BY 1")), utf8(before));
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_kazoku").toInt(), 0);

    // Typing the screen's own number back is enough; no new 照会 is needed, because the screen never
    // gave up household 12.
    type("frm01_no", "12");
    click("家族登録");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dynamic_cast<StubScreen*>(ScreenRegistry::instance().find("家族登"))->seen.HouseholdNo, 12);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HubTest, StoredRegistrationListsTheNewHouseholdsGraves) {
    addHousehold(12, 0, "山田");
    addPlot(3, 12, "A墓");
    setCounter(20);
    HandOverRecord.HouseholdNo = 12;
    openHub();
    // The list has to hold a grave first, or the empty lists at the end would prove nothing.
    ASSERT_EQ(utf8(lines("frm01_haka_no")), utf8(QStringList({"3"})));

    messages_.answer(true);
    // The boxes still hold what was read for household 12, so the required ones are filled. The
    // copy becomes household 21, and the graves of 12 must not stay listed under it.
    click("登録");
    EXPECT_EQ(household(21, "count(*)").toInt(), 1);
    for (const QString name : {"frm01_haka_no", "frm01_haka_banchi", "frm01_haka_banchi2", "frm01_haka_bohyo"})
        EXPECT_TRUE(lines(name).isEmpty()) << name.toStdString();
}

TEST_F(HubTest, ChangeRewritesTheLookedUpHouseholdBehindTheNumberGuard) {
    addHousehold(12, 0, "山田");
    addHousehold(13, 0, "鈴木");
    HandOverRecord.HouseholdNo = 12;
    openHub();

    // Another number typed without 照会 is refused.
    type("frm01_no", "13");
    click("更新");
    expectOnlyMessages({kNumberChanged});

    // The look-up makes 13 the household of the screen, and from here on 更新 is allowed for it.
    click("照会");
    type("frm01_dankag", "佐藤");
    type("frm01_dankak", "サトウ");
    district()->setEditText("西");
    option("frm01_dnkkbn2")->setChecked(true);
    option("frm01_haka_soto")->setChecked(true);
    messages_.answer(false);
    click("更新");
    expectOnlyMessages({kChangeQuestion});
    EXPECT_EQ(household(13, "tbldnk_nameg").toString(), "鈴木");

    messages_.answer(true);
    click("更新");
    expectOnlyMessages({kChangeQuestion, "入力された内容で檀家さんは更新されました。"});
    // The kana index follows the new kana name, サトウ giving サ, while 7, 1 and the entry date keep
    // the values householdSql wrote.
    EXPECT_EQ(utf8(column("SELECT tbldnk_nameg || '|' || tbldnk_namek || '|' || tbldnk_kanaidx || '|' || tbldnk_dnkkbn "
                          "|| '|' || tbldnk_haka_basho || '|' || tbldnk_chiku || '|' || tbldnk_oyano || '|' || "
                          "tbldnk_bunkekbn || '|' || tbldnk_addymd FROM tbl_danka WHERE tbldnk_no1 = 13")),
              utf8(QStringList({"佐藤|サトウ|サ|一般|境外|西|7|1|2001-02-03"})));
    EXPECT_EQ(household(12, "tbldnk_nameg").toString(), "山田");
    // 更新 teaches the master a new district just as 登録 does, and enters it once.
    EXPECT_EQ(scalar("SELECT count(*) FROM マスタ WHERE マ_区分 = 2 AND マ_略称 = '西'").toInt(), 1);

    // A required box emptied: nothing changes.
    box("frm01_tel")->clear();
    click("更新");
    expectOnlyMessages({kCheckFailed});

    // The row vanished since the look-up.
    box("frm01_tel")->setText("1");
    // The screen still believes in household 13, so the guard and the question pass and the
    // missing row is met only on writing. The change must report it and must not insert the row
    // again: household 12 remains the only one.
    sql("DELETE FROM tbl_danka WHERE tbldnk_no1 = 13");
    messages_.answer(true);
    click("更新");
    expectOnlyMessages({kChangeQuestion, kUnreadable});
    EXPECT_EQ(households(), 1);
}

// An import stores a note of any length; a change of another box keeps it whole.
TEST_F(HubTest, ChangeOfTheFaxNumberKeepsANoteLongerThanAnyBoxMaximum) {
    // 40000 is more than 32767, the default maximum length of a QLineEdit, beyond which it cuts
    // the text it is given. A box left at the default would store a shortened note with the next
    // change.
    const QString note(40000, QChar(0x5099));
    addHousehold(12, 0, "山田");
    db::Database().execute("UPDATE tbl_danka SET tbldnk_bikou = ? WHERE tbldnk_no1 = 12", {note});
    HandOverRecord.HouseholdNo = 12;
    openHub();
    EXPECT_EQ(box("frm01_biko")->text().size(), note.size());
    type("frm01_fax", "03-9999-0000");
    messages_.answer(true);
    click("更新");
    expectOnlyMessages({kChangeQuestion, "入力された内容で檀家さんは更新されました。"});
    EXPECT_EQ(household(12, "tbldnk_fax").toString(), "03-9999-0000");
    EXPECT_EQ(household(12, "length(tbldnk_bikou)").toInt(), note.size());
    // Compared as a truth value, so that a failure does not print both 40000-character texts.
    EXPECT_TRUE(household(12, "tbldnk_bikou").toString() == note);
}

TEST_F(HubTest, DeleteRemovesOnlyTheHouseholdRow) {
    addHousehold(12, 0, "山田");
    // One row in each of four other tables carries number 12. 削除 must leave them where they are
    // and take only the row of tbl_danka.
    sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg) VALUES (12, '山田', '花子')");
    sql("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) VALUES (12, '山田', '太郎')");
    sql("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd) VALUES (12, '太郎', '2020-01-01')");
    addPlot(3, 12, "A墓");
    HandOverRecord.HouseholdNo = 12;
    openHub();

    messages_.answer(false);
    click("削除");
    expectOnlyMessages({kDeleteQuestion});
    EXPECT_EQ(households(), 1);

    messages_.answer(true);
    click("削除");
    expectOnlyMessages({kDeleteQuestion, "指定された檀家さんは削除されました。"});
    EXPECT_EQ(households(), 0);
    for (const QString table : {"tbl_kazoku", "tbl_kakocho", "tbl_hohyo", "tbl_ohaka"})
        EXPECT_EQ(scalar("SELECT count(*) FROM " + table).toInt(), 1) << table.toStdString();
    EXPECT_EQ(box("frm01_dankag")->text(), "山田") << "the boxes keep their contents";

    // The boxes and the screen's number are still those of household 12, so the second delete
    // passes the guard, asks its question and then finds no row.
    messages_.answer(true);
    click("削除");
    expectOnlyMessages({kDeleteQuestion, kUnreadable});
}

TEST_F(HubTest, NumberBoxesWithUnfitTextDoNothing) {
    addHousehold(12, 0, "山田");
    const QStringList targets = {"家族一", "家族登", "過去一", "過去登", "法要外", "代替当", "法要檀", "お墓登"};
    int opened = 0;
    for (const QString& target : targets) {
        ScreenRegistry::instance().add(target, [target, &opened] {
            ++opened;
            return new StubScreen(target);
        });
    }
    // A grave screen opened by mistake must not keep the test waiting.
    ScreenRegistry::instance().setModalHook([](screens::Screen& shown) { shown.close(); });
    HandOverRecord.HouseholdNo = 12;
    openHub();

    // Covers empty text, letters, a number above 32767, a sign and a fraction. The second number
    // box follows the same rule as the first.
    const std::vector<std::pair<QString, QString>> unfit = {
        {"frm01_no", ""},    {"frm01_no", "abc"}, {"frm01_no", "40000"}, {"frm01_no", "-1"},
        {"frm01_no", "1.5"}, {"frm01_eno", ""},   {"frm01_eno", "x"},    {"frm01_eno", "99999"},
    };
    const QStringList buttons = {"照会", "更新", "削除", "檀家抹消", "家族一覧", "お墓登録", "法要一覧"};
    for (const auto& [name, text] : unfit) {
        for (const QString& pressed : buttons) {
            SCOPED_TRACE((name + " '" + text + "' " + pressed).toStdString());
            // Both boxes are put right before one of them is spoiled, so each of the 8 x 7 = 56
            // rounds has exactly one unfit box and owes nothing to the round before.
            type("frm01_no", "12");
            type("frm01_eno", "0");
            type(name, text);
            // 55 is neither the household on the screen nor a typed number, so any write to the
            // record's number would show.
            HandOverRecord.HouseholdNo = 55;
            click(pressed);
            EXPECT_EQ(utf8(messages_.texts()), utf8(std::vector<QString>({kNumberUnfit}))) << "no question is asked";
            messages_.clear();
            EXPECT_EQ(HandOverRecord.HouseholdNo, 55);
            EXPECT_EQ(households(), 1);
            EXPECT_EQ(box("frm01_dankag")->text(), "山田");
            EXPECT_EQ(opened, 0);
        }
    }
}

TEST_F(HubTest, OpeningButtonsHandOverTheScreensHouseholdAndOpenWithoutWaiting) {
    const std::map<QString, QString> opens = {
        {"家族一覧", "家族一"}, {"家族登録", "家族登"}, {"過去帳一覧", "過去一"}, {"過去帳登録", "過去登"},
        {"回忌外", "法要外"},   {"代替り", "代替当"},   {"法要一覧", "法要檀"},
    };
    // The stubs are registered before the screen is opened, because a button is enabled only if
    // its target screen is registered.
    for (const auto& [control, target] : opens)
        ScreenRegistry::instance().add(target, [target] { return new StubScreen(target); });
    addHousehold(12, 0, "山田");
    HandOverRecord.HouseholdNo = 12;
    openHub();
    EXPECT_FALSE(button("お墓登録")->isEnabled()) << "its screen is not registered";

    // What the boxes show now, not what was looked up.
    type("frm01_dankag", "山田（新）");
    type("frm01_fax", "");
    // The row says 檀家, so the 一般 expected below can only come from the option selected here.
    option("frm01_dnkkbn2")->setChecked(true);
    for (const auto& [control, target] : opens) {
        SCOPED_TRACE(control.toStdString());
        ASSERT_TRUE(button(control)->isEnabled());
        // The first two values belong to no box and must reach the opened screen untouched. The 99
        // must be replaced by the screen's own number 12 before that screen loads.
        HandOverRecord.DeceasedName = "故人";
        HandOverRecord.GravePlace = "前の値";
        HandOverRecord.HouseholdNo = 99;
        click(control);
        auto* opened = dynamic_cast<StubScreen*>(ScreenRegistry::instance().find(target));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // These screens open beside the hub, unlike the grave screen, which the hub waits for.
        EXPECT_FALSE(opened->shownModally());
        const HandOverRecordFields& seen = opened->seen;
        EXPECT_EQ(seen.HouseholdNo, 12);
        EXPECT_EQ(seen.HouseholdNo2, 0);
        EXPECT_EQ(seen.HouseholdName, "山田（新）");
        EXPECT_EQ(seen.HouseholdKana, "ヤマダ");
        EXPECT_EQ(seen.HouseholdClass, "一般");
        EXPECT_EQ(seen.HeadName, "山田一郎");
        EXPECT_EQ(seen.HeadKana, "ヤマダイチロウ");
        EXPECT_EQ(seen.PostalCode, "100-0001");
        EXPECT_EQ(seen.Address1, "東京都千代田区");
        EXPECT_EQ(seen.Address2, "一番地");
        EXPECT_EQ(seen.Tel, "03-1111-2222");
        EXPECT_EQ(seen.Fax, "");
        EXPECT_EQ(seen.District, "北");
        EXPECT_EQ(seen.HouseholdRemarks, "備考");
        EXPECT_EQ(seen.DeceasedName, "故人") << "the rest of the record stays";
        EXPECT_EQ(seen.GravePlace, "前の値");
        opened->close();
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(HubTest, GraveButtonWaitsForTheGraveScreenThenRelistsTheScreensHousehold) {
    ScreenRegistry::instance().add("お墓登", [] { return new StubScreen("お墓登"); });
    addHousehold(12, 0, "山田");
    addPlot(3, 12, "B墓");
    HandOverRecord.HouseholdNo = 12;
    openHub();
    ASSERT_TRUE(button("お墓登録")->isEnabled());

    bool ranModally = false;
    // Runs while the hub waits for the grave screen, and closing the screen here ends that wait.
    // The flag is tested after the click, so the test also fails if the hook was never called.
    ScreenRegistry::instance().setModalHook([&](screens::Screen& shown) {
        ranModally = shown.screenName() == "お墓登" && shown.shownModally();
        EXPECT_EQ(dynamic_cast<StubScreen&>(shown).seen.HouseholdNo, 12);
        // The grave screen ties a plot to the household and switches the
        // record to another household before it closes.
        addPlot(7, 12, "A墓");
        addPlot(8, 40, "C墓");
        HandOverRecord.HouseholdNo = 40;
        shown.close();
    });
    click("お墓登録");
    EXPECT_TRUE(ranModally);
    // The lists are filled again for the screen's household 12 and not for the 40 now in the
    // record, which would have listed plot 8. Plot 7 comes first because its marker A sorts before
    // B.
    EXPECT_EQ(utf8(lines("frm01_haka_no")), utf8(QStringList({"7", "3"})));
    EXPECT_EQ(utf8(lines("frm01_haka_bohyo")), utf8(QStringList({"A墓", "B墓"})));
}

TEST_F(HubTest, SaveIsNotBlockedByAnotherScreensReadOfTheHouseholds) {
    addHousehold(12, 0, "山田");
    addHousehold(13, 0, "山本");
    openHub();
    fillRequired();
    // What a list screen keeps while it is open: its rows read to the end,
    // and a read of a second tab not yet finished.
    db::Database database;
    // Both row sets stay in scope until the end of the test, so they are still open when 登録
    // writes.
    db::RowSet listed(database, "SELECT * FROM qrydnk_ya");
    ASSERT_EQ(listed.recordCount(), 2);
    db::RowSet reading(database, "SELECT * FROM tbl_danka ORDER BY tbldnk_no1");
    ASSERT_FALSE(reading.eof());

    messages_.answer(true);
    click("登録");
    expectOnlyMessages({kRegisterQuestion});
    // No counter was set up, so the first number issued is 1.
    EXPECT_EQ(household(1, "count(*)").toInt(), 1);
    // Drops the cached connection, so that the count below is not answered from the one used for
    // the save.
    db::Database::releaseCachedConnection();
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 3) << "the row is on disk";
}

}  // namespace

namespace {

// Only a part of the message. The test looks for this text and for the folder separately.
const QString kBrokenFile = "はこのプログラムのデータベースファイルではないか、壊れています";

// A load that another program's hold on the file made fail leaves the
// screen as it loads, so that it works once the file is back.
TEST_F(HubTest, AFailedLoadLeavesTheScreenWorkingOnceTheFileIsBack) {
    addHousehold(12, 0, "山田");
    addPlot(3, 12, "A墓");
    for (const FileTrouble trouble :
         {FileTrouble::Locked, FileTrouble::Missing, FileTrouble::Emptied, FileTrouble::Broken}) {
        for (const int handedOver : {0, 12}) {
            SCOPED_TRACE(troubleName(trouble) + " " + std::to_string(handedOver));
            // A load with number 0 under a lock is left out to save the waiting time; the other
            // kinds of trouble run with both numbers.
            if (trouble == FileTrouble::Locked && handedOver == 0) continue;  // each lock waits
            HandOverRecord.HouseholdNo = handedOver;
            TroubledFile file(dbPath(), trouble);
            ASSERT_NE(openHub(), nullptr);
            // One message for the whole load, however many of its reads fail.
            ASSERT_EQ(messages_.texts().size(), 1u);
            EXPECT_EQ(messages_.shown()[0].title, kTitle);
            messages_.clear();
            // The handed over number stays in the box even though it could not be looked up, so 照会
            // alone is enough once the file is back.
            EXPECT_EQ(box("frm01_no")->text(), QString::number(handedOver));
            EXPECT_EQ(box("frm01_eno")->text(), "0");
            file.restore();

            if (handedOver == 0) type("frm01_no", "12");
            click("照会");
            expectOnlyMessages({});
            EXPECT_EQ(box("frm01_dankag")->text(), "山田");
            EXPECT_EQ(utf8(lines("frm01_haka_no")), utf8(QStringList({"3"})));
            // The next round has to test a fresh load, so the screens are dropped and registered
            // again before openHub.
            resetScreens();
            registerHubScreens();
        }
    }
}

// A file emptied under the open screens is reported as a broken file at
// opening is, however the look-up meets it, and is read again once back.
TEST_F(HubTest, AFileEmptiedWhileOpenIsReportedAsBroken) {
    addHousehold(12, 0, "山田");
    addHousehold(14, 0, "鈴木");
    for (const int handedOver : {0, 12}) {
        SCOPED_TRACE(handedOver);
        // Handed over, the load has looked the household up already, so
        // its look-up is kept ready; otherwise it is worked out anew.
        HandOverRecord.HouseholdNo = handedOver;
        ASSERT_NE(openHub(), nullptr);
        expectOnlyMessages({});
        TroubledFile file(dbPath(), FileTrouble::Emptied);
        type("frm01_no", "14");
        click("照会");
        ASSERT_EQ(messages_.texts().size(), 1u);
        EXPECT_TRUE(messages_.texts()[0].contains(kBrokenFile)) << messages_.texts()[0].toStdString();
        EXPECT_TRUE(messages_.texts()[0].contains(dir())) << messages_.texts()[0].toStdString();
        messages_.clear();
        file.restore();
        // The number 14 is still in the box after the failed look-up, so pressing the same button
        // again is enough.
        click("照会");
        expectOnlyMessages({});
        EXPECT_EQ(box("frm01_dankag")->text(), "鈴木");
        resetScreens();
        registerHubScreens();
    }
}

}  // namespace

namespace {

// Another program's file in place of the program's, at the start or written
// over it while the screen is open, is refused with the plain message; the
// good file back, the screen reads it without a restart.
TEST_F(HubTest, AnotherProgramsFileIsRefusedPlainlyAndTheGoodOneReadOnceBack) {
    addHousehold(12, 0, "山田");
    const QByteArray good = [&] {
        QFile f(dbPath());
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a lambda that returns one.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    const QByteArray other = otherFileBytes(dbPath(), OtherFile::AnotherProgram);
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start" : "while open");
        HandOverRecord.HouseholdNo = 12;
        if (atStart) {
            // At the start the file is swapped with no cached connection held. In the other case
            // the screen has already read the good file and meets the foreign bytes at the next
            // look-up.
            db::Database::releaseCachedConnection();
            writeInPlace(dbPath(), other);
            ASSERT_NE(openHub(), nullptr);
        } else {
            ASSERT_NE(openHub(), nullptr);
            expectOnlyMessages({});
            writeInPlace(dbPath(), other);
            click("照会");
        }
        ASSERT_EQ(messages_.texts().size(), 1u);
        EXPECT_EQ(messages_.texts()[0], db::messages::notADatabase(dir())) << messages_.texts()[0].toStdString();
        messages_.clear();

        // Written back in place, and the same open screen must read it again at the next click.
        writeInPlace(dbPath(), good);
        click("照会");
        expectOnlyMessages({});
        EXPECT_EQ(box("frm01_dankag")->text(), "山田");
        resetScreens();
        registerHubScreens();
    }
}

// This program's tables in another column order or in UTF-16, written over
// the file in place while the screen holds what it read: the change stores
// each field under its own name, and the look-up reads them so.
class HubFileWrittenOverTest : public HubTest, public ::testing::WithParamInterface<OtherFile> {};

TEST_P(HubFileWrittenOverTest, AChangeStoresEveryFieldUnderItsName) {
    addHousehold(12, 0, "山田");
    HandOverRecord.HouseholdNo = 12;
    ASSERT_NE(openHub(), nullptr);
    expectOnlyMessages({});
    // The new file holds the same household with the same values, only laid out differently, so 更新
    // has no reason to report a change made elsewhere. A value written by column position would
    // land in the wrong field.
    writeInPlace(dbPath(), otherFileBytes(dbPath(), GetParam(), householdSql(12, 0, "山田")));

    type("frm01_tel", "099");
    messages_.answer(true);
    click("更新");
    expectOnlyMessages({kChangeQuestion, "入力された内容で檀家さんは更新されました。"});
    const QString fields =
        "tbldnk_no1 || '|' || tbldnk_no2 || '|' || tbldnk_nameg || '|' || tbldnk_namek || '|' || tbldnk_dnkkbn || "
        "'|' || tbldnk_toshug || '|' || tbldnk_toshuk || '|' || tbldnk_yubin || '|' || tbldnk_jyusho1 || '|' || "
        "tbldnk_jyusho2 || '|' || tbldnk_tel || '|' || tbldnk_fax || '|' || tbldnk_chiku || '|' || tbldnk_bikou || "
        "'|' || tbldnk_kanaidx || '|' || tbldnk_haka_basho || '|' || tbldnk_oyano || '|' || tbldnk_bunkekbn || '|' || "
        "tbldnk_addymd";
    // Read from the file by column name. The result differs from what householdSql wrote in one
    // place only, the telephone number 099 instead of 03-1111-2222.
    EXPECT_EQ(
        utf8(columnInFile(dbPath(), "SELECT " + fields + " FROM tbl_danka")),
        "12|0|山田|ヤマダ|檀家|山田一郎|ヤマダイチロウ|100-0001|東京都千代田区|一番地|099|03-1111-3333|北|備考|ヤ|"
        "境内|7|1|2001-02-03");

    click("照会");
    expectOnlyMessages({});
    EXPECT_EQ(box("frm01_dankag")->text(), "山田");
    EXPECT_EQ(box("frm01_jyusho1")->text(), "東京都千代田区");
    EXPECT_EQ(box("frm01_tel")->text(), "099");
}

// The last argument names each case after its file kind, so a failure says which layout broke.
INSTANTIATE_TEST_SUITE_P(Files, HubFileWrittenOverTest,
                         ::testing::Values(OtherFile::ColumnsReversed, OtherFile::ColumnsReversedSameCookie,
                                           OtherFile::Utf16),
                         [](const ::testing::TestParamInfo<OtherFile>& info) { return otherFileName(info.param); });

// Two copies of the register, each changed once elsewhere, have the same
// change counter: the one written over the other in place while the screen
// shows a household is the one its 更新 checks against and writes into, so
// the change made in that copy is never undone by the other's pages.
TEST_F(HubTest, ACopyWithTheSameChangeCounterWrittenOverIsTheOneAChangeChecks) {
    addHousehold(12, 0, "山田");
    QFile file(dbPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // Both copies start from the same bytes and get one change each, which leaves their change
    // counters equal. Only the address tells them apart.
    const QByteArray one = changedCopy(dbPath(), good, "UPDATE tbl_danka SET tbldnk_jyusho1 = '大阪府'");
    const QByteArray other = changedCopy(dbPath(), good, "UPDATE tbl_danka SET tbldnk_jyusho1 = '京都府'");
    writeInPlace(dbPath(), one);
    HandOverRecord.HouseholdNo = 12;
    ASSERT_NE(openHub(), nullptr);
    expectOnlyMessages({});
    EXPECT_EQ(box("frm01_jyusho1")->text(), "大阪府");

    // The screen still shows 大阪府 while the file now says 京都府. A check against pages kept from the
    // first copy would find nothing changed.
    writeInPlace(dbPath(), other);
    type("frm01_tel", "099");
    messages_.answer(true);
    click("更新");
    // The comparison with the file comes after the question has been answered yes, and then
    // nothing is written: the telephone number stays at 03-1111-2222 and the address is the one of
    // the second copy.
    expectOnlyMessages({kChangeQuestion, records::changedElsewhereMessage});
    EXPECT_EQ(utf8(columnInFile(dbPath(), "SELECT tbldnk_jyusho1 || '|' || tbldnk_tel FROM tbl_danka")),
              "京都府|03-1111-2222");
    // Looking the household up again takes over the contents of the second copy.
    click("照会");
    expectOnlyMessages({});
    EXPECT_EQ(box("frm01_jyusho1")->text(), "京都府");
}

}  // namespace
