// Walks, seeks and searches over keys whose parts may hold no value: the
// order is the index's with NULL first and ties in the order the rows were
// stored, so every walk visits every row exactly once.
#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row_set.h>

#include <string>
#include <vector>

#include "seek_cases.h"
#include "test_support.h"

using db::Database;
using db::IndexedTable;
using db::RowSet;

namespace {

const QVariant kNone;  // a key part without a value

struct StoredRow {
    QString label;
    QVariantList keys;
};

struct WalkCase {
    const char* name;
    const char* table;
    const char* index;
    QStringList keyFields;
    const char* labelField;
    std::vector<StoredRow> rows;  // in the order they are stored
    QStringList order;            // the labels in index order
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

const QStringList kMemberKeys = {"tblkzk_no1", "tblkzk_dnknameg", "tblkzk_nameg"};
const QStringList kPlotKeys = {"tblhak_banchi1", "tblhak_banchi2"};

std::vector<WalkCase> walkCases() {
    return {
        {"plots_with_an_empty_lot",
         "tbl_ohaka",
         "idxhak_banchi12",
         kPlotKeys,
         "tblhak_bohyo_mei",
         {{"B1", {"B", "1"}}, {"A2", {"A", "2"}}, {"A-", {"A", kNone}}, {"A1", {"A", "1"}}},
         {"A-", "A1", "A2", "B1"}},
        {"empty_last_part",
         "tbl_kazoku",
         "idxkzk_kazoku",
         kMemberKeys,
         "tblkzk_namek",
         {{"2Ax", {2, "A", "x"}}, {"1Ay", {1, "A", "y"}}, {"1A-", {1, "A", kNone}}, {"1Ax", {1, "A", "x"}}},
         {"1A-", "1Ax", "1Ay", "2Ax"}},
        {"empty_middle_part",
         "tbl_kazoku",
         "idxkzk_kazoku",
         kMemberKeys,
         "tblkzk_namek",
         {{"1A-", {1, "A", kNone}},
          {"1-y", {1, kNone, "y"}},
          {"2--", {2, kNone, kNone}},
          {"1-x", {1, kNone, "x"}},
          {"1Ax", {1, "A", "x"}}},
         {"1-x", "1-y", "1A-", "1Ax", "2--"}},
        {"empty_first_part",
         "tbl_kazoku",
         "idxkzk_kazoku",
         kMemberKeys,
         "tblkzk_namek",
         {{"1Ax", {1, "A", "x"}},
          {"-By", {kNone, "B", "y"}},
          {"---", {kNone, kNone, kNone}},
          {"-Ax", {kNone, "A", "x"}}},
         {"---", "-Ax", "-By", "1Ax"}},
        // Equal keys, with and without a value, follow the order they were stored in.
        {"ties_keep_the_stored_order",
         "tbl_ohaka",
         "idxhak_banchi12",
         kPlotKeys,
         "tblhak_bohyo_mei",
         {{"A1a", {"A", "1"}},
          {"A-a", {"A", kNone}},
          {"A1b", {"A", "1"}},
          {"A-b", {"A", kNone}},
          {"--a", {kNone, kNone}},
          {"A1c", {"A", "1"}},
          {"--b", {kNone, kNone}}},
         {"--a", "--b", "A-a", "A-b", "A1a", "A1b", "A1c"}},
    };
}

class IndexWalk : public DbTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const WalkCase& c = GetParam();
        Database db;
        for (const StoredRow& r : c.rows) {
            QStringList fields = c.keyFields;
            fields << c.labelField;
            QVariantList values = r.keys;
            values << r.label;
            db.execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(c.table, fields.join(", "), QStringList(fields.size(), "?").join(", ")),
                       values);
        }
    }

    QString label(const IndexedTable& t) const { return t.text(GetParam().labelField); }

    QVariantList keysOf(const QString& label) const {
        for (const StoredRow& r : GetParam().rows)
            if (r.label == label) return r.keys;
        return {};
    }
};

TEST_P(IndexWalk, ForwardFromTheFirstRowVisitsEveryRowOnce) {
    const WalkCase& c = GetParam();
    Database db;
    IndexedTable t(db, c.table, c.index);
    t.moveFirst();
    QStringList visited;
    for (; !t.eof(); t.moveNext()) visited << label(t);
    EXPECT_EQ(visited, c.order);
}

TEST_P(IndexWalk, BackwardFromTheLastRowVisitsEveryRowOnce) {
    const WalkCase& c = GetParam();
    Database db;
    IndexedTable t(db, c.table, c.index);
    t.seek("<=", keysOf(c.order.last()));
    ASSERT_FALSE(t.noMatch());
    QStringList visited;
    for (; !t.eof(); t.movePrevious()) visited << label(t);
    QStringList expected(c.order.rbegin(), c.order.rend());
    EXPECT_EQ(visited, expected);
}

// From every row, a step forward and one back return to it, and a seek on
// its keys finds the first row with those keys (NULL equals NULL).
TEST_P(IndexWalk, EveryRowIsReachedBySeekAndLeftInBothDirections) {
    const WalkCase& c = GetParam();
    Database db;
    IndexedTable t(db, c.table, c.index);
    for (int i = 0; i < c.order.size(); ++i) {
        SCOPED_TRACE(c.order[i].toStdString());
        const QVariantList keys = keysOf(c.order[i]);
        t.seek("=", keys);
        ASSERT_FALSE(t.noMatch());
        int first = i;
        while (first > 0 && keysOf(c.order[first - 1]) == keys) --first;
        EXPECT_EQ(label(t), c.order[first]);
        t.seek(">=", keys);
        EXPECT_EQ(label(t), c.order[first]);

        // Walk to row i, then step off it both ways.
        for (int k = first; k < i; ++k) t.moveNext();
        ASSERT_EQ(label(t), c.order[i]);
        t.moveNext();
        if (i + 1 < c.order.size()) {
            ASSERT_FALSE(t.eof());
            EXPECT_EQ(label(t), c.order[i + 1]);
            t.movePrevious();
            EXPECT_EQ(label(t), c.order[i]);
        } else {
            EXPECT_TRUE(t.eof());
        }
        t.seek("<=", keys);
        int last = i;
        while (last + 1 < c.order.size() && keysOf(c.order[last + 1]) == keys) ++last;
        EXPECT_EQ(label(t), c.order[last]);
        t.seek(">", keys);
        if (last + 1 < c.order.size()) {
            EXPECT_EQ(label(t), c.order[last + 1]);
        } else {
            EXPECT_TRUE(t.noMatch());
        }
        t.seek("<", keys);
        if (first > 0) {
            EXPECT_EQ(label(t), c.order[first - 1]);
        } else {
            EXPECT_TRUE(t.noMatch());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, IndexWalk, ::testing::ValuesIn(walkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class PartialKeyTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_namek) VALUES "
            "(1, 'A', NULL, '1A-'), (1, NULL, 'y', '1-y'), (2, NULL, NULL, '2--'), (1, NULL, 'x', '1-x'), "
            "(1, 'A', 'x', '1Ax'), (0, 'Z', 'z', '0Zz')");
    }
};

// Seeks on leading key parts, some without a value; order
// 0Zz, 1-x, 1-y, 1A-, 1Ax, 2--.
TEST_F(PartialKeyTest, SeeksOnLeadingPartsOrderNoValueFirst) {
    const std::vector<SeekCase> cases = {
        {"=", {1, kNone}, "1-x"},          {">=", {1, kNone}, "1-x"},       {">", {1, kNone}, "1A-"},
        {"<=", {1, kNone}, "1-y"},         {"<", {1, kNone}, "0Zz"},        {"<", {1, "A"}, "1-y"},
        {">=", {1, "", ""}, "1A-"},        {"=", {1, "A", kNone}, "1A-"},   {">", {1, "A", kNone}, "1Ax"},
        {"<", {1, "A", kNone}, "1-y"},     {"=", {2, kNone, kNone}, "2--"}, {"=", {2, ""}, nullptr},
        {">", {2, kNone, kNone}, nullptr}, {"<", {kNone}, nullptr},         {">=", {kNone}, "0Zz"},
    };
    Database db;
    IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
    expectSeeks(t, cases, "tblkzk_namek");
}

// The purge's shape over rows without a household name: seek the number,
// delete while it matches; every row of the number goes, no other.
TEST_F(PartialKeyTest, DeleteSweepReachesRowsWithoutAName) {
    Database db;
    IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
    t.seek(">=", {1});
    while (!t.eof() && t.integer("tblkzk_no1") == 1) {
        t.remove();
        t.moveNext();
    }
    EXPECT_EQ(column("SELECT tblkzk_namek FROM tbl_kazoku ORDER BY tblkzk_namek"), (QStringList{"0Zz", "2--"}));
}

// FindFirst and FindNext search in the query's order (NULL first, as
// SQLite sorts) and compare in the same order: no value meets only a bound
// without a value.
TEST_F(PartialKeyTest, FindFirstAndFindNextOrderNoValueFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QVariant>> bounds;
        QStringList found;  // FindFirst, then FindNext until NoMatch
    };
    const Case cases[] = {
        {"any name", {{"tblkzk_dnknameg", kNone}}, {"1-x", "1-y", "1A-", "1Ax", "2--", "0Zz"}},
        {"a name at least empty", {{"tblkzk_dnknameg", ""}}, {"1A-", "1Ax", "0Zz"}},
        {"number 1 on, member x on", {{"tblkzk_no1", 1}, {"tblkzk_nameg", "x"}}, {"1-x", "1-y", "1Ax"}},
        {"number 1 on, any member", {{"tblkzk_no1", 1}, {"tblkzk_nameg", kNone}}, {"1-x", "1-y", "1A-", "1Ax", "2--"}},
        {"nothing meets", {{"tblkzk_no1", 3}}, {}},
    };
    Database db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowSet rs(db, "SELECT * FROM tbl_kazoku ORDER BY tblkzk_no1 = 0, tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg");
        QStringList found;
        for (bool hit = rs.findFirst(db::atLeast(c.bounds)); hit; hit = rs.findNext(db::atLeast(c.bounds)))
            found << rs.text("tblkzk_namek");
        EXPECT_EQ(found, c.found);
        EXPECT_TRUE(rs.noMatch());
    }
}

}  // namespace
