#include <database/database.h>
#include <graves_screens.h>
#include <gtest/gtest.h>
#include <hand_over_record.h>
#include <households_screens.h>
#include <memorial_screens.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>
#include <test_support.h>
#include <widgets/result_grid.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

// Every paged list holding more than a page of rows under one leading key
// (a joint service of many households at one hour, graves of one lot, ...):
// 後ページ reaches every row once, besides the one row by which pages
// overlap, and 前ページ goes back through the same pages.
namespace {

constexpr int kShared = 62;  // rows under the one leading key: three pages with the two around them

// A text numbered i with two digits, so that the texts sort as their rows.
QString nth(const char* stem, int i) {
    return QStringLiteral("%1%2").arg(QString::fromUtf8(stem)).arg(i, 2, 10, QLatin1Char('0'));
}

void exec(const QString& statement, const db::Params& params) {
    db::Database db;
    db.execute(statement, params);
}

void household(int no) {
    exec(QStringLiteral("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, "
                        "tbldnk_jyusho1, tbldnk_tel) VALUES (?, 0, '山田', 'ヤマダ', '山田一郎', '住所', '03-1')"),
         {no});
}

// A member or a death-register entry of household 7, stored under the
// household's name or a former one.
void member(const QString& name, const QDate& born, const QString& householdName = "山田",
            const QString& remarks = {}) {
    exec(QStringLiteral("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_sei_gname, "
                        "tblkzk_sei_gyy, tblkzk_sei_gmm, tblkzk_sei_gdd, tblkzk_sei_ymd, tblkzk_zokugara, "
                        "tblkzk_dohkyokbn, tblkzk_seishikbn, tblkzk_bikou) VALUES (7, ?, ?, '昭和', '1', '1', '1', ?, "
                        "'長男', '1', 0, ?)"),
         {householdName, name, born, remarks});
}

void entry(const QString& name, const QDate& died, const QString& householdName = "山田",
           const QString& posthumous = {}) {
    exec(QStringLiteral("INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg, tblkak_mei_ymd, "
                        "tblkak_kaimyoug) VALUES (7, ?, ?, ?, ?)"),
         {householdName, name, died, posthumous});
}

// A service not yet performed: booked at `hour` in the morning of `booked`,
// or (no booked date) neither booked nor noticed.
void service(int no, const QString& name, const QDate& scheduled, const QVariant& booked = {}, int hour = 10) {
    exec(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_mei, "
                        "tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_kaiki_rymd, tblhoy_kaiki_ampm, "
                        "tblhoy_kaiki_hour, tblhoy_kaiki_mint, tblhoy_tsuchi_s) "
                        "VALUES (?, '山田', ?, '13回忌', ?, 0, ?, ?, '1', ?, 0, 0)"),
         {no, name, scheduled, booked.isNull() ? 0 : 1, booked, hour});
}

// A plot tied to no household.
void plot(int no, const QString& lot, const QString& marker = {}, const QVariant& billed = {}) {
    exec(QStringLiteral("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, "
                        "tblhak_bohyo_kbn, tblhak_bohyo_mei, tblhak_kanri_nxymd, tblhak_haiki_kbn) "
                        "VALUES (?, '東', ?, 0, '家', ?, ?, 0)"),
         {no, lot, marker, billed});
}

// Writes the row before the shared leading key, the kShared rows under it
// and the row after it by add(i, place), place -1, 0 or 1, which gives what
// the list shows of row i; the texts come in list order.
QStringList rowsAround(const std::function<QString(int, int)>& add) {
    QStringList shown{add(0, -1)};
    for (int i = 1; i <= kShared; ++i) shown << add(i, 0);
    return shown << add(kShared + 1, 1);
}

QLineEdit* box(const screens::Screen* s, const char* name) { return s->findChild<QLineEdit*>(QString::fromUtf8(name)); }

void press(const screens::Screen* s, const char* name) {
    QPushButton* b = s->findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// A date-range list: the range typed and 表示 pressed.
std::function<void(screens::Screen*)> listRange(const char* from, const char* to, const QString& start,
                                                const QString& end) {
    return [=](screens::Screen* s) {
        box(s, from)->setText(start);
        box(s, to)->setText(end);
        press(s, "表示");
    };
}

void chooseSection(screens::Screen* s) {
    auto* block = s->findChild<QComboBox*>(QStringLiteral("frm21_block"));
    ASSERT_NE(block, nullptr);
    const int i = block->findText(QStringLiteral("東"));
    ASSERT_GE(i, 0);
    block->setCurrentIndex(i);
    emit block->activated(i);
}

struct PagedListCase {
    const char* name;
    const char* screen;
    // Writes the rows and gives what `column` shows of each, in list order.
    std::function<QStringList()> rows;
    int column;
    std::function<void(screens::Screen*)> list;  // what the user does before the first page shows; unset: nothing
};

const QDate kDay(2030, 8, 13);

std::vector<PagedListCase> cases() {
    // Rows shown by their numbers from 10 up: add(no, place) writes one.
    const auto numbered = [](const std::function<void(int, int)>& add) {
        return [add] {
            return rowsAround([add](int i, int place) {
                add(10 + i, place);
                return QString::number(10 + i);
            });
        };
    };
    // A shared burial ground: every plot of the section on the one lot "5".
    const auto oneLot = numbered([](int no, int place) { plot(no, QString::number(5 + 4 * place)); });
    return {
        {"FamilyList",
         "家族一",
         [] {
             return rowsAround([](int i, int place) {
                 member(nth("家族", i), QDate(1960 + 30 * place, 1, 1));
                 return nth("家族", i);
             });
         },
         1,
         {}},
        {"DeathRegisterList",
         "過去一",
         [] {
             return rowsAround([](int i, int place) {
                 entry(nth("故人", i), QDate(2011 + 5 * place, 3, 11));
                 return nth("故人", i);
             });
         },
         0,
         {}},
        // One name and date under the household's former names as well: the
        // rows differ only in the part of their table's key the list does
        // not show, and are told apart by their remarks and posthumous names.
        {"FamilyListOneNameAndBirthDate",
         "家族一",
         [] {
             return rowsAround([](int i, int place) {
                 member("山田花子", QDate(1960 + 30 * place, 1, 1), nth("山田", i), nth("備考", i));
                 return nth("備考", i);
             });
         },
         8,
         {}},
        {"DeathRegisterListOneNameAndDate",
         "過去一",
         [] {
             return rowsAround([](int i, int place) {
                 entry("山田花子", QDate(2011 + 5 * place, 3, 11), nth("山田", i), nth("釋", i));
                 return nth("釋", i);
             });
         },
         2,
         {}},
        // A joint service at お盆: every household booked for the same hour.
        {"BookingList", "法要一",
         [] {
             return rowsAround([](int i, int place) {
                 service(7, nth("故人", i), kDay, kDay.addDays(place));
                 return nth("故人", i);
             });
         },
         4, listRange("frm02_from", "frm02_to", "2030/08/01", "2030/08/31")},
        // One secular name in many households, all due on one date.
        {"NoticeList", "法要通", numbered([](int no, int place) {
             household(no);
             service(no, "山田花子", kDay.addDays(place));
         }),
         0, listRange("frm02_from", "frm02_to", "2030/08/01", "2030/08/31")},
        {"HouseholdServices",
         "法要檀",
         [] {
             return rowsAround([](int i, int place) {
                 service(7, nth("故人", i), kDay.addDays(place));
                 return nth("故人", i);
             });
         },
         0,
         {}},
        {"GraveList", "お墓一", oneLot, 0, &chooseSection},
        {"SectionPicker", "紐区画", oneLot, 0, &chooseSection},
        {"MarkerPicker",
         "紐墓標",
         numbered([](int no, int place) {
             const char* markers[] = {"佐藤家", "先祖代々之墓", "鈴木家"};
             plot(no, QString::number(no), markers[place + 1]);
         }),
         0,
         {}},
        {"FeeNotices", "お墓通", numbered([](int no, int place) {
             plot(no, QString::number(no), {}, QDate::currentDate().addDays(2 + place));
         }),
         0, [](screens::Screen* s) { press(s, "表示"); }},
    };
}

void PrintTo(const PagedListCase& c, std::ostream* os) { *os << c.name; }

class PagedListsTest : public DbTest, public ::testing::WithParamInterface<PagedListCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerHouseholdScreens();
        registerMemorialScreens();
        registerGraveScreens();
        household(7);
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = 7;
        HandOverRecord.HouseholdName = QStringLiteral("山田");
    }
    void TearDown() override {
        resetScreens();
        DbTest::TearDown();
    }
};

// What `column` shows in the data rows of the page on show.
QStringList shown(const screens::Screen* s, int column) {
    const auto* grid = static_cast<widgets::ResultGrid*>(s->findChild<QWidget*>(QStringLiteral("frm21_tbl")));
    QStringList out;
    for (int r = 1; r < grid->rows(); ++r)
        if (const QString t = grid->text(r, column); !t.isEmpty()) out << t;
    return out;
}

TEST_P(PagedListsTest, EveryRowOfOneLeadingKeyIsReachedForwardAndBack) {
    const PagedListCase& c = GetParam();
    const QStringList rows = c.rows();
    screens::Screen* s = screens::ScreenRegistry::instance().open(QString::fromUtf8(c.screen));
    ASSERT_NE(s, nullptr);
    if (c.list) c.list(s);

    // Rows 1-30, 30-59 and 59 to the end: each page begins with the last row of the one before.
    std::vector<QStringList> pages;
    for (int first = 0; first < rows.size() - 1; first += 29) pages.push_back(rows.mid(first, 30));
    ASSERT_EQ(pages.size(), 3u);

    EXPECT_EQ(shown(s, c.column), pages[0]);
    for (std::size_t p = 1; p < pages.size(); ++p) {
        press(s, "後ページ");
        EXPECT_EQ(shown(s, c.column), pages[p]) << "後ページ to page " << p + 1;
    }
    press(s, "後ページ");
    EXPECT_EQ(shown(s, c.column), pages.back()) << "後ページ on the last page";
    for (std::size_t p = pages.size() - 1; p-- > 0;) {
        press(s, "前ページ");
        EXPECT_EQ(shown(s, c.column), pages[p]) << "前ページ to page " << p + 1;
    }
    press(s, "前ページ");
    EXPECT_EQ(shown(s, c.column), pages[0]) << "前ページ on page 1";
    const std::vector<QString> said = messages_.texts();
    EXPECT_TRUE(said.empty()) << QStringList(said.begin(), said.end()).join('\n').toStdString();
}

// The row a page ended with is deleted by another screen before 後ページ:
// the next page still begins after it, also with rows of a later hour that
// were booked earlier (a lower row number than the one gone).
TEST_F(PagedListsTest, ARowDeletedBetweenPagesLeavesTheRowsAfterItReachable) {
    for (int i = 40; i < 45; ++i) service(7, nth("故人", i), kDay, kDay, 11);
    for (int i = 0; i < 30; ++i) service(7, nth("故人", i), kDay, kDay, 10);
    screens::Screen* s = screens::ScreenRegistry::instance().open(QStringLiteral("法要一"));
    ASSERT_NE(s, nullptr);
    listRange("frm02_from", "frm02_to", "2030/08/01", "2030/08/31")(s);
    ASSERT_EQ(shown(s, 4).size(), 30);
    ASSERT_EQ(shown(s, 4).back(), "故人29");
    exec(QStringLiteral("DELETE FROM tbl_hohyo WHERE tblhoy_zokunameg = ?"), {QStringLiteral("故人29")});
    press(s, "後ページ");
    EXPECT_EQ(shown(s, 4), (QStringList{"故人40", "故人41", "故人42", "故人43", "故人44"}));
    EXPECT_TRUE(messages_.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, PagedListsTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
