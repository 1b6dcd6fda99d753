#include <cups/cups.h>
#include <hand_over_record.h>
#include <notice_list.h>
#include <printing/label_sheet.h>
#include <screens/screen_registry.h>
#include <service_screens.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QXmlStreamReader>
#include <iostream>
#include <map>

#include "services_fixture.h"

using screens::ScreenRegistry;

namespace {

// The words of a PDF with their top-left corners in millimetres.
struct PdfWord {
    double x, top;
};
std::map<QString, PdfWord> readPdfWords(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    constexpr double mmPerPoint = 25.4 / 72.0;
    std::map<QString, PdfWord> words;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word")) continue;
        const PdfWord at{xml.attributes().value(QLatin1String("xMin")).toDouble() * mmPerPoint,
                         xml.attributes().value(QLatin1String("yMin")).toDouble() * mmPerPoint};
        words[xml.readElementText().normalized(QString::NormalizationForm_KC)] = at;
    }
    return words;
}

class NoticeRunTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        registerServiceScreens();
        for (qint16 no = 1; no <= 6; ++no) household(no, QStringLiteral("家%1").arg(no));
    }

    法要通* open() {
        auto* s = dynamic_cast<法要通*>(ScreenRegistry::instance().open(QStringLiteral("法要通")));
        EXPECT_NE(s, nullptr);
        return s;
    }
    static void accept(法要通* s, const QString& from, const QString& to) {
        s->range->startBox()->setText(from);
        s->range->endBox()->setText(to);
        s->表示->click();
    }
    Service due(qint16 no, const QString& name, const QDate& on) {
        Service sv;
        sv.no = no;
        sv.householdName = QStringLiteral("家%1").arg(no);
        sv.name = name;
        sv.scheduled = on;
        return sv;
    }
    // The services marked noticed, as "name date-of-notice".
    QStringList noticed() {
        return column(
            QStringLiteral("SELECT tblhoy_zokunameg || ' ' || tblhoy_tsuchi_ymd FROM tbl_hohyo "
                           "WHERE tblhoy_tsuchi_s = 1 ORDER BY tblhoy_zokunameg"));
    }

    const QDate start_{2030, 4, 1};
    const QDate end_{2030, 4, 30};
};

// A range holding every kind of service: only the due ones in the range get
// a label, in date order, and exactly those that got one are marked.
TEST_F(NoticeRunTest, LabelsAndMarksExactlyTheDueServicesOfTheRange) {
    service(due(1, QStringLiteral("甲"), start_));
    service(due(2, QStringLiteral("乙"), start_.addDays(3)));
    service(due(3, QStringLiteral("丙"), end_));  // on the last day: in
    Service booked = due(4, QStringLiteral("予約済"), start_.addDays(1));
    booked.booked = 1;
    booked.bookedDate = start_.addDays(1);
    service(booked);
    Service performed = due(4, QStringLiteral("実施済"), start_.addDays(2));
    performed.performed = 1;
    service(performed);
    service(due(5, QStringLiteral("範囲後"), end_.addDays(1)));
    service(due(6, QStringLiteral("範囲前"), start_.addDays(-1)));
    // A due service whose household is missing gets no label.
    service(due(9, QStringLiteral("檀家無"), start_.addDays(4)));
    service(due(2, QStringLiteral("既通知"), start_.addDays(5)));
    exec(
        QStringLiteral("UPDATE tbl_hohyo SET tblhoy_tsuchi_s = 1, tblhoy_tsuchi_ymd = '2029-01-01' "
                       "WHERE tblhoy_zokunameg = '既通知'"));
    const QString pdf = QDir(dir()).absoluteFilePath(QStringLiteral("labels.pdf"));
    printing::LabelSheetOverride printer([&] { return printing::pdfLabelSheet(pdf); });

    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    EXPECT_EQ(columnTexts(s->list->grid(), 2), (QStringList{"甲", "乙", "檀家無", "丙"}));
    messages_.clear();
    s->通知->click();

    // The household that is missing, then where the labels went.
    EXPECT_EQ(
        messages_.texts(),
        (std::vector<QString>{
            QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい"),
            QStringLiteral("プリンターが設定されていないため、宛名ラベルをPDFファイルに出力しました。\n") + pdf}));
    const std::map<QString, PdfWord> words = readPdfWords(pdf);
    // Two columns, rows 43.2 mm apart; the third line (address 1) lies 10 mm
    // below the label's top line.
    const struct {
        const char* address;
        double x, top;
    } labels[] = {{"住所1", 25.0, 36.6}, {"住所2", 108.8, 36.6}, {"住所3", 25.0, 79.8}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.address);
        const auto it = words.find(QString::fromUtf8(l.address));
        ASSERT_NE(it, words.end());
        EXPECT_NEAR(it->second.x, l.x, 0.1);
        EXPECT_NEAR(it->second.top, l.top, 0.1);
    }
    for (const char* absent : {"住所4", "住所5", "住所6"})
        EXPECT_EQ(words.count(QString::fromUtf8(absent)), 0u) << absent;

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(noticed(), (QStringList{"丙 " + today, "乙 " + today, "既通知 2029-01-01", "甲 " + today}));

    // The list keeps what it showed until the next 表示, which has none left
    // but the one without a household.
    EXPECT_EQ(columnTexts(s->list->grid(), 2), (QStringList{"甲", "乙", "檀家無", "丙"}));
    s->表示->click();
    EXPECT_EQ(columnTexts(s->list->grid(), 2), (QStringList{"檀家無"}));
}

TEST_F(NoticeRunTest, APrinterThatFailsMarksNothing) {
    service(due(1, QStringLiteral("甲"), start_));
    service(due(2, QStringLiteral("乙"), start_.addDays(1)));
    const QString unwritable = QDir(dir()).absoluteFilePath(QStringLiteral("missing/labels.pdf"));
    printing::LabelSheetOverride printer([&] { return printing::pdfLabelSheet(unwritable); });

    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    messages_.clear();
    s->通知->click();

    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{QStringLiteral("宛名ラベルをPDFファイルに出力できませんでした。\n") + unwritable}));
    EXPECT_TRUE(noticed().isEmpty());
}

// Thirteen services, two sheets, on the default printer: they are marked
// noticed exactly when the print system took the whole job; otherwise the user
// hears which printer and that none was marked, and none is. A printer set up
// but not found gets no PDF in its place, which would count as printed.
TEST_F(NoticeRunTest, ServicesAreMarkedOnlyWhenThePrintSystemTookTheWholeJob) {
    using Missing = printing::Destination::Missing;
    struct Case {
        const char* name;
        printing::JobAnswer answer;
        printing::Destination printer;
        bool marked;
        QString message;
    };
    const printing::Destination labels{"labels", false};
    const std::vector<Case> cases = {
        {"taken", printing::JobAnswer::Taken, labels, true, {}},
        {"held", printing::JobAnswer::Held, labels, true,
         "宛名ラベルをプリンター「labels」に送りましたが、印刷は保留されています。プリンターで保留を解除して下さい"},
        {"refused", printing::JobAnswer::Refused, labels, false,
         "プリンター「labels」が宛名ラベルの印刷を受け付けませんでした。法要は通知済みにしていません。"
         "プリンターを確認して下さい"},
        {"cut", printing::JobAnswer::Cut, labels, false,
         "宛名ラベルをプリンター「labels」に送り切れず、印刷を取り消しました。法要は通知済みにしていません。"
         "プリンターを確認して下さい"},
        {"stopped with an error",
         printing::JobAnswer::Taken,
         {"labels", true},
         false,
         "プリンター「labels」が停止しているため、宛名ラベルを印刷しませんでした。法要は通知済みにしていません。"
         "プリンターを確認して下さい"},
        {"default printer gone",
         printing::JobAnswer::Taken,
         {{}, false, Missing::Default},
         false,
         "通常使うプリンターが見つからないため、宛名ラベルを印刷しませんでした。法要は通知済みにしていません。"
         "プリンターを確認して下さい"},
        {"print service down",
         printing::JobAnswer::Taken,
         {{}, false, Missing::PrintService},
         false,
         "印刷サービスに接続できないため、宛名ラベルを印刷しませんでした。法要は通知済みにしていません。"
         "プリンターを確認して下さい"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM tbl_hohyo"));
        for (int i = 0; i < 13; ++i)
            service(due(qint16(1 + i % 6), QStringLiteral("故人%1").arg(i), start_.addDays(i)));
        printing::PrintSystemDouble system;
        system.answer = c.answer;
        system.destination = c.printer;

        法要通* s = open();
        ASSERT_NE(s, nullptr);
        accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
        messages_.clear();
        s->通知->click();

        EXPECT_EQ(messages_.texts(), c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
        EXPECT_EQ(noticed().size(), c.marked ? 13 : 0);
        EXPECT_EQ(system.jobs.size(), c.printer.name.isEmpty() || c.printer.stopped ? 0u : 1u);
        EXPECT_TRUE(QDir(dir()).entryList({"*.pdf"}).isEmpty());
        resetScreens();
        registerServiceScreens();
    }
}

// Points the print system's client at server while it exists, as an office
// machine set up for a print server does.
class PrintServer {
public:
    explicit PrintServer(const QString& server)
        : had_(qEnvironmentVariableIsSet("CUPS_SERVER")), previous_(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(nullptr);  // read CUPS_SERVER again
    }
    ~PrintServer() {
        if (had_)
            qputenv("CUPS_SERVER", previous_);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

private:
    bool had_;
    QByteArray previous_;
};

// The print server this machine is set up for does not run: the notice run
// says so and marks nothing. A PDF in the folder in place of the printer would
// count as printed while the user waits for paper.
TEST_F(NoticeRunTest, APrintServerThatDoesNotAnswerGetsNoPdfAndNothingIsMarked) {
    for (int i = 0; i < 13; ++i) service(due(qint16(1 + i % 6), QStringLiteral("故人%1").arg(i), start_.addDays(i)));
    const PrintServer down(QDir(dir()).absoluteFilePath(QStringLiteral("no-scheduler.sock")));

    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    messages_.clear();
    s->通知->click();

    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{"印刷サービスに接続できないため、宛名ラベルを印刷しませんでした。"
                                    "法要は通知済みにしていません。プリンターを確認して下さい"}));
    EXPECT_TRUE(noticed().isEmpty());
    EXPECT_TRUE(QDir(dir()).entryList({"*.pdf"}).isEmpty());
}

// Tried on the print system CUPS_SERVER names (never in the ordinary run):
// the notice run on its default queue, whatever state it is in, marks the
// services exactly when the queue can take the job; a queue that holds its
// jobs takes it, and the user hears it is held. With no default queue, or no
// scheduler answering, nothing is marked.
TEST_F(NoticeRunTest, OnTheRealDefaultPrinter) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) GTEST_SKIP() << "no print system of one's own (CUPS_SERVER)";
    for (int i = 0; i < 13; ++i) service(due(qint16(1 + i % 6), QStringLiteral("故人%1").arg(i), start_.addDays(i)));
    const printing::Destination printer = printing::printSystem().defaultDestination();
    if (printer.name.isEmpty()) {
        ASSERT_NE(printer.missing, printing::Destination::Missing::Nothing) << "a scheduler without printers";
        法要通* s = open();
        ASSERT_NE(s, nullptr);
        accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
        messages_.clear();
        s->通知->click();
        for (const QString& text : messages_.texts()) std::cout << "  message: " << text.toStdString() << "\n";
        EXPECT_EQ(messages_.texts().size(), 1u);
        EXPECT_TRUE(noticed().isEmpty());
        return;
    }
    bool holds = false;
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.name.toUtf8().constData(), nullptr)) {
        const char* hold = cupsGetOption("job-hold-until", dest->num_options, dest->options);
        holds = hold && qstrcmp(hold, "no-hold") != 0;
        cupsFreeDests(1, dest);
    }
    QProcess lpstat;
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    english.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    lpstat.setProcessEnvironment(english);
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-a"), printer.name});
    ASSERT_TRUE(lpstat.waitForFinished(30000));
    const bool accepting = !QString::fromUtf8(lpstat.readAllStandardOutput()).contains(QStringLiteral("not accepting"));

    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    messages_.clear();
    s->通知->click();

    for (const QString& text : messages_.texts()) std::cout << "  message: " << text.toStdString() << "\n";
    std::cout << "  printer " << printer.name.toStdString() << (printer.stopped ? " (stopped)" : "") << ", "
              << noticed().size() << " of 13 marked\n";
    if (printer.stopped || !accepting) {
        EXPECT_EQ(messages_.texts().size(), 1u);
        EXPECT_TRUE(noticed().isEmpty());
    } else {
        EXPECT_EQ(messages_.texts().size(), holds ? 1u : 0u);
        EXPECT_EQ(noticed().size(), 13);
    }
}

TEST_F(NoticeRunTest, ARangeWithoutServicesPrintsAndMarksNothing) {
    service(due(1, QStringLiteral("甲"), start_.addDays(-10)));
    printing::LabelSheetOverride printer([&] { return printing::pdfLabelSheet(QDir(dir()).filePath("x.pdf")); });
    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{QStringLiteral("法要予定はありません")}));
    messages_.clear();
    s->通知->click();
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{QStringLiteral("法要予定はありません")}));
    EXPECT_TRUE(noticed().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(dir()).filePath("x.pdf")));
}

// Services of one date come by secular name, so a page that ends inside a
// date goes on with the next name, and a name with an apostrophe is a name.
TEST_F(NoticeRunTest, ServicesOfOneDatePageBySecularName) {
    QStringList names;
    for (int i = 0; i < 33; ++i) names << QStringLiteral("名%1").arg(i, 2, 10, QLatin1Char('0'));
    names[31] = QStringLiteral("名30'O");
    // Stored in reverse, so that the table's own order is not the list's.
    for (int i = names.size() - 1; i >= 0; --i) service(due(1, names[i], start_));
    法要通* s = open();
    ASSERT_NE(s, nullptr);
    accept(s, QStringLiteral("2030/04/01"), QStringLiteral("2030/04/30"));
    const widgets::ResultGrid* grid = s->list->grid();
    EXPECT_EQ(columnTexts(grid, 2), names.mid(0, 30));
    s->list->nextPageButton()->click();
    EXPECT_EQ(columnTexts(grid, 2), names.mid(29));
    s->list->previousPageButton()->click();
    EXPECT_EQ(columnTexts(grid, 2), names.mid(0, 30));
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
