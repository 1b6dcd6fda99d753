#include "label_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace printing {

namespace {

LabelSheetFactory installedFactory;

constexpr double kMillimetresPerInch = 25.4;

// One QPrinter job, either on a printer or as a PDF file. The painter works
// in device pixels with its origin at the paper's corner (full-page mode);
// millimetres are converted here from the device's resolution rather than
// by scaling the painter, because a scaled painter would scale the font's
// point size as well.
class PrinterSheet : public LabelSheet {
public:
    PrinterSheet(const QPrinterInfo& printer, const QString& pdfPath)
        : printer_(printer, QPrinter::HighResolution), pdfPath_(pdfPath) {
        if (!pdfPath_.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(pdfPath_);
        }
        printer_.setDocName(QStringLiteral("宛名印刷"));
        printer_.setFullPage(true);
        printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        if (!painter_.begin(&printer_)) {
            failed_ = true;
            return;
        }
        QFont font(QStringLiteral("Noto Sans CJK JP"));
        font.setPointSizeF(10);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        ascent_ = QFontMetricsF(painter_.font(), &printer_).ascent();
        pixelsPerMm_ = printer_.resolution() / kMillimetresPerInch;
    }

    ~PrinterSheet() override {
        if (ended_) return;
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
        }
        if (!pdfPath_.isEmpty()) QFile::remove(pdfPath_);
    }

    void text(double xMm, double yMm, const QString& text) override {
        if (failed_) return;
        painter_.drawText(QPointF(xMm * pixelsPerMm_, yMm * pixelsPerMm_ + ascent_), text);
    }

    void newPage() override {
        if (failed_) return;
        if (!printer_.newPage()) failed_ = true;
    }

    bool end() override {
        if (ended_) return !failed_;
        ended_ = true;
        if (painter_.isActive() && !painter_.end()) failed_ = true;
        const QPrinter::PrinterState state = printer_.printerState();
        if (state == QPrinter::Aborted || state == QPrinter::Error) failed_ = true;
        if (failed_ && !pdfPath_.isEmpty()) QFile::remove(pdfPath_);
        return !failed_;
    }

    QString pdfFile() const override { return pdfPath_; }

private:
    QPrinter printer_;
    QPainter painter_;
    QString pdfPath_;
    double ascent_ = 0;
    double pixelsPerMm_ = 1;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<LabelSheet> openLabelSheet() {
    if (installedFactory) return installedFactory();
    return defaultLabelSheet();
}

std::unique_ptr<LabelSheet> defaultLabelSheet(const QPrinterInfo& printer) {
    if (printer.isNull()) return pdfLabelSheet(fallbackPdfPath(QDir::currentPath()));
    return std::make_unique<PrinterSheet>(printer, QString());
}

std::unique_ptr<LabelSheet> pdfLabelSheet(const QString& path) {
    return std::make_unique<PrinterSheet>(QPrinterInfo(), QFileInfo(path).absoluteFilePath());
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
