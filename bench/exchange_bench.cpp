// Timings of the exchange files on 10,000 households and 10,000 graves, side
// by side with the sqlite3 shell doing the same work: importing the same
// rows from a UTF-8 CSV with .import, and writing them with .mode csv. Each
// round prepares fresh files, runs both, and the medians are compared.
#include <database/database.h>
#include <exchange_runs.h>
#include <files/cp932.h>
#include <files/csv_text.h>
#include <files/text_files.h>
#include <new_database.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Grave records use the row number as their household number, which the import reads into 16 bits.
// A count above 32767 would get records rejected and end the run.
constexpr int kRows = 10000;
// An odd count, so that median() finds a true middle value: with 7 rounds it is index 3 of the
// sorted times.
constexpr int kRounds = 7;

// The directory is made at the first call and shared by all helpers. It is removed when the static
// is destroyed at normal exit.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
QString path(const QString& name) { return QDir(folder().path()).absoluteFilePath(name); }

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    // A short write ends the run too, since otherwise both sides would be timed on incomplete
    // input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

// The exchange records, and the same rows as the table holds them for the
// shell (every column in table order).
struct Files {
    QByteArray exchange;
    QByteArray shellCsv;
};

Files householdFiles() {
    Files out;
    QString exchange, shell;
    for (int i = 1; i <= kRows; ++i) {
        const QString n = QString::number(i);
        // The 17 values in the order householdValues() exports them. The last one holds a comma
        // and quotes, so that the CSV quoting is exercised as well.
        const QStringList v = {n,
                               "0",
                               "檀家" + n,
                               "ダンカ" + n,
                               "1",
                               "檀家",
                               "100-0001",
                               "東京都千代田区丸の内" + n,
                               "一丁目",
                               "03-1234-5678",
                               "",
                               "地区" + QString::number(i % 20),
                               "当主" + n,
                               "トウシュ" + n,
                               "1",
                               "境内",
                               "備考, \"引用\""};
        exchange += files::csvLine(v);
        // Table order differs from exchange order. The flags v[4] and v[14] are left out because
        // the texts v[5] and v[15] already say the same, and the literals fill columns that the
        // exchange record does not carry.
        const QStringList row = {v[0], v[1],  v[2],  v[3],  v[5], v[12], v[13], v[6], v[7],        v[8],
                                 v[9], v[10], v[11], v[16], "ダ", v[15], "0",   "0",  "2024-01-01"};
        shell += files::csvLine(row);
    }
    out.exchange = files::encodeCp932(exchange);
    out.shellCsv = shell.toUtf8();
    return out;
}

Files graveFiles() {
    Files out;
    QString exchange, shell;
    for (int i = 1; i <= kRows; ++i) {
        const QString n = QString::number(i);
        const QString section = "区画" + QString::number(i % 50);
        // Sections repeat every 50 rows, but the second value is the row number, so the pair of
        // both is different for each grave.
        const QStringList v = {section,
                               n,
                               n,
                               "檀家",
                               "山田" + n,
                               "ヤマダ" + n,
                               "家",
                               "山田家",
                               "2005/04/01",
                               "300000",
                               "2005/04/02",
                               "12000",
                               "2024/01/05",
                               "2025/01/05",
                               "0",
                               "2030/01/01",
                               "備考"};
        exchange += files::csvLine(v);
        // The row number leads the row, and the dates are spelled with "-" here while the exchange
        // record has "/": "2005/04/01" there is "2005-04-01" here.
        const QStringList row = {
            n,    v[0],         v[1],  v[2],         v[3],         v[4], v[5],         v[6],  v[7], "2005-04-01",
            v[9], "2005-04-02", v[11], "2024-01-05", "2025-01-05", "0",  "2030-01-01", v[16], "ヤ", "2024-01-01"};
        shell += files::csvLine(row);
    }
    out.exchange = files::encodeCp932(exchange);
    out.shellCsv = shell.toUtf8();
    return out;
}

void freshDatabase() {
    // The connection is let go before its file is deleted. Otherwise later work could go on using
    // the removed file instead of the new one.
    db::Database::releaseCachedConnection();
    QFile::remove(path("Vesmora.mdb"));
    const QString error = createDatabaseFile(path("Vesmora.mdb"));
    if (!error.isEmpty()) qFatal("%s", qPrintable(error));
}

// Runs one sqlite3 process on the database, with each command as an argument of its own. Starting
// and ending that process is part of the time measured for the shell.
void shell(const QStringList& commands, const QString& outputFile = {}) {
    QProcess p;
    // The .import commands name their CSV files without a folder, so the process has to run where
    // writeFile() put them.
    p.setWorkingDirectory(folder().path());
    // The rows of a SELECT go straight to a file, so the shell's export ends on disk as the
    // project's does.
    if (!outputFile.isEmpty()) p.setStandardOutputFile(path(outputFile));
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), QStringList{path("Vesmora.mdb")} + commands);
    // -1 waits without a time limit. A shell that cannot be started also ends here, as
    // waitForFinished() then returns false.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) qFatal("sqlite3 failed");
}

double milliseconds(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Takes a copy, because sorting would otherwise reorder the caller's times. The list must not be
// empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The floor must have done the same work: every row stored.
void expectRows(const char* table) {
    // Drops the connection kept from the measured work, so that the count is not taken through it.
    db::Database::releaseCachedConnection();
    db::Database db;
    // A table name cannot be a bound parameter, so it is put into the text. The callers pass only
    // the literals of the measures table.
    const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    if (rows != kRows) qFatal("%s holds %d rows, not %d", table, rows, kRows);
}

// One line of the result. prepare runs outside the timing, project and floor inside it, and table
// is counted after both. The start of name decides how often prepare runs.
struct Measure {
    const char* name;
    const char* table;
    std::function<void()> prepare;
    std::function<void()> project;
    std::function<void()> floor;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Must come before the first db::Database, so that it opens the file that freshDatabase()
    // makes in the temporary folder.
    db::Database::setDirectory(folder().path());
    const Files households = householdFiles();
    const Files graves = graveFiles();
    writeFile("h.csv", households.exchange);
    writeFile("g.csv", graves.exchange);
    writeFile("h-utf8.csv", households.shellCsv);
    writeFile("g-utf8.csv", graves.shellCsv);
    // The same day as the "2024-01-01" that ends the shell's rows, so both sides store the same
    // date.
    const QDate today(2024, 1, 1);

    // Used twice: as the timed work of the import and as the untimed filling of the database for
    // the export. Reading the CSV and creating the error file count towards the time.
    auto importHouseholds = [&] {
        db::Database db;
        files::Cp932RecordFile errors;
        errors.create(path("err.csv"));
        const auto counts = exchange::importHouseholdFile(db, *files::readWholeFile(path("h.csv")),
                                                          records::HouseholdImportRule::RejectExisting, errors, today);
        // A rejected record would mean less work done than the shell does, so a single one ends
        // the run.
        if (counts.read != kRows || counts.rejected != 0) qFatal("household import rejected records");
    };
    auto importGraves = [&] {
        db::Database db;
        files::Cp932RecordFile errors;
        errors.create(path("err.csv"));
        const auto counts = exchange::importGraveFile(db, *files::readWholeFile(path("g.csv")),
                                                      records::GraveImportRule::DeleteFirst, errors, today);
        if (counts.read != kRows || counts.rejected != 0) qFatal("grave import rejected records");
    };
    // The lambdas with [&] refer to locals of main(), which outlive this list.
    const std::vector<Measure> measures = {
        {"import-households", "tbl_danka", freshDatabase, importHouseholds,
         [] {
             shell({".mode csv", ".import h-utf8.csv tbl_danka"});
         }},
        {"import-graves", "tbl_ohaka", freshDatabase, importGraves,
         [] {
             shell({".mode csv", ".import g-utf8.csv tbl_ohaka"});
         }},
        {"export-households", "tbl_danka",
         [&] {
             freshDatabase();
             importHouseholds();
         },
         [] {
             db::Database db;
             exchange::exportHouseholdFile(db, path("out.csv"));
         },
         [] {
             shell({".mode csv", "SELECT * FROM tbl_danka ORDER BY tbldnk_no1, tbldnk_no2;"}, "out-shell.csv");
         }},
        {"export-graves", "tbl_ohaka",
         [&] {
             freshDatabase();
             importGraves();
         },
         [] {
             db::Database db;
             exchange::exportGraveFile(db, path("out.csv"));
         },
         [] {
             shell({".mode csv", "SELECT * FROM tbl_ohaka ORDER BY tblhak_banchi1, tblhak_banchi2;"}, "out-shell.csv");
         }},
    };
    for (const Measure& m : measures) {
        std::vector<double> project, floor;
        const bool exporting = QByteArray(m.name).startsWith("export");
        // An export leaves the table as it was, so one filling serves all rounds.
        if (exporting) m.prepare();
        for (int round = 0; round < kRounds; ++round) {
            if (!exporting) m.prepare();
            project.push_back(milliseconds(m.project));
            expectRows(m.table);
            // The import just timed has filled the table, so the shell needs an empty one again.
            // Without this, expectRows() could not find exactly kRows after a second import.
            if (!exporting) m.prepare();
            floor.push_back(milliseconds(m.floor));
            expectRows(m.table);
        }
        std::printf("%-18s project %8.1f ms   sqlite3 shell %8.1f ms\n", m.name, median(project), median(floor));
        // Above 1 the project is slower than the shell: 300 ms against 200 ms prints 1.50.
        std::printf("RATIO %s %d %.2f\n", m.name, kRows, median(project) / median(floor));
        std::fflush(stdout);
    }
    return 0;
}
