// Timings of the data layer and the lists against SQLite itself.
//
// Each operation runs as a screen runs it (opening and releasing the file,
// through the layer) and beside its floor: the SQLite C API doing the same
// work on a connection kept open, with its statement prepared once and one
// autocommit read per operation. The two are timed in alternating batches
// in one run, and the run ends with one line per operation and size:
//
//   RATIO <operation> <size> <project/floor>
//
// and the peak memory of the household list by kana row in a process of its
// own, as RATIO kana-list-peak-MiB <households> <MiB>.
//
// Sizes: 3,000 households with 20,000 services and 30,000 households with
// 200,000 services; --large adds 2,000,000 services (about a minute more to
// build the file). The Google Benchmark timings of single operations on the
// office-size file run first unless --ratios-only is given; --only=<operation>
// times one operation alone.
#include <benchmark/benchmark.h>
#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row_set.h>
#include <household_list.h>
#include <new_database.h>
#include <sqlite3.h>
#include <widgets/paged_list_grid.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- the files ---------------------------------------------------------------

struct Dataset {
    int households = 0;
    int services = 0;
    std::unique_ptr<QTemporaryDir> dir;
    QString path() const { return QDir(dir->path()).absoluteFilePath("Vesmora.mdb"); }
};

void fill(const Dataset& d) {
    db::Database db;
    db::Transaction tx(db);
    // Kana of every row of the syllabary and some of none, so that each
    // tab of the household list has its share.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, "
        "tbldnk_yubin, tbldnk_jyusho1, tbldnk_tel, tbldnk_chiku, tbldnk_bikou) "
        "SELECT i, 0, '檀家' || i, substr('アカサタナハマヤラワｲｷｼﾁﾆ漢', 1 + i % 16, 1) || 'ﾀﾞﾝｶ' || i, '当主' || i, "
        "'100-0001', '東京都千代田区' || i, '03-1234-' || i, '地区' || (i % 20), '備考' FROM n",
        {d.households});
    // Services spread over fifty years, several on most days.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_mei, tblhoy_kaiki_yymd, "
        "tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_tsuchi_s) "
        "SELECT 1 + i % ?, '俗名' || i, '回忌', date('2020-01-01', '+' || (i * 7919 % 18262) || ' days'), 0, 0, 0 "
        "FROM n",
        {d.services, d.households});
    tx.commit();
}

Dataset makeDataset(int households, int services) {
    Dataset d;
    d.households = households;
    d.services = services;
    d.dir = std::make_unique<QTemporaryDir>();
    const QString error = createDatabaseFile(d.path());
    if (!error.isEmpty()) qFatal("%s", error.toUtf8().constData());
    db::Database::setDirectory(d.dir->path());
    db::Database::releaseCachedConnection();
    fill(d);
    return d;
}

void use(const Dataset& d) {
    db::Database::releaseCachedConnection();
    db::Database::setDirectory(d.dir->path());
}

// --- the floor: SQLite's C API on a kept connection -------------------------

class Floor {
public:
    explicit Floor(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Floor() {
        for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt*& stmt = prepared_[sql];
        if (!stmt && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) qFatal("%s", sqlite3_errmsg(db_));
        return stmt;
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

// Reads every column of the current row as the C API gives it.
long readColumns(sqlite3_stmt* stmt) {
    long sum = 0;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_TEXT:
                sum += reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))[0];
                sum += sqlite3_column_bytes(stmt, i);
                break;
            default:
                break;
        }
    }
    return sum;
}

void bindText(sqlite3_stmt* stmt, int i, const char* text) { sqlite3_bind_text(stmt, i, text, -1, SQLITE_STATIC); }

// --- the operations -----------------------------------------------------------

const char* const kYearRange =
    "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE (tbl_hohyo.tblhoy_kaiki_yymd >= ?) "
    "AND (tbl_hohyo.tblhoy_kaiki_yymd <= ?) ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC";

// Seek "=" on idxdnk_no as a screen does: open, seek, read, release.
struct SeekOp {
    int households;
    int no = 1;
    void project() {
        db::Database db;
        db::IndexedTable t(db, "tbl_danka", "idxdnk_no");
        t.seek("=", {no, 0});
        benchmark::DoNotOptimize(t.text(QStringLiteral("tbldnk_nameg")));
        no = no % households + 1;
    }
    void floor(Floor& f) {
        sqlite3_stmt* s = f.prepare("SELECT * FROM tbl_danka WHERE tbldnk_no1 = ? AND tbldnk_no2 = ?");
        sqlite3_bind_int(s, 1, no);
        sqlite3_bind_int(s, 2, 0);
        if (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(readColumns(s));
        sqlite3_reset(s);
        no = no % households + 1;
    }
};

// The notice list's shape: the services of one year in date order,
// positioned on a page key in the middle of the year, then one page read.
struct FindFirstOp {
    void project() {
        db::Database db;
        db::RowSet rs(db, kYearRange, {QDate(2030, 1, 1), QDate(2030, 12, 31)});
        if (!rs.findFirstInOrder({{"tblhoy_kaiki_yymd", QDate(2030, 7, 1)}, {"tblhoy_zokunameg", "俗名"}}))
            qFatal("no row found");
        int read = 0;
        for (; !rs.eof() && read < 31; rs.moveNext()) ++read;
        benchmark::DoNotOptimize(read);
    }
    void floor(Floor& f) {
        sqlite3_stmt* s = f.prepare(
            "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE tbl_hohyo.tblhoy_kaiki_yymd >= max(?, ?) "
            "AND tbl_hohyo.tblhoy_kaiki_yymd <= ? ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC");
        bindText(s, 1, "2030-01-01");
        bindText(s, 2, "2030-07-01");
        bindText(s, 3, "2030-12-31");
        int read = 0;
        while (read < 31 && sqlite3_step(s) == SQLITE_ROW) {
            if (read == 0 && std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) < "俗名") continue;
            benchmark::DoNotOptimize(readColumns(s));
            ++read;
        }
        sqlite3_reset(s);
    }
};

// A page of the list over every service, deep in the list: positioning,
// 31 rows and the cells of the grid.
struct PagedFillOp {
    QWidget owner;
    std::unique_ptr<widgets::PagedListGrid> list;
    PagedFillOp() {
        widgets::PagedListSettings settings;
        settings.title = "bench";
        for (const char* header : {"予定日", "俗名", "回忌"}) settings.columns.push_back({header, 1200, std::nullopt});
        settings.keyParts = {{"tblhoy_kaiki_yymd", widgets::KeyType::Date},
                             {"tblhoy_zokunameg", widgets::KeyType::Text}};
        settings.firstPageKey = [] { return widgets::PageKey{QDate(2020, 1, 1), QString()}; };
        settings.query = [](db::Database& db, const widgets::PageKey& key) {
            return db::RowSet(db,
                              "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE tbl_hohyo.tblhoy_kaiki_yymd >= max(?, ?) "
                              "AND tbl_hohyo.tblhoy_kaiki_yymd <= ? ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC",
                              {QDate(2020, 1, 1), key.value(0), QDate(2070, 12, 31)});
        };
        settings.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
            cells.set(0, row.text(QStringLiteral("tblhoy_kaiki_yymd")));
            cells.set(1, row.text(QStringLiteral("tblhoy_zokunameg")));
            cells.set(2, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignRight);
        };
        list = std::make_unique<widgets::PagedListGrid>(settings, &owner);
    }
    void project() {
        if (!list->startListing(widgets::Histories::Erase, widgets::PageKey{QDate(2045, 6, 1), QString()}))
            qFatal("no row found");
    }
    void floor(Floor& f) {
        sqlite3_stmt* s = f.prepare(
            "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE tbl_hohyo.tblhoy_kaiki_yymd >= max(?, ?) "
            "AND tbl_hohyo.tblhoy_kaiki_yymd <= ? ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC");
        bindText(s, 1, "2020-01-01");
        bindText(s, 2, "2045-06-01");
        bindText(s, 3, "2070-12-31");
        for (int read = 0; read < 31 && sqlite3_step(s) == SQLITE_ROW; ++read) benchmark::DoNotOptimize(readColumns(s));
        sqlite3_reset(s);
    }
};

// The services of one month in date order, walked on idxhoy_yymd as the
// notice run and the monthly lists walk them.
struct MonthWalkOp {
    int rows = 0;
    void project() {
        db::Database db;
        db::IndexedTable t(db, "tbl_hohyo", "idxhoy_yymd");
        t.seek(">=", {QDate(2040, 3, 1)});
        int n = 0;
        for (; !t.eof(); t.moveNext()) {
            if (t.text(QStringLiteral("tblhoy_kaiki_yymd")) > QLatin1String("2040-03-31")) break;
            benchmark::DoNotOptimize(t.row());
            ++n;
        }
        rows = n;
    }
    void floor(Floor& f) {
        sqlite3_stmt* s = f.prepare(
            "SELECT * FROM tbl_hohyo WHERE tblhoy_kaiki_yymd >= ? AND tblhoy_kaiki_yymd <= ? "
            "ORDER BY tblhoy_kaiki_yymd");
        bindText(s, 1, "2040-03-01");
        bindText(s, 2, "2040-03-31");
        while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(readColumns(s));
        sqlite3_reset(s);
    }
};

// The household list by kana row: the screen made and loaded, eleven tabs.
struct KanaListOp {
    void project() {
        檀家一覧 list;
        list.load();
        benchmark::DoNotOptimize(&list);
    }
    void floor(Floor& f) {
        for (const auto& tab : 檀家一覧::tabs()) {
            const std::string sql = std::string("SELECT * FROM \"") + tab.savedQuery + "\"";
            sqlite3_stmt* s = f.prepare(sql.c_str());
            while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(readColumns(s));
            sqlite3_reset(s);
        }
    }
};

// --- interleaved timing ---------------------------------------------------------

double secondsFor(const std::function<void()>& op, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) op();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Ratio {
    std::string operation;
    int size;
    double value;
};
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

std::string& onlyOperation() {
    static std::string only;
    return only;
}

void compare(const std::string& operation, int size, const std::function<void()>& project,
             const std::function<void()>& floor) {
    if (!onlyOperation().empty() && onlyOperation() != operation) return;
    // Warm both, then size the batches to about 20 ms of the floor.
    project();
    floor();
    const double once = secondsFor(floor, 3);
    const int times = std::max(1, static_cast<int>(0.02 / std::max(once, 1e-9)));
    std::vector<double> p, f;
    for (int round = 0; round < 15; ++round) {
        if (round % 2) {
            p.push_back(secondsFor(project, times));
            f.push_back(secondsFor(floor, times));
        } else {
            f.push_back(secondsFor(floor, times));
            p.push_back(secondsFor(project, times));
        }
    }
    const double mp = median(p);
    const double mf = median(f);
    std::printf("%-22s %9d  project %10.2f us  floor %10.2f us\n", operation.c_str(), size, mp * 1e6, mf * 1e6);
    std::fflush(stdout);
    ratios().push_back({operation, size, mp / mf});
}

void compareOn(const Dataset& d) {
    use(d);
    Floor f(d.path());
    // The file of 2,000,000 services has the households of the office-size
    // file: only the services' operations are timed on it again.
    const bool servicesOnly = d.services > 200000;
    if (!servicesOnly) {
        SeekOp op{d.households};
        SeekOp base{d.households};
        compare(
            "seek-eq", d.households, [&] { op.project(); }, [&] { base.floor(f); });
    }
    {
        FindFirstOp op;
        compare(
            "findfirst-page", d.services, [&] { op.project(); }, [&] { op.floor(f); });
    }
    {
        PagedFillOp op;
        compare(
            "paged-fill", d.services, [&] { op.project(); }, [&] { op.floor(f); });
    }
    {
        MonthWalkOp op;
        compare(
            "month-walk", d.services, [&] { op.project(); }, [&] { op.floor(f); });
        if (op.rows) std::printf("%-22s %9d  %d rows a walk\n", "", d.services, op.rows);
    }
    if (!servicesOnly) {
        KanaListOp op;
        compare(
            "kana-list", d.households, [&] { op.project(); }, [&] { op.floor(f); });
    }
}

// The peak resident memory of a process that opens the household list on the
// file and loads it, in MiB.
int kanaListPeak(const QString& folder) {
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");  // restart the peak count
    refs.close();
    db::Database::setDirectory(folder);
    {
        檀家一覧 list;
        list.load();
        list.show();
        QApplication::processEvents();
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) std::printf("%s\n", line.mid(6).trimmed().constData());
    }
    return 0;
}

double measurePeak(const Dataset& d) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--kana-peak", d.dir->path()});
    child.waitForFinished(-1);
    const QByteArray out = child.readAllStandardOutput().trimmed();  // "<n> kB"
    return out.split(' ').value(0).toDouble() / 1024.0;
}

// --- Google Benchmark: single operations on the office-size file ---------------

const Dataset* office = nullptr;

// One operation as the ratio pass runs it, timed alone on the office file.
template <class Op>
void timeAlone(benchmark::State& state, Op& op) {
    for (auto _ : state) op.project();
}

void SeekHouseholdOpeningEachTime(benchmark::State& state) {
    use(*office);
    SeekOp op{office->households};
    timeAlone(state, op);
}
BENCHMARK(SeekHouseholdOpeningEachTime)->Unit(benchmark::kMicrosecond);

void OpenOnly(benchmark::State& state) {
    use(*office);
    for (auto _ : state) {
        db::Database db;
        benchmark::DoNotOptimize(&db);
    }
}
BENCHMARK(OpenOnly)->Unit(benchmark::kMicrosecond);

void FindFirstThenReadOnePage(benchmark::State& state) {
    use(*office);
    FindFirstOp op;
    timeAlone(state, op);
}
BENCHMARK(FindFirstThenReadOnePage)->Unit(benchmark::kMicrosecond);

void FillPageDeepInTwoHundredThousandRows(benchmark::State& state) {
    use(*office);
    PagedFillOp op;
    for (auto _ : state) {
        op.project();
        if (op.list->rowsReadByLastFill() > 31) state.SkipWithError("read more than one page after positioning");
    }
}
BENCHMARK(FillPageDeepInTwoHundredThousandRows)->Unit(benchmark::kMicrosecond);

void WalkOneMonthOfServices(benchmark::State& state) {
    use(*office);
    MonthWalkOp op;
    timeAlone(state, op);
}
BENCHMARK(WalkOneMonthOfServices)->Unit(benchmark::kMicrosecond);

void LoadHouseholdListByKana(benchmark::State& state) {
    use(*office);
    KanaListOp op;
    timeAlone(state, op);
}
BENCHMARK(LoadHouseholdListByKana)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--kana-peak") return kanaListPeak(QString::fromLocal8Bit(argv[2]));

    bool large = false;
    bool ratiosOnly = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--large")
            large = true;
        else if (a == "--ratios-only")
            ratiosOnly = true;
        else if (a.rfind("--only=", 0) == 0)
            onlyOperation() = a.substr(7);
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());

    std::vector<Dataset> sets;
    sets.push_back(makeDataset(3000, 20000));
    sets.push_back(makeDataset(30000, 200000));
    if (large) sets.push_back(makeDataset(30000, 2000000));
    office = &sets[1];

    if (!ratiosOnly) {
        benchmark::Initialize(&restCount, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::printf("\nProject and floor, interleaved (median of 15 batches):\n");
    for (const Dataset& d : sets) compareOn(d);
    const bool peakToo = onlyOperation().empty() || onlyOperation() == "kana-list";
    const double peak = peakToo ? measurePeak(sets[1]) : 0;

    std::printf("\n");
    for (const Ratio& r : ratios()) std::printf("RATIO %s %d %.2f\n", r.operation.c_str(), r.size, r.value);
    if (peakToo) std::printf("RATIO kana-list-peak-MiB %d %.0f\n", sets[1].households, peak);
    db::Database::releaseCachedConnection();
    return 0;
}
