/*
 * Stores one filled record per table through setFields on an IndexedTable, then checks it twice:
 * as raw SQLite columns, and as a typed record from a finder or, for the counter, from fromRow.
 * The raw check matters because a column mix-up shared by writer and reader would cancel out in
 * the typed comparison alone. Further tests cover columns left without a value, writes limited to
 * named fields, refused writes and the index character taken from a reading. The table tests build
 * on DbTest, whose new database per test lets them count on exact row counts and fixed keys.
 */
#include <code_master.h>
#include <counters.h>
#include <database/database.h>
#include <database/database_error.h>
#include <database/indexed_table.h>
#include <database/statement.h>
#include <death_register.h>
#include <eras.h>
#include <households.h>
#include <memorial_services.h>
#include <plots.h>

#include <QSet>
#include <utility>
#include <vector>

#include "test_support.h"

using namespace records;

namespace {

using Expected = std::vector<std::pair<QString, QVariant>>;

// A text of its own for each field, so that two swapped columns cannot both
// read back right; every one carries an apostrophe and letters of many
// scripts, including one outside the basic plane.
QString t(const char* tag) {
    // The tag goes through fromUtf8 because some callers pass Japanese tags such as "略". t("tel")
    // gives "tel's 山田 …": the tag tells fields apart, and the apostrophe would end a quoted SQL
    // literal early if a value were pasted into a statement unescaped.
    return QString::fromUtf8(tag) + QStringLiteral("'s 山田 やまだ ヤマダ ﾔﾏﾀﾞ 𠮷 한글 Ωμέγα Жук عربي");
}

// Three different dates, so that date fields of one record can be told apart when they get
// different constants. The first is a leap day, which a faulty day or month conversion would shift
// or reject.
const QDate kDate1(2024, 2, 29);
const QDate kDate2(1989, 1, 8);
const QDate kDate3(2019, 5, 1);

// Holds the two halves of a round trip: add() writes a record through the records layer,
// expectStored() looks at the result with plain SQL and no record type. Each opens its own
// Database for the length of the call.
class RoundTripTest : public DbTest {
protected:
    // Works for each record type that has a setFields overload. The table must be passed to match
    // the type, since setFields refuses a record whose fields belong to another table.
    template <class R>
    void add(const QString& table, const QString& index, const R& record) {
        db::Database db;
        db::IndexedTable t(db, table, index);
        // The order is fixed: addNew() opens a new pending row, setFields() fills it and update()
        // stores it. Ending with cancelUpdate() instead leaves the table as it was, as the refusal
        // test shows.
        t.addNew();
        setFields(t, record);
        t.update();
    }

    // The one row of the table, column by column as SQLite holds it: every
    // column must be named, NULL as an invalid QVariant, numbers as numbers,
    // texts and dates as their stored text.
    void expectStored(const QString& table, const Expected& expected) {
        db::Database db;
        // SELECT * takes the column list from the database itself, so a column that the
        // expectations forget still turns up in the result. The table name is placed in the text
        // because SQL cannot bind an identifier as a parameter.
        db::Statement stmt(db, QStringLiteral("SELECT * FROM %1").arg(table));
        // A failed ASSERT leaves this helper only; the calling test carries on with its typed
        // lookup and may report a second failure for the same cause.
        ASSERT_TRUE(stmt.step());
        const db::Row row = stmt.row();
        QSet<QString> named;
        for (const auto& [field, want] : expected) {
            named.insert(field);
            const QVariant& got = row.value(field);
            // Adds the column name to a failure message, which would otherwise show two values
            // without saying where they belong.
            SCOPED_TRACE(field.toStdString());
            if (!want.isValid()) {
                EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
            } else if (want.typeId() == QMetaType::Int || want.typeId() == QMetaType::LongLong) {
                // The type is checked apart from the value, because toLongLong() would also turn
                // the text "32767" into 32767. Expected numbers may be int or qlonglong, but
                // SQLite integers must arrive as LongLong, so both sides are compared in that
                // width.
                EXPECT_EQ(got.typeId(), QMetaType::LongLong);
                EXPECT_EQ(got.toLongLong(), want.toLongLong());
            } else {
                // Likewise a number 1 would read as "1" through toString(). The type check keeps
                // flags stored as text apart from flags stored as numbers, and a NULL apart from
                // an empty text.
                EXPECT_EQ(got.typeId(), QMetaType::QString);
                EXPECT_EQ(got.toString(), want.toString());
            }
        }
        // The loop above finds wrong values, this one finds columns that nobody listed. A column
        // added to the schema makes the test fail here until the expectations name it.
        for (int i = 0; i < row.columnCount(); ++i) {
            EXPECT_TRUE(named.contains(row.columnName(i))) << "not checked: " << row.columnName(i).toStdString();
        }
        // A second row would mean that the write added more than one record or that the table was
        // not empty beforehand, and the row checked above might then be the wrong one.
        EXPECT_FALSE(stmt.step()) << "one row expected";
    }
};

TEST_F(RoundTripTest, HouseholdKeepsEveryField) {
    Household h;
    // The two key numbers take the ends of the signed 16-bit range, 32767 and -32768, so a
    // narrower or unsigned conversion on the way would change them.
    h.tbldnk_no1 = 32767;
    h.tbldnk_no2 = -32768;
    h.tbldnk_nameg = t("nameg");
    h.tbldnk_namek = t("namek");
    h.tbldnk_dnkkbn = HouseholdClass::一般;
    h.tbldnk_toshug = t("toshug");
    h.tbldnk_toshuk = t("toshuk");
    h.tbldnk_yubin = t("yubin");
    h.tbldnk_jyusho1 = t("jyusho1");
    h.tbldnk_jyusho2 = t("jyusho2");
    h.tbldnk_tel = t("tel");
    h.tbldnk_fax = t("fax");
    h.tbldnk_chiku = t("chiku");
    h.tbldnk_bikou = t("bikou");
    // One character, but two UTF-16 units in a QString. Code that keeps just one unit would store
    // half a surrogate pair, and the comparison with "𠮷" would fail.
    h.tbldnk_kanaidx = QStringLiteral("𠮷");
    h.tbldnk_haka_basho = GravePlace::境外;
    h.tbldnk_oyano = 7;
    h.tbldnk_bunkekbn = QStringLiteral("0");
    // The zero date is a real stored value, "1899-12-30", and must not turn into NULL. The family
    // member test covers the opposite case, a date that is absent.
    h.tbldnk_addymd = db::zeroDate();
    add(tbl_danka, idxdnk_no, h);

    // The values are written out by hand rather than derived from h, so the test also pins the
    // stored form: the household class and the grave place as their Japanese text, the date as
    // year-month-day text.
    expectStored(tbl_danka, {{"tbldnk_no1", 32767},
                             {"tbldnk_no2", -32768},
                             {"tbldnk_nameg", t("nameg")},
                             {"tbldnk_namek", t("namek")},
                             {"tbldnk_dnkkbn", "一般"},
                             {"tbldnk_toshug", t("toshug")},
                             {"tbldnk_toshuk", t("toshuk")},
                             {"tbldnk_yubin", t("yubin")},
                             {"tbldnk_jyusho1", t("jyusho1")},
                             {"tbldnk_jyusho2", t("jyusho2")},
                             {"tbldnk_tel", t("tel")},
                             {"tbldnk_fax", t("fax")},
                             {"tbldnk_chiku", t("chiku")},
                             {"tbldnk_bikou", t("bikou")},
                             {"tbldnk_kanaidx", "𠮷"},
                             {"tbldnk_haka_basho", "境外"},
                             {"tbldnk_oyano", 7},
                             {"tbldnk_bunkekbn", "0"},
                             {"tbldnk_addymd", "1899-12-30"}});
    db::Database db;
    // The finder takes both key numbers, and the comparison covers the whole record. The next line
    // keeps the first number and changes the second to 0, which must find nothing, so the second
    // number really takes part in the lookup.
    EXPECT_EQ(findHousehold(db, 32767, -32768), h);
    EXPECT_FALSE(findHousehold(db, 32767, 0));
}

TEST_F(RoundTripTest, FamilyMemberKeepsEveryField) {
    FamilyMember m;
    m.tblkzk_no1 = 12;
    m.tblkzk_no2 = 0;
    m.tblkzk_dnknameg = t("dnknameg");
    m.tblkzk_dnknamek = t("dnknamek");
    m.tblkzk_nameg = t("nameg");
    m.tblkzk_namek = t("namek");
    m.tblkzk_sei_gname = t("gname");
    m.tblkzk_sei_gyy = t("gyy");
    m.tblkzk_sei_gmm = t("gmm");
    m.tblkzk_sei_gdd = t("gdd");
    // An absent date must be stored as NULL, which the expectations write as QVariant(). The
    // separate era, year, month and day texts beside it are filled all the same, as nothing here
    // derives one from the other.
    m.tblkzk_sei_ymd = std::nullopt;
    m.tblkzk_zokugara = t("zokugara");
    // The two flags are stored differently although both end up as a one: 別居 becomes the text "1",
    // Deceased the number 1. The type checks in expectStored() tell them apart.
    m.tblkzk_dohkyokbn = Cohabitation::別居;
    m.tblkzk_seishikbn = LifeStatus::Deceased;
    m.tblkzk_yubin = t("yubin");
    m.tblkzk_jusho1 = t("jusho1");
    m.tblkzk_jusho2 = t("jusho2");
    m.tblkzk_tel = t("tel");
    m.tblkzk_fax = t("fax");
    m.tblkzk_chiku = t("chiku");
    m.tblkzk_bikou = t("bikou");
    // A single blank is a valid index value here and must come back as one blank, neither trimmed
    // to an empty text nor turned into NULL.
    m.tblkzk_kanaidx = QStringLiteral(" ");
    m.tblkzk_add_ymd = kDate1;
    add(tbl_kazoku, idxkzk_kazoku, m);

    expectStored(tbl_kazoku, {{"tblkzk_no1", 12},
                              {"tblkzk_no2", 0},
                              {"tblkzk_dnknameg", t("dnknameg")},
                              {"tblkzk_dnknamek", t("dnknamek")},
                              {"tblkzk_nameg", t("nameg")},
                              {"tblkzk_namek", t("namek")},
                              {"tblkzk_sei_gname", t("gname")},
                              {"tblkzk_sei_gyy", t("gyy")},
                              {"tblkzk_sei_gmm", t("gmm")},
                              {"tblkzk_sei_gdd", t("gdd")},
                              {"tblkzk_sei_ymd", QVariant()},
                              {"tblkzk_zokugara", t("zokugara")},
                              {"tblkzk_dohkyokbn", "1"},
                              {"tblkzk_seishikbn", 1},
                              {"tblkzk_yubin", t("yubin")},
                              {"tblkzk_jusho1", t("jusho1")},
                              {"tblkzk_jusho2", t("jusho2")},
                              {"tblkzk_tel", t("tel")},
                              {"tblkzk_fax", t("fax")},
                              {"tblkzk_chiku", t("chiku")},
                              {"tblkzk_bikou", t("bikou")},
                              {"tblkzk_kanaidx", " "},
                              {"tblkzk_add_ymd", "2024-02-29"}});
    db::Database db;
    // The lookup uses the number, the household name and the member's name. The names carry the
    // apostrophe from t(), so this also tries awkward text as a search value and not just as
    // stored data.
    EXPECT_EQ(findFamilyMember(db, 12, t("dnknameg"), t("nameg")), m);
    // The household name is part of the key: under another name the member
    // is not found.
    EXPECT_FALSE(findFamilyMember(db, 12, t("other"), t("nameg")));
}

TEST_F(RoundTripTest, NumberCounterKeepsEveryField) {
    // Filled by position: first key 0, second key お墓, then the two numbers 32767 and -1.
    // Reordering the members of NumberCounter would silently change what this line means.
    NumberCounter c{0, CounterName::お墓, 32767, -1};
    add(tbl_hatsuban, idxno_key, c);
    expectStored(tbl_hatsuban,
                 {{"tblno_key1", 0}, {"tblno_key2", "お墓"}, {"tblno_sumino", 32767}, {"tblno_edano", -1}});
    db::Database db;
    db::IndexedTable table(db, tbl_hatsuban, idxno_key);
    // The counter is read through the index instead of a finder. The seek gives one value for each
    // of the two key fields, in the order in which the record holds them.
    table.seek("=", {0, CounterName::お墓});
    // Stops the test on a miss, so that row() is not read without a found row.
    ASSERT_FALSE(table.noMatch());
    EXPECT_EQ(NumberCounter::fromRow(table.row()), c);
}

TEST_F(RoundTripTest, CodeMasterEntryAndEraKeepEveryField) {
    // expectStored() accepts exactly one row, so whatever a new database already holds in these
    // two tables has to go first.
    sql("DELETE FROM マスタ");
    sql("DELETE FROM tbl_nengo");
    // The negative second number shows that the sign survives in the key. The two texts have
    // Japanese tags, so the abbreviation and the full name cannot stand in for each other.
    const CodeMasterEntry entry{3, -2, t("略"), t("名")};
    add(マスタ, key_ﾏｽﾀ, entry);
    expectStored(マスタ, {{"マ_区分", 3}, {"マ_NO", -2}, {"マ_略称", t("略")}, {"マ_名称", t("名")}});
    const EraEntry era{t("元号"), 1868, 32767};
    add(tbl_nengo, idxnen_nengo, era);
    expectStored(tbl_nengo, {{"tblnen_nengo", t("元号")}, {"tblnen_snen", 1868}, {"tblnen_enen", 32767}});

    db::Database db;
    EXPECT_EQ(findMasterEntry(db, 3, -2), entry);
    // The era is looked up by its name alone, here a text with an apostrophe and mixed scripts,
    // and the two year numbers must come back with it.
    EXPECT_EQ(findEraByName(db, t("元号")), era);
}

TEST_F(RoundTripTest, DeathRegisterEntryKeepsEveryField) {
    DeathRegisterEntry e;
    e.tblkak_no = 5;
    e.tblkak_dnknameg = t("dnknameg");
    e.tblkak_dnknamek = t("dnknamek");
    e.tblkak_zokunameg = t("zokunameg");
    e.tblkak_zokunamek = t("zokunamek");
    // The tags keep the prefixes sei_ and mei_, because this record has two groups of era, year,
    // month and day texts. With a bare "gyy" in both, a swap between the groups would go
    // unnoticed.
    e.tblkak_sei_gname = t("sei_gname");
    e.tblkak_sei_gyy = t("sei_gyy");
    e.tblkak_sei_gmm = t("sei_gmm");
    e.tblkak_sei_gdd = t("sei_gdd");
    // This record carries the three states a date can have: the zero date here, an ordinary date
    // in tblkak_mei_ymd and no date in tblkak_add_ymd. They must be stored as "1899-12-30",
    // "1989-01-08" and NULL.
    e.tblkak_sei_ymd = db::zeroDate();
    e.tblkak_mei_gname = t("mei_gname");
    e.tblkak_mei_gyy = t("mei_gyy");
    e.tblkak_mei_gmm = t("mei_gmm");
    e.tblkak_mei_gdd = t("mei_gdd");
    e.tblkak_mei_ymd = kDate2;
    e.tblkak_kaimyoug = t("kaimyoug");
    e.tblkak_kaimyouk = t("kaimyouk");
    e.tblkak_kyounen = 101;
    e.tblkak_kankeisha = t("kankeisha");
    e.tblkak_zokugara = t("zokugara");
    e.tblkak_bikou = t("bikou");
    e.tblkak_haka_kbn = DeceasedGraveKind::個人名;
    e.tblkak_haka_basho = GravePlace::境内;
    e.tblkak_haka_no = 300;
    e.tblkak_haka_blk1 = t("blk1");
    e.tblkak_haka_bch = t("bch");
    // A half-width kana must stay half-width. Widening it to "ヤ" on the way would fail both the
    // raw and the typed comparison.
    e.tblkak_kanaidx = QStringLiteral("ﾔ");
    e.tblkak_add_ymd = std::nullopt;
    add(tbl_kakocho, idxkak_kakochou, e);

    expectStored(tbl_kakocho, {{"tblkak_no", 5},
                               {"tblkak_dnknameg", t("dnknameg")},
                               {"tblkak_dnknamek", t("dnknamek")},
                               {"tblkak_zokunameg", t("zokunameg")},
                               {"tblkak_zokunamek", t("zokunamek")},
                               {"tblkak_sei_gname", t("sei_gname")},
                               {"tblkak_sei_gyy", t("sei_gyy")},
                               {"tblkak_sei_gmm", t("sei_gmm")},
                               {"tblkak_sei_gdd", t("sei_gdd")},
                               {"tblkak_sei_ymd", "1899-12-30"},
                               {"tblkak_mei_gname", t("mei_gname")},
                               {"tblkak_mei_gyy", t("mei_gyy")},
                               {"tblkak_mei_gmm", t("mei_gmm")},
                               {"tblkak_mei_gdd", t("mei_gdd")},
                               {"tblkak_mei_ymd", "1989-01-08"},
                               {"tblkak_kaimyoug", t("kaimyoug")},
                               {"tblkak_kaimyouk", t("kaimyouk")},
                               {"tblkak_kyounen", 101},
                               {"tblkak_kankeisha", t("kankeisha")},
                               {"tblkak_zokugara", t("zokugara")},
                               {"tblkak_bikou", t("bikou")},
                               // The option captioned 個人名 stores "家".
                               {"tblkak_haka_kbn", "家"},
                               {"tblkak_haka_basho", "境内"},
                               {"tblkak_haka_no", 300},
                               {"tblkak_haka_blk1", t("blk1")},
                               {"tblkak_haka_bch", t("bch")},
                               {"tblkak_kanaidx", "ﾔ"},
                               {"tblkak_add_ymd", QVariant()}});
    db::Database db;
    // The search values are the number, the household name and the name of the deceased; the
    // reading fields next to them are not needed to find the entry.
    EXPECT_EQ(findDeathRegisterEntry(db, 5, t("dnknameg"), t("zokunameg")), e);
}

TEST_F(RoundTripTest, MemorialServiceKeepsEveryField) {
    MemorialService s;
    s.tblhoy_no = 9;
    s.tblhoy_danknameg = t("danknameg");
    s.tblhoy_danknamek = t("danknamek");
    s.tblhoy_zokunameg = t("zokunameg");
    s.tblhoy_zokunamek = t("zokunamek");
    s.tblhoy_kaimyog = t("kaimyog");
    s.tblhoy_kaimyok = t("kaimyok");
    s.tblhoy_meiymd = kDate2;
    s.tblhoy_zokugara = t("zokugara");
    s.tblhoy_kaiki_mei = t("kaiki_mei");
    s.tblhoy_kaiki_yymd = kDate3;
    s.tblhoy_kaiki_s = PerformedFlag::Performed;
    s.tblhoy_kaiki_jymd = db::zeroDate();
    // NotBooked is a value of its own and must be stored as the number 0. The booking date on the
    // next line has no value and must be NULL.
    s.tblhoy_kaiki_rs = BookedFlag::NotBooked;
    s.tblhoy_kaiki_rymd = std::nullopt;
    // The half-day is stored as the text "2", while hour and minute are numbers. The hour stays 13
    // beside 午後, so it is kept as given and not converted to a twelve-hour clock.
    s.tblhoy_kaiki_ampm = HalfDay::午後;
    s.tblhoy_kaiki_hour = 13;
    s.tblhoy_kaiki_mint = 45;
    s.tblhoy_kaiki_basho = t("basho");
    s.tblhoy_kaiki_seshug = t("seshug");
    // The value needs 41 bits, so it is lost if any step passes through a 32-bit integer. The
    // expectation wraps it in qlonglong to select the matching QVariant type.
    s.tblhoy_ofuse = 1234567890123;  // fees are not 16-bit
    s.tblhoy_tsuchi_s = NoticeFlag::Noticed;
    s.tblhoy_tsuchi_ymd = kDate1;
    s.tblhoy_kanaidx = QStringLiteral("や");
    s.tblhoy_bikou = t("bikou");
    s.tblhoy_add_ymd = kDate3;
    add(tbl_hohyo, idxhoy_hohyo, s);

    expectStored(tbl_hohyo, {{"tblhoy_no", 9},
                             {"tblhoy_danknameg", t("danknameg")},
                             {"tblhoy_danknamek", t("danknamek")},
                             {"tblhoy_zokunameg", t("zokunameg")},
                             {"tblhoy_zokunamek", t("zokunamek")},
                             {"tblhoy_kaimyog", t("kaimyog")},
                             {"tblhoy_kaimyok", t("kaimyok")},
                             {"tblhoy_meiymd", "1989-01-08"},
                             {"tblhoy_zokugara", t("zokugara")},
                             {"tblhoy_kaiki_mei", t("kaiki_mei")},
                             {"tblhoy_kaiki_yymd", "2019-05-01"},
                             {"tblhoy_kaiki_s", 1},
                             {"tblhoy_kaiki_jymd", "1899-12-30"},
                             {"tblhoy_kaiki_rs", 0},
                             {"tblhoy_kaiki_rymd", QVariant()},
                             {"tblhoy_kaiki_ampm", "2"},
                             {"tblhoy_kaiki_hour", 13},
                             {"tblhoy_kaiki_mint", 45},
                             {"tblhoy_kaiki_basho", t("basho")},
                             {"tblhoy_kaiki_seshug", t("seshug")},
                             {"tblhoy_ofuse", qlonglong(1234567890123)},
                             {"tblhoy_tsuchi_s", 1},
                             {"tblhoy_tsuchi_ymd", "2024-02-29"},
                             {"tblhoy_kanaidx", "や"},
                             {"tblhoy_bikou", t("bikou")},
                             {"tblhoy_add_ymd", "2019-05-01"}});
    db::Database db;
    // The third search value is the date in tblhoy_kaiki_yymd, kDate3. The next line asks for
    // kDate1, which this record holds only as its notice date, and must find nothing.
    EXPECT_EQ(findMemorialService(db, 9, t("zokunameg"), kDate3), s);
    EXPECT_FALSE(findMemorialService(db, 9, t("zokunameg"), kDate1));
}

TEST_F(RoundTripTest, GravePlotKeepsEveryField) {
    GravePlot p;
    p.tblhak_no = 77;
    p.tblhak_banchi1 = t("banchi1");
    p.tblhak_banchi2 = t("banchi2");
    // Zero is stored as the number 0 and not as NULL, although a NULL number would read back as 0
    // too; only the raw check can tell the two apart.
    p.tblhak_dnk_no = 0;
    p.tblhak_dnk_kbn = HouseholdClass::檀家;
    p.tblhak_dnk_nameg = t("dnk_nameg");
    p.tblhak_dnk_namek = t("dnk_namek");
    p.tblhak_bohyo_kbn = MarkerKind::空;
    p.tblhak_bohyo_mei = t("bohyo_mei");
    p.tblhak_shiyo_stymd = std::nullopt;
    // Above 4294967295, the largest unsigned 32-bit number, while the other fee, 1201, is small.
    // Both must come back unchanged.
    p.tblhak_shiyo_ryokin = 5000000000;
    p.tblhak_shiyo_jrymd = kDate1;
    p.tblhak_kanri_ryokin = 1201;
    p.tblhak_kanri_jrymd = kDate2;
    p.tblhak_kanri_nxymd = kDate3;
    p.tblhak_haiki_kbn = DisposalFlag::Disposed;
    p.tblhak_haiki_ymd = db::zeroDate();
    p.tblhak_biko = t("biko");
    // A null QString compares equal to an empty one, so the typed comparison further down cannot
    // show what was stored. The raw check can, because it asks for a value of text type.
    p.tblhak_kanaidx = QString();
    p.tblhak_add_ymd = kDate1;
    add(tbl_ohaka, idxhak_no, p);

    expectStored(tbl_ohaka, {{"tblhak_no", 77},
                             {"tblhak_banchi1", t("banchi1")},
                             {"tblhak_banchi2", t("banchi2")},
                             {"tblhak_dnk_no", 0},
                             {"tblhak_dnk_kbn", "檀家"},
                             {"tblhak_dnk_nameg", t("dnk_nameg")},
                             {"tblhak_dnk_namek", t("dnk_namek")},
                             {"tblhak_bohyo_kbn", "空"},
                             {"tblhak_bohyo_mei", t("bohyo_mei")},
                             {"tblhak_shiyo_stymd", QVariant()},
                             {"tblhak_shiyo_ryokin", qlonglong(5000000000)},
                             {"tblhak_shiyo_jrymd", "2024-02-29"},
                             {"tblhak_kanri_ryokin", 1201},
                             {"tblhak_kanri_jrymd", "1989-01-08"},
                             {"tblhak_kanri_nxymd", "2019-05-01"},
                             {"tblhak_haiki_kbn", 1},
                             {"tblhak_haiki_ymd", "1899-12-30"},
                             {"tblhak_biko", t("biko")},
                             // The empty text stays a text, not "no value".
                             {"tblhak_kanaidx", ""},
                             {"tblhak_add_ymd", "2024-02-29"}});
    db::Database db;
    const std::optional<GravePlot> read = findPlot(db, 77);
    // Ends the test if the plot was not found, since the next line dereferences the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, p);
    EXPECT_FALSE(findPlot(db, 78));
}

// A row written by other means may leave any field without a value: it reads
// as 0, the empty text or no date, and no date stays apart from the zero date.
TEST_F(RoundTripTest, FieldsWithoutValueReadAsDefaults) {
    // Plain SQL goes around setFields(), which lets the row leave out most columns. Row 5 differs
    // in carrying the zero date.
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_haiki_kbn, tblhak_haiki_ymd) "
        "VALUES (4, 'A', 1, '2020-03-01')");
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_haiki_ymd) VALUES (5, '1899-12-30')");
    db::Database db;
    // Just the four inserted fields are set; the others keep the defaults of GravePlot. Equality
    // with the row read from the file therefore proves that each column left out reads as the
    // default of its field.
    GravePlot released;
    released.tblhak_no = 4;
    released.tblhak_banchi1 = "A";
    released.tblhak_haiki_kbn = DisposalFlag::Disposed;
    released.tblhak_haiki_ymd = QDate(2020, 3, 1);
    EXPECT_EQ(findPlot(db, 4), released);

    const GravePlot zero = *findPlot(db, 5);
    EXPECT_EQ(zero.tblhak_haiki_ymd, db::zeroDate());
    // Row 5 holds the zero date in one date column and nothing in this one. If reading mapped both
    // to the same value, one of these two expectations would fail.
    EXPECT_FALSE(zero.tblhak_kanri_nxymd.has_value());

    // Disposal date shown only when there is one that is not the zero date.
    EXPECT_TRUE(hasDisposalDate(released));
    // Three cases for the same question: 2020-03-01 gives true, the zero date false, and a newly
    // made plot false as well.
    EXPECT_FALSE(hasDisposalDate(zero));
    EXPECT_FALSE(hasDisposalDate(GravePlot{}));
}

// An entry saved with no grave-kind option holds no value; a later full
// write without a kind leaves the stored kind as it was.
TEST_F(RoundTripTest, GraveKindWithoutOptionIsNotWritten) {
    // tblkak_haka_kbn is left unset on purpose, and the same entry is used again for the second
    // write below. The household name is not set either, which is why the lookups pass "" for it.
    DeathRegisterEntry e;
    e.tblkak_no = 1;
    e.tblkak_zokunameg = "太郎";
    add(tbl_kakocho, idxkak_kakochou, e);
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_kakocho WHERE tblkak_haka_kbn IS NULL").toInt(), 1);
    {
        db::Database db;
        EXPECT_FALSE(findDeathRegisterEntry(db, 1, "", "太郎")->tblkak_haka_kbn.has_value());
    }

    // Puts a kind into the row from outside, so that the later write has something it could
    // wrongly clear.
    sql("UPDATE tbl_kakocho SET tblkak_haka_kbn = '個'");
    {
        db::Database db;
        db::IndexedTable table(db, tbl_kakocho, idxkak_kakochou);
        table.seek("=", {1, "", "太郎"});
        // edit() opens the row found by seek() for change, where addNew() would start another one.
        // The setFields() and update() calls that follow are the same in both cases.
        table.edit();
        e.tblkak_bikou = "変更";
        setFields(table, e);
        table.update();
    }
    // In SQLite a || with a NULL operand gives NULL. The result "個変更" thus shows at once that the
    // kind is still there and that the remark from the second write arrived.
    EXPECT_EQ(scalar("SELECT tblkak_haka_kbn || tblkak_bikou FROM tbl_kakocho").toString(), "個変更");
}

// A change writes only the fields it names; the rest of the row stays.
TEST_F(RoundTripTest, NamedFieldsAloneAreWritten) {
    sql("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_tel, tbldnk_oyano, tbldnk_addymd) "
        "VALUES (3, 0, '旧姓', '03-1111', 9, '2001-01-01')");
    Household changed;
    changed.tbldnk_no1 = 4;  // not named: the key stays
    changed.tbldnk_nameg = "O'Neil 新姓";
    // An empty text is a value like any other: because the field is named in the call below, it
    // must replace '03-1111' and not be skipped.
    changed.tbldnk_tel = "";
    {
        db::Database db;
        db::IndexedTable table(db, tbl_danka, idxdnk_no);
        table.seek("=", {3, 0});
        table.edit();
        // The third argument limits the write to the two listed columns. The remaining members of
        // changed, including the key number 4, are ignored.
        setFields(table, changed, {"tbldnk_nameg", "tbldnk_tel"});
        table.update();
    }
    // Joining the columns checks them in one comparison. In "3|O'Neil 新姓||9|2001-01-01" the key is
    // still 3, the name is new, the telephone is empty between two bars, and 9 and the date are
    // those of the inserted row.
    EXPECT_EQ(column("SELECT tbldnk_no1 || '|' || tbldnk_nameg || '|' || tbldnk_tel || '|' || tbldnk_oyano || '|' "
                     "|| tbldnk_addymd FROM tbl_danka"),
              QStringList{"3|O'Neil 新姓||9|2001-01-01"});
}

TEST_F(RoundTripTest, WritingIntoAnotherTableOrAnUnknownFieldIsRefused) {
    db::Database db;
    db::IndexedTable members(db, tbl_kazoku, idxkzk_kazoku);
    members.addNew();
    // The target is the family table, so a Household cannot be written into it, and setFields()
    // must throw rather than leave out the fields it cannot place.
    EXPECT_THROW(setFields(members, Household{}), db::DatabaseError);
    // One foreign name in the list is enough for the refusal, even though the name before it
    // belongs to the table.
    EXPECT_THROW(setFields(members, FamilyMember{}, {"tblkzk_nameg", "tbldnk_nameg"}), db::DatabaseError);
    // The throw leaves the new row pending, so it is given up explicitly. The count then shows
    // that neither refused write left a row behind.
    members.cancelUpdate();
    EXPECT_EQ(scalar("SELECT count(*) FROM tbl_kazoku").toInt(), 0);
}

TEST(KanaIndexTest, IsOneBlankOrTheFirstCharacter) {
    // An empty reading gives one blank, and a leading blank is kept as the index. "ﾀﾞｲ" gives "ﾀ"
    // because the half-width voicing mark is a character of its own, while "𠮷野" must give both
    // UTF-16 units of its first character. Hiragana, katakana and half-width forms are not
    // converted into each other.
    const std::pair<QString, QString> cases[] = {
        {"", " "}, {"やまだ", "や"}, {"ヤマダ", "ヤ"}, {"ﾀﾞｲ", "ﾀ"}, {"𠮷野", "𠮷"}, {" あ", " "}, {"A", "A"},
    };
    for (const auto& [kana, index] : cases) EXPECT_EQ(kanaIndex(kana), index) << kana.toStdString();
}

}  // namespace
