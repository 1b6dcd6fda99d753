#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "exchange_fixture.h"

namespace {

// The rows that statements over the code master hand back on the program's
// connection while `body` runs.
int masterRowsReadDuring(const std::function<void()>& body) {
    int rows = 0;
    db::Database db;
    const auto count = [](unsigned, void* counted, void* stmt, void*) -> int {
        if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).contains(QStringLiteral("マスタ")))
            ++*static_cast<int*>(counted);
        return 0;
    };
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_ROW, count, &rows);
    body();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return rows;
}

// Reading the whole category again for each new district would read
// 400 × 401 / 2 rows of it here.
TEST_F(ImportTest, DistrictsAreLearntReadingTheCodeMasterOnce) {
    sql("INSERT INTO マスタ VALUES (2, 1, '北', '北')");
    constexpr int kDistricts = 400;
    std::vector<QStringList> records;
    for (int i = 1; i <= kDistricts; ++i) records.push_back(household(i).set(12, QString("地区%1").arg(i)));
    records.push_back(household(kDistricts + 1).set(12, "北"));
    records.push_back(household(kDistricts + 2).set(12, "地区7"));
    writeFile("in.csv", records);
    const int rows = masterRowsReadDuring([&] { importHouseholdFile({"入力", "エラー"}); });
    EXPECT_EQ(texts(), QStringList({"檀家さん 402 件を登録しました"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM マスタ WHERE マ_区分 = 2").toInt(), kDistricts + 1);
    EXPECT_EQ(column("SELECT マ_NO || マ_名称 || マ_略称 FROM マスタ WHERE マ_区分 = 2 AND マ_NO IN (1, 2, 401)"),
              QStringList({"1北北", "2地区1地区1", "401地区400地区400"}));
    EXPECT_LE(rows, kDistricts);
}

// Another program that reads the file: it holds its read lock until told
// to let go, or for `most` at the longest.
class OtherReader {
public:
    OtherReader(const QString& path, std::chrono::seconds most) : thread_([this, path, most] { hold(path, most); }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reading_; });
    }
    ~OtherReader() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // What the read's first step gave: SQLITE_ROW while it holds its lock.
    int stepped() const { return stepped_; }

private:
    void hold(const QString& path, std::chrono::seconds most) {
        sqlite3* handle = nullptr;
        sqlite3_stmt* read = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(handle, "SELECT * FROM tbl_danka", -1, &read, nullptr);
        const int rc = sqlite3_step(read);  // a statement under way keeps its read lock
        std::unique_lock lock(mutex_);
        reading_ = true;
        stepped_ = rc;
        changed_.notify_all();
        changed_.wait_for(lock, most, [this] { return done_; });
        sqlite3_finalize(read);
        sqlite3_close(handle);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool reading_ = false;
    bool done_ = false;
    int stepped_ = 0;
    std::thread thread_;
};

// A run whose changes outgrow the page cache asks for the file's exclusive
// lock at every statement that spills; the wait for it is the promised one
// for the whole run, and the run then stores nothing.
TEST_F(ImportTest, ALargeRunUnderAnotherProgramsReadWaitsOnlyThePromisedTime) {
    addHouseholdRow(7, 0, "山田");
    setCounter("檀家", 40);
    std::vector<QStringList> records;
    for (int i = 1; i <= 8000; ++i) records.push_back(household(i).set(17, QString(300, QChar(u'備'))));
    writeFile("in.csv", records);
    std::chrono::steady_clock::duration waited{};
    {
        OtherReader reader(dbPath(), std::chrono::seconds(20));
        ASSERT_EQ(reader.stepped(), SQLITE_ROW);
        const auto start = std::chrono::steady_clock::now();
        messages_.answer(true);
        importHouseholdFile({"自動"});
        waited = std::chrono::steady_clock::now() - start;
    }
    EXPECT_EQ(texts().last(), db::messages::lockedFile(dir()));
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::seconds(12));
    EXPECT_EQ(column("SELECT tbldnk_no1 || tbldnk_nameg FROM tbl_danka"), QStringList({"7山田"}));
    EXPECT_EQ(counter("檀家").toInt(), 40);
}

}  // namespace
