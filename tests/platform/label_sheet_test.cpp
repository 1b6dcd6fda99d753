#include <gtest/gtest.h>
#include <printing/label_sheet.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 10 points are about 3.53 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

struct PdfLine {
    int page;                      // from 1
    double x, top, width, height;  // millimetres from the paper's top-left corner
    QString text;                  // NFKC: the reader may give a kanji as the radical sharing its glyph
};

struct PdfText {
    std::vector<QSizeF> pages;  // millimetres
    std::vector<PdfLine> lines;
};

// The argument "-" sends the result to standard output, and -bbox-layout gives the boxes in points
// from the page's top-left corner. A reader that fails or times out is recorded as a test failure,
// but the function still returns what it could parse.
PdfText readPdf(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    PdfText out;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    // Reads from the element the parser stands on, so a line's box has to be taken before the loop
    // over its words moves on.
    auto mm = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble() * kMmPerPoint; };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            out.pages.emplace_back(mm("width"), mm("height"));
        } else if (xml.name() == QLatin1String("line")) {
            // A page element opens before its lines, so the number of pages collected so far is
            // this line's page, counted from 1.
            PdfLine line{int(out.pages.size()),   mm("xMin"), mm("yMin"), mm("xMax") - mm("xMin"),
                         mm("yMax") - mm("yMin"), {}};
            QStringList words;
            while (xml.readNextStartElement()) words << xml.readElementText();
            line.text = words.join(' ').normalized(QString::NormalizationForm_KC);
            out.lines.push_back(line);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// Matches the whole text, so "田" does not find "田中太郎". The pointer leads into pdf.lines and is
// valid only as long as pdf is.
const PdfLine* findLine(const PdfText& pdf, const QString& text) {
    for (const PdfLine& line : pdf.lines)
        if (line.text == text) return &line;
    return nullptr;
}

class LabelSheetTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
    QTemporaryDir dir_;
};

TEST_F(LabelSheetTest, TextsLandAtTheirMillimetresWithTheirTopAtYOnA4Pages) {
    struct Placed {
        int page;
        double x, y;
        QString text;
    };
    // Entries are grouped by page, because the loop below starts one new page whenever the number
    // changes.
    const std::vector<Placed> placed = {
        {1, 25.0, 26.6, "〒123-4567"}, {1, 108.8, 31.6, "田中太郎"}, {1, 25.0, 257.6, "東京都千代田区丸の内1-1"},
        {1, 150.0, 10.0, "田"},        {2, 25.0, 26.6, "二枚目"},
    };
    const QString file = path("sheet.pdf");
    {
        auto sheet = printing::pdfLabelSheet(file);
        ASSERT_EQ(sheet->pdfFile(), file);
        int page = 1;
        for (const Placed& p : placed) {
            if (p.page != page) sheet->newPage(), page = p.page;
            sheet->text(p.x, p.y, p.text, printing::LabelSheet::kTextPoints);
        }
        ASSERT_TRUE(sheet->end());
    }

    const PdfText pdf = readPdf(file);
    ASSERT_EQ(pdf.pages.size(), 2u);
    for (const QSizeF& page : pdf.pages) {
        EXPECT_NEAR(page.width(), 210.0, 0.5);
        EXPECT_NEAR(page.height(), 297.0, 0.5);
    }
    ASSERT_EQ(pdf.lines.size(), placed.size());
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.text.toStdString());
        const PdfLine* line = findLine(pdf, p.text);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->page, p.page);
        EXPECT_NEAR(line->x, p.x, 0.1);
        EXPECT_NEAR(line->top, p.y, 0.1);
    }
    // One full-width character is one em wide: 10 points.
    EXPECT_NEAR(findLine(pdf, "田")->width, 10 * kMmPerPoint, 0.1);
}

TEST_F(LabelSheetTest, AFailedOrAbandonedJobLeavesNoFile) {
    // A folder that does not exist: the job cannot start.
    auto unwritable = printing::pdfLabelSheet(path("missing/sheet.pdf"));
    unwritable->text(25.0, 26.6, "〒123-4567", 10);
    unwritable->newPage();
    EXPECT_FALSE(unwritable->end());
    EXPECT_FALSE(QFileInfo::exists(path("missing/sheet.pdf")));

    // Destroyed before its end (an error broke off the walk).
    {
        auto abandoned = printing::pdfLabelSheet(path("abandoned.pdf"));
        abandoned->text(25.0, 26.6, "〒123-4567", 10);
    }
    EXPECT_FALSE(QFileInfo::exists(path("abandoned.pdf")));

    // A printer job broken off after a sheet was rendered: the printer gets
    // none of it, and its spool file and folder are gone.
    printing::PrintSystemDouble system;
    QString spool;
    {
        auto abandoned = printing::defaultLabelSheet(system);
        spool = abandoned->pdfFile();
        abandoned->text(25.0, 26.6, "〒123-4567", 10);
        abandoned->newPage();
        abandoned->text(25.0, 26.6, "二枚目", 10);
        EXPECT_TRUE(QFileInfo::exists(spool));
    }
    EXPECT_TRUE(system.jobs.empty());
    EXPECT_FALSE(QFileInfo::exists(spool));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(spool).path()));
}

TEST_F(LabelSheetTest, WithoutAPrinterTheJobIsATimeStampedPdfInTheCurrentFolder) {
    printing::PrintSystemDouble noPrinter;
    noPrinter.destination = {};
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    auto sheet = printing::defaultLabelSheet(noPrinter);
    sheet->text(25.0, 26.6, "〒123-4567", 10);
    const bool ended = sheet->end();
    QDir::setCurrent(previous);

    ASSERT_TRUE(ended);
    const QFileInfo file(sheet->pdfFile());
    EXPECT_TRUE(file.isAbsolute());
    EXPECT_EQ(file.absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^宛名ラベル_\\d{8}_\\d{6}\\.pdf$").match(file.fileName()).hasMatch())
        << file.fileName().toStdString();
    ASSERT_TRUE(file.exists());
    EXPECT_NE(findLine(readPdf(file.filePath()), "〒123-4567"), nullptr);
    EXPECT_TRUE(noPrinter.jobs.empty());
}

// What a label sheet asks of every queue, whatever its defaults.
const printing::JobOptions kSheetOptions = {
    {"media", "A4"}, {"sides", "one-sided"},   {"orientation-requested", "3"}, {"number-up", "1"},
    {"copies", "1"}, {"fit-to-page", "false"}, {"print-scaling", "none"},
};

// A printer job is the sheets' PDF, the same as one written in place of a
// printer, handed to the print system whole with the sheet's options; its
// file is gone once the job has ended.
TEST_F(LabelSheetTest, APrinterJobHandsTheWholePdfToTheDefaultPrinterWithTheSheetsOptions) {
    printing::PrintSystemDouble system;
    system.destination = {"事務所", false};
    auto sheet = printing::defaultLabelSheet(system);
    EXPECT_EQ(system.destinationAsked, 1);
    EXPECT_EQ(sheet->printerName(), "事務所");
    const QString spool = sheet->pdfFile();
    EXPECT_FALSE(spool.startsWith(QDir::currentPath())) << "a printer job writes nothing into the current folder";
    sheet->text(25.0, 26.6, "〒123-4567", 10);
    sheet->newPage();
    sheet->text(108.8, 242.6, "二枚目", 10);
    EXPECT_TRUE(system.jobs.empty()) << "nothing goes to the printer before the job ends";

    ASSERT_TRUE(sheet->end());

    ASSERT_EQ(system.jobs.size(), 1u);
    const printing::PrintSystemDouble::Job& job = system.jobs[0];
    EXPECT_EQ(job.printer, "事務所");
    EXPECT_EQ(job.title, "宛名印刷");
    EXPECT_EQ(job.options, kSheetOptions);
    QFile copy(path("job.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(job.document);
    copy.close();
    const PdfText pdf = readPdf(copy.fileName());
    ASSERT_EQ(pdf.pages.size(), 2u);
    const PdfLine* first = findLine(pdf, "〒123-4567");
    const PdfLine* second = findLine(pdf, "二枚目");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->page, 1);
    EXPECT_NEAR(first->x, 25.0, 0.1);
    EXPECT_NEAR(first->top, 26.6, 0.1);
    EXPECT_EQ(second->page, 2);
    EXPECT_NEAR(second->x, 108.8, 0.1);
    EXPECT_NEAR(second->top, 242.6, 0.1);
    EXPECT_FALSE(QFileInfo::exists(spool));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(spool).path()));
}

// A job counts as printed only when the print system took it whole: a
// refusal, a cut upload, a stopped or missing printer or a spool file the disk
// could not take fail the job and say why; nothing of it stays behind. A job
// the queue holds was taken whole, and says it is held.
TEST_F(LabelSheetTest, AJobThePrintSystemDidNotTakeWholeFails) {
    using Missing = printing::Destination::Missing;
    struct Case {
        const char* name;
        printing::JobAnswer answer;
        printing::Destination printer;
        bool fullDisk;
        printing::JobFailure failure;
        size_t jobsSent;
        bool held;
    };
    const printing::Destination labels{"labels", false};
    const std::vector<Case> cases = {
        {"taken", printing::JobAnswer::Taken, labels, false, printing::JobFailure::None, 1, false},
        {"held by the queue", printing::JobAnswer::Held, labels, false, printing::JobFailure::None, 1, true},
        {"refused", printing::JobAnswer::Refused, labels, false, printing::JobFailure::Refused, 1, false},
        {"cut", printing::JobAnswer::Cut, labels, false, printing::JobFailure::Cut, 1, false},
        {"stopped with an error",
         printing::JobAnswer::Taken,
         {"labels", true},
         false,
         printing::JobFailure::PrinterStopped,
         0,
         false},
        {"no default among the printers",
         printing::JobAnswer::Taken,
         {{}, false, Missing::Default},
         false,
         printing::JobFailure::NoDefaultPrinter,
         0,
         false},
        {"print service not answering",
         printing::JobAnswer::Taken,
         {{}, false, Missing::PrintService},
         false,
         printing::JobFailure::NoPrintService,
         0,
         false},
        {"spool file on a full disk", printing::JobAnswer::Taken, labels, true, printing::JobFailure::NotWrittenWhole,
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printing::PrintSystemDouble system;
        system.answer = c.answer;
        const QString spool = path(QString("spool-%1.pdf").arg(c.name));
        if (c.fullDisk) {
            ASSERT_TRUE(QFile::link("/dev/full", spool));
        }
        auto sheet = printing::printerLabelSheet(system, c.printer, spool);
        for (int k = 0; k < 12; ++k) sheet->text(25.0, 26.6 + 20 * k, QString("ラベル%1").arg(k), 10);
        EXPECT_EQ(sheet->end(), c.failure == printing::JobFailure::None);
        EXPECT_EQ(sheet->failure(), c.failure);
        EXPECT_EQ(sheet->held(), c.held);
        EXPECT_EQ(sheet->printerName(), c.printer.name);
        EXPECT_EQ(system.jobs.size(), c.jobsSent);
        for (const printing::PrintSystemDouble::Job& job : system.jobs) EXPECT_TRUE(job.document.startsWith("%PDF"));
        EXPECT_FALSE(QFileInfo(spool).isSymLink() || QFileInfo::exists(spool));
    }
}

// Only a machine without any printer gets the PDF in the current folder: when
// printers are set up but the default is gone, or the print service set up
// does not answer, the job fails without a file, as the user expects paper.
TEST_F(LabelSheetTest, APrinterSetUpButNotFoundGetsNoPdfInItsPlace) {
    using Missing = printing::Destination::Missing;
    const std::pair<Missing, printing::JobFailure> cases[] = {
        {Missing::Default, printing::JobFailure::NoDefaultPrinter},
        {Missing::PrintService, printing::JobFailure::NoPrintService},
    };
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    for (const auto& [missing, failure] : cases) {
        SCOPED_TRACE(int(missing));
        printing::PrintSystemDouble system;
        system.destination = {{}, false, missing};
        auto sheet = printing::defaultLabelSheet(system);
        sheet->text(25.0, 26.6, "〒123-4567", 10);
        EXPECT_FALSE(sheet->end());
        EXPECT_EQ(sheet->failure(), failure);
        EXPECT_TRUE(system.jobs.empty());
        EXPECT_TRUE(QDir(dir_.path()).entryList({"*.pdf"}).isEmpty()) << "no PDF stands in for a printer set up";
    }
    QDir::setCurrent(previous);
}

TEST_F(LabelSheetTest, AJobInTheSameSecondKeepsTheFirstOnesFile) {
    const QDateTime when(QDate(2024, 1, 31), QTime(9, 30, 0));
    const QString first = printing::fallbackPdfPath(dir_.path(), when);
    EXPECT_EQ(first, path("宛名ラベル_20240131_093000.pdf"));
    // An empty file at the first path is enough to make the second call, given the same time, add
    // _2.
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = printing::fallbackPdfPath(dir_.path(), when);
    EXPECT_EQ(second, path("宛名ラベル_20240131_093000_2.pdf"));
}

}  // namespace
