#pragma once

#include <QDateTime>
#include <QPrinterInfo>
#include <QString>
#include <functional>
#include <memory>

namespace printing {

// A print job of A4 portrait pages on which texts are placed in millimetres.
//
// Coordinates are measured from the top-left corner of the paper, not of the
// printer's printable area: a sheet of pre-cut labels is laid out on the
// paper, so a position must not move with the margins of whichever printer
// is the default. Every text is black, in a Japanese font, at the size given
// in points (10 unless a line had to be set smaller to fit), and its top-left
// corner (the top of the line, not its baseline) lies at (x, y).
class LabelSheet {
public:
    static constexpr double kTextPoints = 10;

    virtual ~LabelSheet() = default;

    virtual void text(double xMm, double yMm, const QString& text, double points) = 0;
    // How wide the text prints at that size, in millimetres.
    virtual double widthMm(const QString& text, double points) const = 0;
    virtual void newPage() = 0;
    // Ends the job. False when it failed or was cancelled: nothing of it
    // counts as printed, and a PDF file of it is removed. A sheet destroyed
    // without end() is abandoned: the job is aborted where the printer allows
    // it, and a PDF file is removed.
    virtual bool end() = 0;
    // After a failed end(): the PDF file was begun but could not be written
    // whole (a full disk, a lost drive).
    virtual bool writeFailed() const { return false; }
    // The PDF file written in place of a printer, as an absolute path; empty
    // when the job goes to a printer.
    virtual QString pdfFile() const = 0;
};

// The program's output: the factory a test installed, or else
// defaultLabelSheet() for the system's default printer.
std::unique_ptr<LabelSheet> openLabelSheet();

// A job on the given printer; a null printer (none set up) gives a PDF file
// in the current folder named like "宛名ラベル_20240131_093000.pdf".
std::unique_ptr<LabelSheet> defaultLabelSheet(const QPrinterInfo& printer = QPrinterInfo::defaultPrinter());

// A job written as a PDF file at path (replacing a file already there).
std::unique_ptr<LabelSheet> pdfLabelSheet(const QString& path);

// The name a PDF written in place of a printer gets in folder: stamped with
// the time, and never one of a file already there.
QString fallbackPdfPath(const QString& folder, const QDateTime& when = QDateTime::currentDateTime());

using LabelSheetFactory = std::function<std::unique_ptr<LabelSheet>()>;

// Replaces what openLabelSheet() opens while it exists (tests: a failing job,
// a PDF at a chosen path, a recorder); the previous factory comes back when
// it goes.
class LabelSheetOverride {
public:
    explicit LabelSheetOverride(LabelSheetFactory factory);
    ~LabelSheetOverride();
    LabelSheetOverride(const LabelSheetOverride&) = delete;
    LabelSheetOverride& operator=(const LabelSheetOverride&) = delete;

private:
    LabelSheetFactory previous_;
};

}  // namespace printing
