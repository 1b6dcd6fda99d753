#include "print_system.h"

#include <cups/cups.h>

#include <QFile>
#include <algorithm>

namespace printing {

namespace {

PrintSystem* installed = nullptr;

// The CUPS scheduler the library finds (CUPS_SERVER, client.conf, or the
// machine's own) and its default destination (the user's lpoptions first).
class CupsPrintSystem : public PrintSystem {
public:
    Destination defaultDestination() override {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest) return withoutDefault();
        Destination out;
        out.name = QString::fromUtf8(dest->name);
        const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        out.stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
        cupsFreeDests(1, dest);
        return out;
    }

    JobAnswer print(const QString& printer, const QString& pdfFile, const QString& title,
                    const JobOptions& options) override {
        // Read whole before the job is made: a read that failed half-way
        // through the upload would leave a cut document in the queue.
        QFile file(pdfFile);
        if (!file.open(QIODevice::ReadOnly)) return JobAnswer::Cut;
        const QByteArray document = file.readAll();
        if (file.error() != QFileDevice::NoError || document.size() != file.size() || document.isEmpty())
            return JobAnswer::Cut;

        const QByteArray name = printer.toUtf8();
        const QByteArray docName = title.toUtf8();
        int count = 0;
        cups_option_t* given = nullptr;
        for (const auto& [key, value] : options)
            count = cupsAddOption(key.toUtf8().constData(), value.toUtf8().constData(), count, &given);
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), docName.constData(), count, given);
        cupsFreeOptions(count, given);
        if (job == 0) return JobAnswer::Refused;

        if (!send(name, job, docName, document)) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
            return JobAnswer::Cut;
        }
        return held(name, job) ? JobAnswer::Held : JobAnswer::Taken;
    }

private:
    // The library answers "no default" alike when the scheduler has none and
    // when it cannot be reached, so the scheduler is asked again.
    static Destination withoutDefault() {
        Destination none;
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
        if (!http) {
            if (printServiceSetUp()) none.missing = Destination::Missing::PrintService;
            return none;
        }
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http, &dests);
        // A scheduler without printers answers "not found"; one that answers
        // with another error has not said that no printer is set up.
        const ipp_status_t answer = cupsLastError();
        const bool listed =
            count > 0 || answer <= IPP_STATUS_OK_EVENTS_COMPLETE || answer == IPP_STATUS_ERROR_NOT_FOUND;
        cupsFreeDests(count, dests);
        httpClose(http);
        if (!listed)
            none.missing = Destination::Missing::PrintService;
        else if (count > 0)
            none.missing = Destination::Missing::Default;
        return none;
    }

    // The library falls back to localhost on the standard port when nothing
    // names a scheduler and the machine's own socket is absent: a machine
    // without a print service. Anything else was set up by someone.
    static bool printServiceSetUp() {
        constexpr int kStandardPort = 631;
        return !qEnvironmentVariableIsEmpty("CUPS_SERVER") || qstrcmp(cupsServer(), "localhost") != 0 ||
               ippPort() != kStandardPort;
    }

    // A queue whose default holds every job keeps it until someone releases it.
    static bool held(const QByteArray& printer, int job) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
        bool isHeld = false;
        for (int i = 0; i < count; ++i)
            if (jobs[i].id == job) isHeld = jobs[i].state == IPP_JSTATE_HELD;
        cupsFreeJobs(count, jobs);
        return isHeld;
    }

    // True only when the scheduler confirmed the whole document.
    static bool send(const QByteArray& printer, int job, const QByteArray& docName, const QByteArray& document) {
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, docName.constData(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE)
            return false;
        constexpr qsizetype chunk = 64 * 1024;
        for (qsizetype at = 0; at < document.size(); at += chunk) {
            const size_t length = size_t(std::min(chunk, document.size() - at));
            if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData() + at, length) != HTTP_STATUS_CONTINUE)
                return false;
        }
        return cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
};

}  // namespace

const JobOptions& labelSheetOptions() {
    static const JobOptions options = {
        {QStringLiteral("media"), QStringLiteral("A4")},
        {QStringLiteral("sides"), QStringLiteral("one-sided")},
        {QStringLiteral("orientation-requested"), QStringLiteral("3")},  // portrait
        {QStringLiteral("number-up"), QStringLiteral("1")},
        {QStringLiteral("copies"), QStringLiteral("1")},  // a queue defaulting to more would print each label again
        {QStringLiteral("fit-to-page"), QStringLiteral("false")},
        {QStringLiteral("print-scaling"), QStringLiteral("none")},
    };
    return options;
}

PrintSystem& printSystem() {
    static CupsPrintSystem cups;
    return installed ? *installed : cups;
}

PrintSystemDouble::PrintSystemDouble() : previous_(installed) { installed = this; }

PrintSystemDouble::~PrintSystemDouble() { installed = previous_; }

Destination PrintSystemDouble::defaultDestination() {
    ++destinationAsked;
    return destination;
}

JobAnswer PrintSystemDouble::print(const QString& printer, const QString& pdfFile, const QString& title,
                                   const JobOptions& options) {
    QFile file(pdfFile);
    file.open(QIODevice::ReadOnly);
    jobs.push_back({printer, title, options, file.readAll()});
    return answer;
}

}  // namespace printing
