#include "label_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace printing {

namespace {

LabelSheetFactory installedFactory;

constexpr double kMillimetresPerInch = 25.4;
const QString kDocName = QStringLiteral("宛名印刷");

// One job written as a PDF file. The painter works in device pixels with its
// origin at the paper's corner (full page, no margins); millimetres are
// converted here from the device's resolution rather than by scaling the
// painter, because a scaled painter would scale the font's point size as
// well.
//
// The QPdfWriter writes into a file this sheet holds: the writer does not
// report a failed write, and a file that could not be written whole must not
// count as printed.
class PdfSheet : public LabelSheet {
public:
    explicit PdfSheet(const QString& pdfPath) : pdfPath_(pdfPath) {
        file_.setFileName(pdfPath_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failed_ = true;
            return;
        }
        pdf_ = std::make_unique<QPdfWriter>(&file_);
        pdf_->setTitle(kDocName);
        pdf_->setResolution(1200);
        pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        if (!painter_.begin(pdf_.get())) {
            failed_ = true;
            return;
        }
        painter_.setPen(Qt::black);
        pixelsPerMm_ = pdf_->logicalDpiY() / kMillimetresPerInch;
    }

    ~PdfSheet() override {
        if (ended_) return;
        if (painter_.isActive()) painter_.end();
        removePdf();
    }

    void text(double xMm, double yMm, const QString& text, double points) override {
        if (failed_) return;
        painter_.setFont(font(points));
        const double ascent = QFontMetricsF(painter_.font(), pdf_.get()).ascent();
        painter_.drawText(QPointF(xMm * pixelsPerMm_, yMm * pixelsPerMm_ + ascent), text);
    }

    double widthMm(const QString& text, double points) const override {
        if (!pdf_) return 0;
        return QFontMetricsF(font(points), pdf_.get()).horizontalAdvance(text) / pixelsPerMm_;
    }

    double lineHeightMm(double points) const override {
        if (!pdf_) return 0;
        return QFontMetricsF(font(points), pdf_.get()).height() / pixelsPerMm_;
    }

    void newPage() override {
        if (failed_) return;
        if (!pdf_->newPage()) failed_ = true;
    }

    bool end() override {
        if (ended_) return !failed_;
        ended_ = true;
        if (painter_.isActive() && !painter_.end()) failed_ = true;
        if (file_.isOpen()) {
            // A write the disk refused leaves the file's error set; flushing
            // first makes the last buffered block count too.
            if (!file_.flush() || file_.error() != QFileDevice::NoError) writeFailed_ = failed_ = true;
            file_.close();
            if (file_.error() != QFileDevice::NoError) writeFailed_ = failed_ = true;
        }
        if (failed_) removePdf();
        return !failed_;
    }

    JobFailure failure() const override {
        if (!failed_) return JobFailure::None;
        return writeFailed_ ? JobFailure::NotWrittenWhole : JobFailure::Failed;
    }

    QString pdfFile() const override { return pdfPath_; }

    void removePdf() {
        file_.close();
        QFile::remove(pdfPath_);
    }

private:
    static QFont font(double points) {
        QFont f(QStringLiteral("Noto Sans CJK JP"));
        f.setPointSizeF(points);
        return f;
    }

    QFile file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    QString pdfPath_;
    double pixelsPerMm_ = 1;
    bool failed_ = false;
    bool writeFailed_ = false;
    bool ended_ = false;
};

// A job on a printer: rendered by the PDF sheet, so that the labels land
// where they land in a PDF, into a file of its own, which goes to the print
// system only once it is written whole. Handing over a whole file, and
// asking for the sheet's own options with it, is what lets the print
// system's answer tell whether the job was taken.
class PrinterSheet : public LabelSheet {
public:
    PrinterSheet(PrintSystem& system, const Destination& printer, const QString& spoolFile,
                 std::unique_ptr<QTemporaryDir> spoolFolder)
        : system_(system), printer_(printer), spoolFolder_(std::move(spoolFolder)) {
        // A stopped printer would keep the job waiting, and a missing one
        // cannot take it: nothing is written.
        if (!printer_.stopped && printer_.missing == Destination::Missing::Nothing)
            pdf_ = std::make_unique<PdfSheet>(spoolFile);
    }

    void text(double xMm, double yMm, const QString& text, double points) override {
        if (pdf_) pdf_->text(xMm, yMm, text, points);
    }
    double widthMm(const QString& text, double points) const override { return pdf_ ? pdf_->widthMm(text, points) : 0; }
    double lineHeightMm(double points) const override { return pdf_ ? pdf_->lineHeightMm(points) : 0; }
    void newPage() override {
        if (pdf_) pdf_->newPage();
    }

    bool end() override {
        if (ended_) return failure_ == JobFailure::None;
        ended_ = true;
        failure_ = send();
        if (pdf_) pdf_->removePdf();
        spoolFolder_.reset();
        return failure_ == JobFailure::None;
    }

    JobFailure failure() const override { return failure_; }
    bool held() const override { return held_; }
    QString pdfFile() const override { return pdf_ ? pdf_->pdfFile() : QString(); }
    QString printerName() const override { return printer_.name; }

private:
    JobFailure send() {
        if (!pdf_) {
            switch (printer_.missing) {
                case Destination::Missing::Default:
                    return JobFailure::NoDefaultPrinter;
                case Destination::Missing::PrintService:
                    return JobFailure::NoPrintService;
                case Destination::Missing::Nothing:
                    break;
            }
            return JobFailure::PrinterStopped;
        }
        // A spool file that could not even be made is no more written whole
        // than one cut short: either way the temporary folder is the cause.
        if (!pdf_->end()) return JobFailure::NotWrittenWhole;
        switch (system_.print(printer_.name, pdf_->pdfFile(), kDocName, labelSheetOptions())) {
            case JobAnswer::Held:
                held_ = true;
                return JobFailure::None;
            case JobAnswer::Taken:
                return JobFailure::None;
            case JobAnswer::Refused:
                return JobFailure::Refused;
            case JobAnswer::Cut:
                break;
        }
        return JobFailure::Cut;
    }

    PrintSystem& system_;
    Destination printer_;
    std::unique_ptr<QTemporaryDir> spoolFolder_;  // declared first: outlives the file in it
    std::unique_ptr<PdfSheet> pdf_;
    JobFailure failure_ = JobFailure::Failed;
    bool held_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<LabelSheet> openLabelSheet() {
    if (installedFactory) return installedFactory();
    return defaultLabelSheet();
}

std::unique_ptr<LabelSheet> defaultLabelSheet(PrintSystem& system) {
    const Destination printer = system.defaultDestination();
    if (printer.name.isEmpty() && printer.missing == Destination::Missing::Nothing)
        return pdfLabelSheet(fallbackPdfPath(QDir::currentPath()));
    auto folder = std::make_unique<QTemporaryDir>();
    const QString spool =
        folder->isValid() ? folder->filePath(QStringLiteral("宛名ラベル.pdf")) : fallbackPdfPath(QDir::tempPath());
    return std::make_unique<PrinterSheet>(system, printer, spool, std::move(folder));
}

std::unique_ptr<LabelSheet> printerLabelSheet(PrintSystem& system, const Destination& printer,
                                              const QString& spoolFile) {
    return std::make_unique<PrinterSheet>(system, printer, QFileInfo(spoolFile).absoluteFilePath(), nullptr);
}

std::unique_ptr<LabelSheet> pdfLabelSheet(const QString& path) {
    return std::make_unique<PdfSheet>(QFileInfo(path).absoluteFilePath());
}

QString fallbackPdfPath(const QString& folder, const QDateTime& when) {
    const QDir dir(folder);
    const QString stem = QStringLiteral("宛名ラベル_") + when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.absoluteFilePath(stem + QStringLiteral(".pdf"));
    // Two jobs within one second must not overwrite the first one's file.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1_%2.pdf").arg(stem).arg(n));
    return path;
}

LabelSheetOverride::LabelSheetOverride(LabelSheetFactory factory) : previous_(std::move(installedFactory)) {
    installedFactory = std::move(factory);
}

LabelSheetOverride::~LabelSheetOverride() { installedFactory = std::move(previous_); }

}  // namespace printing
