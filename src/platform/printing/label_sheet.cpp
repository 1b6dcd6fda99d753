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
#include <QPrinter>

namespace printing {

namespace {

LabelSheetFactory installedFactory;

constexpr double kMillimetresPerInch = 25.4;

// One job, either on a printer or as a PDF file. The painter works in device
// pixels with its origin at the paper's corner (full page, no margins);
// millimetres are converted here from the device's resolution rather than
// by scaling the painter, because a scaled painter would scale the font's
// point size as well.
//
// A PDF file is written by a QPdfWriter into a file this sheet holds: the
// writer does not report a failed write, and a file that could not be
// written whole must not count as printed.
class PrinterSheet : public LabelSheet {
public:
    PrinterSheet(const QPrinterInfo& printer, const QString& pdfPath) : pdfPath_(pdfPath) {
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        if (pdfPath_.isEmpty()) {
            printer_ = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
            printer_->setDocName(QStringLiteral("宛名印刷"));
            printer_->setFullPage(true);
            printer_->setPageLayout(a4);
            device_ = printer_.get();
        } else {
            file_.setFileName(pdfPath_);
            if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                failed_ = true;
                return;
            }
            pdf_ = std::make_unique<QPdfWriter>(&file_);
            pdf_->setTitle(QStringLiteral("宛名印刷"));
            pdf_->setResolution(1200);
            pdf_->setPageLayout(a4);
            device_ = pdf_.get();
        }
        if (!painter_.begin(device_)) {
            failed_ = true;
            return;
        }
        painter_.setPen(Qt::black);
        pixelsPerMm_ = device_->logicalDpiY() / kMillimetresPerInch;
    }

    ~PrinterSheet() override {
        if (ended_) return;
        if (painter_.isActive()) {
            if (printer_) printer_->abort();
            painter_.end();
        }
        removePdf();
    }

    void text(double xMm, double yMm, const QString& text, double points) override {
        if (failed_) return;
        painter_.setFont(font(points));
        const double ascent = QFontMetricsF(painter_.font(), device_).ascent();
        painter_.drawText(QPointF(xMm * pixelsPerMm_, yMm * pixelsPerMm_ + ascent), text);
    }

    double widthMm(const QString& text, double points) const override {
        if (!device_) return 0;
        return QFontMetricsF(font(points), device_).horizontalAdvance(text) / pixelsPerMm_;
    }

    void newPage() override {
        if (failed_) return;
        if (!device_->newPage()) failed_ = true;
    }

    bool end() override {
        if (ended_) return !failed_;
        ended_ = true;
        if (painter_.isActive() && !painter_.end()) failed_ = true;
        if (printer_) {
            const QPrinter::PrinterState state = printer_->printerState();
            if (state == QPrinter::Aborted || state == QPrinter::Error) failed_ = true;
        }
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

    bool writeFailed() const override { return writeFailed_; }

    QString pdfFile() const override { return pdfPath_; }

private:
    static QFont font(double points) {
        QFont f(QStringLiteral("Noto Sans CJK JP"));
        f.setPointSizeF(points);
        return f;
    }

    void removePdf() {
        if (pdfPath_.isEmpty()) return;
        file_.close();
        QFile::remove(pdfPath_);
    }

    std::unique_ptr<QPrinter> printer_;
    QFile file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    QString pdfPath_;
    double pixelsPerMm_ = 1;
    bool failed_ = false;
    bool writeFailed_ = false;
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
