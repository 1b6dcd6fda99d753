/*
 * Puts many record calls through one table-driven test, each with a key that has no row beside a
 * present row whose key is close to it. One loop clears the tables, plants the neighbour, reads it
 * as text, runs the call and reads the text again. A case passes when its call reports what it
 * should and both texts are equal. The cases share one database file, since the fixture makes a
 * new one per test and this is a single test, so the loop must clear what a case wrote before the
 * next one runs.
 */
#include <code_master.h>
#include <counters.h>
#include <database/database.h>
#include <death_register.h>
#include <eras.h>
#include <households.h>
#include <memorial_services.h>
#include <plots.h>

#include <QDate>
#include <functional>

#include "test_support.h"

using namespace records;

namespace {

// Every look-up, rewrite and delete by key, asked for a key that is missing
// while the row just above it in its index is there: the call must find
// nothing (an add stores its row) and leave that neighbour as it was. A seek
// that lands on the neighbour instead of the key fails here.
struct MissingKeyCase {
    const char* call;
    // Empty for the era cases, whose neighbour is a row that a new file already holds. A line
    // break ends a statement, so a statement must not hold one itself.
    const char* neighbour;      // the row just above the missing key; statements by line
    // Must give text that is not empty while the neighbour is there. SQLite's || gives NULL when
    // one side is NULL and group_concat skips NULLs, so the query may join only columns that the
    // planted row fills. Cases that add a row narrow it with WHERE, otherwise the new row would
    // change the text.
    const char* neighbourText;  // that row as text, read before and after
    // True when the call took the key for missing.
    std::function<bool(db::Database&)> run;
};

const QDate kDay(2020, 1, 1);

class MissingKeyTest : public DbTest {};

TEST_F(MissingKeyTest, ACallOnAMissingKeyNeverTakesTheRowAboveIt) {
    // The neighbour follows the missing key in one of three ways: a number one higher, as (5, 0)
    // and (5, 1); a date one day later; or a text that begins with the missing one, as 太郎 and 太郎0
    // or 1 and 10. A text sorts before a longer one that starts with it, so a seek to the first
    // key not below 太郎 stops on 太郎0, and only a comparison of the whole key tells them apart.
    const std::vector<MissingKeyCase> cases = {
        {"findHousehold", "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (5, 1, '隣')",
         "SELECT group_concat(tbldnk_no1 || tbldnk_no2 || tbldnk_nameg) FROM tbl_danka",
         [](db::Database& db) { return !findHousehold(db, 5, 0); }},
        {"addHouseholdRow", "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (5, 1, '隣')",
         "SELECT group_concat(tbldnk_no1 || tbldnk_no2 || tbldnk_nameg) FROM tbl_danka WHERE tbldnk_no2 = 1",
         [](db::Database& db) {
             // tbldnk_no2 keeps its default, and the look-up of (5, 0) after the add shows that
             // the row went in under that key. The new row stays out of the compared text, which
             // takes rows with tbldnk_no2 = 1.
             Household h;
             h.tbldnk_no1 = 5;
             h.tbldnk_nameg = "新";
             return addHouseholdRow(db, h) == HouseholdAdd::Stored && findHousehold(db, 5, 0);
         }},
        {"deleteHouseholdRow", "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (5, 1, '隣')",
         "SELECT group_concat(tbldnk_no1 || tbldnk_no2 || tbldnk_nameg) FROM tbl_danka",
         [](db::Database& db) { return deleteHouseholdRow(db, 5, 0, std::nullopt) == Rewrite::Missing; }},
        {"findFamilyMember",
         "INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_seishikbn) "
         "VALUES (5, '山田', '太郎0', 0)",
         "SELECT group_concat(tblkzk_nameg || tblkzk_seishikbn) FROM tbl_kazoku",
         [](db::Database& db) { return !findFamilyMember(db, 5, "山田", "太郎"); }},
        {"addFamilyMemberRow",
         "INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_seishikbn) "
         "VALUES (5, '山田', '太郎0', 0)",
         "SELECT group_concat(tblkzk_nameg || tblkzk_seishikbn) FROM tbl_kazoku WHERE tblkzk_nameg = '太郎0'",
         [](db::Database& db) {
             FamilyMember m;
             m.tblkzk_no1 = 5;
             m.tblkzk_dnknameg = "山田";
             m.tblkzk_nameg = "太郎";
             return addFamilyMemberRow(db, m) == MemberAdd::Stored && findFamilyMember(db, 5, "山田", "太郎");
         }},
        {"deleteFamilyMemberRow",
         "INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_seishikbn) "
         "VALUES (5, '山田', '太郎0', 0)",
         "SELECT group_concat(tblkzk_nameg || tblkzk_seishikbn) FROM tbl_kazoku",
         [](db::Database& db) {
             return deleteFamilyMemberRow(db, 5, "山田", "太郎", std::nullopt) == Rewrite::Missing;
         }},
        {"setMemberLifeStatus",
         "INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg, tblkzk_seishikbn) "
         "VALUES (5, '山田', '太郎0', 0)",
         "SELECT group_concat(tblkzk_nameg || tblkzk_seishikbn) FROM tbl_kazoku",
         [](db::Database& db) { return !setMemberLifeStatus(db, 5, "山田", "太郎", 1); }},
        {"findDeathRegisterEntry",
         "INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) VALUES (5, '山田', '太郎0')",
         "SELECT group_concat(tblkak_zokunameg) FROM tbl_kakocho",
         [](db::Database& db) { return !findDeathRegisterEntry(db, 5, "山田", "太郎"); }},
        {"registerDeathEntry",
         "INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) VALUES (5, '山田', '太郎0')",
         "SELECT group_concat(tblkak_zokunameg) FROM tbl_kakocho WHERE tblkak_zokunameg = '太郎0'",
         [](db::Database& db) {
             // Only AlreadyRegistered fails at once, the answer that would mean 太郎0 was taken for
             // 太郎. Other results pass this check, and the look-up then decides whether the entry
             // is there.
             DeathRegisterEntry e;
             e.tblkak_no = 5;
             e.tblkak_dnknameg = "山田";
             e.tblkak_zokunameg = "太郎";
             return registerDeathEntry(db, e) != EntryAdd::AlreadyRegistered &&
                    findDeathRegisterEntry(db, 5, "山田", "太郎");
         }},
        {"deleteDeathEntry",
         "INSERT INTO tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg) VALUES (5, '山田', '太郎0')",
         "SELECT group_concat(tblkak_zokunameg) FROM tbl_kakocho",
         [](db::Database& db) { return deleteDeathEntry(db, 5, "山田", "太郎", std::nullopt) == Rewrite::Missing; }},
        {"findMemorialService",
         "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd, tblhoy_kaiki_mei) "
         "VALUES (5, '太郎', '2020-01-02', '隣')",
         "SELECT group_concat(tblhoy_kaiki_yymd || tblhoy_kaiki_mei) FROM tbl_hohyo",
         [](db::Database& db) { return !findMemorialService(db, 5, "太郎", kDay); }},
        {"addMemorialService",
         "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd, tblhoy_kaiki_mei) "
         "VALUES (5, '太郎', '2020-01-02', '隣')",
         "SELECT group_concat(tblhoy_kaiki_yymd || tblhoy_kaiki_mei) FROM tbl_hohyo WHERE tblhoy_kaiki_mei = '隣'",
         [](db::Database& db) {
             ScheduledPerson p;
             p.householdNo = 5;
             p.deceasedName = "太郎";
             return addMemorialService(db, p, "一周忌", kDay, kDay) && findMemorialService(db, 5, "太郎", kDay);
         }},
        {"addHandEnteredService",
         "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd, tblhoy_kaiki_mei) "
         "VALUES (5, '太郎', '2020-01-02', '隣')",
         "SELECT group_concat(tblhoy_kaiki_yymd || tblhoy_kaiki_mei) FROM tbl_hohyo WHERE tblhoy_kaiki_mei = '隣'",
         [](db::Database& db) {
             MemorialService s;
             s.tblhoy_no = 5;
             s.tblhoy_zokunameg = "太郎";
             s.tblhoy_kaiki_yymd = kDay;
             return addHandEnteredService(db, s) == ServiceAdd::Stored && findMemorialService(db, 5, "太郎", kDay);
         }},
        {"deleteMemorialService",
         "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd, tblhoy_kaiki_mei) "
         "VALUES (5, '太郎', '2020-01-02', '隣')",
         "SELECT group_concat(tblhoy_kaiki_yymd || tblhoy_kaiki_mei) FROM tbl_hohyo",
         [](db::Database& db) {
             return deleteMemorialService(db, ServiceKey{5, "太郎", kDay}, std::nullopt) == Rewrite::Missing;
         }},
        {"findPlot", "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES (6, 'A', '10')",
         "SELECT group_concat(tblhak_no || tblhak_banchi1 || tblhak_banchi2) FROM tbl_ohaka",
         [](db::Database& db) { return !findPlot(db, 5); }},
        // Plot 6 of the household goes while plot 5 is released, as if
        // another program deleted it; plot 7 of another household is above.
        {"releasePlotsOfHousehold",
         "INSERT INTO tbl_ohaka (tblhak_no, tblhak_dnk_no, tblhak_haiki_kbn) VALUES (5, 3, 0), (6, 3, 0), (7, 9, 0)\n"
         "CREATE TRIGGER gone AFTER DELETE ON tbl_ohaka WHEN OLD.tblhak_no = 5 "
         "BEGIN DELETE FROM tbl_ohaka WHERE tblhak_no = 6; END",
         "SELECT group_concat(tblhak_no || tblhak_dnk_no || tblhak_haiki_kbn) FROM tbl_ohaka WHERE tblhak_no = 7",
         [](db::Database& db) { return releasePlotsOfHousehold(db, 3, kDay, std::nullopt).rows == 1; }},
        {"firstPlotAt", "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES (6, 'A', '10')",
         "SELECT group_concat(tblhak_no || tblhak_banchi1 || tblhak_banchi2) FROM tbl_ohaka",
         [](db::Database& db) { return !firstPlotAt(db, "A", "1"); }},
        {"addIssuedPlot",
         "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES (6, 'A', '10')\n"
         "INSERT INTO tbl_hatsuban VALUES (0, 'お墓', 4, 0)",
         "SELECT group_concat(tblhak_no || tblhak_banchi1 || tblhak_banchi2) FROM tbl_ohaka WHERE tblhak_no = 6",
         [](db::Database& db) {
             // The お墓 counter is planted with 4, so 5 is the number that comes next and also the
             // one just below plot 6. tblhak_banchi1 differs too, B against the neighbour's A, so
             // the two plots do not share a place.
             GravePlot p;
             p.tblhak_no = 5;
             p.tblhak_banchi1 = "B";
             return addIssuedPlot(db, p) == NumberedAdd::Stored && findPlot(db, 5);
         }},
        {"deletePlot", "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2) VALUES (6, 'A', '10')",
         "SELECT group_concat(tblhak_no || tblhak_banchi1 || tblhak_banchi2) FROM tbl_ohaka",
         [](db::Database& db) { return deletePlot(db, 5, std::nullopt) == Rewrite::Missing; }},
        {"findMasterEntry", "INSERT INTO マスタ VALUES (2, 4, '隣', '隣り')",
         "SELECT group_concat(マ_区分 || マ_NO || マ_略称) FROM マスタ",
         [](db::Database& db) { return !findMasterEntry(db, 2, 3); }},
        {"storeMasterEntry", "INSERT INTO マスタ VALUES (2, 4, '隣', '隣り')",
         "SELECT group_concat(マ_区分 || マ_NO || マ_略称) FROM マスタ WHERE マ_NO = 4",
         [](db::Database& db) {
             std::optional<CodeMasterEntry> reading;
             return storeMasterEntry(db, CodeMasterEntry{2, 3, "新", "新しい"}, reading) == Rewrite::Stored &&
                    findMasterEntry(db, 2, 3).has_value();
         }},
        {"removeMasterEntry", "INSERT INTO マスタ VALUES (2, 4, '隣', '隣り')",
         "SELECT group_concat(マ_区分 || マ_NO || マ_略称) FROM マスタ",
         [](db::Database& db) { return removeMasterEntry(db, 2, 3, std::nullopt) == Rewrite::Missing; }},
        // "昭" sorts just below the era "昭和" of every new file.
        {"findEraByName", "", "SELECT group_concat(tblnen_nengo || tblnen_snen || tblnen_enen) FROM tbl_nengo",
         [](db::Database& db) { return !findEraByName(db, "昭"); }},
        {"changeEraYears", "", "SELECT group_concat(tblnen_nengo || tblnen_snen || tblnen_enen) FROM tbl_nengo",
         [](db::Database& db) {
             // Empty, as no era 昭 was read before. If the call settled on 昭和, the years 1 and 2
             // would be written there and the compared text would change.
             std::optional<EraEntry> reading;
             return changeEraYears(db, EraEntry{"昭", 1, 2}, reading) == Rewrite::Missing;
         }},
        {"removeEra", "", "SELECT group_concat(tblnen_nengo || tblnen_snen || tblnen_enen) FROM tbl_nengo",
         [](db::Database& db) { return removeEra(db, "昭", std::nullopt) == Rewrite::Missing; }},
        // "檀家" sorts just below "檀家0".
        {"issueNextNumber", "INSERT INTO tbl_hatsuban VALUES (0, '檀家0', 9, 0)",
         "SELECT group_concat(tblno_key2 || tblno_sumino) FROM tbl_hatsuban WHERE tblno_key2 = '檀家0'",
         [](db::Database& db) {
             // get_if gives null when the result is not a number, so std::get runs only on a
             // number and cannot throw. The expected 1 is the start of a counter that has no row;
             // going on from the neighbour's 9 would give a different number.
             const IssueResult r = issueNextNumber(db, CounterName::檀家);
             return std::get_if<qint16>(&r) && std::get<qint16>(r) == 1;
         }},
        {"commitIssuedNumber", "INSERT INTO tbl_hatsuban VALUES (0, '檀家0', 9, 0)",
         "SELECT group_concat(tblno_key2 || tblno_sumino) FROM tbl_hatsuban",
         [](db::Database& db) { return commitIssuedNumber(db, CounterName::檀家, 3) == CommitResult::CounterMissing; }},
    };
    for (const MissingKeyCase& c : cases) {
        SCOPED_TRACE(c.call);
        // Rows left by an earlier case would make a missing key present: addHouseholdRow stores
        // (5, 0), and deleteHouseholdRow, the next case, expects that key to be missing. tbl_nengo
        // is not cleared, since the era cases need the eras of the new file.
        for (const char* table : {"tbl_danka", "tbl_kazoku", "tbl_kakocho", "tbl_hohyo", "tbl_ohaka", "tbl_hatsuban"})
            sql(QString("DELETE FROM %1").arg(table));
        sql("DELETE FROM マスタ WHERE マ_区分 = 2");
        // The trigger outlives the rows of its table. Left in place, it would delete plot 6
        // whenever a later case removed plot 5, and plot 6 is the neighbour in the plot cases that
        // follow.
        sql("DROP TRIGGER IF EXISTS gone");
        if (*c.neighbour) {
            db::Database db;
            // Splits at line breaks and not at semicolons, because the trigger's body holds
            // semicolons of its own.
            for (const QString& statement : QString(c.neighbour).split('\n')) db.execute(statement);
        }
        const QString before = scalar(c.neighbourText).toString();
        // Guards against an empty comparison: with no neighbour the text is NULL, read as empty,
        // and would be equal before and after without testing a thing. A failure here ends the
        // whole test, not just this case.
        ASSERT_FALSE(before.isEmpty());
        {
            db::Database db;
            // A thrown DatabaseError counts as a failure of this case alone, and the loop goes on;
            // uncaught, it would end the test and skip the remaining cases.
            try {
                EXPECT_TRUE(c.run(db));
            } catch (const db::DatabaseError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
        // For a look-up or a delete the text covers the whole table or 区分 rows as well as the
        // neighbour, so a lost row shows here just as a changed one does.
        EXPECT_EQ(scalar(c.neighbourText).toString().toStdString(), before.toStdString());
    }
}

}  // namespace
