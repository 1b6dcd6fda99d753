#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace printing {

// Job options by the print system's own names ("sides", "one-sided").
using JobOptions = std::vector<std::pair<QString, QString>>;

// What a label sheet needs, whatever the queue's defaults: one side of A4 a
// sheet, upright, at its own size. A queue that prints two-sided puts label
// 13 on the back of sheet 1, a two-up one shrinks two sheets onto one, a
// landscape one turns the labels over, and one that fits pages to its
// printable area moves every label by its margins.
const JobOptions& labelSheetOptions();

// The default destination as the print system reports it before a job.
struct Destination {
    QString name;  // empty: no printer (see missing)
    // Stopped: an error (a missing backend) or someone paused it. A job
    // would only wait in its queue, so none is sent.
    bool stopped = false;
    // Why there is no name although printing is set up. Then no PDF stands
    // in for the printer: the user expects paper, and a notice run would
    // mark its rows as if it had been printed.
    enum class Missing {
        Nothing,       // no name: no printer is set up at all
        Default,       // the print system has printers, but no default that exists
        PrintService,  // a print service is set up but does not answer
    };
    Missing missing = Missing::Nothing;
};

// The print system's answer to a job.
enum class JobAnswer {
    Taken,    // the whole document is in the print system's hands
    Held,     // taken whole, but the queue holds it until someone releases it
    Refused,  // no job was made (the queue rejects jobs, the printer is gone)
    Cut,      // the document did not reach the job whole; the job was cancelled
};

// The calls this program makes of the print system.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual Destination defaultDestination() = 0;
    // Hands pdfFile to printer as one job of one document.
    virtual JobAnswer print(const QString& printer, const QString& pdfFile, const QString& title,
                            const JobOptions& options) = 0;
};

// The double a test installed, or else the system's CUPS scheduler.
PrintSystem& printSystem();

// Test double: while one exists, printSystem() is this one. It reports
// `destination` and answers every job with `answer`, recording what it was
// given.
class PrintSystemDouble : public PrintSystem {
public:
    PrintSystemDouble();
    ~PrintSystemDouble() override;
    PrintSystemDouble(const PrintSystemDouble&) = delete;
    PrintSystemDouble& operator=(const PrintSystemDouble&) = delete;

    struct Job {
        QString printer;
        QString title;
        JobOptions options;
        QByteArray document;  // the file's bytes when it was handed over
    };

    Destination destination{QStringLiteral("labels"), false};
    JobAnswer answer = JobAnswer::Taken;
    std::vector<Job> jobs;
    int destinationAsked = 0;

    Destination defaultDestination() override;
    JobAnswer print(const QString& printer, const QString& pdfFile, const QString& title,
                    const JobOptions& options) override;

private:
    PrintSystem* previous_;
};

}  // namespace printing
