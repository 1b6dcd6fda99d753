#include <counters.h>
#include <database/database.h>

#include "test_support.h"

using namespace records;

namespace {

class CountersTest : public DbTest {
protected:
    QStringList counters() {
        return column(
            "SELECT tblno_key1 || '|' || tblno_key2 || '|' || tblno_sumino || '|' || tblno_edano "
            "FROM tbl_hatsuban ORDER BY tblno_key2");
    }
    static std::optional<qint16> issued(const IssueResult& r) {
        if (const qint16* n = std::get_if<qint16>(&r)) return *n;
        return std::nullopt;
    }
};

// A missing counter is created at 0 and proposes 1; proposing reserves
// nothing, so asking again (after a failed check or a No) gives the same.
TEST_F(CountersTest, MissingCounterIsCreatedAndProposesOne) {
    db::Database db;
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 1);
    EXPECT_EQ(counters(), QStringList{"0|檀家|0|0"});
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 1);
    EXPECT_EQ(counters(), QStringList{"0|檀家|0|0"});

    EXPECT_EQ(issued(issueNextNumber(db, CounterName::お墓)), 1);
    EXPECT_EQ(counters(), (QStringList{"0|お墓|0|0", "0|檀家|0|0"}));
}

// The proposal is the last number + 1 and nothing else: a counter below
// numbers already in use still proposes the next one, and only the commit
// moves it, to the number given whatever the row held.
TEST_F(CountersTest, ProposesLastPlusOneAndCommitStoresTheGivenNumber) {
    sql("INSERT INTO tbl_hatsuban VALUES (0, '檀家', 5, 3), (0, 'お墓', 40, 0)");
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (6, 0), (7, 0)");
    db::Database db;
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 6);

    EXPECT_EQ(commitIssuedNumber(db, CounterName::檀家, 6), CommitResult::Stored);
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 7);
    EXPECT_EQ(commitIssuedNumber(db, CounterName::檀家, 2), CommitResult::Stored);
    EXPECT_EQ(counters(), (QStringList{"0|お墓|40|0", "0|檀家|2|3"}));
}

TEST_F(CountersTest, CommitWithoutCounterStoresNothing) {
    sql("INSERT INTO tbl_hatsuban VALUES (0, 'お墓', 40, 0), (1, '檀家', 9, 0)");
    db::Database db;
    EXPECT_EQ(commitIssuedNumber(db, CounterName::檀家, 10), CommitResult::CounterMissing);
    EXPECT_EQ(counters(), (QStringList{"0|お墓|40|0", "1|檀家|9|0"}));
}

// The last 16-bit number can be issued; after it there is none, and the row
// is left as it was rather than wrapping to a negative number.
TEST_F(CountersTest, LastNumberIs32767) {
    sql("INSERT INTO tbl_hatsuban VALUES (0, '檀家', 32766, 0)");
    db::Database db;
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 32767);
    ASSERT_EQ(commitIssuedNumber(db, CounterName::檀家, 32767), CommitResult::Stored);
    EXPECT_TRUE(std::holds_alternative<CounterExhausted>(issueNextNumber(db, CounterName::檀家)));
    EXPECT_EQ(counters(), QStringList{"0|檀家|32767|0"});
}

}  // namespace
