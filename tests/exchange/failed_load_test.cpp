#include <graves_screens.h>
#include <gtest/gtest.h>
#include <hand_over_record.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <menu.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <test_support.h>
#include <widgets/result_grid.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <array>
#include <functional>

#include "exchange_fixture.h"

// Every screen whose load reads the file, opened while the file cannot be
// used: the load says so once, and once the file is back the screen's first
// ordinary action works on what it was opened for.
namespace {

class FailedLoadTest : public HouseholdTwelveTest {
protected:
    template <class T>
    static T* child(screens::Screen* screen, const char* name) {
        T* found = screen->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(screens::Screen* screen, const char* box) {
        QLineEdit* edit = child<QLineEdit>(screen, box);
        return edit ? edit->text() : QString();
    }
    static void type(screens::Screen* screen, const char* box, const QString& value) {
        QLineEdit* edit = child<QLineEdit>(screen, box);
        if (!edit) return;
        edit->clear();
        typeInto(edit, value);
    }
    static void click(screens::Screen* screen, const char* button) {
        if (QAbstractButton* b = child<QAbstractButton>(screen, button)) QTest::mouseClick(b, Qt::LeftButton);
    }
    // The user clicks the section box to open its list, picks the section,
    // and the grid lists its plots.
    static void pickSectionAfterAClick(screens::Screen* s, const QString& section) {
        auto* block = child<QComboBox>(s, "frm21_block");
        ASSERT_NE(block, nullptr);
        QTest::mouseClick(block->lineEdit(), Qt::LeftButton);
        const int i = block->findText(section);
        ASSERT_GE(i, 0) << "the section list was not read again";
        block->setCurrentIndex(i);
        emit block->activated(i);
        auto* grid = child<widgets::ResultGrid>(s, "frm21_tbl");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->text(1, 1), section);
    }
    static QStringList listed(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    // The user clicks a list the load left empty: its rows are read and
    // shown, and that click picks none of them; a click on a row picks it.
    void openThenPick(screens::Screen* s, const char* name, const QStringList& rows, const QString& pick) {
        auto* list = child<QListWidget>(s, name);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 0) << name;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(listed(list), rows) << name << ": the list was not read again";
        EXPECT_TRUE(list->selectedItems().isEmpty()) << name;
        const QList<QListWidgetItem*> found = list->findItems(pick, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        EXPECT_EQ(list->selectedItems(), found) << name;
        EXPECT_TRUE(messages_.shown().empty()) << name;
    }
    // Era, year, month and day typed into the four boxes of one date.
    static void typeDate(screens::Screen* s, const std::array<const char*, 4>& boxes,
                         const std::array<const char*, 4>& parts) {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (auto* combo = child<QComboBox>(s, boxes[i])) combo->setEditText(QString::fromUtf8(parts[i]));
    }
    int count(const char* table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toInt();
    }

    // handOver runs while the file is still usable, act only after it has been restored.
    struct LoadCase {
        const char* screen;
        std::function<void()> handOver;
        // The first thing a user does once the file is back, and what it gives.
        std::function<void(screens::Screen*)> act;
    };
    // The order matters: the hand-over is set first, the file is taken away before the screen
    // opens, and it is restored before the action. The screen is never opened a second time, so
    // the action has to succeed on the very one whose load failed.
    void run(const LoadCase& c) {
        // Adds the screen's name to each failure, which the loop over the cases would otherwise
        // leave unclear.
        SCOPED_TRACE(c.screen);
        // The record is global, so without this a case would inherit the grave number or service
        // date of the one before.
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 0;
        c.handOver();
        // The file moved away: each load meets it at its first read, as it
        // meets a lock, an emptied or a broken file.
        TroubledFile file(dbPath(), FileTrouble::Missing);
        screens::Screen* screen = screens::ScreenRegistry::instance().open(QString::fromUtf8(c.screen));
        ASSERT_NE(screen, nullptr);
        // One message exactly: none would hide the failed load, and two would mean that a later
        // read reported it again.
        ASSERT_EQ(messages_.texts().size(), 1u);
        messages_.clear();
        file.restore();
        c.act(screen);
        // Answers left over would mean that the action asked fewer questions than its case
        // expects.
        EXPECT_EQ(messages_.pendingAnswers(), 0);
        resetScreens();
        registerAll();
        messages_.clear();
    }
};

TEST_F(FailedLoadTest, EveryScreenWorksOnceTheFileIsBack) {
    using S = screens::Screen*;
    // Cases with a lookup button press it and check a value from the file. Deletions are checked
    // by the row count falling to 0, which works because SetUp puts a single row in each of those
    // tables.
    const std::vector<LoadCase> cases = {
        {"檀家登", [] { HandOverRecord.HouseholdNo = 12; },
         [](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm01_dankag"), "山田");
         }},
        {"代替当", handOverHousehold,
         [](S s) {
             click(s, "家族一覧");
             // The button opens a second screen, so the result is looked for there and not in the
             // screen under test.
             screens::Screen* family = screens::ScreenRegistry::instance().find(QStringLiteral("家族一"));
             ASSERT_NE(family, nullptr);
             auto* grid = child<widgets::ResultGrid>(family, "frm21_tbl");
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->text(1, 1), "山田太郎");
         }},
        {"家族登", handOverHousehold,
         [this](S s) {
             // The name is not part of the hand-over, so it is typed to tell the deletion which
             // family member is meant.
             type(s, "frm12_nameg", QStringLiteral("山田太郎"));
             messages_.answers({true});
             click(s, "削除");
             EXPECT_EQ(count("tbl_kazoku"), 0);
         }},
        {"過去登", handOverHousehold,
         [this](S s) {
             type(s, "frm11_zoknameg", QStringLiteral("山田花子"));
             // The first question is answered yes and the two after it no; all three must be
             // asked, or run finds answers left over.
             messages_.answers({true, false, false});
             click(s, "削除");
             EXPECT_EQ(count("tbl_kakocho"), 0);
         }},
        {"法要明",
         [] {
             // The name and the date match the service row from SetUp. Nothing is typed in this
             // case, so the deletion depends wholly on what was handed over before the load
             // failed.
             handOverHousehold();
             HandOverRecord.DeceasedName = QStringLiteral("山田花子");
             HandOverRecord.ServiceDate = QDate(2024, 3, 4);
         },
         [this](S s) {
             messages_.answers({true});
             click(s, "削除");
             EXPECT_EQ(count("tbl_hohyo"), 0);
         }},
        {"お墓新", [] { HandOverRecord.GraveNo = 5; },
         [](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm13_banchi1"), "西");
         }},
        {"お墓登",
         [] {
             handOverHousehold();
             HandOverRecord.GraveNo = 3;
         },
         [this](S s) {
             click(s, "照会");
             EXPECT_EQ(text(s, "frm13_banchi1"), "東");
             // Typed after the lookup has filled the form, so the update stores a changed remark
             // in a row that was read once the file was back.
             type(s, "frm13_biko", QStringLiteral("花立て"));
             messages_.answers({true});
             click(s, "更新");
             EXPECT_EQ(scalar("SELECT tblhak_biko FROM tbl_ohaka WHERE tblhak_no = 3").toString(), "花立て");
         }},
        {"お墓一", [] {}, [](S s) { pickSectionAfterAClick(s, "西"); }},
        {"紐区画", handOverHousehold, [](S s) { pickSectionAfterAClick(s, "西"); }},
        {"マスター登", [] {},
         [](S s) {
             click(s, "地区");
             auto* grid = child<widgets::ResultGrid>(s, "マスタ一");
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->text(1, 3), "中央");
         }},
    };
    // All cases share one test and one database, so their order counts: the deletions stay in
    // effect for the cases that follow.
    for (const LoadCase& c : cases) run(c);
}

// A pick list that stayed empty because the load could not read it is read
// when the user turns to it, and its rows can then be picked.
TEST_F(FailedLoadTest, EveryListToPickFromIsReadWhenOpened) {
    using S = screens::Screen*;
    const auto withPerson = [] {
        handOverHousehold();
        HandOverRecord.DeceasedName = QStringLiteral("山田花子");
    };
    const std::vector<LoadCase> cases = {
        {"過去登", handOverHousehold,
         [this](S s) {
             openThenPick(s, "frm11_kakocho", {QStringLiteral("山田花子")}, QStringLiteral("山田花子"));
             EXPECT_EQ(text(s, "frm11_kaimyoug"), "釋尼某");
         }},
        {"過去登", handOverHousehold,
         [this](S s) {
             openThenPick(s, "frm11_kazoku", {QStringLiteral("山田太郎")}, QStringLiteral("山田太郎"));
             EXPECT_EQ(text(s, "frm11_zoknamek"), "ヤマダタロウ");
             // The household's kana and head, which the load did not read.
             EXPECT_EQ(text(s, "frm11_dankak"), "ヤマダ");
             auto* related = child<QComboBox>(s, "frm11_kankeisha");
             ASSERT_NE(related, nullptr);
             EXPECT_EQ(related->currentText(), "山田一郎");
         }},
        {"過去登", handOverHousehold,
         [](S s) {
             auto* related = child<QComboBox>(s, "frm11_kankeisha");
             ASSERT_NE(related, nullptr);
             QTest::mouseClick(related->lineEdit(), Qt::LeftButton);
             ASSERT_EQ(related->count(), 1) << "the list was not read again";
             EXPECT_EQ(related->itemText(0), "山田太郎");
             EXPECT_TRUE(related->currentText().isEmpty());
         }},
        {"法要外", withPerson,
         [this](S s) {
             openThenPick(s, "frm31_zoknameg", {QStringLiteral("山田花子")}, QStringLiteral("山田花子"));
             EXPECT_EQ(text(s, "frm31_kaimyoug"), "釋尼某");
         }},
        {"法要外", withPerson,
         [this](S s) { openThenPick(s, "関係者", {QStringLiteral("山田太郎")}, QStringLiteral("山田太郎")); }},
        {"法要明",
         [withPerson] {
             withPerson();
             HandOverRecord.ServiceDate = QDate(2024, 3, 4);
         },
         [this](S s) { openThenPick(s, "frm31_kankeisha", {QStringLiteral("山田太郎")}, QStringLiteral("山田太郎")); }},
        {"代替当", handOverHousehold,
         [this](S s) {
             openThenPick(s, "frm01_toshug", {QStringLiteral("山田太郎")}, QStringLiteral("山田太郎"));
             EXPECT_EQ(text(s, "frm01_toshuk"), "ヤマダタロウ");
         }},
    };
    for (const LoadCase& c : cases) run(c);
}

// A death registered on a screen whose load could not read the household is
// filed, with its services, under the household's kana as the file holds it,
// both when it starts from a member of the list read again and when it is
// typed as a blank entry; a later 更新 keeps that kana.
const QString kHouseholdMissing = QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい");

TEST_F(FailedLoadTest, ARegistrationTakesTheHouseholdKanaTheLoadCouldNotRead) {
    using S = screens::Screen*;
    // As the list screens hand over: number and name, no kana, no head.
    const auto numberAndName = [] {
        HandOverRecord.HouseholdNo = 12;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
    };
    const auto fillEntry = [](S s) {
        typeDate(s, {"生年元号", "生年", "生年月", "生年日"}, {"昭和", "10", "1", "1"});
        typeDate(s, {"命日元号", "命日年", "命日月", "命日付"}, {"平成", "20", "1", "10"});
        type(s, "frm11_kaimyoug", QStringLiteral("釈一道"));
        type(s, "frm11_kaimyouk", QStringLiteral("シャクイチドウ"));
        if (auto* relationship = child<QComboBox>(s, "frm11_続柄")) relationship->setEditText(QStringLiteral("父"));
    };
    const auto registerAndCheck = [this, fillEntry](S s, const QString& person) {
        fillEntry(s);
        messages_.answers({true, true});
        click(s, "登録");
        EXPECT_EQ(messages_.texts(),
                  (std::vector<QString>{QStringLiteral("入力された内容で過去帳の登録をします。内容を確認して下さい。"),
                                        QStringLiteral("入力された内容で過去帳は登録されました。"),
                                        QStringLiteral("法要等の登録も行いますか？"),
                                        QStringLiteral("法要等の登録を終了した。")}));
        EXPECT_EQ(column(QStringLiteral("SELECT tblkak_dnknamek || '/' || tblkak_kanaidx FROM tbl_kakocho "
                                        "WHERE tblkak_zokunameg = '%1'")
                             .arg(person)),
                  QStringList{QStringLiteral("ヤマダ/ヤ")});
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT tblhoy_danknamek || '/' || tblhoy_kanaidx FROM tbl_hohyo "
                                        "WHERE tblhoy_zokunameg = '%1'")
                             .arg(person)),
                  QStringList{QStringLiteral("ヤマダ/ヤ")});
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_zokunameg = '%1'").arg(person)).toInt(),
            14);
        EXPECT_EQ(text(s, "frm11_dankak"), "ヤマダ");

        messages_.clear();
        type(s, "frm11_bikou", QStringLiteral("追記"));
        messages_.answers({true});
        click(s, "更新");
        EXPECT_EQ(column(QStringLiteral("SELECT tblkak_bikou || '/' || tblkak_kanaidx FROM tbl_kakocho "
                                        "WHERE tblkak_zokunameg = '%1'")
                             .arg(person)),
                  QStringList{QStringLiteral("追記/ヤ")});
    };
    const std::vector<LoadCase> cases = {
        {"過去登", numberAndName,
         [this, registerAndCheck](S s) {
             openThenPick(s, "frm11_kazoku", {QStringLiteral("山田太郎")}, QStringLiteral("山田太郎"));
             registerAndCheck(s, QStringLiteral("山田太郎"));
         }},
        {"過去登", numberAndName,
         [registerAndCheck](S s) {
             type(s, "frm11_zoknameg", QStringLiteral("山田祖父"));
             type(s, "frm11_zoknamek", QStringLiteral("ヤマダソフ"));
             if (auto* related = child<QComboBox>(s, "frm11_kankeisha"))
                 related->setEditText(QStringLiteral("山田一郎"));
             registerAndCheck(s, QStringLiteral("山田祖父"));
         }},
        // The household gone from the file by 登録: nothing is filed under no kana.
        {"過去登", numberAndName,
         [this, fillEntry](S s) {
             type(s, "frm11_zoknameg", QStringLiteral("山田祖母"));
             type(s, "frm11_zoknamek", QStringLiteral("ヤマダソボ"));
             if (auto* related = child<QComboBox>(s, "frm11_kankeisha"))
                 related->setEditText(QStringLiteral("山田一郎"));
             fillEntry(s);
             sql("DELETE FROM tbl_danka WHERE tbldnk_no1 = 12");
             messages_.clear();
             messages_.answers({true});
             click(s, "登録");
             EXPECT_EQ(
                 messages_.texts(),
                 (std::vector<QString>{QStringLiteral("入力された内容で過去帳の登録をします。内容を確認して下さい。"),
                                       kHouseholdMissing}));
             EXPECT_EQ(
                 scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_kakocho WHERE tblkak_zokunameg = '山田祖母'")).toInt(),
                 0);
         }},
    };
    for (const LoadCase& c : cases) run(c);
}

const QString kAskRegister = QStringLiteral("入力された内容で法要を登録します。内容を確認して下さい。");

// A service entered by hand on 法要外, opened from 過去登 whose load could not
// read the household, is filed under the household's kana as the file holds
// it when 登録 runs, whatever the record held: no kana (the lists hand over
// number and name only) or another household's; the kana box shows it. With
// the household row gone, that is said and nothing is stored.
TEST_F(FailedLoadTest, AHandEnteredServiceTakesTheHouseholdKanaOfTheFile) {
    using S = screens::Screen*;
    const auto handedOverKana = [](const QString& kana) {
        return [kana] {
            HandOverRecord.HouseholdNo = 12;
            HandOverRecord.HouseholdName = QStringLiteral("山田");
            HandOverRecord.HouseholdKana = kana;
        };
    };
    // From 過去登, 回忌外; the deceased picked, a booking typed, 登録 answered Yes.
    const auto registerFrom = [this](S deathEntry, const std::function<void()>& beforeRegister) -> S {
        // The file is the same for every case: none has registered yet.
        sql("DELETE FROM tbl_hohyo WHERE tblhoy_kaiki_yymd = '2030-05-01'");
        click(deathEntry, "回忌外");
        S s = screens::ScreenRegistry::instance().find(QStringLiteral("法要外"));
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        auto* deceased = child<QListWidget>(s, "frm31_zoknameg");
        const QList<QListWidgetItem*> found = deceased->findItems(QStringLiteral("山田花子"), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.size() != 1) return s;
        QTest::mouseClick(deceased->viewport(), Qt::LeftButton, {}, deceased->visualItemRect(found.first()).center());
        typeDate(s, {"予約年号", "予約年", "予約月", "予約日"}, {"令和", "12", "5", "1"});
        click(s, "frm31_am");
        child<QComboBox>(s, "開始時")->setEditText(QStringLiteral("10"));
        child<QComboBox>(s, "開始分")->setEditText(QStringLiteral("30"));
        child<QComboBox>(s, "frm31_法要場所")->setEditText(QStringLiteral("本堂"));
        beforeRegister();
        messages_.answers({true});
        click(s, "登録");
        return s;
    };
    const auto filedUnder = [this] {
        return column(
            QStringLiteral("SELECT tblhoy_danknamek || '/' || tblhoy_kanaidx FROM tbl_hohyo "
                           "WHERE tblhoy_kaiki_yymd = '2030-05-01'"));
    };
    const auto filedUnderTheFilesKana = [this, registerFrom, filedUnder](S s) {
        S entry = registerFrom(s, [] {});
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(messages_.texts(),
                  (std::vector<QString>{kAskRegister, QStringLiteral("指定された法要は登録されました。")}));
        EXPECT_EQ(filedUnder(), QStringList{QStringLiteral("ヤマダ/ヤ")});
        EXPECT_EQ(text(entry, "frm31_dankak"), "ヤマダ");
    };
    const std::vector<LoadCase> cases = {
        {"過去登", handedOverKana(QString()), filedUnderTheFilesKana},
        {"過去登", handedOverKana(QStringLiteral("スズキ")), filedUnderTheFilesKana},
        {"過去登", handedOverKana(QStringLiteral("ヤマダ")),
         [this, registerFrom, filedUnder](S s) {
             ASSERT_NE(registerFrom(s, [this] { sql("DELETE FROM tbl_danka WHERE tbldnk_no1 = 12"); }), nullptr);
             EXPECT_EQ(messages_.texts(), (std::vector<QString>{kAskRegister, kHouseholdMissing}));
             EXPECT_TRUE(filedUnder().isEmpty());
         }},
    };
    for (const LoadCase& c : cases) run(c);
}

}  // namespace
