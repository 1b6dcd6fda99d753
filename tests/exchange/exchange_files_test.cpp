/*
 * Checks the export screens by the bytes and lines they write, then feeds those files to the
 * import screens and compares the rows, and a second export, with the first. Rows go in by SQL, a
 * screen is opened, its boxes are filled and it is run, and then the messages and files are
 * examined. The round-trip tests delete the exported rows before the import, so whatever is found
 * afterwards came from the file. Checks made after several runs look at the last message only.
 */
#include <database/database.h>
#include <exchange_records.h>

#include <QDate>
#include <QFileInfo>

#include "exchange_fixture.h"

namespace {

// ISO text, because it is compared with the stored text of tbldnk_addymd.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

class ExportTest : public ExchangeTest {
protected:
    // Ticks no option and queues no answer, so a test that needs either has to drive the screen
    // itself.
    void exportTo(const QString& screen, const QString& file) {
        open(screen);
        name("出力File", file);
        run();
    }
    // Everything but the parameters is the same for each household, so a difference between two
    // lines can only come from the arguments. The added date is fixed in the past, which lets the
    // round-trip test tell an imported row, dated today, from the one inserted here.
    void addHousehold(int no1, int no2, const QString& name, const QString& cls, const QString& place,
                      const QString& remarks = {}) {
        db::Database db;
        // The values are bound in column order, where the remarks come before the grave place, the
        // reverse of the parameter order.
        db.execute(
            "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_dnkkbn, tbldnk_toshug, "
            "tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, tbldnk_jyusho2, tbldnk_tel, tbldnk_fax, tbldnk_chiku, "
            "tbldnk_bikou, tbldnk_kanaidx, tbldnk_haka_basho, tbldnk_oyano, tbldnk_bunkekbn, tbldnk_addymd) "
            "VALUES (?, ?, ?, 'ﾔﾏﾀﾞ', ?, '太郎', 'タロウ', '100-0001', '東京都', '', '03-1', '', '北', ?, 'ﾔ', ?, 0, "
            "'0', '2001-02-03')",
            {no1, no2, name, cls, remarks, place});
    }
};

// 12 is inserted before 3, so neither insertion order nor text order, which puts "12" ahead of
// "3", would pass. The name of household 3 holds both a comma and quotes, to exercise the quoting.
TEST_F(ExportTest, HouseholdsAreWrittenInNumberOrderExactlyAsTheFileForm) {
    addHousehold(12, 0, "鈴木", "檀家", "境内");
    addHousehold(3, 1, "山田, \"本家\"", "一般", "境外", "髙橋①～");
    exportTo("檀家出力", "out.csv");
    EXPECT_EQ(texts(), QStringList({"檀家さん 2 件を出力しました"}));
    // CP932 bytes, every value quoted, a quote doubled, CR LF; 一般 and 境外
    // give the codes "0" and "0".
    const QString expected =
        "\"3\",\"1\",\"山田, \"\"本家\"\"\",\"ﾔﾏﾀﾞ\",\"0\",\"一般\",\"100-0001\",\"東京都\",\"\",\"03-1\",\"\",\"北\","
        "\"太郎\",\"タロウ\",\"0\",\"境外\",\"髙橋①～\"\r\n"
        "\"12\",\"0\",\"鈴木\",\"ﾔﾏﾀﾞ\",\"1\",\"檀家\",\"100-0001\",\"東京都\",\"\",\"03-1\",\"\",\"北\","
        "\"太郎\",\"タロウ\",\"1\",\"境内\",\"\"\r\n";
    // Compared as hex so that a mismatch prints readable text whatever the bytes are.
    EXPECT_EQ(bytesOf("out.csv").toHex().toStdString(), files::encodeCp932(expected).toHex().toStdString());
    // The expected text above went through encodeCp932 itself; these literal bytes check the
    // encoding independently of it.
    EXPECT_TRUE(bytesOf("out.csv").contains(QByteArray("\xfb\xfc\x8b\xb4\x87\x40\x81\x60")));
}

TEST_F(ExportTest, AnEmptyTableLeavesNoFileAndAnExistingFileIsReplaced) {
    exportTo("檀家出力", "out.csv");
    EXPECT_EQ(texts(), QStringList({"檀家登録は 0 件です"}));
    EXPECT_FALSE(QFileInfo::exists(dir() + "/out.csv"));
    exportTo("お墓出力", "g.csv");
    EXPECT_EQ(texts().last(), "お墓登録は 0 件です");
    EXPECT_FALSE(QFileInfo::exists(dir() + "/g.csv"));

    // Far longer than the one line exported next, so a file that was overwritten but not cut to
    // its new length would still end in these bytes.
    writeBytes("out.csv", QByteArray(5000, 'x'));
    addHousehold(1, 0, "山田", "檀家", "境内");
    exportTo("檀家出力", "out.csv");
    EXPECT_EQ(linesOf("out.csv").size(), 1u);
    EXPECT_FALSE(bytesOf("out.csv").contains("xxx"));
}

TEST_F(ExportTest, CharactersCp932CannotHoldAreWrittenAsGetaAndCounted) {
    // The first character of this name is a surrogate pair in UTF-16 and must become one mark, not
    // two.
    addHousehold(1, 0, "𠮷田", "檀家", "境内", "한글");
    addHousehold(2, 0, "山田", "檀家", "境内");
    addHousehold(3, 0, "吉田", "檀家", "境内", "Ωμέγα€");
    exportTo("檀家出力", "out.csv");
    // The count is of households, not characters: household 1 alone gets three marks, one in its
    // name and two in its remarks, yet the total for all three households is 2.
    EXPECT_EQ(texts(), QStringList({"檀家さん 3 件を出力しました\n〓に置き換えた文字があります（2 件）"}));
    EXPECT_EQ(linesOf("out.csv")[0][2], "〓田");
    EXPECT_EQ(linesOf("out.csv")[0][16], "〓〓");
}

// The lot is ordered as text, so "10" comes before "9" although plot 1, with lot 9, was inserted
// first. The third row holds NULL in every column but its number and shows the written form of
// NULL: "0" for numbers, an empty value for texts and dates.
TEST_F(ExportTest, PlotsAreWrittenBySectionAndLotAsTextWithEveryRow) {
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_dnk_kbn, "
        "tblhak_bohyo_kbn, tblhak_shiyo_stymd, tblhak_shiyo_ryokin, tblhak_kanri_ryokin, tblhak_kanri_jrymd, "
        "tblhak_kanri_nxymd, tblhak_haiki_kbn, tblhak_haiki_ymd, tblhak_biko) VALUES "
        "(1, 'A', '9', 0, '', '空', NULL, 0, 0, NULL, NULL, 0, '1899-12-30', ''),"
        "(2, 'A', '10', 7, '檀家', '家', '2005-04-01', 99999999, 12000, '2024-01-05', '2025-01-05', 1, "
        "'2024-03-31', 'x'),"
        "(3, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    exportTo("お墓出力", "g.csv");
    EXPECT_EQ(texts(), QStringList({"お墓登録情報 3 件を出力しました"}));
    const std::vector<QStringList> lines = linesOf("g.csv");
    ASSERT_EQ(lines.size(), 3u);
    // A plot without section or lot is written too (first, as SQLite orders
    // NULL), so an export never drops a row.
    EXPECT_EQ(lines[0], QStringList({"", "", "0", "", "", "", "", "", "", "0", "", "0", "", "", "0", "", ""}));
    EXPECT_EQ(lines[1], QStringList({"A", "10", "7", "檀家", "", "", "家", "", "2005/04/01", "99999999", "", "12000",
                                     "2024/01/05", "2025/01/05", "1", "2024/03/31", "x"}));
    // The zero date is a date: 1899/12/30.
    EXPECT_EQ(lines[2][1], "9");
    EXPECT_EQ(lines[2][15], "1899/12/30");
}

TEST_F(ExportTest, TheDatabaseFileIsNeverTheOutput) {
    addHousehold(1, 0, "山田", "檀家", "境内");
    // Read after the household is added, so that only the refused exports could make a difference.
    const QByteArray before = bytesOf("Vesmora.mdb");
    exportTo("檀家出力", "");
    EXPECT_EQ(texts(), QStringList({"出力ファイルを指定して下さい。"}));
    messages_.clear();
    // The name is now chosen from the file list on the screen that is still open. The database
    // itself gets the same refusal as an empty name.
    pick("OUTFile", "Vesmora.mdb");
    run();
    EXPECT_EQ(texts(), QStringList({"出力ファイルを指定して下さい。"}));
    EXPECT_EQ(bytesOf("Vesmora.mdb"), before);
}

// What an export writes, an import reads back to the same rows.
// Each option of an import into an empty file gives the same rows.
class RoundTripTest : public ExportTest, public ::testing::WithParamInterface<QStringList> {};

// The columns are joined into one text for each row, so a single comparison covers them all. The
// first household carries a comma, quotes and a line break inside its values, which the import
// must not take for the end of a value or record.
TEST_P(RoundTripTest, HouseholdsComeBackWithTheirNumbersAndEveryText) {
    // Numbered as the counter of an empty file issues them, so that 自動
    // gives the same numbers.
    addHousehold(1, 0, "山田, \"本家\"", "一般", "境外", "髙橋①～\r\n二行目");
    addHousehold(2, 0, "ﾔﾏﾀﾞ", "檀家", "境内");
    const QString all =
        "SELECT tbldnk_no1 || '|' || tbldnk_no2 || '|' || tbldnk_nameg || '|' || tbldnk_namek || '|' || "
        "tbldnk_dnkkbn || '|' || tbldnk_toshug || '|' || tbldnk_toshuk || '|' || tbldnk_yubin || '|' || "
        "tbldnk_jyusho1 || '|' || tbldnk_jyusho2 || '|' || tbldnk_tel || '|' || tbldnk_fax || '|' || tbldnk_chiku "
        "|| '|' || tbldnk_bikou || '|' || tbldnk_kanaidx || '|' || tbldnk_haka_basho FROM tbl_danka ORDER BY 1";
    const QStringList before = column(all);
    exportTo("檀家出力", "out.csv");
    const QByteArray first = bytesOf("out.csv");
    sql("DELETE FROM tbl_danka");

    // The second name box receives the import's error file here, not an export.
    open("檀家一括");
    name("入力File", "out.csv");
    name("出力File", "err.csv");
    for (const QString& option : GetParam()) check(option);
    // The answer is queued before the run because the screen asks its question while the click is
    // still being handled.
    messages_.answer(true);
    run();
    EXPECT_EQ(texts().last(), "檀家さん 2 件を登録しました");
    EXPECT_EQ(column(all), before);
    // The added date is not among the exported values, so the import sets it: both rows now carry
    // today's date instead of 2001-02-03.
    EXPECT_EQ(column("SELECT DISTINCT tbldnk_addymd FROM tbl_danka"), QStringList({kToday}));

    exportTo("檀家出力", "again.csv");
    // Equal bytes also cover what the query cannot show, such as the order of the lines and their
    // quoting.
    EXPECT_EQ(bytesOf("again.csv"), first);
}

INSTANTIATE_TEST_SUITE_P(Options, RoundTripTest,
                         ::testing::Values(QStringList({"自動"}), QStringList({"入力", "更新"}),
                                           QStringList({"入力", "エラー"})),
                         [](const auto& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names, so the Japanese options are mapped to English ones.
                             // The last name stands for whatever holds neither 自動 nor 更新.
                             return std::string(info.param.contains("自動")   ? "automatic_numbers"
                                                : info.param.contains("更新") ? "update_existing"
                                                                              : "reject_existing");
                         });

class GraveRoundTripTest : public ExportTest, public ::testing::WithParamInterface<const char*> {};

// The management number is left out of the compared text because the import issues new ones. The
// rows are sorted by that same text, so the comparison does not depend on the numbering.
TEST_P(GraveRoundTripTest, PlotsComeBackWithTheirDatesAndFees) {
    sql("INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_dnk_no, tblhak_dnk_kbn, "
        "tblhak_dnk_nameg, tblhak_dnk_namek, tblhak_bohyo_kbn, tblhak_bohyo_mei, tblhak_shiyo_stymd, "
        "tblhak_shiyo_ryokin, tblhak_shiyo_jrymd, tblhak_kanri_ryokin, tblhak_kanri_jrymd, tblhak_kanri_nxymd, "
        "tblhak_haiki_kbn, tblhak_haiki_ymd, tblhak_biko, tblhak_kanaidx) VALUES "
        "(5, '東', '10', 7, '檀家', '山田, \"本家\"', 'ヤマダ', '家', '山田家', '2005-04-01', 99999999, "
        "'2005-04-02', 12000, '2024-01-05', '2025-01-05', 1, '2024-03-31', 'ﾒﾓ①', 'ヤ'),"
        "(9, '東', '9', 0, '', '', '', '空', '', NULL, 0, NULL, 0, NULL, NULL, 0, NULL, '', ' ')");
    // In SQL, joining NULL to a text gives NULL, which would blank out the whole row. The dates,
    // NULL for the second plot, are therefore shown as "-".
    const QString all =
        "SELECT tblhak_banchi1 || '|' || tblhak_banchi2 || '|' || tblhak_dnk_no || '|' || tblhak_dnk_kbn || '|' || "
        "tblhak_dnk_nameg || '|' || tblhak_dnk_namek || '|' || tblhak_bohyo_kbn || '|' || tblhak_bohyo_mei || '|' "
        "|| ifnull(tblhak_shiyo_stymd, '-') || '|' || tblhak_shiyo_ryokin || '|' || ifnull(tblhak_shiyo_jrymd, '-') "
        "|| '|' || tblhak_kanri_ryokin || '|' || ifnull(tblhak_kanri_jrymd, '-') || '|' || "
        "ifnull(tblhak_kanri_nxymd, '-') || '|' || tblhak_haiki_kbn || '|' || ifnull(tblhak_haiki_ymd, '-') || '|' "
        "|| tblhak_biko || '|' || tblhak_kanaidx FROM tbl_ohaka ORDER BY 1";
    const QStringList before = column(all);
    exportTo("お墓出力", "g.csv");
    const QByteArray first = bytesOf("g.csv");
    sql("DELETE FROM tbl_ohaka");
    // With the counter back at 0 the plots, formerly 5 and 9, are numbered 1 and 2. Number 1 goes
    // to lot "10" and 2 to lot "9", as the file is in text order, which joined gives "110" and
    // "29" below.
    sql("UPDATE tbl_hatsuban SET tblno_sumino = 0");

    open("お墓一括");
    name("入力File", "g.csv");
    name("出力File", "err.csv");
    check(QString::fromUtf8(GetParam()));
    messages_.answer(true);
    run();
    EXPECT_EQ(texts().last(), "お墓登録 2 件を登録しました");
    EXPECT_EQ(column(all), before);
    // New management numbers in file order, from the counter.
    EXPECT_EQ(column("SELECT tblhak_no || tblhak_banchi2 FROM tbl_ohaka ORDER BY tblhak_no"),
              QStringList({"110", "29"}));
    exportTo("お墓出力", "again.csv");
    EXPECT_EQ(bytesOf("again.csv"), first);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GraveRoundTripTest, ::testing::Values("削除", "更新", "エラー"), [](const auto& info) {
        // Chosen by position, so the names must follow the order of the options in Values above.
        return std::string(info.index == 0 ? "delete_first" : info.index == 1 ? "update_existing" : "reject_existing");
    });

}  // namespace
