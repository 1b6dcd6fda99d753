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

// A registration stores its row and moves the counter in one transaction:
// a refused row still moves the counter past the number in use, a failure
// anywhere inside (here: after the row went in) leaves both as they were,
// and without a counter row the row is not kept either.
TEST_F(CountersTest, RowAndCounterMoveTogether) {
    sql("INSERT INTO tbl_hatsuban VALUES (0, '檀家', 4, 0)");
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (6, 0)");
    db::Database db;
    auto insert = [&db](qint16 no) {
        return [&db, no] {
            if (db.scalar("SELECT COUNT(*) FROM tbl_danka WHERE tbldnk_no1 = ?", {no}).toInt() > 0) return false;
            db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (?, 0)", {no});
            return true;
        };
    };
    auto households = [this] { return column("SELECT tbldnk_no1 FROM tbl_danka ORDER BY tbldnk_no1"); };

    EXPECT_EQ(addUnderIssuedNumber(db, CounterName::檀家, 5, insert(5)), NumberedAdd::Stored);
    EXPECT_EQ(counters(), QStringList{"0|檀家|5|0"});
    EXPECT_EQ(households(), (QStringList{"5", "6"}));

    EXPECT_EQ(addUnderIssuedNumber(db, CounterName::檀家, 6, insert(6)), NumberedAdd::NumberInUse);
    EXPECT_EQ(counters(), QStringList{"0|檀家|6|0"});
    EXPECT_EQ(issued(issueNextNumber(db, CounterName::檀家)), 7);

    EXPECT_THROW(addUnderIssuedNumber(db, CounterName::檀家, 7,
                                      [&] {
                                          insert(7)();
                                          throw db::DatabaseError(QStringLiteral("disk full"));
                                          return true;
                                      }),
                 db::DatabaseError);
    EXPECT_EQ(counters(), QStringList{"0|檀家|6|0"});
    EXPECT_EQ(households(), (QStringList{"5", "6"}));

    sql("DELETE FROM tbl_hatsuban");
    EXPECT_EQ(addUnderIssuedNumber(db, CounterName::檀家, 7, insert(7)), NumberedAdd::CounterMissing);
    EXPECT_EQ(households(), (QStringList{"5", "6"}));
    EXPECT_TRUE(counters().isEmpty());
}

}  // namespace
