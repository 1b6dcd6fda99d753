#pragma once

#include <database/database.h>
#include <files/cp932.h>
#include <files/csv_text.h>
#include <files/text_files.h>
#include <screens/screen.h>
#include <screens/screen_registry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "test_support.h"

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The exchange screens in a fresh database folder: exchange files are
// written and read in CP932 in the test's folder, the screens are driven
// as the user does.
class ExchangeTest : public DbTest {
protected:
    void SetUp() override;

    // Writes the records as exchange lines (quoted, CRLF) in CP932.
    void writeFile(const QString& name, const std::vector<QStringList>& records) const;
    void writeBytes(const QString& name, const QByteArray& bytes) const;
    QByteArray bytesOf(const QString& name) const;
    // The records of a file written in CP932, each as many values as it holds
    // on its line.
    std::vector<QStringList> linesOf(const QString& name) const;

    screens::Screen* open(const QString& screen);
    // Types a name into a name box ("入力File", "出力File").
    void name(const QString& box, const QString& text);
    // Clicks the file in the panel's file list ("INFile", "OUTFile").
    void pick(const QString& list, const QString& file);
    void check(const QString& option);
    void run();
    // 終了 of the screen last opened.
    void closeScreen();
    QStringList texts() const;

    screens::Screen* screen_ = nullptr;
};

// Household 12 (山田) with one member, a death-register entry and its
// service, its grave 3, a vacant plot 5 and a district in the code master;
// the screens of every subsystem but the exchange registered.
class HouseholdTwelveTest : public DbTest {
public:
    static void registerAll();
    // The household part of HandOverRecord as the hub writes it.
    static void handOverHousehold();

protected:
    void SetUp() override;
};

// One household record of 17 values, valid for every import rule: value n
// can be changed with set(n, text).
struct Values {
    QStringList v;
    Values& set(int n, const QString& text) {
        v[n - 1] = text;
        return *this;
    }
    operator QStringList() const { return v; }
};
Values household(int no);
Values grave(const QString& section, const QString& lot);

class ImportTest : public ExchangeTest {
protected:
    // Fills the two name boxes, ticks the options and runs.
    void importHouseholds(const QStringList& options, const std::vector<QStringList>& records) {
        writeFile("in.csv", records);
        importHouseholdFile(options);
    }
    // The same for an in.csv already written.
    void importHouseholdFile(const QStringList& options) {
        open("檀家一括");
        name("入力File", "in.csv");
        name("出力File", "err.csv");
        for (const QString& o : options) check(o);
        run();
    }
    void importGraves(const QStringList& options, const std::vector<QStringList>& records) {
        writeFile("in.csv", records);
        open("お墓一括");
        name("入力File", "in.csv");
        name("出力File", "err.csv");
        for (const QString& o : options) check(o);
        run();
    }
    void setCounter(const QString& counter, int last) {
        db::Database db;
        db.execute("DELETE FROM tbl_hatsuban WHERE tblno_key2 = ?", {counter});
        db.execute("INSERT INTO tbl_hatsuban VALUES (0, ?, ?, 0)", {counter, last});
    }
    QVariant counter(const QString& name) {
        db::Database db;
        return db.scalar("SELECT tblno_sumino FROM tbl_hatsuban WHERE tblno_key2 = ?", {name});
    }
    void addHouseholdRow(int no1, int no2, const QString& name) {
        db::Database db;
        db.execute(
            "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_addymd) VALUES (?, ?, ?, "
            "'2000-01-01')",
            {no1, no2, name});
    }
    void addPlotRow(int no, const QString& section, const QString& lot, const QString& remarks) {
        db::Database db;
        db.execute(
            "INSERT INTO tbl_ohaka (tblhak_no, tblhak_banchi1, tblhak_banchi2, tblhak_biko, "
            "tblhak_kanri_jrymd, tblhak_kanri_nxymd, tblhak_shiyo_stymd) VALUES (?, ?, ?, ?, '2020-01-01', "
            "'2021-01-01', '2019-01-01')",
            {no, section, lot, remarks});
    }
};
