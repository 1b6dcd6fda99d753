#include <address_labels.h>
#include <database/database.h>
#include <gtest/gtest.h>
#include <printing/label_sheet.h>
#include <test_support.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>
#include <optional>

namespace {

using 宛名出力::LabelledService;
using 宛名出力::PrintAddressLabels;
using 宛名出力::PrintedLabels;

const QString kTitle = QStringLiteral("宛名印刷");
const QString kMissingHousehold = QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい");
// The job kind passed to PrintAddressLabels: this one prints for services and fills the result's
// services, the next prints for graves and fills its plots.
constexpr qint16 kServices = 1;
constexpr qint16 kFees = 2;

// Where the k-th label of a sheet (from 1) lies, in millimetres: two columns,
// six rows 43.2 mm apart, four lines 5 mm apart.
struct Position {
    double x;
    double y1;
};
// Odd labels lie in the left column, even ones in the right, and two share a row: k = 3 gives (3 -
// 1) / 2 = 1, so x 25.0 and y 69.8; k = 12 gives row 5, so x 108.8 and y 242.6. k must be 1 to 12,
// since a larger one would read past the table.
Position position(int k) {
    static const double rowTop[] = {26.6, 69.8, 113.0, 156.2, 199.4, 242.6};
    return {k % 2 == 1 ? 25.0 : 108.8, rowTop[(k - 1) / 2]};
}

// A label as printed: four texts on one page, one under the other.
struct Label {
    int page = 1;
    double x = 0;
    std::vector<double> ys;
    QStringList lines;
};

// Records what a job prints, in place of a printer.
struct Recording {
    struct Text {
        int page;
        double x, y;
        QString text;
    };
    std::vector<Text> texts;
    int opened = 0;
    int ended = 0;
    bool endFails = false;

    // Cuts the flat list of texts into groups of four: texts 0 to 3 are the first label, 4 to 7
    // the second. This works only if a label draws all four lines, empty ones included; one
    // missing text would shift every later group, which the page and x checks are there to notice.
    std::vector<Label> labels() const {
        std::vector<Label> out;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i % 4 == 0) out.push_back({texts[i].page, texts[i].x, {}, {}});
            Label& label = out.back();
            EXPECT_EQ(texts[i].page, label.page);
            EXPECT_EQ(texts[i].x, label.x);
            label.ys.push_back(texts[i].y);
            label.lines << texts[i].text;
        }
        return out;
    }
};

class RecordingSheet : public printing::LabelSheet {
public:
    explicit RecordingSheet(Recording& r) : r_(r) { ++r_.opened; }
    void text(double x, double y, const QString& text, double) override { r_.texts.push_back({page_, x, y, text}); }
    // One em a character: the recorded texts are short enough for a line.
    double widthMm(const QString& text, double points) const override { return text.size() * points * 25.4 / 72; }
    double lineHeightMm(double points) const override { return points * 25.4 / 72; }
    void newPage() override { ++page_; }
    bool end() override {
        ++r_.ended;
        return !r_.endFails;
    }
    QString pdfFile() const override { return {}; }

private:
    Recording& r_;
    int page_ = 1;
};

// The lines of a PDF's text with their top-left corners in millimetres.
struct PdfLine {
    int page;
    double x, top, bottom;
    QString text;  // NFKC: the reader may give a kanji as the radical sharing its glyph
};

std::vector<PdfLine> readPdf(const QString& path, int* pages) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    constexpr double mmPerPoint = 25.4 / 72.0;
    std::vector<PdfLine> out;
    *pages = 0;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    auto mm = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble() * mmPerPoint; };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            ++*pages;
        } else if (xml.name() == QLatin1String("line")) {
            PdfLine line{*pages, mm("xMin"), mm("yMin"), mm("yMax"), {}};
            QStringList words;
            while (xml.readNextStartElement()) words << xml.readElementText();
            line.text = words.join(' ').normalized(QString::NormalizationForm_KC);
            out.push_back(line);
        }
    }
    return out;
}

class AddressLabelsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        recorder_ = std::make_unique<printing::LabelSheetOverride>(
            [this] { return std::make_unique<RecordingSheet>(recording_); });
    }
    // The override goes first: its factory refers to this fixture, and no sheet may be asked for
    // once the fixture is being taken down.
    void TearDown() override {
        recorder_.reset();
        DbTest::TearDown();
    }

    void run(const QString& statement, const QVariantList& params) {
        db::Database db;
        db.execute(statement, params);
    }
    // Household (no, 0) with its label lines "〒<no>", "<no>主", "<no>住所1", "<no>住所2".
    void household(int no) {
        const QString n = QString::number(no);
        run("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_nameg, tbldnk_yubin, tbldnk_toshug, "
            "tbldnk_jyusho1, tbldnk_jyusho2) VALUES (?, 0, ?, ?, ?, ?, ?)",
            {no, "家" + n, "〒" + n, n + "主", n + "住所1", n + "住所2"});
    }
    // Must stay in step with what household() stores. The number stands in each line, so a text
    // found on a sheet belongs to exactly one household.
    static QStringList linesOf(int no) {
        const QString n = QString::number(no);
        return {"〒" + n, n + "主", n + "住所1", n + "住所2"};
    }
    // With all three flags left at 0 the service is still due and gets a label; setting any one of
    // them to 1 keeps it out.
    void service(int no, const QString& person, const QDate& date, int performed = 0, int booked = 0, int noticed = 0) {
        run("INSERT INTO tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd, tblhoy_kaiki_s, "
            "tblhoy_kaiki_rs, tblhoy_tsuchi_s) VALUES (?, ?, ?, ?, ?, ?)",
            {no, person, date, performed, booked, noticed});
    }
    void plot(int no, int household, const QDate& nextBilling, int disposed = 0) {
        run("INSERT INTO tbl_ohaka (tblhak_no, tblhak_dnk_no, tblhak_kanri_nxymd, tblhak_haiki_kbn) "
            "VALUES (?, ?, ?, ?)",
            {no, household, nextBilling, disposed});
    }

    // Only the texts, label by label in printing order, for tests to which the positions do not
    // matter.
    std::vector<QStringList> printedLines() const {
        std::vector<QStringList> out;
        for (const Label& label : recording_.labels()) out.push_back(label.lines);
        return out;
    }

    // Both days belong to the range: rows dated on either of them are expected to get a label.
    const QDate start_{2024, 4, 1};
    const QDate end_{2024, 4, 30};
    Recording recording_;
    std::unique_ptr<printing::LabelSheetOverride> recorder_;
};

TEST_F(AddressLabelsTest, ThirteenLabelsFillASheetLeftRightRowByRowAndStartTheNextTopLeftInThePdf) {
    // No printer: the PDF in the current folder, as on a machine without one.
    printing::PrintSystemDouble noPrinter;
    noPrinter.destination = {};
    printing::LabelSheetOverride program([] { return printing::defaultLabelSheet(); });
    std::vector<LabelledService> expected;
    for (int no = 1; no <= 13; ++no) {
        household(no);
        service(no, "故人", start_.addDays(no));
        expected.push_back({qint16(no), "故人", start_.addDays(no)});
    }

    const PrintedLabels printed = PrintAddressLabels(start_, end_, kServices);

    EXPECT_TRUE(printed.succeeded);
    EXPECT_EQ(printed.services, expected);
    const QStringList pdfs = QDir(dir()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(dir()).absoluteFilePath(pdfs.first());
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    EXPECT_EQ(messages_.shown()[0].text,
              "プリンターが設定されていないため、宛名ラベルをPDFファイルに出力しました。\n" + pdf);

    int pages = 0;
    const std::vector<PdfLine> lines = readPdf(pdf, &pages);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(lines.size(), 13u * 4);
    for (int no = 1; no <= 13; ++no) {
        const int k = no <= 12 ? no : 1;
        const Position at = position(k);
        for (int n = 1; n <= 4; ++n) {
            const QString text = linesOf(no)[n - 1];
            SCOPED_TRACE(text.toStdString());
            auto line = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) { return l.text == text; });
            ASSERT_NE(line, lines.end());
            EXPECT_EQ(line->page, no <= 12 ? 1 : 2);
            EXPECT_NEAR(line->x, at.x, 0.1);
            EXPECT_NEAR(line->top, at.y1 + 5 * (n - 1), 0.1);
        }
    }
}

TEST_F(AddressLabelsTest, EveryJobStartsAtTheTopLeftWithTheTextsAsStored) {
    household(7);
    // A postal code without the mark would show if printing added one. The NULL address line must
    // still be drawn as an empty text, so that the label keeps its four lines.
    run("UPDATE tbl_danka SET tbldnk_yubin = '123-4567', tbldnk_jyusho2 = NULL WHERE tbldnk_no1 = 7", {});
    service(7, "故人", start_);
    plot(30, 7, end_);

    PrintAddressLabels(start_, end_, kServices);
    PrintAddressLabels(start_, end_, kFees);

    const std::vector<Label> labels = recording_.labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(recording_.opened, 2);
    EXPECT_EQ(recording_.ended, 2);
    for (const Label& label : labels) {
        EXPECT_EQ(label.page, 1);
        EXPECT_DOUBLE_EQ(label.x, 25.0);
        ASSERT_EQ(label.ys.size(), 4u);
        for (int n = 0; n < 4; ++n) EXPECT_NEAR(label.ys[n], 26.6 + 5 * n, 1e-9);
        EXPECT_EQ(label.lines, (QStringList{"123-4567", "7主", "7住所1", ""}));
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(AddressLabelsTest, ARowWithoutItsHouseholdGetsNoLabelAndLeavesItsPlaceToTheNext) {
    household(1);
    household(2);
    service(1, "甲", start_);
    // The row without a household stands between two good ones by date, so a place left empty for
    // it would push the last label to the second row.
    service(99, "乙", start_.addDays(1));  // no household 99
    service(2, "丙", start_.addDays(2));

    const PrintedLabels printed = PrintAddressLabels(start_, end_, kServices);

    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kMissingHousehold}));
    EXPECT_EQ(messages_.shown()[0].title, kTitle);
    EXPECT_EQ(printedLines(), (std::vector<QStringList>{linesOf(1), linesOf(2)}));
    const std::vector<Label> labels = recording_.labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_DOUBLE_EQ(labels[1].x, 108.8) << "the second label takes the free place beside the first";
    EXPECT_NEAR(labels[1].ys[0], 26.6, 1e-9);
    EXPECT_EQ(printed.services, (std::vector<LabelledService>{{1, "甲", start_}, {2, "丙", start_.addDays(2)}}));
}

TEST_F(AddressLabelsTest, AFailedJobIsReportedAndNoRowCountsAsLabelled) {
    household(1);
    service(1, "甲", start_);
    plot(5, 1, start_);
    // The texts are still recorded; only the end of the job fails. The result must therefore
    // depend on how the job ended and not on what was drawn.
    recording_.endFails = true;

    for (qint16 kind : {kServices, kFees}) {
        SCOPED_TRACE(kind);
        // Messages pile up over the calls, so they are cleared for each kind to be counted alone.
        messages_.clear();
        const PrintedLabels printed = PrintAddressLabels(start_, end_, kind);
        EXPECT_FALSE(printed.succeeded);
        EXPECT_TRUE(printed.services.empty());
        EXPECT_TRUE(printed.plots.empty());
        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0].kind, messages::Kind::Exclamation);
        EXPECT_EQ(messages_.shown()[0].title, kTitle);
        EXPECT_EQ(messages_.shown()[0].text, "宛名ラベルを印刷できませんでした。プリンターを確認して下さい");
    }
    EXPECT_EQ(recording_.ended, 2);

    // A PDF written in place of a printer that cannot be written.
    const QString unwritable = QDir(dir()).absoluteFilePath("missing/labels.pdf");
    printing::LabelSheetOverride pdf([&] { return printing::pdfLabelSheet(unwritable); });
    messages_.clear();
    const PrintedLabels printed = PrintAddressLabels(start_, end_, kServices);
    EXPECT_FALSE(printed.succeeded);
    EXPECT_TRUE(printed.services.empty());
    EXPECT_EQ(messages_.texts(),
              (std::vector<QString>{"宛名ラベルをPDFファイルに出力できませんでした。\n" + unwritable}));
}

// A job on the default printer counts as printed only when the print system
// took it whole; otherwise the user is told why, naming the printer, and no
// row counts as labelled. A stopped or missing printer is not sent anything,
// and no PDF is written in its place. A held job counts, and the user hears
// that it waits to be released.
TEST_F(AddressLabelsTest, APrinterJobCountsOnlyWhenThePrintSystemTookItWhole) {
    using Missing = printing::Destination::Missing;
    struct Case {
        const char* name;
        printing::JobAnswer answer;
        printing::Destination printer;
        bool fullTemporaryFolder;
        size_t jobsSent;
        bool taken;
        QString message;  // %1: what is left unmarked
    };
    const QString spool = QDir(dir()).absoluteFilePath("spool.pdf");
    const printing::Destination labels{"labels", false};
    const std::vector<Case> cases = {
        {"taken", printing::JobAnswer::Taken, labels, false, 1, true, {}},
        {"held", printing::JobAnswer::Held, labels, false, 1, true,
         "宛名ラベルをプリンター「labels」に送りましたが、印刷は保留されています。プリンターで保留を解除して下さい"},
        {"refused", printing::JobAnswer::Refused, labels, false, 1, false,
         "プリンター「labels」が宛名ラベルの印刷を受け付けませんでした。%1プリンターを確認して下さい"},
        {"cut", printing::JobAnswer::Cut, labels, false, 1, false,
         "宛名ラベルをプリンター「labels」に送り切れず、印刷を取り消しました。%1プリンターを確認して下さい"},
        {"stopped with an error",
         printing::JobAnswer::Taken,
         {"labels", true},
         false,
         0,
         false,
         "プリンター「labels」が停止しているため、宛名ラベルを印刷しませんでした。%1プリンターを確認して下さい"},
        {"no default printer",
         printing::JobAnswer::Taken,
         {{}, false, Missing::Default},
         false,
         0,
         false,
         "通常使うプリンターが見つからないため、宛名ラベルを印刷しませんでした。%1プリンターを確認して下さい"},
        {"print service down",
         printing::JobAnswer::Taken,
         {{}, false, Missing::PrintService},
         false,
         0,
         false,
         "印刷サービスに接続できないため、宛名ラベルを印刷しませんでした。%1プリンターを確認して下さい"},
        {"temporary folder full", printing::JobAnswer::Taken, labels, true, 0, false,
         "宛名ラベルのファイルを書き込めませんでした。ディスクの空きを確認して下さい\n" + spool},
    };
    household(1);
    service(1, "甲", start_);
    plot(5, 1, start_);
    recorder_.reset();
    for (const Case& c : cases) {
        for (qint16 kind : {kServices, kFees}) {
            SCOPED_TRACE(std::string(c.name) + (kind == kServices ? " services" : " fees"));
            printing::PrintSystemDouble system;
            system.answer = c.answer;
            system.destination = c.printer;
            std::optional<printing::LabelSheetOverride> fullFolder;
            if (c.fullTemporaryFolder) {
                ASSERT_TRUE(QFile::link("/dev/full", spool));
                fullFolder.emplace([&] { return printing::printerLabelSheet(system, system.destination, spool); });
            }
            messages_.clear();

            const PrintedLabels printed = PrintAddressLabels(start_, end_, kind);

            EXPECT_EQ(system.jobs.size(), c.jobsSent);
            EXPECT_EQ(printed.succeeded, c.taken);
            const bool taken = c.taken;
            EXPECT_EQ(printed.services.size(), taken && kind == kServices ? 1u : 0u);
            EXPECT_EQ(printed.plots.size(), taken && kind == kFees ? 1u : 0u);
            std::vector<QString> expected;
            if (!c.message.isEmpty())
                expected.push_back(c.message.contains("%1")
                                       ? c.message.arg(kind == kServices ? "法要は通知済みにしていません。" : "")
                                       : c.message);
            EXPECT_EQ(messages_.texts(), expected);
            for (const messages::Shown& shown : messages_.shown()) EXPECT_EQ(shown.title, kTitle);
            EXPECT_TRUE(QDir(dir()).entryList({"*.pdf"}).isEmpty()) << "nothing is left in the current folder";
        }
    }
}

TEST_F(AddressLabelsTest, OnlyServicesNeitherPerformedBookedNorNoticedGetALabelOneEach) {
    household(1);
    household(2);
    // The first three services lie inside the range, so nothing but their flag can keep them out;
    // the last two have no flag set and miss the range by one day.
    service(1, "甲", start_, 1, 0, 0);             // performed
    service(1, "乙", start_, 0, 1, 0);             // booked
    service(1, "丙", start_.addDays(1), 0, 0, 1);  // noticed
    service(2, "丁", start_.addDays(2));           // due
    service(2, "戊", start_.addDays(3));           // due, same household
    service(2, "己", start_.addDays(-1));          // before the range
    service(2, "庚", end_.addDays(1));             // after the range

    const PrintedLabels printed = PrintAddressLabels(start_, end_, kServices);

    EXPECT_TRUE(printed.succeeded);
    EXPECT_EQ(printed.services,
              (std::vector<LabelledService>{{2, "丁", start_.addDays(2)}, {2, "戊", start_.addDays(3)}}));
    // Two due services of one household give two equal labels: they are not merged by address.
    EXPECT_EQ(printedLines(), (std::vector<QStringList>{linesOf(2), linesOf(2)}));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(AddressLabelsTest, EveryGraveBilledInTheRangeGetsItsOwnLabel) {
    household(1);
    household(2);
    plot(10, 1, start_.addDays(5));
    plot(11, 2, start_);
    plot(12, 1, end_);                  // a second grave of household 1
    plot(13, 2, start_.addDays(6), 1);  // disposed: still billed
    plot(14, 0, start_.addDays(7));     // tied to no household
    plot(15, 1, start_.addDays(-1));    // before the range
    plot(16, 2, end_.addDays(1));       // after the range

    const PrintedLabels printed = PrintAddressLabels(start_, end_, kFees);

    EXPECT_TRUE(printed.succeeded);
    // The order follows the billing date, not the plot number: 11 on 1 April, 10 on the 6th, 13 on
    // the 7th and 12 on the 30th. Plot 14, on the 8th, only causes the message about the missing
    // household.
    EXPECT_EQ(printed.plots, (std::vector<qint16>{11, 10, 13, 12}));
    EXPECT_EQ(printedLines(), (std::vector<QStringList>{linesOf(2), linesOf(1), linesOf(2), linesOf(1)}));
    EXPECT_EQ(messages_.texts(), (std::vector<QString>{kMissingHousehold}));
}

TEST_F(AddressLabelsTest, ARangeWithoutLabelsStartsNoJob) {
    struct Case {
        const char* name;
        qint16 kind;
        bool rowsAfterTheRange;
        std::vector<QString> messages;
    };
    // The user is told that nothing is planned only if no row lies on or after the start day. Rows
    // that lie beyond the end leave the run silent, though it prints nothing either.
    const std::vector<Case> cases = {
        {"services only after the range", kServices, true, {}},
        {"no service from the start on", kServices, false, {"法要予定はありません"}},
        {"plots only after the range", kFees, true, {}},
        {"no plot from the start on", kFees, false, {"管理費通知予定はありません"}},
    };
    household(1);
    service(1, "甲", end_.addDays(1));
    plot(10, 1, end_.addDays(1));
    service(1, "乙", start_.addDays(-30));
    plot(11, 1, start_.addDays(-30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // The rows lie on 1 May and 2 March. From 1 April to 30 April the May row comes after the
        // range; from 2 May to 31 May both come before it, so nothing is left from the start on.
        const QDate from = c.rowsAfterTheRange ? start_ : end_.addDays(2);
        const PrintedLabels printed = PrintAddressLabels(from, from.addDays(29), c.kind);
        EXPECT_TRUE(printed.services.empty());
        EXPECT_TRUE(printed.plots.empty());
        EXPECT_EQ(messages_.texts(), c.messages);
        for (const messages::Shown& shown : messages_.shown()) EXPECT_EQ(shown.title, kTitle);
    }
    // No sheet was even created, so an empty range cannot leave behind an empty print job.
    EXPECT_EQ(recording_.opened, 0);
}

}  // namespace

namespace {

// Every line of a label lies inside the label, at whatever length a household
// has: long lines are set smaller, and a line too long even then breaks onto
// the line below; an ordinary line keeps its place and size.
TEST_F(AddressLabelsTest, EveryLineOfALabelStaysInsideItsLabelAndAnOrdinaryLineIsUnchanged) {
    printing::LabelSheetOverride pdfOut(
        [this] { return printing::pdfLabelSheet(QDir(dir()).absoluteFilePath("l.pdf")); });
    // Each label's address is made of one character of its own, so that every
    // line of the PDF can be told to its label.
    struct Case {
        int no;
        QChar mark;
        int length;
    };
    const std::vector<Case> cases = {
        {1, u'あ', 25}, {2, u'い', 25},  // the longest the household screen takes, in both columns
        {3, u'う', 40}, {4, u'え', 40},  // longer than any size fits: broken once
        {5, u'お', 13},                  // an ordinary address
    };
    for (const Case& c : cases) {
        run("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_yubin, tbldnk_toshug, tbldnk_jyusho1, "
            "tbldnk_jyusho2) VALUES (?, 0, ?, ?, ?, ?)",
            {c.no, QString(3, c.mark), QString(4, c.mark), QString(c.length, c.mark), QString(8, c.mark)});
        service(c.no, "故人", start_.addDays(c.no));
    }

    ASSERT_TRUE(PrintAddressLabels(start_, end_, kServices).succeeded);

    QProcess reader;
    reader.start("pdftotext", {"-bbox", QDir(dir()).absoluteFilePath("l.pdf"), "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    constexpr double mm = 25.4 / 72.0;
    std::map<QChar, QString> textOf;
    int words = 0;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word")) continue;
        auto at = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble() * mm; };
        const double xMin = at("xMin"), xMax = at("xMax"), yMin = at("yMin"), yMax = at("yMax");
        const QString word = xml.readElementText().normalized(QString::NormalizationForm_KC);
        ++words;
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return word[0] == c.mark; });
        ASSERT_NE(c, cases.end()) << word.toStdString();
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(word, QString(word.size(), c->mark)) << "a word runs into another label";
        textOf[c->mark] += word;
        // The label: from its text's start to 3.8 mm short of its right edge,
        // and down to its bottom edge, 43.2 mm below its top, which lies 7.7 mm
        // above line 1.
        const Position label = position(c->no);
        EXPECT_GE(xMin, label.x - 0.05);
        EXPECT_LE(xMax, label.x + 76.2 + 0.05);
        EXPECT_GE(yMin, label.y1 - 0.5);
        EXPECT_LE(yMax, label.y1 - 7.7 + 43.2);
        if (c->length == 13 && word.size() == 13) {
            // The ordinary address: line 3 at the full 10 points, one em a character.
            EXPECT_NEAR(xMin, label.x, 0.1);
            EXPECT_NEAR(xMax - xMin, 13 * 10 * mm, 0.1);
            EXPECT_NEAR(yMin, label.y1 + 10, 0.3);
        }
        if (c->length == 25 && word.size() == 25) {
            EXPECT_GT(xMax - xMin, 76.2 - 3) << "set only as small as needed";
        }
    }
    EXPECT_GT(words, 0);
    // Nothing of any line is lost.
    for (const Case& c : cases) EXPECT_EQ(textOf[c.mark].size(), 3 + 4 + c.length + 8) << c.no;
}

// A label keeps every row that ends inside it: two address lines broken onto
// two rows each are printed whole; where the label itself is full the rows
// stop and the last one printed ends in "…". Every row keeps the 5 mm pitch.
TEST_F(AddressLabelsTest, TwoLongAddressLinesArePrintedWholeWhileTheLabelHasRoomAndCutOnlyWhereItIsFull) {
    const QString pdfPath = QDir(dir()).absoluteFilePath("long.pdf");
    printing::LabelSheetOverride pdfOut([&] { return printing::pdfLabelSheet(pdfPath); });
    // At 7 points a row holds 30 full-width characters.
    struct Case {
        int no;
        int length;        // of each address line
        QStringList rows;  // as printed, from line 1 down
    };
    auto run_ = [](QChar c, int n) { return QString(n, c); };
    const std::vector<Case> cases = {
        {1, 45, {"〒1", "1主", run_(u'あ', 30), run_(u'あ', 15), run_(u'い', 30), run_(u'い', 15)}},
        {2,
         100,
         {"〒2", "2主", run_(u'あ', 30), run_(u'あ', 30), run_(u'あ', 30), run_(u'あ', 10),
          run_(u'い', 29) + QStringLiteral("…")}},
    };
    for (const Case& c : cases) {
        run("INSERT INTO tbl_danka (tbldnk_no1, tbldnk_no2, tbldnk_yubin, tbldnk_toshug, tbldnk_jyusho1, "
            "tbldnk_jyusho2) VALUES (?, 0, ?, ?, ?, ?)",
            {c.no, QString("〒%1").arg(c.no), QString("%1主").arg(c.no), run_(u'あ', c.length), run_(u'い', c.length)});
        service(c.no, "故人", start_.addDays(c.no));
    }

    ASSERT_TRUE(PrintAddressLabels(start_, end_, kServices).succeeded);

    int pages = 0;
    const std::vector<PdfLine> lines = readPdf(pdfPath, &pages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const Position label = position(c.no);
        std::vector<PdfLine> mine;
        for (const PdfLine& line : lines)
            if (std::abs(line.x - label.x) < 1) mine.push_back(line);
        std::sort(mine.begin(), mine.end(), [](const PdfLine& a, const PdfLine& b) { return a.top < b.top; });
        QStringList printed, expected;
        for (const PdfLine& line : mine) printed << line.text;
        for (const QString& row : c.rows) expected << row.normalized(QString::NormalizationForm_KC);
        EXPECT_EQ(printed, expected);
        for (size_t r = 0; r < mine.size(); ++r) {
            EXPECT_NEAR(mine[r].top, label.y1 + 5 * r, 0.3) << r;
            // The label's bottom edge: 43.2 mm below its top, which lies
            // 7.7 mm above line 1.
            EXPECT_LE(mine[r].bottom, label.y1 - 7.7 + 43.2) << r;
        }
    }
}

// A PDF file that could not be written whole (the disk is full) is a failed
// print: the user is told, no row counts as labelled, no broken file is left.
TEST_F(AddressLabelsTest, APdfTheDiskCouldNotTakeIsAFailedPrintAndLeavesNoFile) {
    const QString pdf = QDir(dir()).absoluteFilePath("labels.pdf");
    // Opening /dev/full works but every write to it fails as on a full disk, so the error comes up
    // only while the PDF is being written. The link gives the device an ordinary file name.
    ASSERT_TRUE(QFile::link("/dev/full", pdf));
    printing::LabelSheetOverride pdfOut([&] { return printing::pdfLabelSheet(pdf); });
    household(1);
    service(1, "甲", start_);
    plot(5, 1, start_);

    for (qint16 kind : {kServices, kFees}) {
        SCOPED_TRACE(kind);
        messages_.clear();
        // The failed job removes the name, so the second round has to make the link again; in the
        // first it is still there.
        ASSERT_TRUE(QFileInfo(pdf).isSymLink() || QFile::link("/dev/full", pdf));
        const PrintedLabels printed = PrintAddressLabels(start_, end_, kind);
        EXPECT_FALSE(printed.succeeded);
        EXPECT_TRUE(printed.services.empty());
        EXPECT_TRUE(printed.plots.empty());
        EXPECT_EQ(messages_.texts(),
                  (std::vector<QString>{"宛名ラベルのファイルを書き込めませんでした。ディスクの空きを確認して下さい\n" +
                                        pdf}));
        // Both questions are needed: exists() follows a link to its target, so a link left behind
        // with no target would look like no file.
        EXPECT_FALSE(QFileInfo(pdf).isSymLink() || QFileInfo::exists(pdf));
    }
}

}  // namespace
