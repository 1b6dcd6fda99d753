// Timings of the data layer and the lists against SQLite itself.
//
// Each operation runs as a screen runs it (opening and releasing the file,
// through the layer and the records calls the screens use) and beside its
// floor: the SQLite C API on a connection kept open, with its statements
// prepared once, reading the same rows and the same columns into the same
// values and no more. Before an operation is timed, both sides run once and
// their results are compared; a mismatch stops the run. The two are then
// timed in 15 rounds of two batches, one of each side, the side that starts
// a round alternating, and the run ends with one line per operation and
// size, the median of the rounds' ratios:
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
#include <hand_over_record.h>
#include <household_list.h>
#include <households.h>
#include <memorial_schedule.h>
#include <memorial_services.h>
#include <new_database.h>
#include <notice_list.h>
#include <record_values.h>
#include <sqlite3.h>
#include <widgets/paged_list_grid.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    // The fields an office fills: names and kana of every row of the
    // syllabary and some of none (so that each tab of the household list has
    // its share), addresses, telephone, district, grave place, remarks.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_namek, tbldnk_dnkkbn, tbldnk_toshug, "
        "tbldnk_toshuk, tbldnk_yubin, tbldnk_jyusho1, tbldnk_jyusho2, tbldnk_tel, tbldnk_fax, tbldnk_chiku, "
        "tbldnk_bikou, tbldnk_kanaidx, tbldnk_haka_basho, tbldnk_oyano, tbldnk_bunkekbn, tbldnk_addymd) "
        "SELECT i, 0, '檀家' || i, substr('アカサタナハマヤラワｲｷｼﾁﾆ漢', 1 + i % 16, 1) || 'ﾀﾞﾝｶ' || i, '1', "
        "'当主' || i, 'ﾄｳｼｭ' || i, '100-0001', '東京都千代田区千代田' || i || '番地', '寺町マンション' || (i % 97) "
        "|| '号室', '03-1234-' || i, '03-9876-' || i, '地区' || (i % 20), '年始に挨拶あり 備考' || i, "
        "substr('アカサタナハマヤラワ', 1 + i % 10, 1), '墓地' || (i % 30) || '区', 0, '0', "
        "date('1990-01-01', '+' || (i % 9000) || ' days') FROM n",
        {d.households});
    // Services spread over fifty years, several on most days; most are due a
    // notice, some booked with a time and place, some performed or noticed.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_danknamek, tblhoy_zokunameg, "
        "tblhoy_zokunamek, tblhoy_kaimyog, tblhoy_kaimyok, tblhoy_meiymd, tblhoy_zokugara, tblhoy_kaiki_mei, "
        "tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_rs, tblhoy_kaiki_rymd, tblhoy_kaiki_ampm, "
        "tblhoy_kaiki_hour, tblhoy_kaiki_mint, tblhoy_kaiki_basho, tblhoy_tsuchi_s, tblhoy_kanaidx, tblhoy_bikou, "
        "tblhoy_add_ymd) "
        "SELECT 1 + i % ?, '檀家' || (1 + i % ?), 'ﾀﾞﾝｶ' || i, '俗名' || i, 'ｿﾞｸﾒｲ' || i, '釋' || i || '信士', "
        "'ｼｬｸ' || i, date('2019-06-01', '+' || (i % 300) || ' days'), '父', '回忌' || (i % 14), "
        "date('2020-01-01', '+' || (i * 7919 % 18262) || ' days'), CASE WHEN i % 7 = 0 THEN 1 ELSE 0 END, "
        "CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END, "
        "CASE WHEN i % 5 = 0 THEN date('2020-01-01', '+' || (i * 7919 % 18262) || ' days') END, "
        "CASE WHEN i % 2 = 0 THEN '1' ELSE '2' END, 9 + i % 6, (i % 4) * 15, '寺務所本堂 第' || (i % 3) || '座敷', "
        "CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END, substr('アカサタナハマヤラワ', 1 + i % 10, 1), "
        "'お斎あり 備考' || i, date('2019-06-01', '+' || (i % 300) || ' days') FROM n",
        {d.services, d.households, d.households});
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
        // Opened as the program opens its file, without SQLite's mutex, so
        // that neither side pays for a setting the other is spared.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
        // As the program sets it: a saved row is on disk when the save returns.
        exec("PRAGMA synchronous = FULL");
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
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("%s", sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

// The column as the program reads it: no value reads as the empty text. A
// text's bytes are taken as stored, as the program takes them from a file of
// UTF-8 texts (sqlite3_column_text would copy each to end it with a NUL); a
// number is written as text by SQLite.
QString textAt(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) != SQLITE_TEXT)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
}
qint16 int16At(sqlite3_stmt* s, int i) { return static_cast<qint16>(sqlite3_column_int(s, i)); }
// A stored "yyyy-mm-dd"; no date for no value.
std::optional<QDate> dateAt(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    if (sqlite3_column_bytes(s, i) < 10) return std::nullopt;
    auto n = [&](int from, int len) {
        int v = 0;
        for (int k = from; k < from + len; ++k) v = v * 10 + (t[k] - '0');
        return v;
    };
    const QDate d(n(0, 4), n(5, 2), n(8, 2));
    if (!d.isValid()) return std::nullopt;
    return d;
}

void bindText(sqlite3_stmt* stmt, int i, const char* text) { sqlite3_bind_text(stmt, i, text, -1, SQLITE_STATIC); }
void bindQString(sqlite3_stmt* stmt, int i, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(stmt, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}
void bindDate(sqlite3_stmt* stmt, int i, const std::optional<QDate>& date) {
    if (!date)
        sqlite3_bind_null(stmt, i);
    else
        bindQString(stmt, i, date->toString(Qt::ISODate));
}

// What each side produced, compared once before timing; nullptr while timed.
using Result = QStringList;

QString dateText(const std::optional<QDate>& d) { return d ? d->toString(Qt::ISODate) : QStringLiteral("-"); }

// The fields of a household as one line, to compare the two sides.
QString lineOf(const records::Household& h) {
    return QStringList{QString::number(h.tbldnk_no1),
                       QString::number(h.tbldnk_no2),
                       h.tbldnk_nameg,
                       h.tbldnk_namek,
                       h.tbldnk_dnkkbn,
                       h.tbldnk_toshug,
                       h.tbldnk_toshuk,
                       h.tbldnk_yubin,
                       h.tbldnk_jyusho1,
                       h.tbldnk_jyusho2,
                       h.tbldnk_tel,
                       h.tbldnk_fax,
                       h.tbldnk_chiku,
                       h.tbldnk_bikou,
                       h.tbldnk_kanaidx,
                       h.tbldnk_haka_basho,
                       QString::number(h.tbldnk_oyano),
                       h.tbldnk_bunkekbn,
                       dateText(h.tbldnk_addymd)}
        .join(QLatin1Char('|'));
}

QString lineOf(const records::MemorialService& s) {
    return QStringList{QString::number(s.tblhoy_no),
                       s.tblhoy_danknameg,
                       s.tblhoy_danknamek,
                       s.tblhoy_zokunameg,
                       s.tblhoy_zokunamek,
                       s.tblhoy_kaimyog,
                       s.tblhoy_kaimyok,
                       dateText(s.tblhoy_meiymd),
                       s.tblhoy_zokugara,
                       s.tblhoy_kaiki_mei,
                       dateText(s.tblhoy_kaiki_yymd),
                       QString::number(s.tblhoy_kaiki_s),
                       dateText(s.tblhoy_kaiki_jymd),
                       QString::number(s.tblhoy_kaiki_rs),
                       dateText(s.tblhoy_kaiki_rymd),
                       s.tblhoy_kaiki_ampm,
                       QString::number(s.tblhoy_kaiki_hour),
                       QString::number(s.tblhoy_kaiki_mint),
                       s.tblhoy_kaiki_basho,
                       s.tblhoy_kaiki_seshug,
                       QString::number(s.tblhoy_ofuse),
                       QString::number(s.tblhoy_tsuchi_s),
                       dateText(s.tblhoy_tsuchi_ymd),
                       s.tblhoy_kanaidx,
                       s.tblhoy_bikou,
                       dateText(s.tblhoy_add_ymd)}
        .join(QLatin1Char('|'));
}

// A row of SELECT * FROM tbl_hohyo made into a service, column by column.
records::MemorialService serviceAt(sqlite3_stmt* s) {
    records::MemorialService m;
    m.tblhoy_no = int16At(s, 0);
    m.tblhoy_danknameg = textAt(s, 1);
    m.tblhoy_danknamek = textAt(s, 2);
    m.tblhoy_zokunameg = textAt(s, 3);
    m.tblhoy_zokunamek = textAt(s, 4);
    m.tblhoy_kaimyog = textAt(s, 5);
    m.tblhoy_kaimyok = textAt(s, 6);
    m.tblhoy_meiymd = dateAt(s, 7);
    m.tblhoy_zokugara = textAt(s, 8);
    m.tblhoy_kaiki_mei = textAt(s, 9);
    m.tblhoy_kaiki_yymd = dateAt(s, 10);
    m.tblhoy_kaiki_s = int16At(s, 11);
    m.tblhoy_kaiki_jymd = dateAt(s, 12);
    m.tblhoy_kaiki_rs = int16At(s, 13);
    m.tblhoy_kaiki_rymd = dateAt(s, 14);
    m.tblhoy_kaiki_ampm = textAt(s, 15);
    m.tblhoy_kaiki_hour = int16At(s, 16);
    m.tblhoy_kaiki_mint = int16At(s, 17);
    m.tblhoy_kaiki_basho = textAt(s, 18);
    m.tblhoy_kaiki_seshug = textAt(s, 19);
    m.tblhoy_ofuse = sqlite3_column_int64(s, 20);
    m.tblhoy_tsuchi_s = int16At(s, 21);
    m.tblhoy_tsuchi_ymd = dateAt(s, 22);
    m.tblhoy_kanaidx = textAt(s, 23);
    m.tblhoy_bikou = textAt(s, 24);
    m.tblhoy_add_ymd = dateAt(s, 25);
    return m;
}

// --- the operations -----------------------------------------------------------

const char* const kYearRange =
    "SELECT tbl_hohyo.* FROM tbl_hohyo WHERE (tbl_hohyo.tblhoy_kaiki_yymd >= ?) "
    "AND (tbl_hohyo.tblhoy_kaiki_yymd <= ?) ORDER BY tbl_hohyo.tblhoy_kaiki_yymd ASC";

// Seek "=" on idxdnk_no as a screen does: open, seek, the row made into a
// household, release.
struct SeekOp {
    int households;
    int no = 1;
    void project(Result* out) {
        db::Database db;
        const std::optional<records::Household> h = records::findHousehold(db, static_cast<qint16>(no), 0);
        if (!h) qFatal("no household %d", no);
        benchmark::DoNotOptimize(h->tbldnk_nameg.size());
        if (out) *out << lineOf(*h);
        no = no % households + 1;
    }
    void floor(Floor& f, Result* out) {
        sqlite3_stmt* s = f.prepare("SELECT * FROM tbl_danka WHERE tbldnk_no1 = ? AND tbldnk_no2 = ?");
        sqlite3_bind_int(s, 1, no);
        sqlite3_bind_int(s, 2, 0);
        if (sqlite3_step(s) == SQLITE_ROW) {
            records::Household h;
            h.tbldnk_no1 = int16At(s, 0);
            h.tbldnk_no2 = int16At(s, 1);
            h.tbldnk_nameg = textAt(s, 2);
            h.tbldnk_namek = textAt(s, 3);
            h.tbldnk_dnkkbn = textAt(s, 4);
            h.tbldnk_toshug = textAt(s, 5);
            h.tbldnk_toshuk = textAt(s, 6);
            h.tbldnk_yubin = textAt(s, 7);
            h.tbldnk_jyusho1 = textAt(s, 8);
            h.tbldnk_jyusho2 = textAt(s, 9);
            h.tbldnk_tel = textAt(s, 10);
            h.tbldnk_fax = textAt(s, 11);
            h.tbldnk_chiku = textAt(s, 12);
            h.tbldnk_bikou = textAt(s, 13);
            h.tbldnk_kanaidx = textAt(s, 14);
            h.tbldnk_haka_basho = textAt(s, 15);
            h.tbldnk_oyano = int16At(s, 16);
            h.tbldnk_bunkekbn = textAt(s, 17);
            h.tbldnk_addymd = dateAt(s, 18);
            benchmark::DoNotOptimize(h.tbldnk_nameg.size());
            if (out) *out << lineOf(h);
        }
        sqlite3_reset(s);
        no = no % households + 1;
    }
};

// The notice list's shape: the services of one year in date order,
// positioned on a page key in the middle of the year, then one page read,
// five fields of each row as a list shows them.
struct FindFirstOp {
    void project(Result* out) {
        db::Database db;
        db::RowSet rs(db, kYearRange, {QDate(2030, 1, 1), QDate(2030, 12, 31)});
        rs.readForwardOnly();  // as a list reads its page
        if (!rs.findFirstInOrder({{"tblhoy_kaiki_yymd", QDate(2030, 7, 1)}, {"tblhoy_zokunameg", "俗名"}}))
            qFatal("no row found");
        int read = 0;
        for (; !rs.eof() && read < 31; rs.moveNext()) {
            const db::Row& row = rs.row();
            const qint64 no = row.integer(QStringLiteral("tblhoy_no"));
            const QString house = row.text(QStringLiteral("tblhoy_danknameg"));
            const QString name = row.text(QStringLiteral("tblhoy_zokunameg"));
            const QString service = row.text(QStringLiteral("tblhoy_kaiki_mei"));
            const std::optional<QDate> date = row.date(QStringLiteral("tblhoy_kaiki_yymd"));
            benchmark::DoNotOptimize(no + house.size() + name.size() + service.size() + date.has_value());
            if (out) *out << QStringList{QString::number(no), house, name, service, dateText(date)}.join('|');
            ++read;
        }
        benchmark::DoNotOptimize(read);
    }
    void floor(Floor& f, Result* out) {
        sqlite3_stmt* s = f.prepare(
            "SELECT tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_mei, tblhoy_kaiki_yymd "
            "FROM tbl_hohyo WHERE tblhoy_kaiki_yymd >= max(?, ?) AND tblhoy_kaiki_yymd <= ? "
            "ORDER BY tblhoy_kaiki_yymd ASC");
        bindText(s, 1, "2030-01-01");
        bindText(s, 2, "2030-07-01");
        bindText(s, 3, "2030-12-31");
        int read = 0;
        const QString least = QStringLiteral("俗名");
        while (read < 31 && sqlite3_step(s) == SQLITE_ROW) {
            const QString name = textAt(s, 2);
            if (read == 0 && name < least) continue;
            const qint64 no = sqlite3_column_int64(s, 0);
            const QString house = textAt(s, 1);
            const QString service = textAt(s, 3);
            const std::optional<QDate> date = dateAt(s, 4);
            benchmark::DoNotOptimize(no + house.size() + name.size() + service.size() + date.has_value());
            if (out) *out << QStringList{QString::number(no), house, name, service, dateText(date)}.join('|');
            ++read;
        }
        sqlite3_reset(s);
    }
};

// A page of the list over every service, deep in the list: positioning,
// 31 rows and the four cells of each in the grid.
struct PagedFillOp {
    QWidget owner;
    std::unique_ptr<widgets::PagedListGrid> list;
    PagedFillOp() {
        widgets::PagedListSettings settings;
        settings.title = "bench";
        for (const char* header : {"予定日", "俗名", "回忌", "檀家NO"})
            settings.columns.push_back({header, 1200, std::nullopt});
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
            cells.set(3, row.text(QStringLiteral("tblhoy_no")));
        };
        list = std::make_unique<widgets::PagedListGrid>(settings, &owner);
    }
    void project(Result* out) {
        if (!list->startListing(widgets::Histories::Erase, widgets::PageKey{QDate(2045, 6, 1), QString()}))
            qFatal("no row found");
        if (out)
            for (int r = 1; r <= list->rowsShown(); ++r) *out << list->grid()->rowTexts(r).join('|');
    }
    void floor(Floor& f, Result* out) {
        sqlite3_stmt* s = f.prepare(
            "SELECT tblhoy_kaiki_yymd, tblhoy_zokunameg, tblhoy_kaiki_mei, tblhoy_no FROM tbl_hohyo "
            "WHERE tblhoy_kaiki_yymd >= max(?, ?) AND tblhoy_kaiki_yymd <= ? ORDER BY tblhoy_kaiki_yymd ASC");
        bindText(s, 1, "2020-01-01");
        bindText(s, 2, "2045-06-01");
        bindText(s, 3, "2070-12-31");
        // The page shows 30 rows; the 31st tells that a page follows.
        for (int read = 0; read < 31 && sqlite3_step(s) == SQLITE_ROW; ++read) {
            if (read == 30) break;
            const QString cells[4] = {textAt(s, 0), textAt(s, 1), textAt(s, 2), textAt(s, 3)};
            benchmark::DoNotOptimize(cells[0].size() + cells[1].size() + cells[2].size() + cells[3].size());
            if (out) *out << QStringList{cells[0], cells[1], cells[2], cells[3]}.join('|');
        }
        sqlite3_reset(s);
    }
};

// The era of each date as the lists write it, from the eras read once.
struct FloorEras {
    std::vector<std::pair<int, QString>> eras;  // first year, name; newest first
    void read(Floor& f) {
        eras.clear();
        sqlite3_stmt* s = f.prepare("SELECT tblnen_snen, tblnen_nengo FROM tbl_nengo ORDER BY tblnen_snen DESC");
        while (sqlite3_step(s) == SQLITE_ROW) eras.emplace_back(sqlite3_column_int(s, 0), textAt(s, 1));
        sqlite3_reset(s);
    }
    QString text(const std::optional<QDate>& d) const {
        if (!d) return {};
        for (const auto& [first, name] : eras)
            if (first <= d->year())
                return name + QString::number(d->year() - first + 1) + QStringLiteral("年") +
                       QString::number(d->month()) + QStringLiteral("月") + QString::number(d->day()) +
                       QStringLiteral("日");
        return {};
    }
};

// The real notice list (法要通) filled from a range: each row's service,
// household and era date in nine cells.
struct NoticeListOp {
    法要通 screen;
    NoticeListOp() {
        screen.load();
        screen.range->loadDefaults(QDate(2040, 3, 1));
    }
    void project(Result* out) {
        if (!screen.list->startListing(widgets::Histories::Erase)) qFatal("no notice row found");
        if (out)
            for (int r = 1; r <= screen.list->rowsShown(); ++r) *out << screen.list->grid()->rowTexts(r).join('|');
    }
    void floor(Floor& f, Result* out) {
        FloorEras eras;
        eras.read(f);
        sqlite3_stmt* s = f.prepare(
            "SELECT h.tblhoy_no, h.tblhoy_danknameg, h.tblhoy_zokunameg, h.tblhoy_kaiki_mei, h.tblhoy_kaiki_yymd, "
            "d.tbldnk_toshug, d.tbldnk_jyusho1, d.tbldnk_tel, d.tbldnk_bikou FROM tbl_hohyo h "
            "LEFT JOIN tbl_danka d ON d.tbldnk_no1 = h.tblhoy_no AND d.tbldnk_no2 = 0 "
            "WHERE h.tblhoy_kaiki_yymd >= ? AND h.tblhoy_kaiki_yymd <= ? AND h.tblhoy_kaiki_s = 0 "
            "AND h.tblhoy_kaiki_rs = 0 AND h.tblhoy_tsuchi_s = 0 "
            "ORDER BY h.tblhoy_kaiki_yymd, COALESCE(h.tblhoy_zokunameg, ''), h.rowid LIMIT 31");
        const QByteArray start = screen.range->rangeStartDate().toString(Qt::ISODate).toUtf8();
        const QByteArray end = screen.range->rangeEndDate().toString(Qt::ISODate).toUtf8();
        bindText(s, 1, start.constData());
        bindText(s, 2, end.constData());
        int read = 0;
        for (; read < 30 && sqlite3_step(s) == SQLITE_ROW; ++read) {
            const QString cells[9] = {QString::number(sqlite3_column_int(s, 0)),
                                      textAt(s, 1),
                                      textAt(s, 2),
                                      textAt(s, 3),
                                      eras.text(dateAt(s, 4)),
                                      textAt(s, 5),
                                      textAt(s, 6),
                                      textAt(s, 7),
                                      textAt(s, 8)};
            benchmark::DoNotOptimize(cells[4].size() + cells[6].size());
            if (out) *out << QStringList(std::begin(cells), std::end(cells)).join('|');
        }
        // The 31st row only tells that a page follows.
        if (read == 30) benchmark::DoNotOptimize(sqlite3_step(s));
        sqlite3_reset(s);
    }
};

// The services of one month in date order, walked through the records call
// the notice run and the monthly lists use, each row made into a service.
struct MonthWalkOp {
    int rows = 0;
    void project(Result* out) {
        db::Database db;
        int n = 0;
        records::walkServicesByScheduledDate(db, QDate(2040, 3, 1), QDate(2040, 3, 31),
                                             [&](const records::MemorialService& s) {
                                                 benchmark::DoNotOptimize(s.tblhoy_no);
                                                 if (out) *out << lineOf(s);
                                                 ++n;
                                             });
        rows = n;
    }
    void floor(Floor& f, Result* out) {
        sqlite3_stmt* s = f.prepare(
            "SELECT * FROM tbl_hohyo WHERE tblhoy_kaiki_yymd >= ? AND tblhoy_kaiki_yymd <= ? "
            "ORDER BY tblhoy_kaiki_yymd");
        bindText(s, 1, "2040-03-01");
        bindText(s, 2, "2040-03-31");
        while (sqlite3_step(s) == SQLITE_ROW) {
            const records::MemorialService m = serviceAt(s);
            benchmark::DoNotOptimize(m.tblhoy_no);
            if (out) *out << lineOf(m);
        }
        sqlite3_reset(s);
    }
};

// One person's fourteen services written through the death-register
// screen's own call, against one transaction of fourteen prepared inserts
// that likewise leave out a service the person has on that date already.
// Each run writes a person of its own.
struct ScheduleOp {
    int households;
    int person = 0;
    static constexpr int kDeathYear = 2024;
    void project(Result* out) {
        // The two sides take turns with the households.
        const qint16 no = static_cast<qint16>(1 + person / 2 % households);
        const QString name = QStringLiteral("故人P%1").arg(person++);
        ResetHandOverRecord();
        HandOverRecord.HouseholdNo = no;
        HandOverRecord.HouseholdName = QStringLiteral("檀家%1").arg(no);
        HandOverRecord.HouseholdKana = QStringLiteral("ﾀﾞﾝｶ");
        HandOverRecord.DeceasedName = name;
        HandOverRecord.DeceasedKana = QStringLiteral("ｺｼﾞﾝ");
        HandOverRecord.PosthumousName = QStringLiteral("釋信士");
        HandOverRecord.PosthumousKana = QStringLiteral("ｼｬｸｼﾝｼ");
        HandOverRecord.DeathDate = QDate(kDeathYear, 2, 29);
        法要登録::GenerateMemorialSchedule();
        if (out) readBack(no, name, out);
    }
    void floor(Floor& f, Result* out) {
        const qint16 no = static_cast<qint16>(1 + person / 2 % households);
        const QString name = QStringLiteral("故人F%1").arg(person++);
        const QString household = QStringLiteral("檀家%1").arg(no);
        const QDate death(kDeathYear, 2, 29);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        sqlite3_stmt* s = f.prepare(
            "INSERT OR IGNORE INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_danknamek, tblhoy_zokunameg, "
            "tblhoy_zokunamek, tblhoy_kaimyog, tblhoy_kaimyok, tblhoy_meiymd, tblhoy_zokugara, tblhoy_kaiki_mei, "
            "tblhoy_kaiki_yymd, tblhoy_kaiki_s, tblhoy_kaiki_jymd, tblhoy_kaiki_rs, tblhoy_kaiki_rymd, "
            "tblhoy_kaiki_ampm, tblhoy_kaiki_hour, tblhoy_kaiki_mint, tblhoy_kaiki_basho, tblhoy_kaiki_seshug, "
            "tblhoy_ofuse, tblhoy_tsuchi_s, tblhoy_tsuchi_ymd, tblhoy_kanaidx, tblhoy_bikou, tblhoy_add_ymd) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, 0, NULL, 0, NULL, '1', 0, 0, '', '', 0, 0, NULL, ?, '', ?)");
        f.exec("BEGIN");
        for (const records::MemorialServiceRule& rule : records::memorialServiceRules()) {
            sqlite3_bind_int(s, 1, no);
            bindQString(s, 2, household);
            bindQString(s, 3, QStringLiteral("ﾀﾞﾝｶ"));
            bindQString(s, 4, name);
            bindQString(s, 5, QStringLiteral("ｺｼﾞﾝ"));
            bindQString(s, 6, QStringLiteral("釋信士"));
            bindQString(s, 7, QStringLiteral("ｼｬｸｼﾝｼ"));
            bindDate(s, 8, death);
            bindQString(s, 9, rule.name);
            bindDate(s, 10, records::memorialServiceDate(death, rule));
            bindQString(s, 11, records::kanaIndex(QStringLiteral("ﾀﾞﾝｶ")));
            bindQString(s, 12, today);
            if (sqlite3_step(s) != SQLITE_DONE) qFatal("insert failed");
            sqlite3_reset(s);
        }
        f.exec("COMMIT");
        if (out) readBack(no, name, out);
    }
    // The person's services as stored, the name set aside.
    static void readBack(qint16 no, const QString& name, Result* out) {
        db::Database db;
        db::RowSet rows(db,
                        "SELECT * FROM tbl_hohyo WHERE tblhoy_no = ? AND tblhoy_zokunameg = ? "
                        "ORDER BY tblhoy_kaiki_yymd",
                        {no, name});
        for (; !rows.eof(); rows.moveNext()) {
            records::MemorialService s = records::MemorialService::fromRow(rows.row());
            s.tblhoy_zokunameg.clear();
            *out << lineOf(s);
        }
    }
};

// The household list by kana row: the screen made and loaded, eleven tabs,
// against the eight fields of each tab's saved query.
struct KanaListOp {
    void project(Result* out) {
        檀家一覧 list;
        list.load();
        benchmark::DoNotOptimize(&list);
        if (!out) return;
        for (QTableView* grid : list.DBGrid) {
            const QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
                *out << cells.join('|');
            }
        }
    }
    void floor(Floor& f, Result* out) {
        for (const auto& tab : 檀家一覧::tabs()) {
            const std::string sql = std::string(
                                        "SELECT tbldnk_no1, tbldnk_nameg, tbldnk_namek, tbldnk_toshug, "
                                        "tbldnk_chiku, tbldnk_jyusho1, tbldnk_tel, tbldnk_bikou FROM \"") +
                                    tab.savedQuery + "\"";
            sqlite3_stmt* s = f.prepare(sql.c_str());
            std::vector<QString> texts;
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < 8; ++c) texts.push_back(textAt(s, c));
                if (out) *out << QStringList(texts.end() - 8, texts.end()).join('|');
            }
            benchmark::DoNotOptimize(texts.size());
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

using Side = std::function<void(Result*)>;

void compare(const std::string& operation, int size, const Side& project, const Side& floor) {
    if (!onlyOperation().empty() && onlyOperation() != operation) return;
    // Both sides once with their results, which must agree before anything
    // is timed; this warms both as well.
    Result p0, f0;
    project(&p0);
    floor(&f0);
    if (p0.isEmpty() || p0 != f0) {
        std::fprintf(stderr, "%s %d: the project and the floor disagree (%lld and %lld results)\n", operation.c_str(),
                     size, static_cast<long long>(p0.size()), static_cast<long long>(f0.size()));
        for (qsizetype i = 0; i < std::max(p0.size(), f0.size()); ++i) {
            if (p0.value(i) == f0.value(i)) continue;
            std::fprintf(stderr, "  project: %s\n  floor:   %s\n", qPrintable(p0.value(i)), qPrintable(f0.value(i)));
            break;
        }
        std::exit(1);
    }
    const std::function<void()> p = [&] { project(nullptr); };
    const std::function<void()> f = [&] { floor(nullptr); };
    // Batches of about 20 ms of the floor.
    const double once = secondsFor(f, 3);
    const int times = std::max(1, static_cast<int>(0.02 / std::max(once, 1e-9)));
    // The ratio is the median of each round's two batches, run one right
    // after the other, so that a change of the machine's speed during the
    // run (seen here: the same batch a third faster or slower from one
    // second to the next) falls on both sides of a round alike.
    std::vector<double> pt, ft, rt;
    for (int round = 0; round < 15; ++round) {
        if (round % 2) {
            pt.push_back(secondsFor(p, times));
            ft.push_back(secondsFor(f, times));
        } else {
            ft.push_back(secondsFor(f, times));
            pt.push_back(secondsFor(p, times));
        }
        rt.push_back(pt.back() / ft.back());
    }
    const double mp = median(pt);
    const double mf = median(ft);
    std::printf("%-22s %9d  project %10.2f us  floor %10.2f us\n", operation.c_str(), size, mp * 1e6, mf * 1e6);
    std::fflush(stdout);
    ratios().push_back({operation, size, median(rt)});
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
            "seek-eq", d.households, [&](Result* r) { op.project(r); }, [&](Result* r) { base.floor(f, r); });
    }
    {
        FindFirstOp op;
        compare(
            "findfirst-page", d.services, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
    }
    {
        PagedFillOp op;
        compare(
            "paged-fill", d.services, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
    }
    {
        NoticeListOp op;
        compare(
            "notice-list-fill", d.services, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
    }
    {
        MonthWalkOp op;
        compare(
            "month-walk", d.services, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
        if (op.rows) std::printf("%-22s %9d  %d rows a walk\n", "", d.services, op.rows);
    }
    {
        ScheduleOp op{d.households};
        compare(
            "schedule-14", d.services, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
    }
    if (!servicesOnly) {
        KanaListOp op;
        compare(
            "kana-list", d.households, [&](Result* r) { op.project(r); }, [&](Result* r) { op.floor(f, r); });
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
    for (auto _ : state) op.project(nullptr);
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
        op.project(nullptr);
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

    std::printf("\nProject and floor, interleaved (medians of 15 batches):\n");
    for (const Dataset& d : sets) compareOn(d);
    const bool peakToo = onlyOperation().empty() || onlyOperation() == "kana-list";
    const double peak = peakToo ? measurePeak(sets[1]) : 0;

    std::printf("\n");
    for (const Ratio& r : ratios()) std::printf("RATIO %s %d %.2f\n", r.operation.c_str(), r.size, r.value);
    if (peakToo) std::printf("RATIO kana-list-peak-MiB %d %.0f\n", sets[1].households, peak);
    db::Database::releaseCachedConnection();
    return 0;
}
