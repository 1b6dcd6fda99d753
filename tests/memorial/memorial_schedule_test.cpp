/*
 * Checks how the memorial services of a deceased person are generated and removed.
 * 法要登録::GenerateMemorialSchedule takes the person from the global HandOverRecord and writes
 * fourteen rows to tbl_hohyo, and 法要削除::DeleteMemorialSchedule takes them out again, so the record
 * has to be filled before either is called. The tests read the table directly and compare dates,
 * names and the messages shown for services already there. Two tables of cases drive the date
 * rules and the rule for recognising an existing service.
 */
#include <database/database.h>
#include <hand_over_record.h>
#include <memorial_schedule.h>
#include <memorial_services.h>

#include <QDate>
#include <QStringList>
#include <vector>

#include "test_support.h"

namespace {

// Title of the message shown for a service that already exists.
const QString kDuplicateTitle = QStringLiteral("法要 登録");

// Listed in order of date, which two tests rely on: one compares it with rows sorted by date, the
// other takes the name for the i-th message from it. Index 3, for example, is the 3回忌.
const QStringList kNames = {
    QStringLiteral("49日"),    QStringLiteral("100ｹ日"),  QStringLiteral("1周忌"),  QStringLiteral("3回忌"),
    QStringLiteral("7回忌"),   QStringLiteral("13回忌"),  QStringLiteral("17回忌"), QStringLiteral("23回忌"),
    QStringLiteral("27回忌"),  QStringLiteral("33回忌"),  QStringLiteral("50回忌"), QStringLiteral("100回忌"),
    QStringLiteral("200回忌"), QStringLiteral("300回忌"),
};

// A death and the fourteen scheduled dates it must give, in rule order.
struct ScheduleCase {
    // Serves as the test's name too, so it may hold only ASCII letters, digits and underscores and
    // must be unique.
    const char* label;
    QDate death;
    // ISO dates as text, in the form the table returns them; entry i belongs to kNames[i].
    QStringList dates;
};

// GoogleTest prints a parameter with this operator when a case fails. It has to stand in the
// namespace of the type to be found.
std::ostream& operator<<(std::ostream& out, const ScheduleCase& c) { return out << c.label; }

// The 49日 and 100ｹ日 count the day of death as day 1: 2008-01-10 plus 48 days is 2008-02-27, plus
// 99 days 2008-04-18. The 1周忌 is one year on, and an n回忌 is n - 1 years on, so the 50回忌 falls in
// 2057. The leap day case shows that the years are added to the date of death and not to the
// service before: after 28 February in 2009, 2010 and 2014, the 13回忌 in 2020 is on the 29th again.
const std::vector<ScheduleCase> kSchedules = {
    {"DeathOn10January2008",
     QDate(2008, 1, 10),
     {"2008-02-27", "2008-04-18", "2009-01-10", "2010-01-10", "2014-01-10", "2020-01-10", "2024-01-10", "2030-01-10",
      "2034-01-10", "2040-01-10", "2057-01-10", "2107-01-10", "2207-01-10", "2307-01-10"}},
    {"DeathOn29February2008",
     QDate(2008, 2, 29),
     {"2008-04-17", "2008-06-07", "2009-02-28", "2010-02-28", "2014-02-28", "2020-02-29", "2024-02-29", "2030-02-28",
      "2034-02-28", "2040-02-29", "2057-02-28", "2107-02-28", "2207-02-28", "2307-02-28"}},
    {"DeathBefore1900",
     QDate(1890, 3, 1),
     {"1890-04-18", "1890-06-08", "1891-03-01", "1892-03-01", "1896-03-01", "1902-03-01", "1906-03-01", "1912-03-01",
      "1916-03-01", "1922-03-01", "1939-03-01", "1989-03-01", "2089-03-01", "2189-03-01"}},
};

class MemorialScheduleTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The reset comes before handOver, which does not set every field; one left over from
        // another test could end up in the written rows.
        ResetHandOverRecord();
        handOver(QDate(2008, 1, 10));
    }

    // Replaces the whole person, so a test may call it again after SetUp just to change the date
    // of death.
    static void handOver(const QDate& death) {
        HandOverRecordFields& r = HandOverRecord;
        r.HouseholdNo = 7;
        r.HouseholdName = QStringLiteral("山田");
        r.HouseholdKana = QStringLiteral("ヤマダ");
        r.DeceasedName = QStringLiteral("山田一郎");
        r.DeceasedKana = QStringLiteral("ヤマダイチロウ");
        r.PosthumousName = QStringLiteral("釈一道");
        r.PosthumousKana = QStringLiteral("シャクイチドウ");
        r.DeathDate = death;
    }

    // A service row as another screen might have left it.
    void addService(const QString& household, const QString& person, const QString& date,
                    const QString& name = QStringLiteral("手入力")) {
        db::Database db;
        // The household number is fixed at 7. tblhoy_kaiki_s is written as 1 where the generator
        // writes 0, so such a row counts as performed.
        db.execute(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, "
                                  "tblhoy_kaiki_mei, tblhoy_kaiki_yymd, tblhoy_kaiki_s) VALUES (7, ?, ?, ?, ?, 1)"),
                   {household, person, name, date});
    }

    QStringList servicesOf(const QString& person, const QString& field) {
        db::Database db;
        // A column name cannot be bound as a parameter, so it is put into the text; the person's
        // name is bound. Rows are selected by that name alone, whatever the household, and sorted
        // by date.
        db::Statement rows(db,
                           QStringLiteral("SELECT %1 FROM tbl_hohyo WHERE tblhoy_zokunameg = ? "
                                          "ORDER BY tblhoy_kaiki_yymd")
                               .arg(field),
                           {person});
        QStringList out;
        while (rows.step()) out << rows.row().at(0).toString();
        return out;
    }
};

// Combines the database fixture with a parameter; GetParam() returns the case in hand.
class ScheduleDates : public MemorialScheduleTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleDates, FourteenServicesFromTheDateOfDeath) {
    // Overrides the date set by SetUp and must come before the generation, which reads it from the
    // record.
    handOver(GetParam().death);
    法要登録::GenerateMemorialSchedule();
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎"), QStringLiteral("tblhoy_kaiki_yymd")), GetParam().dates);
    // Names and dates come from two queries, but both sort by date and the fourteen dates of a
    // case differ, so equal positions belong to the same service.
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎"), QStringLiteral("tblhoy_kaiki_mei")), kNames);
    EXPECT_TRUE(messages_.shown().empty());

    // Services already past are removed like the others.
    法要削除::DeleteMemorialSchedule();
    // Counts the whole table, so a service left behind under any name would be found.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 0);
}

// Uses the label as the suffix of the test name in place of a running number.
INSTANTIATE_TEST_SUITE_P(Deaths, ScheduleDates, ::testing::ValuesIn(kSchedules),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MemorialScheduleTest, EachServiceIsWrittenScheduledWithTheCopiedNames) {
    // Tests a name without value: the row is expected to hold an empty text for it.
    HandOverRecord.HouseholdKana.clear();
    法要登録::GenerateMemorialSchedule();
    db::Database db;
    db::Statement row(db, QStringLiteral("SELECT * FROM tbl_hohyo WHERE tblhoy_kaiki_mei = '1周忌'"));
    ASSERT_TRUE(row.step());
    const db::Row r = row.row();
    // tblhoy_zokugara is empty because handOver does not set a relationship. The 1周忌 of 2008-01-10
    // is 2009-01-10.
    const QVariantMap expected = {
        {"tblhoy_no", 7},
        {"tblhoy_danknameg", "山田"},
        {"tblhoy_danknamek", ""},
        {"tblhoy_zokunameg", "山田一郎"},
        {"tblhoy_zokunamek", "ヤマダイチロウ"},
        {"tblhoy_kaimyog", "釈一道"},
        {"tblhoy_kaimyok", "シャクイチドウ"},
        {"tblhoy_meiymd", "2008-01-10"},
        {"tblhoy_zokugara", ""},
        {"tblhoy_kaiki_yymd", "2009-01-10"},
        {"tblhoy_kaiki_s", 0},
        {"tblhoy_kaiki_rs", 0},
        {"tblhoy_tsuchi_s", 0},
        {"tblhoy_kaiki_ampm", "1"},
        {"tblhoy_kaiki_hour", 0},
        {"tblhoy_kaiki_mint", 0},
        {"tblhoy_kaiki_basho", ""},
        {"tblhoy_kaiki_seshug", ""},
        {"tblhoy_ofuse", 0},
        {"tblhoy_kanaidx", " "},
        {"tblhoy_bikou", ""},
        {"tblhoy_add_ymd", QDate::currentDate().toString(Qt::ISODate)},
    };
    // Both sides are compared as text, so a number matches whatever type the column returns. A
    // null and an empty QString compare as equal, which is why the columns that must be null are
    // checked on their own below.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(r.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    for (const char* empty : {"tblhoy_kaiki_jymd", "tblhoy_kaiki_rymd", "tblhoy_tsuchi_ymd"})
        EXPECT_TRUE(r.isNull(QString::fromLatin1(empty))) << empty;
}

TEST_F(MemorialScheduleTest, TwiceForOnePersonWritesNothingAndNamesEachService) {
    法要登録::GenerateMemorialSchedule();
    // Leaves only the messages of the second run to be counted.
    messages_.clear();
    法要登録::GenerateMemorialSchedule();

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 14);
    // Asserted, because the loop reads fourteen messages by index.
    ASSERT_EQ(messages_.shown().size(), 14u);
    for (int i = 0; i < 14; ++i) {
        const messages::Shown& m = messages_.shown()[i];
        EXPECT_EQ(m.kind, messages::Kind::Exclamation);
        EXPECT_EQ(m.title, kDuplicateTitle);
        EXPECT_EQ(m.text,
                  QStringLiteral("既に法要の") + kNames[i] + QStringLiteral("は登録されています確認してください"));
    }
}

TEST_F(MemorialScheduleTest, AServiceOnAStandardDateKeepsItsPlaceAndTheOthersAreWritten) {
    // Lies on the 3回忌 of 2008-01-10 but has another service name. It is still taken as that
    // service, so the date decides and not the name.
    addService(QStringLiteral("山田"), QStringLiteral("山田一郎"), QStringLiteral("2010-01-10"));
    法要登録::GenerateMemorialSchedule();

    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{QStringLiteral("既に法要の3回忌は登録されています確認してください")}));
    const QStringList names = servicesOf(QStringLiteral("山田一郎"), QStringLiteral("tblhoy_kaiki_mei"));
    // Thirteen services written and the one that was there.
    EXPECT_EQ(names.size(), 14);
    // The fourth date in order is 2010-01-10, and the row there keeps its own name. value() gives
    // an empty text if the list is too short, where an index would fail.
    EXPECT_EQ(names.value(3), QStringLiteral("手入力"));
}

// A row already in the file on the 3回忌 date (2010-01-10) or beside it, and
// whether the schedule takes it for the person's own: a service is passed
// over exactly when the number, the secular name and the date are the same,
// whatever the household name; an empty name and a name without value (rows
// of old files) are not the same name.
struct ExistingRowCase {
    const char* label;
    QString deceasedName;  // handed over for the schedule
    // Pasted into the INSERT as it stands, so it must be four SQL values with their own quotes.
    const char* row;       // the row in the file: number, household, person, date
    bool passedOver;       // the 3回忌 is not written and is named
};

std::ostream& operator<<(std::ostream& out, const ExistingRowCase& c) { return out << c.label; }

// The last four cases separate a null QString from an empty one and an empty text in the table
// from NULL. On the person's side the two count alike, both as the empty text. On the table's side
// they do not: '' matches, while NULL equals nothing in SQL, so such a row does not stop the 3回忌
// from being written. A NULL date fails to match for the same reason.
const std::vector<ExistingRowCase> kExistingRows = {
    {"SamePersonUnderAnotherHouseholdName", QStringLiteral("山田一郎"), "7, '旧山田', '山田一郎', '2010-01-10'", true},
    {"AnotherHouseholdNumber", QStringLiteral("山田一郎"), "8, '山田', '山田一郎', '2010-01-10'", false},
    {"TheDayBefore", QStringLiteral("山田一郎"), "7, '山田', '山田一郎', '2010-01-09'", false},
    {"ServiceWithoutDate", QStringLiteral("山田一郎"), "7, '山田', '山田一郎', NULL", false},
    {"RowWithoutName", QStringLiteral("山田一郎"), "7, '山田', NULL, '2010-01-10'", false},
    {"NoNameMeetsEmptyName", QString(), "7, '山田', '', '2010-01-10'", true},
    {"EmptyNameMeetsEmptyName", QStringLiteral(""), "7, '山田', '', '2010-01-10'", true},
    {"NoNameMeetsRowWithoutName", QString(), "7, '山田', NULL, '2010-01-10'", false},
    {"EmptyNameMeetsRowWithoutName", QStringLiteral(""), "7, '山田', NULL, '2010-01-10'", false},
};

class ExistingRow : public MemorialScheduleTest, public ::testing::WithParamInterface<ExistingRowCase> {};

TEST_P(ExistingRow, IsPassedOverOnlyWhenItIsThePersonsServiceOnThatDate) {
    const ExistingRowCase& c = GetParam();
    sql(QStringLiteral("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_danknameg, tblhoy_zokunameg, tblhoy_kaiki_yymd, "
                       "tblhoy_kaiki_mei) VALUES (%1, '手入力')")
            .arg(QString::fromUtf8(c.row)));
    // Set after SetUp's record and before the generation; number, household and date of death stay
    // as they were.
    HandOverRecord.DeceasedName = c.deceasedName;
    法要登録::GenerateMemorialSchedule();

    std::vector<QString> expected;
    if (c.passedOver) expected.push_back(QStringLiteral("既に法要の3回忌は登録されています確認してください"));
    // Compares the full list, so a message about a service other than the 3回忌 would fail as well.
    EXPECT_EQ(messages_.texts(), expected);
    // The person's services are written under the name as the empty text
    // when it has none, and the row that was there is left as it was.
    db::Database db;
    // The rows are expected to hold an empty text, so a null name is replaced before it is bound.
    const QString name = c.deceasedName.isNull() ? QStringLiteral("") : c.deceasedName;
    // Rows named 手入力 are left out, so only generated services count: 13 when the 3回忌 was passed
    // over, otherwise 14.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_kaiki_mei <> '手入力' "
                                       "AND tblhoy_no = 7 AND tblhoy_danknameg = '山田' AND tblhoy_zokunameg = ?"),
                        {name})
                  .toInt(),
              c.passedOver ? 13 : 14);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo WHERE tblhoy_kaiki_mei = '手入力'")).toInt(), 1);
    // The total adds the row that was there: 13 + 1 = 14 or 14 + 1 = 15.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), c.passedOver ? 14 : 15);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExistingRow, ::testing::ValuesIn(kExistingRows),
                         [](const auto& info) { return std::string(info.param.label); });

// A service dated past the year 9999 does not fit the file: the schedule is
// refused as a whole with the layer's error, and no service is taken for one
// already there.
TEST_F(MemorialScheduleTest, AServiceThatDoesNotFitTheFileRefusesTheWholeSchedule) {
    records::ScheduledPerson person;
    person.householdNo = 7;
    person.householdName = QStringLiteral("山田");
    person.deceasedName = QStringLiteral("山田一郎");
    // The 200回忌 is 199 years on, 9999-06-01, and still fits. The 300回忌 would fall in 10099, so
    // only the last of the fourteen cannot be stored.
    person.deathDate = QDate(9800, 6, 1);
    db::Database db;
    // Called with a person and a connection of its own, so the record filled by SetUp plays no
    // part.
    EXPECT_THROW(records::generateMemorialSchedule(db, person, QDate(2024, 1, 1)), db::DatabaseError);
    // Thirteen services would have fitted, so an empty table shows that the schedule is kept or
    // dropped as one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_hohyo")).toInt(), 0);
}

// Removal is stricter than the check for duplicates: it compares the household name too, where the
// generation goes by number, person and date alone.
TEST_F(MemorialScheduleTest, RemovalPassesOverAServiceUnderAnotherHouseholdName) {
    法要登録::GenerateMemorialSchedule();
    // Between the 1周忌 and the 3回忌 lies a service of the same number and
    // person kept under the household's former name.
    addService(QStringLiteral("旧山田"), QStringLiteral("山田一郎"), QStringLiteral("2009-06-01"));
    // Another person of the household keeps his services.
    addService(QStringLiteral("山田"), QStringLiteral("山田花子"), QStringLiteral("2009-06-01"));

    法要削除::DeleteMemorialSchedule();

    // Just the row under the former name is left. The services dated after it are gone as well, so
    // the removal did not stop when it met that row.
    EXPECT_EQ(servicesOf(QStringLiteral("山田一郎"), QStringLiteral("tblhoy_danknameg")),
              QStringList{QStringLiteral("旧山田")});
    EXPECT_EQ(servicesOf(QStringLiteral("山田花子"), QStringLiteral("tblhoy_kaiki_yymd")),
              QStringList{QStringLiteral("2009-06-01")});
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
