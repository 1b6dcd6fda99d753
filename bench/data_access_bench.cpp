// Timings of the data layer on a file of office size: 30,000 households and
// 200,000 memorial services. Each operation opens and releases the file as
// the screens do.
#include <benchmark/benchmark.h>
#include <database/database.h>
#include <database/indexed_table.h>
#include <database/row_set.h>
#include <new_database.h>

#include <widgets/paged_list_grid.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kHouseholds = 30000;
constexpr int kServices = 200000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    db::Database::setDirectory(folder().path());
    const QString error = createDatabaseFile(QDir(folder().path()).absoluteFilePath("Vesmora.mdb"));
    if (!error.isEmpty()) qFatal("%s", error.toUtf8().constData());
    db::Database db;
    db::Transaction tx(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, "
        "tbldnk_yubin, tbldnk_jyusho1) "
        "SELECT i, 0, '檀家' || i, 'ﾀﾞﾝｶ' || i, '当主' || i, '100-0001', '東京都' || i FROM n",
        {kHouseholds});
    // Services spread over fifty years, several on most days.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_mei, tblhoy_kaiki_yymd, "
        "tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_tsuchi_s) "
        "SELECT 1 + i % ?, '俗名' || i, '回忌', date('2020-01-01', '+' || (i * 7919 % 18262) || ' days'), 0, 0, 0 "
        "FROM n",
        {kServices, kHouseholds});
    tx.commit();
}

void SeekHouseholdOpeningEachTime(benchmark::State& state) {
    prepare();
    int no = 1;
    for (auto _ : state) {
        db::Database db;
        db::IndexedTable t(db, "tbl_danka", "idxdnk_no");
        t.seek("=", {no, 0});
        benchmark::DoNotOptimize(t.noMatch());
        no = no % kHouseholds + 1;
    }
}
BENCHMARK(SeekHouseholdOpeningEachTime)->Unit(benchmark::kMicrosecond);

void OpenOnly(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        db::Database db;
        benchmark::DoNotOptimize(&db);
    }
}
BENCHMARK(OpenOnly)->Unit(benchmark::kMicrosecond);

// The notice list's shape: the services of a one-year range in date order,
// positioned on the page key of its third page, then one page read.
void FindFirstThenReadOnePage(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        db::Database db;
        db::RowSet rs(db,
                      "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE (tbl_hohyo.tblhoy_kaiki_yymd >= ?) "
                      "AND (tbl_hohyo.tblhoy_kaiki_yymd <= ?) ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC",
                      {QDate(2030, 1, 1), QDate(2030, 12, 31)});
        if (!rs.findFirst(db::atLeast({{"tblhoy_kaiki_yymd", QDate(2030, 1, 8)}, {"tblhoy_zokunameg", "俗名"}})))
            state.SkipWithError("no row found");
        int read = 0;
        for (; !rs.eof() && read < 31; rs.moveNext()) ++read;
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(FindFirstThenReadOnePage)->Unit(benchmark::kMicrosecond);

// A page of a list over every one of the 200,000 services, deep in the
// list: the query bounds its first key part by the page key, which keeps
// the rows before the page out of the read without changing which row the
// positioning finds (the list is ordered by that part). The two lower bounds
// go in as one max(), so that the index range starts at the later one.
void FillPageDeepInTwoHundredThousandRows(benchmark::State& state) {
    prepare();
    QWidget owner;
    widgets::PagedListSettings settings;
    settings.title = "bench";
    for (const char* header : {"予定日", "俗名"}) settings.columns.push_back({header, 1200, std::nullopt});
    settings.keyParts = {{"tblhoy_kaiki_yymd", widgets::KeyType::Date}, {"tblhoy_zokunameg", widgets::KeyType::Text}};
    settings.firstPageKey = [] { return widgets::PageKey{QDate(2020, 1, 1), QString()}; };
    settings.query = [](db::Database& db, const widgets::PageKey& key) {
        return db::RowSet(db,
                          "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE tbl_hohyo.tblhoy_kaiki_yymd >= max(?, ?) "
                          "AND tbl_hohyo.tblhoy_kaiki_yymd <= ? ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC",
                          {QDate(2020, 1, 1), key.value(0), QDate(2070, 12, 31)});
    };
    settings.writeCells = [](const db::Row& row, widgets::RowCells& cells) {
        cells.set(0, row.text("tblhoy_kaiki_yymd"));
        cells.set(1, row.text("tblhoy_zokunameg"));
    };
    widgets::PagedListGrid list(settings, &owner);
    const widgets::PageKey deep{QDate(2045, 6, 1), QString()};
    for (auto _ : state) {
        if (!list.startListing(widgets::Histories::Erase, deep)) state.SkipWithError("no row found");
        if (list.rowsReadByLastFill() > 31) state.SkipWithError("read more than one page after positioning");
    }
}
BENCHMARK(FillPageDeepInTwoHundredThousandRows)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
