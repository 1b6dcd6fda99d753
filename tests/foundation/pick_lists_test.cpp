#include <code_master.h>
#include <pick_lists.h>
#include <widgets/era_date_entry.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "test_support.h"

namespace {

namespace Category = records::MasterCategory;

QStringList items(const QComboBox& combo) {
    QStringList list;
    for (int i = 0; i < combo.count(); ++i) list << combo.itemText(i);
    return list;
}

// Districts with a gap in their numbers, full-width and half-width kana and
// a Latin name, beside the relationship that every new file holds.
class CodeMasterTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql("INSERT INTO マスタ (マ_区分, マ_NO, マ_略称, マ_名称) VALUES "
            "(2, 7, '西', '西地区'), (2, 2, 'ﾋｶﾞｼ', '東地区'), (2, 3, 'abc', 'ABC団地'), (3, 1, '本堂', '本堂')");
    }
    // "number:short name/name" of a category, in number order.
    QStringList entries(int category) {
        return column(QStringLiteral("SELECT マ_NO || ':' || マ_略称 || '/' || マ_名称 FROM マスタ "
                                     "WHERE マ_区分 = %1 ORDER BY マ_NO")
                          .arg(category));
    }
};

TEST_F(CodeMasterTest, FillMasterListShowsShortNamesByNumberAndKeepsTypedText) {
    QComboBox combo;
    widgets::makeTypable(&combo);
    combo.addItems({"古い項目"});
    QApplication::setActiveWindow(&combo);
    QTest::mouseClick(combo.lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo.lineEdit(), "abcd");

    FillMasterList(Category::地区, &combo);
    EXPECT_EQ(items(combo), (QStringList{"ﾋｶﾞｼ", "abc", "西"}));
    EXPECT_EQ(combo.currentText(), "abcd");

    FillMasterList(4, &combo);
    EXPECT_TRUE(items(combo).isEmpty());
    EXPECT_EQ(combo.currentText(), "abcd");
}

struct LearnCase {
    const char* what;
    qint16 category;
    const char* value;
    const char* added;  // the new entry "number:short name/name"; empty: nothing is added
    qint16 entryFound;
};

void PrintTo(const LearnCase& c, std::ostream* os) { *os << c.what; }

class LearnMasterValueCases : public CodeMasterTest, public ::testing::WithParamInterface<LearnCase> {};

TEST_P(LearnMasterValueCases, AddsOnlyWhatTheCategoryDoesNotHold) {
    const LearnCase& c = GetParam();
    const QStringList before = entries(c.category);

    db::Database db;
    LearnMasterValue(db, c.category, c.value);

    QStringList expected = before;
    if (*c.added != '\0') expected << c.added;
    EXPECT_EQ(entries(c.category), expected);
    EXPECT_EQ(MST設定::MasterEntryFound, c.entryFound);
    EXPECT_TRUE(messages_.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CodeMaster, LearnMasterValueCases,
    ::testing::Values(LearnCase{"a full name", Category::地区, "東地区", "", 1},
                      LearnCase{"a short name only", Category::地区, "ﾋｶﾞｼ", "", 1},
                      LearnCase{"a new value after the highest number", Category::地区, "南", "8:南/南", 0},
                      LearnCase{"other character width", Category::地区, "ヒガシ", "8:ヒガシ/ヒガシ", 0},
                      LearnCase{"other case", Category::地区, "abc団地", "8:abc団地/abc団地", 0},
                      LearnCase{"a name of another category", Category::場所, "西", "2:西/西", 0},
                      LearnCase{"an empty category", 4, "新", "1:新/新", 0}),
    [](const ::testing::TestParamInfo<LearnCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(CodeMasterTest, LearnMasterValueKeepsItsStateAndCountsFromTheHighestNumber) {
    db::Database db;
    LearnMasterValue(db, Category::地区, "北");
    EXPECT_EQ(MST設定::LastMasterNo, 8);
    LearnMasterValue(db, Category::地区, "北");
    EXPECT_EQ(MST設定::MasterEntryFound, 1);
    // A learnt value is offered by the next fill.
    QComboBox combo;
    FillMasterList(Category::地区, &combo);
    EXPECT_EQ(items(combo).last(), "北");
}

TEST_F(CodeMasterTest, LearnMasterValueLearnsNothingPastTheLastNumber) {
    sql("INSERT INTO マスタ (マ_区分, マ_NO, マ_略称, マ_名称) VALUES (2, 32767, '端', '端')");
    const QStringList before = entries(Category::地区);
    db::Database db;
    LearnMasterValue(db, Category::地区, "南");
    EXPECT_EQ(entries(Category::地区), before);
    EXPECT_EQ(MST設定::MasterEntryFound, 0);
    EXPECT_TRUE(messages_.shown().empty());
}

// Learning belongs to the save it follows: inside the caller's transaction,
// on the caller's connection, so a save that rolls back learns nothing. The
// connection kept between operations is dropped first, so that only the
// caller's own database can make the learnt entry part of its transaction.
TEST_F(CodeMasterTest, LearnMasterValueWritesInTheCallersTransaction) {
    const QStringList before = entries(Category::地区);
    {
        db::Database db;
        db::Transaction transaction(db);
        db.execute(QStringLiteral("UPDATE マスタ SET マ_名称 = '西の地区' WHERE マ_区分 = 2 AND マ_NO = 7"));
        db::Database::releaseCachedConnection();
        LearnMasterValue(db, Category::地区, "北");
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT マ_名称 FROM マスタ WHERE マ_区分 = 2 AND マ_NO = 8")), "北");
    }
    EXPECT_EQ(entries(Category::地区), before);
}
}  // namespace
