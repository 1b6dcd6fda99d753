// Checks a freshly made records file against what the program relies on:
// the tables and their fields in order, what each kind of field accepts, the
// named indexes with their keys and uniqueness, the kana-row household lists
// and the first rows. The file is read with the raw SQLite API so that the
// check does not depend on the program's own data-access layer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <ios>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "test_support.h"

namespace {

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Expected catalogue

enum class Kind { I16, Text, Date, Yen };
using enum Kind;

// The kind decides two things: the declared column type that is expected, and the probe values
// tried on the field.
struct Field {
    const char* name;
    Kind kind;
};

// The order of fields is part of the expectation, since it is compared with the column order that
// the file reports.
struct ExpectedTable {
    const char* name;
    std::vector<Field> fields;
};

// The schema tests loop over this list, so a table must be entered here to have its columns, value
// checks and indexes examined. I16 and Yen both expect INTEGER, and Text and Date both expect
// TEXT; what separates the kinds within a pair is the set of probes.
const std::vector<ExpectedTable> kTables = {
    {"tbl_nengo", {{"tblnen_nengo", Text}, {"tblnen_snen", I16}, {"tblnen_enen", I16}}},
    {"マスタ", {{"マ_区分", I16}, {"マ_NO", I16}, {"マ_略称", Text}, {"マ_名称", Text}}},
    {"tbl_danka",
     {{"tbldnk_no1", I16},
      {"tbldnk_no2", I16},
      {"tbldnk_nameg", Text},
      {"tbldnk_namek", Text},
      {"tbldnk_dnkkbn", Text},
      {"tbldnk_toshug", Text},
      {"tbldnk_toshuk", Text},
      {"tbldnk_yubin", Text},
      {"tbldnk_jyusho1", Text},
      {"tbldnk_jyusho2", Text},
      {"tbldnk_tel", Text},
      {"tbldnk_fax", Text},
      {"tbldnk_chiku", Text},
      {"tbldnk_bikou", Text},
      {"tbldnk_kanaidx", Text},
      {"tbldnk_haka_basho", Text},
      {"tbldnk_oyano", I16},
      {"tbldnk_bunkekbn", Text},
      {"tbldnk_addymd", Date}}},
    {"tbl_kazoku",
     {{"tblkzk_no1", I16},        {"tblkzk_no2", I16},       {"tblkzk_dnknameg", Text},  {"tblkzk_dnknamek", Text},
      {"tblkzk_nameg", Text},     {"tblkzk_namek", Text},    {"tblkzk_sei_gname", Text}, {"tblkzk_sei_gyy", Text},
      {"tblkzk_sei_gmm", Text},   {"tblkzk_sei_gdd", Text},  {"tblkzk_sei_ymd", Date},   {"tblkzk_zokugara", Text},
      {"tblkzk_dohkyokbn", Text}, {"tblkzk_seishikbn", I16}, {"tblkzk_yubin", Text},     {"tblkzk_jusho1", Text},
      {"tblkzk_jusho2", Text},    {"tblkzk_tel", Text},      {"tblkzk_fax", Text},       {"tblkzk_chiku", Text},
      {"tblkzk_bikou", Text},     {"tblkzk_kanaidx", Text},  {"tblkzk_add_ymd", Date}}},
    {"tbl_hatsuban", {{"tblno_key1", I16}, {"tblno_key2", Text}, {"tblno_sumino", I16}, {"tblno_edano", I16}}},
    {"tbl_kakocho",
     {{"tblkak_no", I16},         {"tblkak_dnknameg", Text},  {"tblkak_dnknamek", Text},   {"tblkak_zokunameg", Text},
      {"tblkak_zokunamek", Text}, {"tblkak_sei_gname", Text}, {"tblkak_sei_gyy", Text},    {"tblkak_sei_gmm", Text},
      {"tblkak_sei_gdd", Text},   {"tblkak_sei_ymd", Date},   {"tblkak_mei_gname", Text},  {"tblkak_mei_gyy", Text},
      {"tblkak_mei_gmm", Text},   {"tblkak_mei_gdd", Text},   {"tblkak_mei_ymd", Date},    {"tblkak_kaimyoug", Text},
      {"tblkak_kaimyouk", Text},  {"tblkak_kyounen", I16},    {"tblkak_kankeisha", Text},  {"tblkak_zokugara", Text},
      {"tblkak_bikou", Text},     {"tblkak_haka_kbn", Text},  {"tblkak_haka_basho", Text}, {"tblkak_haka_no", I16},
      {"tblkak_haka_blk1", Text}, {"tblkak_haka_bch", Text},  {"tblkak_kanaidx", Text},    {"tblkak_add_ymd", Date}}},
    {"tbl_hohyo", {{"tblhoy_no", I16},           {"tblhoy_danknameg", Text},    {"tblhoy_danknamek", Text},
                   {"tblhoy_zokunameg", Text},   {"tblhoy_zokunamek", Text},    {"tblhoy_kaimyog", Text},
                   {"tblhoy_kaimyok", Text},     {"tblhoy_meiymd", Date},       {"tblhoy_zokugara", Text},
                   {"tblhoy_kaiki_mei", Text},   {"tblhoy_kaiki_yymd", Date},   {"tblhoy_kaiki_s", I16},
                   {"tblhoy_kaiki_jymd", Date},  {"tblhoy_kaiki_rs", I16},      {"tblhoy_kaiki_rymd", Date},
                   {"tblhoy_kaiki_ampm", Text},  {"tblhoy_kaiki_hour", I16},    {"tblhoy_kaiki_mint", I16},
                   {"tblhoy_kaiki_basho", Text}, {"tblhoy_kaiki_seshug", Text}, {"tblhoy_ofuse", Yen},
                   {"tblhoy_tsuchi_s", I16},     {"tblhoy_tsuchi_ymd", Date},   {"tblhoy_kanaidx", Text},
                   {"tblhoy_bikou", Text},       {"tblhoy_add_ymd", Date}}},
    {"tbl_ohaka", {{"tblhak_no", I16},           {"tblhak_banchi1", Text},     {"tblhak_banchi2", Text},
                   {"tblhak_dnk_no", I16},       {"tblhak_dnk_kbn", Text},     {"tblhak_dnk_nameg", Text},
                   {"tblhak_dnk_namek", Text},   {"tblhak_bohyo_kbn", Text},   {"tblhak_bohyo_mei", Text},
                   {"tblhak_shiyo_stymd", Date}, {"tblhak_shiyo_ryokin", Yen}, {"tblhak_shiyo_jrymd", Date},
                   {"tblhak_kanri_ryokin", Yen}, {"tblhak_kanri_jrymd", Date}, {"tblhak_kanri_nxymd", Date},
                   {"tblhak_haiki_kbn", I16},    {"tblhak_haiki_ymd", Date},   {"tblhak_biko", Text},
                   {"tblhak_kanaidx", Text},     {"tblhak_add_ymd", Date}}},
};

// The keys stand in index order, so the same fields in another order count as a different index.
struct ExpectedIndex {
    const char* name;
    const char* table;
    bool unique;
    std::vector<std::string> keys;
};

// Names are compared as whole sets per table. An index added to a listed table therefore needs an
// entry here too, or the test fails on the unexpected name.
const std::vector<ExpectedIndex> kIndexes = {
    {"idxnen_nengo", "tbl_nengo", true, {"tblnen_nengo"}},
    {"idxnen_snen", "tbl_nengo", false, {"tblnen_snen"}},
    {"key_ﾏｽﾀ", "マスタ", true, {"マ_区分", "マ_NO"}},
    {"idxdnk_no", "tbl_danka", true, {"tbldnk_no1", "tbldnk_no2"}},
    // The program's own index, serving the kana lists' order.
    {"idxdnk_namek", "tbl_danka", false, {"tbldnk_namek", "tbldnk_no1"}},
    {"idxkzk_kazoku", "tbl_kazoku", true, {"tblkzk_no1", "tblkzk_dnknameg", "tblkzk_nameg"}},
    {"idxkzk_no", "tbl_kazoku", false, {"tblkzk_no1"}},
    {"idxno_key", "tbl_hatsuban", true, {"tblno_key1", "tblno_key2"}},
    {"idxkak_kakochou", "tbl_kakocho", true, {"tblkak_no", "tblkak_dnknameg", "tblkak_zokunameg"}},
    {"idxhoy_hohyo", "tbl_hohyo", true, {"tblhoy_no", "tblhoy_zokunameg", "tblhoy_kaiki_yymd"}},
    {"idxhoy_yymd", "tbl_hohyo", false, {"tblhoy_kaiki_yymd"}},
    {"idxhak_no", "tbl_ohaka", true, {"tblhak_no"}},
    {"idxhak_banchi12", "tbl_ohaka", false, {"tblhak_banchi1", "tblhak_banchi2"}},
    {"idxhak_bohyou", "tbl_ohaka", false, {"tblhak_dnk_no", "tblhak_bohyo_mei"}},
    {"idxhak_kanrinext", "tbl_ohaka", false, {"tblhak_kanri_nxymd"}},
};

// ---------------------------------------------------------------------------
// Raw SQLite access

struct Closer {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so run()
    // has to finalize each one before the connection goes out of scope.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

using Value = std::variant<std::nullptr_t, long long, std::string>;
using Row = std::vector<std::string>;  // a NULL cell reads as "NULL"

// Carries a failure back as data instead of reporting it, so that a test can expect a statement to
// be refused.
struct Result {
    int rc = SQLITE_OK;  // SQLITE_DONE when every step succeeded
    std::vector<Row> rows;
    std::string error;
};

// Opens the file with the given SQLite flags. On failure it records a test failure and returns an
// empty pointer, which callers must check before going on.
Connection openDb(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before rc is
    // looked at and gets closed on the failure path as well.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errstr(rc);
        return Connection();
    }
    // So that a refused value reports which constraint refused it.
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

// Runs a single statement with its parameters bound in order and collects every row as text.
// SQLite compiles just the first statement of the string, so each call must pass one statement.
Result run(sqlite3* db, const std::string& sql, std::initializer_list<Value> params = {}) {
    Result result;
    sqlite3_stmt* stmt = nullptr;
    result.rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    // A failed prepare leaves stmt null, so there is nothing to finalize before returning.
    if (result.rc != SQLITE_OK) {
        result.error = sqlite3_errmsg(db);
        return result;
    }
    // SQLite numbers parameters from 1, whereas result columns below count from 0.
    int index = 1;
    for (const Value& param : params) {
        // The variant's three alternatives map to integer, text and NULL bindings. Binding with
        // the right type matters, because the field checks depend on the type of the value that
        // arrives.
        if (const auto* number = std::get_if<long long>(&param))
            sqlite3_bind_int64(stmt, index, *number);
        else if (const auto* text = std::get_if<std::string>(&param))
            sqlite3_bind_text(stmt, index, text->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(stmt, index);
        ++index;
    }
    // The loop leaves the code of the last step in rc: SQLITE_DONE after the final row, or the
    // error that stopped it. Rows read before an error stay in the result.
    while ((result.rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
            // Integers are converted to text here, so 32767 is compared as "32767". A null pointer
            // means SQL NULL and is turned into the word NULL, which a stored text "NULL" would
            // look the same as.
            const unsigned char* text = sqlite3_column_text(stmt, col);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        result.rows.push_back(std::move(row));
    }
    // The message is copied before finalizing, because a later call on the connection may replace
    // it.
    if (result.rc != SQLITE_DONE) result.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return result;
}

// Rows of a statement that must succeed.
std::vector<Row> query(sqlite3* db, const std::string& sql, std::initializer_list<Value> params = {}) {
    // A failure is recorded but does not stop the test; the caller receives whatever rows were
    // read, possibly none.
    Result result = run(db, sql, params);
    EXPECT_EQ(result.rc, SQLITE_DONE) << sql << ": " << result.error;
    return result.rows;
}

// Turns a name into an SQL identifier. Quotes inside the name are not doubled, so it must not
// contain any.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::vector<std::string> fieldNames(const ExpectedTable& table) {
    std::vector<std::string> names;
    for (const Field& field : table.fields) names.emplace_back(field.name);
    return names;
}

// The reference points into kTables, which lives as long as the program. An unknown name throws,
// so a misspelt table in a test ends that test instead of comparing against nothing.
const ExpectedTable& expectedTable(const std::string& name) {
    for (const ExpectedTable& table : kTables)
        if (name == table.name) return table;
    throw std::logic_error("no expected table " + name);
}

// Adds nothing to DbTest but a suite name of its own; each test opens its own raw connection to
// dbPath().
class SchemaTest : public DbTest {};

// ---------------------------------------------------------------------------

TEST_F(SchemaTest, TablesHaveTheirFieldsInOrderWithPlainTypes) {
    // Read-only, since this test has nothing to write and a missing file should fail instead of
    // being created.
    Connection db = openDb(dbPath(), SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db);
    for (const ExpectedTable& table : kTables) {
        // Each entry joins name and type, for example "tblnen_snen INTEGER", so one comparison
        // covers both.
        std::vector<std::string> expected;
        for (const Field& field : table.fields)
            expected.push_back(field.name + " "s + (field.kind == I16 || field.kind == Yen ? "INTEGER" : "TEXT"));

        // PRAGMA table_info: cid, name, type, notnull, dflt_value, pk
        std::vector<std::string> actual;
        for (const Row& row : query(db.get(), "PRAGMA table_info(" + quoted(table.name) + ")")) {
            actual.push_back(row[1] + " " + row[2]);
            // Rows written by imports or other tools may leave any field
            // empty, and rows are keyed by the named indexes alone.
            EXPECT_EQ(row[3], "0") << table.name << "." << row[1] << " is NOT NULL";
            EXPECT_EQ(row[4], "NULL") << table.name << "." << row[1] << " has a default";
            EXPECT_EQ(row[5], "0") << table.name << "." << row[1] << " is part of a primary key";
        }
        // Comparing whole vectors catches a missing, extra, renamed or moved field as well as a
        // wrong type.
        EXPECT_EQ(actual, expected) << table.name;
    }
}

// What each kind of field stores and refuses, tried on every field.
TEST_F(SchemaTest, EveryFieldAcceptsOnlyValuesOfItsKind) {
    // The stored type and text are read back for accepted values alone, so refused probes leave
    // them at their defaults.
    struct Probe {
        Value value;
        bool accepted;
        const char* storedType = "";  // typeof() and text read back when accepted
        const char* storedText = "";
    };
    // The I16 probes sit on both sides of each limit: 32767 and -32768 are stored, 32768 and
    // -32769 are refused. The Yen probe of 1234567 lies well beyond that range, so a Yen field
    // given the 16-bit check would fail. Every kind used in kTables needs an entry, because at()
    // throws for a missing one.
    const std::map<Kind, std::vector<Probe>> probes = {
        {I16,
         {{32767LL, true, "integer", "32767"},
          {-32768LL, true, "integer", "-32768"},
          {32768LL, false},
          {-32769LL, false}}},
        {Date,
         {{"1899-12-30"s, true, "text", "1899-12-30"},  // the zero date is a value, not "no date"
          {nullptr, true, "null", "NULL"},
          {"2024-02-29"s, true, "text", "2024-02-29"},
          {"2024/02/29"s, false},
          {"令和6年"s, false}}},
        {Yen, {{1234567LL, true, "integer", "1234567"}}},
        // A numeric-looking text keeps its leading zero (postal codes, numbers typed as text).
        {Text, {{"007"s, true, "text", "007"}, {"本人"s, true, "text", "本人"}}},
    };

    Connection db = openDb(dbPath(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db);
    // This test issues no COMMIT, so closing the connection rolls the probe rows back.
    query(db.get(), "BEGIN");  // one commit instead of one per probe; a refused row ends only its statement
    for (const ExpectedTable& table : kTables) {
        for (const Field& field : table.fields) {
            // Just the probed field is given a value and the others stay NULL. This works because
            // no field is NOT NULL, and because SQLite treats NULLs in a unique index as distinct,
            // so rows with incomplete keys do not collide. Where the probed field is the whole
            // key, as with tblhak_no, the accepted probes must differ from each other and from
            // rows already there.
            const std::string insert = "INSERT INTO " + quoted(table.name) + " (" + quoted(field.name) + ") VALUES (?)";
            // typeof() is read along with the value because both come back as text: "007" must be
            // stored as text, while an integer column would have turned it into 7.
            const std::string readBack = "SELECT typeof(" + quoted(field.name) + "), " + quoted(field.name) + " FROM " +
                                         quoted(table.name) + " WHERE rowid = last_insert_rowid()";
            for (const Probe& probe : probes.at(field.kind)) {
                const Result result = run(db.get(), insert, {probe.value});
                // probe is a reference into the vector, so subtracting the start gives its
                // position. For an I16 field, "probe #2" is the refused 32768.
                const std::string where =
                    table.name + "."s + field.name + " probe #" + std::to_string(&probe - probes.at(field.kind).data());
                if (!probe.accepted) {
                    // This is an extended result code, which arrives because openDb switched those
                    // on. It shows that a CHECK refused the value, not a unique index or another
                    // constraint.
                    EXPECT_EQ(result.rc, SQLITE_CONSTRAINT_CHECK) << where << ": " << result.error;
                    continue;
                }
                // Stops the test here, since after a failed insert last_insert_rowid() would still
                // point at an earlier row and the read-back would mislead.
                ASSERT_EQ(result.rc, SQLITE_DONE) << where << ": " << result.error;
                EXPECT_EQ(query(db.get(), readBack), (std::vector<Row>{{probe.storedType, probe.storedText}})) << where;
            }
        }
    }
}

TEST_F(SchemaTest, IndexesHaveTheirTableKeysAndUniqueness) {
    Connection db = openDb(dbPath(), SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db);
    for (const ExpectedTable& table : kTables) {
        // PRAGMA index_list: seq, name, unique, origin, partial
        std::map<std::string, Row> actual;
        // Keyed by index name, so the order in which SQLite lists the indexes does not matter.
        for (const Row& row : query(db.get(), "PRAGMA index_list(" + quoted(table.name) + ")")) actual[row[1]] = row;

        std::set<std::string> expectedNames;
        for (const ExpectedIndex& index : kIndexes) {
            // Both names are C strings; wrapping one in std::string compares their characters
            // instead of their addresses.
            if (index.table != std::string(table.name)) continue;
            expectedNames.insert(index.name);
            const auto found = actual.find(index.name);
            if (found == actual.end()) continue;  // reported by the name comparison below
            const Row& row = found->second;
            EXPECT_EQ(row[2], index.unique ? "1" : "0") << index.name << " uniqueness";
            // SQLite reports origin "c" for CREATE INDEX, and "u" or "pk" for indexes that it
            // makes for a UNIQUE or PRIMARY KEY constraint.
            EXPECT_EQ(row[3], "c") << index.name << " should be a named index, not a constraint";
            EXPECT_EQ(row[4], "0") << index.name << " should cover every row";

            // PRAGMA index_xinfo: seqno, cid, name, desc, coll, key
            std::vector<std::string> keys;
            // index_xinfo is used because, unlike index_info, it also reports the direction and
            // collation of each key.
            for (const Row& key : query(db.get(), "PRAGMA index_xinfo(" + quoted(index.name) + ")")) {
                if (key[5] != "1") continue;  // the rowid that ends every index entry
                keys.push_back(key[2]);
                EXPECT_EQ(key[3], "0") << index.name << "." << key[2] << " should be ascending";
                EXPECT_EQ(key[4], "BINARY") << index.name << "." << key[2] << " collation";
            }
            EXPECT_EQ(keys, index.keys) << index.name;
        }
        std::set<std::string> actualNames;
        for (const auto& [name, row] : actual) actualNames.insert(name);
        // Checked in both directions: a missing index and one that nobody expected both show up
        // here.
        EXPECT_EQ(actualNames, expectedNames) << "indexes of " << table.name;
    }
}

// Households whose kana starts with each written form of the kana rows.
// Rows are inserted in this order, which is neither kana nor number order.
struct Household {
    long long no;
    const char* kana;  // nullptr: no kana at all
};
// The number without its last digit tells the list a household belongs to: 11 to 15 go to the
// first, 21 to 24 to the second, and so on up to 111 to 119 for the rest. A new entry should keep
// to this and be added to kKanaRowLists at its sorted place.
const std::vector<Household>
    kHouseholds =
        {
            {11, "ｱｵｷ"},      {12, "アオキ"}, {13, "あおき"},   {14, "ヴィラ"}, {15, "ぁ"},
            {21, "ｶﾞﾄｳ"},  // half-width voiced: base letter, then ﾞ
            {22, "ガトウ"},   {23, "ヶ"},     {24, "ゕ"},       {32, "サトウ"}, {31, "サトウ"},  // same kana: by number
            {33, "サイトウ"}, {34, "じん"},   {41, "ッ"},       {42, "ﾂﾁﾔ"},    {43, "ぢ"},
            {44, "ｯ"},        {51, "ﾉｸﾞﾁ"},   {52, "なかむら"}, {61, "パク"},   {62, "ﾎﾝﾀﾞ"},
            {63, "ぶ"},       {64, "ㇷ"},     {71, "ﾏﾂﾓﾄ"},     {72, "もり"},   {81, "ョ"},
            {82, "ﾔﾏﾀﾞ"},     {83, "ゆ"},     {84, "ｬ"},        {91, "リ"},     {92, "ﾚ"},
            {93, "ろ"},       {101, "ヲ"},    {102, "ン"},      {103, "ヷ"},    {104, "ゐ"},
            {105, "ﾜﾀﾞ"},     {106, "ｦ"},     {107, "ﾝ"},       {108, "ゎ"},    {111, nullptr},
            {112, ""},        {113, "Abe"},   {114, "山田"},    {115, "ﾞ"},     {116, "ー"},
            {117, "ゝ"},      {118, " "},     {119, "ｰ"},
};

// Each list in kana order (binary: hiragana, katakana, half-width), then by number.
const std::vector<std::pair<std::string, std::vector<long long>>> kKanaRowLists = {
    {"qrydnk_aa", {15, 13, 12, 14, 11}},
    {"qrydnk_ka", {24, 22, 23, 21}},
    {"qrydnk_sa", {34, 33, 31, 32}},
    {"qrydnk_ta", {43, 41, 44, 42}},
    {"qrydnk_na", {52, 51}},
    {"qrydnk_ha", {63, 61, 64, 62}},
    {"qrydnk_ma", {72, 71}},
    {"qrydnk_ya", {83, 81, 84, 82}},
    {"ｑｒｙｄｎｋ_ra", {93, 91, 92}},
    {"qrydnk_wa", {108, 104, 101, 102, 103, 106, 105, 107}},
    {"qrydnk_hoka", {111, 112, 118, 113, 117, 116, 114, 119, 115}},
};

TEST_F(SchemaTest, KanaRowListsHoldTheirHouseholdsInKanaThenNumberOrder) {
    Connection db = openDb(dbPath(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db);

    // The household list's grids bind household fields by name.
    const std::vector<std::string> householdFields = fieldNames(expectedTable("tbl_danka"));
    for (const auto& [view, numbers] : kKanaRowLists) {
        std::vector<std::string> columns;
        for (const Row& row : query(db.get(), "PRAGMA table_info(" + quoted(view) + ")")) columns.push_back(row[1]);
        EXPECT_EQ(columns, householdFields) << view;
    }

    query(db.get(), "BEGIN");
    for (const Household& household : kHouseholds) {
        // NULL and the empty string are kept apart. Both belong to the last list, where household
        // 111 precedes 112 because SQLite sorts NULL before any text.
        const Value kana = household.kana ? Value(std::string(household.kana)) : Value(nullptr);
        // The second number is always 0, so the unique index on both numbers requires the first
        // numbers to differ.
        query(db.get(), "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_namek) VALUES (?, 0, ?)",
              {household.no, kana});
    }
    query(db.get(), "COMMIT");

    for (const auto& [view, expected] : kKanaRowLists) {
        std::vector<long long> actual;
        // No ORDER BY is given, so the order seen is the one the view itself produces. In
        // qrydnk_ka, for example, ゕ (24) comes before ガ (22) and ヶ (23), and half-width ｶ (21)
        // comes last, following their code points.
        for (const Row& row : query(db.get(), "SELECT tbldnk_no1 FROM " + quoted(view)))
            actual.push_back(std::stoll(row[0]));
        EXPECT_EQ(actual, expected) << view;
    }
}

// The tabs split the households: a kana letter left out of its row's list,
// or listed without being left out of the rest, loses or doubles a household.
TEST_F(SchemaTest, EveryKanaLetterIsListedOnExactlyOneTab) {
    // Both ends belong to the block, which is why the loop below runs up to and including last.
    struct Block {
        int first, last;
    };
    // The blocks hold 191, 16 and 63 code points, 270 in all, so the household numbers stay far
    // inside the 16-bit range. Unassigned code points within a block, such as U+3097, are tried as
    // well and must also land on one tab.
    const std::vector<Block> blocks = {
        {0x3041, 0x30FF},  // hiragana and katakana with their marks
        {0x31F0, 0x31FF},  // small katakana
        {0xFF61, 0xFF9F},  // half-width katakana with their marks
    };
    Connection db = openDb(dbPath(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db);
    std::map<long long, int> codePointOf;  // household number -> first letter of its kana
    query(db.get(), "BEGIN");
    for (const Block& block : blocks) {
        for (int codePoint = block.first; codePoint <= block.last; ++codePoint) {
            // Taken from the map's size before the new entry is added, so numbers run from 1
            // without gaps: U+3041 becomes household 1, U+3042 household 2.
            const long long no = static_cast<long long>(codePointOf.size()) + 1;
            codePointOf[no] = codePoint;
            // char(?) builds the letter from its code point, and the ア after it makes a longer
            // name. U+3041 gives "ぁア", so a view that matched whole names instead of the first
            // letter would miss it.
            query(db.get(),
                  "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_namek) VALUES (?, 0, char(?) || 'ア')",
                  {no, static_cast<long long>(codePoint)});
        }
    }
    query(db.get(), "COMMIT");

    // Collects one entry per appearance, so a household that one view returned twice would count
    // as two.
    std::map<long long, std::vector<std::string>> listedOn;
    for (const auto& [view, numbers] : kKanaRowLists)
        for (const Row& row : query(db.get(), "SELECT tbldnk_no1 FROM " + quoted(view)))
            listedOn[std::stoll(row[0])].push_back(view);
    // Walks the inserted households, not the listed ones. One that no view returned gets an empty
    // vector from operator[] and fails with a size of 0.
    for (const auto& [no, codePoint] : codePointOf) {
        const std::vector<std::string>& views = listedOn[no];
        // The code point is printed in hexadecimal, and the stream must be set back to decimal
        // before the count follows.
        EXPECT_EQ(views.size(), 1u) << "U+" << std::hex << codePoint << std::dec << " is listed on " << views.size()
                                    << " tabs";
    }
}

// Both comparisons cover the full contents of their tables, so a row too many fails just like a
// missing or changed one.
TEST_F(SchemaTest, NewFileHoldsTheErasAndTheHeadOfHouseholdEntry) {
    Connection db = openDb(dbPath(), SQLITE_OPEN_READONLY);
    ASSERT_TRUE(db);
    // Sorted by starting year, as the insertion order is not part of the expectation. Each era's
    // end equals the next one's start: 1912 closes 明治 and opens 大正, so a lookup by year alone
    // finds two eras for such a year.
    EXPECT_EQ(query(db.get(), "SELECT tblnen_nengo, tblnen_snen, tblnen_enen FROM tbl_nengo ORDER BY tblnen_snen"),
              (std::vector<Row>{{"明治", "1868", "1912"},
                                {"大正", "1912", "1926"},
                                {"昭和", "1926", "1989"},
                                {"平成", "1989", "2019"},
                                {"令和", "2019", "2050"}}));
    // A single row is expected, so no ORDER BY is needed; a second starting row would require one.
    EXPECT_EQ(query(db.get(), "SELECT \"マ_区分\", \"マ_NO\", \"マ_略称\", \"マ_名称\" FROM \"マスタ\""),
              (std::vector<Row>{{"1", "1", "本人", "本人"}}));
}

}  // namespace
