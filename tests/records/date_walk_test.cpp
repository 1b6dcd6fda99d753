#include <database/database.h>
#include <memorial_services.h>
#include <plots.h>

#include "test_support.h"

using namespace records;

namespace {

struct Range {
    QDate start;
    QDate end;
    bool found;
    QStringList visited;
};

// Rows inserted out of date order, with two on one date (which follow each
// other in the order they were stored) and one without a date, so that only
// the index orders the walk.
class DateWalkTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd) VALUES "
            "(1, 'c', '2024-03-10'), (1, 'a', '2024-03-01'), (2, 'b2', '2024-03-05'), "
            "(1, 'b1', '2024-03-05'), (3, 'd', '2024-04-01'), (4, 'none', NULL)");
        sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_bohyo_mei, tblhak_kanri_nxymd) VALUES "
            "(10, 'c', '2024-03-10'), (11, 'a', '2024-03-01'), (12, 'b2', '2024-03-05'), "
            "(13, 'b1', '2024-03-05'), (14, 'd', '2024-04-01'), (15, 'none', NULL)");
    }

    static std::vector<Range> ranges() {
        return {
            {{2024, 1, 1}, {2024, 12, 31}, true, {"a", "b2", "b1", "c", "d"}},
            {{2024, 3, 5}, {2024, 3, 10}, true, {"b2", "b1", "c"}},  // both ends inclusive
            {{2024, 3, 2}, {2024, 3, 9}, true, {"b2", "b1"}},
            {{2024, 3, 6}, {2024, 3, 9}, true, {}},     // rows after start, none up to end
            {{2024, 4, 2}, {2024, 12, 31}, false, {}},  // nothing on or after start
        };
    }
};

TEST_F(DateWalkTest, ServicesByScheduledDate) {
    for (const Range& r : ranges()) {
        SCOPED_TRACE(r.start.toString(Qt::ISODate).toStdString());
        db::Database db;
        QStringList visited;
        const bool found = walkServicesByScheduledDate(
            db, r.start, r.end, [&](const MemorialService& s) { visited << s.tblhoy_zokunameg; });
        EXPECT_EQ(found, r.found);
        EXPECT_EQ(visited, r.visited);
    }
}

TEST_F(DateWalkTest, PlotsByNextBilling) {
    for (const Range& r : ranges()) {
        SCOPED_TRACE(r.start.toString(Qt::ISODate).toStdString());
        db::Database db;
        QStringList visited;
        const bool found =
            walkPlotsByNextBilling(db, r.start, r.end, [&](const GravePlot& p) { visited << p.tblhak_bohyo_mei; });
        EXPECT_EQ(found, r.found);
        EXPECT_EQ(visited, r.visited);
    }
}

// A visitor that writes the row it is given (the notice run marks each
// service noticed) does not disturb the walk.
TEST_F(DateWalkTest, VisitorMayWriteTheVisitedRow) {
    db::Database db;
    QStringList visited;
    walkServicesByScheduledDate(db, {2024, 1, 1}, {2024, 3, 31}, [&](const MemorialService& s) {
        visited << s.tblhoy_zokunameg;
        db.execute("UPDATE tbl_hohyo SET tblhoy_tsuchi_s = 1 WHERE tblhoy_no = ? AND tblhoy_zokunameg = ?",
                   {s.tblhoy_no, s.tblhoy_zokunameg});
    });
    EXPECT_EQ(visited, (QStringList{"a", "b2", "b1", "c"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_hohyo WHERE tblhoy_tsuchi_s = 1").toInt(), 4);
}

TEST_F(DateWalkTest, PlotsBySectionAndLotInTextOrder) {
    sql("DELETE FROM tbl_ohaka");
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES "
        "(1, 'B', '9'), (2, 'A', '2'), (3, 'B', '10'), (4, NULL, '1'), (5, '', '3')");
    db::Database db;
    QStringList visited;
    EXPECT_TRUE(walkPlotsBySectionAndLot(
        db, [&](const GravePlot& p) { visited << p.tblhak_banchi1 + "-" + p.tblhak_banchi2; }));
    EXPECT_EQ(visited, (QStringList{"-3", "A-2", "B-10", "B-9"}));

    sql("DELETE FROM tbl_ohaka");
    EXPECT_FALSE(walkPlotsBySectionAndLot(db, [&](const GravePlot&) { ADD_FAILURE(); }));
}

}  // namespace
