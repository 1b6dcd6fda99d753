#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "print_system.h"

namespace printing {

// Why a job did not print.
enum class JobFailure {
    None,
    Failed,            // the job could not start, or was cancelled
    NotWrittenWhole,   // its PDF file could not be written whole (a full disk, a lost drive)
    Refused,           // the print system made no job of it
    Cut,               // the print system did not get the whole document
    PrinterStopped,    // the print system reports the printer stopped: nothing was sent
    NoDefaultPrinter,  // printers are set up, but none is the default (or it is gone): nothing was sent
    NoPrintService,    // the print service set up does not answer: nothing was sent
};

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
    // How tall a line of text prints at that size (the font's ascent and
    // descent), in millimetres.
    virtual double lineHeightMm(double points) const = 0;
    virtual void newPage() = 0;
    // Ends the job. False when it failed or was cancelled: nothing of it
    // counts as printed, and a PDF file of it is removed. A printer job
    // succeeds only when the print system took the whole document. A sheet
    // destroyed without end() is abandoned: nothing is sent, and a PDF file
    // is removed.
    virtual bool end() = 0;
    // After a failed end(): why.
    virtual JobFailure failure() const { return JobFailure::Failed; }
    // After a successful end(): the print system took the job whole but
    // holds it until someone releases it at the printer.
    virtual bool held() const { return false; }
    // The PDF file the job writes, as an absolute path: in place of a
    // printer, or the one a printer job hands to the print system (removed
    // when the job ends); empty when the job writes none.
    virtual QString pdfFile() const = 0;
    // The print system's destination of a printer job; empty for a PDF
    // written in place of a printer.
    virtual QString printerName() const { return {}; }
};

// The program's output: the factory a test installed, or else
// defaultLabelSheet() for the system's default printer.
std::unique_ptr<LabelSheet> openLabelSheet();

// A job on the print system's default destination, asked for when the job
// opens; with no printer set up at all a PDF file in the current folder
// named like "宛名ラベル_20240131_093000.pdf". A default that is missing
// although printing is set up fails the job without sending anything.
std::unique_ptr<LabelSheet> defaultLabelSheet(PrintSystem& system = printSystem());

// A job on printer: the sheets are written as a PDF to spoolFile (replacing a
// file already there) and handed to the print system by end(), with
// labelSheetOptions(). A stopped or missing printer gets nothing. The file
// is removed when the job ends.
std::unique_ptr<LabelSheet> printerLabelSheet(PrintSystem& system, const Destination& printer,
                                              const QString& spoolFile);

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
