#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row_set.h>
#include <new_database.h>
#include <schema_text.h>
#include <sqlite3.h>

#include <QFile>

#include "seek_cases.h"
#include "test_support.h"

using db::Database;
using db::DatabaseError;
using db::IndexedTable;
using db::RowSet;

namespace {

class DatabaseTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Members inserted out of key order, so that only the index orders them.
        sql("INSERT INTO tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg) VALUES "
            "(2, '佐藤', '花子'), (1, '鈴木', '一郎'), (2, '佐藤', '太郎'), (2, '加藤', '次郎'), "
            "(3, '田中', '三郎'), (1, '鈴木', '二郎')");
    }

    // Names of the members from the current row on, in index order.
    static QStringList forward(IndexedTable& t) {
        QStringList names;
        for (; !t.eof(); t.moveNext()) names << t.text("tblkzk_nameg");
        return names;
    }
};

TEST_F(DatabaseTest, IndexKeysComeFromTheCatalogue) {
    Database db;
    EXPECT_EQ(IndexedTable(db, "tbl_kazoku", "idxkzk_kazoku").keys(),
              (QStringList{"tblkzk_no1", "tblkzk_dnknameg", "tblkzk_nameg"}));
    EXPECT_EQ(IndexedTable(db, "tbl_danka", "idxdnk_no").keys(), (QStringList{"tbldnk_no1", "tbldnk_no2"}));
    EXPECT_THROW(IndexedTable(db, "tbl_kazoku", "idxdnk_no"), DatabaseError);
    EXPECT_THROW(IndexedTable(db, "tbl_kazoku", "no_such_index"), DatabaseError);
}

TEST_F(DatabaseTest, SeekComparesOverTheKeysInOrder) {
    const std::vector<SeekCase> cases = {
        {"=", {2, "佐藤", "太郎"}, "太郎"},
        {"=", {2, "佐藤", "次郎"}, nullptr},  // the name belongs to 加藤
        {"=", {2}, "太郎"},                   // prefix: first row of number 2
        {"=", {2, "佐藤"}, "太郎"},           // 太郎 < 花子 in code-point order
        {">=", {2, "", ""}, "太郎"},
        {">=", {2, "佐藤", "太"}, "太郎"},
        {">", {2, "佐藤", "太郎"}, "花子"},
        {">", {2}, "三郎"},  // past every row of number 2
        {"<=", {2, "佐藤", "太郎"}, "太郎"},
        {"<", {2, "佐藤", "太郎"}, "二郎"},  // last row of number 1
        {"<", {2}, "二郎"},                  // last row of number 1
        {"<", {1}, nullptr},
        {">", {3}, nullptr},
        {">=", {0, "", ""}, "一郎"},
    };
    Database db;
    IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
    expectSeeks(t, cases, "tblkzk_nameg");
}

TEST_F(DatabaseTest, MovesFollowTheIndexBothWays) {
    Database db;
    IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
    t.seek(">=", {2, "", ""});
    // The household name is the second key: 加藤 comes after 佐藤 (U+52A0 >
    // U+4F50), so 次郎 follows 花子 although 次 < 花.
    EXPECT_EQ(forward(t), (QStringList{"太郎", "花子", "次郎", "三郎"}));
    t.seek("<=", {2, "佐藤", "花子"});
    QStringList back;
    for (; !t.eof(); t.movePrevious()) back << t.text("tblkzk_nameg");
    EXPECT_EQ(back, (QStringList{"花子", "太郎", "二郎", "一郎"}));
}

TEST_F(DatabaseTest, DeleteForwardSweepRemovesOneHousehold) {
    // The purge's shape: seek the lowest key of a number, delete while it matches.
    Database db;
    IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
    t.seek(">=", {2, "", ""});
    while (!t.eof() && t.integer("tblkzk_no1") == 2) {
        t.remove();
        t.moveNext();
    }
    EXPECT_EQ(column("SELECT tblkzk_nameg FROM tbl_kazoku ORDER BY tblkzk_no1, tblkzk_nameg"),
              (QStringList{"一郎", "二郎", "三郎"}));
}

TEST_F(DatabaseTest, AddNewEditAndUpdateStoreTheBuffer) {
    Database db;
    IndexedTable t(db, "tbl_danka", "idxdnk_no");
    t.addNew();
    t.setValue("tbldnk_no1", 7);
    t.setValue("tbldnk_no2", 0);
    t.setValue("tbldnk_nameg", "O'Brien");
    t.update();
    t.seek("=", {7, 0});
    ASSERT_FALSE(t.noMatch());
    t.edit();
    t.setValue("tbldnk_nameg", "山田");
    t.update();
    EXPECT_EQ(t.text("tbldnk_nameg"), "山田");  // the current row shows what was stored
    EXPECT_EQ(scalar("SELECT tbldnk_nameg FROM tbl_danka WHERE tbldnk_no1 = 7").toString(), "山田");
    t.addNew();
    EXPECT_THROW(t.setValue("no_such_field", 1), DatabaseError);
}

TEST_F(DatabaseTest, ValuesAreDataNeverSql) {
    const QStringList names = {"O'Reilly", "a\"b", "100%", "a_b", "x -- y", "'; DROP TABLE tbl_danka; --",
                               "𠮷野家",   "ﾀﾅｶ"};
    {
        Database db;
        for (int i = 0; i < names.size(); ++i)
            db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (?, 0, ?)",
                       {i + 1, names[i]});
    }
    Database db;
    for (int i = 0; i < names.size(); ++i) {
        RowSet rs(db, "SELECT * FROM tbl_danka WHERE tbldnk_nameg = ?", {names[i]});
        ASSERT_EQ(rs.recordCount(), 1) << names[i].toStdString();
        EXPECT_EQ(rs.integer("tbldnk_no1"), i + 1);
    }
    // LIKE wildcards in a bound value match only themselves when compared with =.
    EXPECT_EQ(RowSet(db, "SELECT * FROM tbl_danka WHERE tbldnk_nameg = ?", {"a%"}).recordCount(), 0);
}

TEST_F(DatabaseTest, FindFirstPositionsAndReadsOnUnfiltered) {
    {
        Database db;
        // Scheduled dates and names; the criterion asks date >= 2021-01-01 and name >= "B".
        const QList<std::pair<QString, QString>> rows = {
            {"2020-05-01", "C"}, {"2021-01-01", "A"}, {"2021-03-01", "B"}, {"2021-04-01", "A"}, {"2022-01-01", "Z"}};
        for (const auto& [date, name] : rows)
            db.execute("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd) VALUES (1, ?, ?)",
                       {name, date});
    }
    Database db;
    RowSet rs(db, "SELECT tbl_hohyo.* FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd ASC");
    ASSERT_TRUE(rs.findFirst(db::atLeast({{"tblhoy_kaiki_yymd", QDate(2021, 1, 1)}, {"tblhoy_zokunameg", "B"}})));
    QStringList read;
    for (; !rs.eof(); rs.moveNext()) read << rs.text("tblhoy_zokunameg");
    // "A" of 2021-04-01 does not meet the criterion and is read all the same.
    EXPECT_EQ(read, (QStringList{"B", "A", "Z"}));

    EXPECT_FALSE(rs.findFirst(db::atLeast({{"tblhoy_kaiki_yymd", QDate(2030, 1, 1)}})));
    EXPECT_TRUE(rs.noMatch());
}

// The list's search with its first bound in the SQL finds what FindFirst
// finds and reads on the same rows, whatever the query's order; only a query
// in ascending order of that field lets the bound into the SQL.
TEST_F(DatabaseTest, FindFirstInOrderFindsWhatFindFirstFinds) {
    {
        Database db;
        const QList<std::pair<QString, QString>> rows = {{"2020-05-01", "C"}, {"2021-01-01", "A"}, {"2021-03-01", "B"},
                                                         {"2021-04-01", "A"}, {"2022-01-01", "Z"}, {"", "N"}};
        for (const auto& [date, name] : rows)
            db.execute("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd) VALUES (1, ?, ?)",
                       {name, date.isEmpty() ? QVariant() : QVariant(date)});
    }
    struct Case {
        const char* sql;
        bool ordered;
    };
    const Case cases[] = {
        {"SELECT tbl_hohyo.* FROM tbl_hohyo ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC", true},
        {"SELECT * FROM tbl_hohyo WHERE tblhoy_no = ? ORDER BY tblhoy_kaiki_yymd, tblhoy_zokunameg;", true},
        {"SELECT * FROM tbl_hohyo ORDER BY \"tblhoy_kaiki_yymd\"", true},
        {"SELECT * FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd DESC", false},
        {"SELECT * FROM tbl_hohyo ORDER BY tblhoy_zokunameg", false},
        {"SELECT * FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd LIMIT 4", false},
        {"SELECT * FROM (SELECT * FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd) ORDER BY rowid DESC", false},
        {"SELECT * FROM (SELECT * FROM tbl_hohyo ORDER BY tblhoy_kaiki_yymd)", false},
        {"SELECT * FROM tbl_hohyo", false},
    };
    const std::vector<std::vector<std::pair<QString, QVariant>>> searches = {
        {{"tblhoy_kaiki_yymd", QDate(2021, 1, 1)}, {"tblhoy_zokunameg", "B"}},
        {{"tblhoy_kaiki_yymd", QDate(2021, 2, 1)}},
        {{"tblhoy_kaiki_yymd", QVariant()}, {"tblhoy_zokunameg", "N"}},
        {{"tblhoy_kaiki_yymd", QDate(2030, 1, 1)}},
    };
    Database db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db::orderedFirstBy(c.sql, "tblhoy_kaiki_yymd"), c.ordered);
        const db::Params params = QString(c.sql).contains('?') ? db::Params{1} : db::Params{};
        for (const auto& bounds : searches) {
            RowSet reference(db, c.sql, params);
            RowSet tried(db, c.sql, params);
            RowSet forward(db, c.sql, params);
            forward.readForwardOnly();
            const bool expected = reference.findFirst(db::atLeast(bounds));
            ASSERT_EQ(tried.findFirstInOrder(bounds), expected);
            ASSERT_EQ(forward.findFirstInOrder(bounds), expected);
            EXPECT_EQ(tried.noMatch(), !expected);
            QStringList a, b, f;
            for (; expected && !reference.eof(); reference.moveNext()) a << reference.text("tblhoy_zokunameg");
            for (; expected && !tried.eof(); tried.moveNext()) b << tried.text("tblhoy_zokunameg");
            for (; expected && !forward.eof(); forward.moveNext()) f << forward.text("tblhoy_zokunameg");
            EXPECT_EQ(b, a);
            EXPECT_EQ(f, a);
        }
    }
}

// A row keeps its values after its statement has moved on and gone, in
// copies and assignments too, whichever of them is read first.
TEST_F(DatabaseTest, ARowKeepsItsValuesBeyondItsStatement) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_jyusho1) "
        "VALUES (7, 0, '山田', '', '𠮷野町1-2')");
    db::Row first, copy, assigned;
    {
        Database db;
        db::Statement stmt(db, "SELECT * FROM tbl_danka");
        ASSERT_TRUE(stmt.step());
        first = stmt.row();
        copy = db::Row(first);
        EXPECT_EQ(first.text("tbldnk_nameg"), "山田");
        assigned = first;
        EXPECT_FALSE(stmt.step());
    }
    for (const db::Row* r : {&first, &copy, &assigned}) {
        EXPECT_EQ(r->value("tbldnk_no1"), QVariant(qlonglong(7)));
        EXPECT_EQ(r->text("tbldnk_jyusho1"), "𠮷野町1-2");
        EXPECT_EQ(r->text("tbldnk_nameg"), "山田");
        EXPECT_EQ(r->value("tbldnk_namek").typeId(), QMetaType::QString);
        EXPECT_TRUE(r->isNull("tbldnk_tel"));
    }
    // Names made afresh for each look-up (and freed after it) find their
    // own columns, turn by turn.
    for (int round = 0; round < 3; ++round) {
        for (const char* field : {"tbldnk_nameg", "tbldnk_namek", "tbldnk_no1", "tbldnk_no2"}) {
            const QString expected = QString(field) == "tbldnk_nameg" ? "山田"
                                     : QString(field) == "tbldnk_no1" ? "7"
                                     : QString(field) == "tbldnk_no2" ? "0"
                                                                      : "";
            EXPECT_EQ(first.text(QString::fromLatin1(field)), expected) << field;
        }
    }
}

TEST_F(DatabaseTest, RowSetMovesCountsAndBookmarks) {
    Database db;
    RowSet rs(db, "SELECT * FROM tbl_kazoku WHERE tblkzk_no1 = ? ORDER BY tblkzk_nameg", {2});
    EXPECT_EQ(rs.text("tblkzk_nameg"), "太郎");
    rs.moveNext();
    const auto mark = rs.bookmark();
    rs.moveLast();
    EXPECT_EQ(rs.text("tblkzk_nameg"), "花子");
    EXPECT_EQ(rs.recordCount(), 3);
    rs.setBookmark(mark);
    EXPECT_EQ(rs.text("tblkzk_nameg"), "次郎");
    rs.moveFirst();
    EXPECT_EQ(rs.text("tblkzk_nameg"), "太郎");

    RowSet none(db, "SELECT * FROM tbl_kazoku WHERE tblkzk_no1 = ?", {99});
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_THROW(none.row(), DatabaseError);
}

// Read forward only, each row gives its own values however often and in
// whatever order its fields are read, a copy keeps them once the set has
// moved on, and going back is refused rather than answered with another row.
TEST_F(DatabaseTest, ARowSetReadForwardOnlyGivesEachRowItsOwnValues) {
    sql("UPDATE tbl_kazoku SET tblkzk_tel = NULL, tblkzk_sei_ymd = CASE tblkzk_nameg WHEN '太郎' THEN '1950-04-01' "
        "WHEN '次郎' THEN '1952-11-30' ELSE '1955-01-15' END WHERE tblkzk_no1 = 2");
    sql("UPDATE tbl_kazoku SET tblkzk_tel = '03-1234' WHERE tblkzk_nameg = '次郎'");
    Database db;
    RowSet rs(db, "SELECT * FROM tbl_kazoku WHERE tblkzk_no1 = ? ORDER BY tblkzk_nameg", {2});
    rs.readForwardOnly();
    QStringList read;
    std::optional<db::Row> first;
    for (; !rs.eof(); rs.moveNext()) {
        const db::Row& row = rs.row();
        if (!first) first = row;
        read << row.text("tblkzk_tel") + "|" + row.text("tblkzk_nameg") + "|" +
                    row.date("tblkzk_sei_ymd").value_or(QDate()).toString(Qt::ISODate) + "|" +
                    QString::number(row.integer("tblkzk_no1")) + "|" + row.text("tblkzk_dnknameg") + "|" +
                    row.text("tblkzk_nameg");
    }
    EXPECT_EQ(read, (QStringList{"|太郎|1950-04-01|2|佐藤|太郎", "03-1234|次郎|1952-11-30|2|加藤|次郎",
                                 "|花子|1955-01-15|2|佐藤|花子"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text("tblkzk_nameg"), "太郎");
    EXPECT_EQ(first->text("tblkzk_dnknameg"), "佐藤");
    EXPECT_TRUE(first->isNull("tblkzk_tel"));

    RowSet again(db, "SELECT * FROM tbl_kazoku WHERE tblkzk_no1 = ? ORDER BY tblkzk_nameg", {2});
    again.readForwardOnly();
    EXPECT_EQ(again.text("tblkzk_nameg"), "太郎");
    EXPECT_THROW(again.readForwardOnly(), DatabaseError);
    const auto mark = again.bookmark();
    again.setBookmark(mark);  // the row it stands on
    EXPECT_EQ(again.text("tblkzk_nameg"), "太郎");
    again.moveNext();
    EXPECT_EQ(again.text("tblkzk_nameg"), "次郎");
    EXPECT_THROW(again.setBookmark(mark), DatabaseError);
    again.movePrevious();
    EXPECT_THROW(again.row(), DatabaseError);
}

TEST_F(DatabaseTest, FailingMultiRowOperationLeavesNothingBehind) {
    try {
        Database db;
        db::Transaction tx(db);
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (2, 0)");
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (32768, 0)");  // does not fit 16 bits
        tx.commit();
        FAIL() << "the third row should have been refused";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("-32768～32767")) << e.message().toStdString();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 0);

    // An inner guard that fails rolls back only its own part.
    {
        Database db;
        db::Transaction outer(db);
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
        try {
            db::Transaction inner(db);
            db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");  // key in use
            inner.commit();
        } catch (const DatabaseError&) {
        }
        outer.commit();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 1);
}

// A rollback that fails (refused here, as a failing disk would) leaves the
// connection inside its transaction; the next operation opens afresh and
// works, and nothing of the failed one stays.
TEST_F(DatabaseTest, AFailedRollbackLeavesTheNextOperationWorking) {
    {
        Database db;
        db::Transaction tx(db);
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
        sqlite3_set_authorizer(
            db.handle(),
            [](void*, int action, const char* what, const char*, const char*, const char*) {
                return action == SQLITE_TRANSACTION && what && std::string(what) == "ROLLBACK" ? SQLITE_DENY
                                                                                               : SQLITE_OK;
            },
            nullptr);
    }
    {
        Database db;
        db::Transaction tx(db);
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (2, 0)");
        tx.commit();
    }
    EXPECT_EQ(column("SELECT tbldnk_no1 FROM tbl_danka"), (QStringList{"2"}));
    // No lock stays: another program can take the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

// A value that cannot be bound (longer than the connection allows) fails the
// statement; the statement is released all the same, so failures leave no
// statements behind and the connection goes on working.
TEST_F(DatabaseTest, AStatementWhoseBindingFailsLeavesNothingBehind) {
    Database db;
    auto statements = [&] {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) {
            EXPECT_FALSE(sqlite3_stmt_busy(s));
            ++n;
        }
        return n;
    };
    const int limit = sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 100);
    const QString tooLong(200, QLatin1Char('x'));
    const QString insert = "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (1, 0, ?)";
    EXPECT_THROW(db.execute(insert, {tooLong}), DatabaseError);
    const int afterOne = statements();
    for (int i = 0; i < 3; ++i) EXPECT_THROW(db.execute(insert, {tooLong}), DatabaseError);
    EXPECT_EQ(statements(), afterOne);
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, limit);
    db.execute(insert, {"山田"});
    EXPECT_EQ(scalar("SELECT tbldnk_nameg FROM tbl_danka").toString(), "山田");
}

// A write made while a walk stands on a row (no transaction) is on the file
// when it returns, not when the walk ends; the walk goes on past it, and a
// walk left half way holds no lock once its table is gone.
TEST_F(DatabaseTest, AWriteDuringAWalkIsStoredAtOnce) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    auto readByOther = [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM tbl_kazoku WHERE tblkzk_namek = 'seen'", -1, &s, nullptr);
        sqlite3_step(s);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    QStringList names;
    {
        Database db;
        IndexedTable t(db, "tbl_kazoku", "idxkzk_kazoku");
        t.seek(">=", {2, "", ""});
        for (int seen = 1; !t.eof() && seen <= 2; t.moveNext(), ++seen) {
            names << t.text("tblkzk_nameg");
            db.execute("UPDATE tbl_kazoku SET tblkzk_namek = 'seen' WHERE rowid = ?", {t.value("__rowid")});
            EXPECT_EQ(readByOther(), seen);
        }
        EXPECT_EQ(t.text("tblkzk_nameg"), "次郎");
    }
    EXPECT_EQ(names, (QStringList{"太郎", "花子"}));
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

class OpeningTest : public DbTest {};

TEST_F(OpeningTest, MissingOrForeignFileIsReportedAndNothingIsWritten) {
    const QString folder = dir();
    QFile::remove(dbPath());
    try {
        Database db;
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Vesmora.mdb"));
        EXPECT_TRUE(e.message().contains(folder)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("見つかりません"));
    }
    EXPECT_FALSE(QFile::exists(dbPath())) << "opening must never create the file";

    for (const QByteArray& content : {QByteArray("this is not a database, just text\n"), QByteArray()}) {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            Database db;
            FAIL();
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains("データベースファイルではない")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(folder));
        }
        QFile back(dbPath());
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), content);
    }
}

TEST_F(OpeningTest, AFileReplacedBetweenOperationsIsTheOneRead) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (1, 0)");
    const QString other = dir() + "/other.mdb";
    ASSERT_TRUE(createDatabaseFile(other).isEmpty());
    ASSERT_TRUE(QFile::remove(dbPath()));
    ASSERT_TRUE(QFile::rename(other, dbPath()));
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 0);
}

// A file made by another tool may keep its texts as UTF-16: every way of
// reading a row gives each text whole, whatever its length.
TEST_F(OpeningTest, AFileOfUtf16TextsReadsEveryTextWhole) {
    ASSERT_TRUE(QFile::remove(dbPath()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dbPath()).constData(), &other), SQLITE_OK);
    const QByteArray script = QByteArray("PRAGMA encoding = 'UTF-16le'; BEGIN;\n") + kSchemaSql + "\nCOMMIT;";
    ASSERT_EQ(sqlite3_exec(other, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const QString address = "東京都世田谷区北烏山九丁目二十一番地𠮷野ハイツ";
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_jyusho1, tbldnk_tel) "
        "VALUES (7, 0, '山田', 'ﾔﾏﾀﾞ', '" +
        address + "', 'a')");
    const QStringList expected{"山田", "ﾔﾏﾀﾞ", address, "a"};
    const QStringList fields{"tbldnk_nameg", "tbldnk_namek", "tbldnk_jyusho1", "tbldnk_tel"};
    auto texts = [&](const db::Row& row) {
        QStringList read;
        for (const QString& f : fields) read << row.text(f);
        return read;
    };
    Database db;
    IndexedTable table(db, "tbl_danka", "idxdnk_no");
    table.seek("=", {7, 0});
    ASSERT_FALSE(table.noMatch());
    EXPECT_EQ(texts(table.row()), expected);
    RowSet kept(db, "SELECT * FROM tbl_danka");
    EXPECT_EQ(texts(kept.row()), expected);
    RowSet forward(db, "SELECT * FROM tbl_danka");
    forward.readForwardOnly();
    EXPECT_EQ(texts(forward.row()), expected);
    db::Statement stmt(db, "SELECT tbldnk_jyusho1 FROM tbl_danka");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.text(0), address);
    EXPECT_EQ(stmt.column(0).toString(), address);
}

const QString kOneHousehold =
    "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_tel, tbldnk_oyano, "
    "tbldnk_addymd) VALUES (7, 0, '%1', 'ﾔﾏﾀﾞ', '03-1111-2222', 5, '2001-02-03')";
const QStringList kHouseholdFields{"tbldnk_no1", "tbldnk_no2",   "tbldnk_nameg",  "tbldnk_namek",
                                   "tbldnk_tel", "tbldnk_oyano", "tbldnk_addymd", "tbldnk_jyusho1"};

std::string householdLine(const db::Row& row) {
    QStringList values;
    for (const QString& f : kHouseholdFields) values << row.text(f);
    return values.join('|').toStdString();
}

// The household as the file holds it, read by name.
std::string householdInFile(const QString& path) {
    return columnInFile(path, "SELECT ifnull(" + kHouseholdFields.join(", '') || '|' || ifnull(") +
                                  ", '') FROM tbl_danka WHERE tbldnk_no1 = 7")
        .value(0)
        .toStdString();
}

// Household 7's address stored through the layer, as a screen's 更新 does.
void storeAddress(const QString& address) {
    Database db;
    IndexedTable table(db, "tbl_danka", "idxdnk_no");
    table.seek("=", {7, 0});
    ASSERT_FALSE(table.noMatch());
    table.edit();
    table.setValue("tbldnk_jyusho1", address);
    table.update();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A file without this program's tables and named indexes is another
// program's: refused with the opening's message, never with SQLite's words
// for what it lacks, and left as it was.
TEST_F(OpeningTest, AFileWithoutTheProgramsTablesAndIndexesIsRefused) {
    const QString good = dir() + "/good.mdb";
    ASSERT_TRUE(QFile::copy(dbPath(), good));
    const std::vector<std::pair<std::string, QByteArray>> files{
        {"another program", otherFileBytes(dbPath(), OtherFile::AnotherProgram)},
        {"an index missing",
         [&] {
             Database::releaseCachedConnection();
             sql("DROP INDEX \"key_ﾏｽﾀ\"");
             return bytesOf(dbPath());
         }()},
        {"a column missing",
         [&] {
             writeInPlace(dbPath(), bytesOf(good));
             sql("ALTER TABLE tbl_danka DROP COLUMN tbldnk_bikou");
             return bytesOf(dbPath());
         }()},
        {"a column more", changedCopy(dbPath(), bytesOf(good), "ALTER TABLE \"マスタ\" ADD COLUMN extra TEXT")},
        {"a column of another type",
         changedCopy(
             dbPath(), bytesOf(good),
             "DROP TABLE \"マスタ\"; "
             "CREATE TABLE \"マスタ\" (\"マ_区分\" INTEGER, \"マ_NO\" TEXT, \"マ_略称\" TEXT, \"マ_名称\" TEXT); "
             "CREATE UNIQUE INDEX \"key_ﾏｽﾀ\" ON \"マスタ\" (\"マ_区分\", \"マ_NO\"); "
             "INSERT INTO \"マスタ\" VALUES (1, '1', '本人', '本人')")},
        {"an index no longer unique",
         changedCopy(dbPath(), bytesOf(good),
                     "DROP INDEX \"key_ﾏｽﾀ\"; CREATE INDEX \"key_ﾏｽﾀ\" ON \"マスタ\" (\"マ_区分\", \"マ_NO\")")},
        {"an index over some rows",
         changedCopy(dbPath(), bytesOf(good),
                     "DROP INDEX \"key_ﾏｽﾀ\"; "
                     "CREATE UNIQUE INDEX \"key_ﾏｽﾀ\" ON \"マスタ\" (\"マ_区分\", \"マ_NO\") WHERE \"マ_区分\" > 0")},
        {"an index in another collation",
         changedCopy(dbPath(), bytesOf(good),
                     "DROP INDEX \"key_ﾏｽﾀ\"; "
                     "CREATE UNIQUE INDEX \"key_ﾏｽﾀ\" ON \"マスタ\" (\"マ_区分\", \"マ_NO\" COLLATE NOCASE)")},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Database::releaseCachedConnection();
        writeInPlace(dbPath(), bytes);
        try {
            Database db;
            IndexedTable(db, "マスタ", "key_ﾏｽﾀ").seek("=", {1, 1});
            ADD_FAILURE() << "taken as this program's file";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), db::messages::notADatabase(dir())) << e.message().toStdString();
        }
        EXPECT_EQ(bytesOf(dbPath()), bytes);
    }
}

// What another program writes over the file in place while the connection
// is kept between operations: this program's tables in another column
// order or in UTF-16 are read by name, whatever the file's cookie; another
// program's file is refused as at opening; and once the good file is back
// it is read again, without a restart.
class WrittenOverTest : public DbTest, public ::testing::WithParamInterface<OtherFile> {};

TEST_P(WrittenOverTest, TheFileInPlaceIsTheOneReadAndWritten) {
    sql(kOneHousehold.arg("山田"));
    const QByteArray good = bytesOf(dbPath());
    const auto look = [] {
        Database db;
        IndexedTable table(db, "tbl_danka", "idxdnk_no");
        table.seek("=", {7, 0});
        if (table.noMatch()) return std::string("no match");
        RowSet rs(db, "SELECT * FROM tbl_danka WHERE tbldnk_no1 = ?", {7});
        EXPECT_EQ(householdLine(rs.row()), householdLine(table.row()));
        return householdLine(table.row());
    };
    EXPECT_EQ(look(), "7|0|山田|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|");

    writeInPlace(dbPath(), otherFileBytes(dbPath(), GetParam(), kOneHousehold.arg("鈴木")));
    if (GetParam() == OtherFile::AnotherProgram) {
        try {
            look();
            FAIL();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), db::messages::notADatabase(dir())) << e.message().toStdString();
        }
    } else {
        EXPECT_EQ(look(), "7|0|鈴木|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|");
        storeAddress("北烏山");
        EXPECT_EQ(householdInFile(dbPath()), "7|0|鈴木|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|北烏山");
    }

    writeInPlace(dbPath(), good);
    EXPECT_EQ(look(), "7|0|山田|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|");
}

INSTANTIATE_TEST_SUITE_P(Files, WrittenOverTest,
                         ::testing::Values(OtherFile::AnotherProgram, OtherFile::ColumnsReversed,
                                           OtherFile::ColumnsReversedSameCookie, OtherFile::Utf16),
                         [](const ::testing::TestParamInfo<OtherFile>& info) { return otherFileName(info.param); });

// Two copies of one file, each changed once elsewhere, have the same change
// counter, by which SQLite tells whether the pages it keeps are still the
// file's: the one written over the other in place is read and written as
// it holds, not as the pages of the one before.
TEST_F(OpeningTest, ACopyWithTheSameChangeCounterWrittenOverInPlaceIsTheOneReadAndWritten) {
    sql(kOneHousehold.arg("山田"));
    const QByteArray good = bytesOf(dbPath());
    const QByteArray one = changedCopy(dbPath(), good, "UPDATE tbl_danka SET tbldnk_nameg = '鈴木'");
    const QByteArray other = changedCopy(dbPath(), good, "UPDATE tbl_danka SET tbldnk_nameg = '佐藤'");
    ASSERT_EQ(one.mid(24, 16), other.mid(24, 16)) << "the copies differ in what SQLite checks";
    const auto look = [] {
        Database db;
        IndexedTable table(db, "tbl_danka", "idxdnk_no");
        table.seek("=", {7, 0});
        return householdLine(table.row());
    };
    writeInPlace(dbPath(), one);
    EXPECT_EQ(look(), "7|0|鈴木|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|");
    writeInPlace(dbPath(), other);
    EXPECT_EQ(look(), "7|0|佐藤|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|");
    storeAddress("北烏山");
    EXPECT_EQ(householdInFile(dbPath()), "7|0|佐藤|ﾔﾏﾀﾞ|03-1111-2222|5|2001-02-03|北烏山");
    EXPECT_EQ(columnInFile(dbPath(), "PRAGMA integrity_check"), QStringList{"ok"});
}

// Another program may set the file to keep its changes in a write-ahead log
// beside it, at start or while the connection is kept: a save still goes
// into "Vesmora.mdb" itself, so that a copy of the file alone holds it.
TEST_F(OpeningTest, AFileSetToAWriteAheadLogTakesEverySaveIntoItself) {
    sql(kOneHousehold.arg("山田"));
    const auto setByAnother = [this] {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dbPath()).constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        ASSERT_EQ(bytesOf(dbPath()).at(18), 2);
    };
    const QString copy = dir() + "/copy.mdb";
    for (const char* when : {"at start", "while kept"}) {
        SCOPED_TRACE(when);
        if (QByteArrayView(when) == "at start") Database::releaseCachedConnection();
        setByAnother();
        Database db;
        db.execute("UPDATE tbl_danka SET tbldnk_tel = ?", {when});
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(dbPath(), copy));
        EXPECT_EQ(columnInFile(copy, "SELECT tbldnk_tel FROM tbl_danka"), QStringList{when});
        EXPECT_FALSE(QFile::exists(dbPath() + "-wal"));
        EXPECT_EQ(bytesOf(dbPath()).at(18), 1);
    }
}

// A write that did not finish leaves its journal beside the file, which
// SQLite plays back at the next read: the file's own is played back, at
// start and while the connection is kept; one of another file (the register
// as it was, put back beside the journal of the one that broke off) is
// refused with its own message, the file and the journal left as they are.
TEST_F(OpeningTest, AJournalLeftBesideTheFileIsPlayedBackOnlyIntoItsOwnFile) {
    {
        Database db;
        db::Transaction transaction(db);
        for (int no = 1; no <= 300; ++no)
            db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg) VALUES (?, 0, ?)",
                       {no, QString("檀家%1").arg(no)});
        transaction.commit();
    }
    const QByteArray putBack = bytesOf(dbPath());
    sql("UPDATE tbl_danka SET tbldnk_tel = '1'");
    // The write that breaks off: its pages spill into the file before its end.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dbPath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA cache_size = 2; BEGIN; "
                           "UPDATE tbl_danka SET tbldnk_bikou = printf('%.500c', 'x'), tbldnk_tel = '2'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString journal = dbPath() + "-journal";
    const QByteArray brokenOff = bytesOf(dbPath());
    const QByteArray itsJournal = bytesOf(journal);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_NE(brokenOff, bytesOf(dbPath())) << "nothing of the write reached the file";

    const auto telephones = [] {
        Database db;
        return db.scalar("SELECT group_concat(DISTINCT tbldnk_tel) FROM tbl_danka").toString().toStdString();
    };
    for (const char* when : {"at start", "while kept"}) {
        SCOPED_TRACE(when);
        if (QByteArrayView(when) == "at start") Database::releaseCachedConnection();
        writeInPlace(dbPath(), putBack);
        writeInPlace(journal, itsJournal);
        try {
            ADD_FAILURE() << "read as " << telephones();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), db::messages::journalOfAnotherFile(dir())) << e.message().toStdString();
        }
        EXPECT_EQ(bytesOf(dbPath()), putBack);
        EXPECT_EQ(bytesOf(journal), itsJournal);
        ASSERT_TRUE(QFile::remove(journal));
        EXPECT_EQ(telephones(), "");

        writeInPlace(dbPath(), brokenOff);
        writeInPlace(journal, itsJournal);
        EXPECT_EQ(telephones(), "1");
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(columnInFile(dbPath(), "PRAGMA integrity_check"), QStringList{"ok"});
    }
}

TEST_F(OpeningTest, FileLockedByAnotherProgramIsReportedAfterAShortWait) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (5, 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        Database db;
        db.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (6, 0)");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("使用中")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(dir()));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 0);
}

TEST_F(OpeningTest, ARowSetReadToItsEndHoldsNoLock) {
    // A screen that keeps results keeps the rows read, not the statement, so
    // a save on another screen goes through while they are shown.
    Database reader;
    RowSet rs(reader, "SELECT * FROM tbl_nengo ORDER BY tblnen_snen");
    EXPECT_EQ(rs.recordCount(), 5);
    rs.moveFirst();
    Database writer;
    writer.execute("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2) VALUES (9, 0)");
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_danka").toInt(), 1);
    EXPECT_EQ(rs.text("tblnen_nengo"), "明治");
}

}  // namespace
