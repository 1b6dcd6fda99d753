#include "address_labels.h"

#include <database/database.h>
#include <households.h>
#include <memorial_services.h>
#include <messages/messages.h>
#include <plots.h>
#include <printing/label_sheet.h>

#include <QTextBoundaryFinder>
#include <cmath>
#include <memory>
#include <utility>

namespace 宛名出力 {

qint16 LabelCounter = 0;
qint16 LabelColumn = 0;
qint16 LabelHouseholdNo = 0;
QString LabelPostalCode;
QString LabelHeadName;
QString LabelAddress1;
QString LabelAddress2;

namespace {

const QString kTitle = QStringLiteral("宛名印刷");
constexpr qint16 kLabelsPerSheet = 12;

// The job of the current PrintAddressLabels: opened with its first label, so
// that a range without labels starts no job and writes no file.
std::unique_ptr<printing::LabelSheet> job;
PrintedLabels printed;

// Position of line n (1 to 4) of the current label, in millimetres.
double labelX() { return 25.0 + 83.8 * LabelColumn; }
double lineY(int n) {
    const int m = LabelColumn == 0 ? LabelCounter : LabelCounter - 1;
    return 43.2 * m / 2 + 5 * n;
}

// The labels are one column step (83.8 mm) wide and centred on the paper, so
// a label's text starts 3.8 mm inside its left edge; a line keeps as much
// room to the right edge, which leaves it 76.2 mm.
constexpr double kLineWidthMm = 83.8 - 2 * 3.8;
constexpr double kLinePitchMm = 5;
// Below this a line on a label is hard to read; a longer line breaks.
constexpr double kSmallestPoints = 7;
// The six rows of labels are centred on the paper as the columns are: the
// first label's top edge lies (297 - 6 x 43.2) / 2 = 18.9 mm down, 7.7 mm
// above its line 1 (26.6 mm). The rest of its height is room for rows.
constexpr double kLabelHeightMm = 43.2;
constexpr double kRoomBelowLine1Mm = kLabelHeightMm - (kLabelHeightMm / 2 + 5 - (297 - 6 * kLabelHeightMm) / 2);

// One printed row of a label: its offset below line 1, its size and text.
struct LabelRow {
    double offsetMm;
    double points;
    QString text;
};

// The grapheme boundaries of text, so that a break never splits a character
// (a surrogate pair, a base with its voicing mark).
std::vector<qsizetype> characterEnds(const QString& text) {
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(at);
    return ends;
}

// The pieces of a line too long at the smallest size: as many characters as
// fit on each.
QStringList breakLine(const printing::LabelSheet& sheet, const QString& text) {
    QStringList pieces;
    qsizetype from = 0, fits = 0;
    for (qsizetype end : characterEnds(text)) {
        if (fits > from && sheet.widthMm(text.mid(from, end - from), kSmallestPoints) > kLineWidthMm) {
            pieces << text.mid(from, fits - from);
            from = fits;
        }
        fits = end;
    }
    if (fits > from) pieces << text.mid(from, fits - from);
    return pieces;
}

// Lays the four label texts out in rows: a line that fits keeps its place
// at the full size; a longer one is set smaller until it fits, and one still
// too long at the smallest size breaks onto the line below, moving the lines
// under it down by one. Every row that ends inside the label is printed;
// where the label is full the rows are cut, and the last one printed ends in
// "…" so that the cut shows.
std::vector<LabelRow> layOutLabel(const printing::LabelSheet& sheet, const QString (&lines)[4]) {
    constexpr double full = printing::LabelSheet::kTextPoints;
    std::vector<LabelRow> rows;
    for (const QString& line : lines) {
        const double wide = sheet.widthMm(line, full);
        if (wide <= kLineWidthMm) {
            rows.push_back({kLinePitchMm * rows.size(), full, line});
            continue;
        }
        double points = std::floor(full * kLineWidthMm / wide * 10) / 10;
        while (points >= kSmallestPoints && sheet.widthMm(line, points) > kLineWidthMm) points -= 0.1;
        if (points >= kSmallestPoints) {
            rows.push_back({kLinePitchMm * rows.size(), points, line});
            continue;
        }
        for (const QString& piece : breakLine(sheet, line))
            rows.push_back({kLinePitchMm * rows.size(), kSmallestPoints, piece});
    }
    size_t fit = 0;
    while (fit < rows.size() && rows[fit].offsetMm + sheet.lineHeightMm(rows[fit].points) <= kRoomBelowLine1Mm) ++fit;
    if (fit < rows.size()) {
        rows.resize(fit);
        LabelRow& last = rows.back();
        const QString cut = QStringLiteral("…");
        std::vector<qsizetype> ends = characterEnds(last.text);
        qsizetype keep = last.text.size();
        while (keep > 0 && sheet.widthMm(last.text.left(keep) + cut, last.points) > kLineWidthMm) {
            ends.pop_back();
            keep = ends.empty() ? 0 : ends.back();
        }
        last.text = last.text.left(keep) + cut;
    }
    return rows;
}

// What the user is told of a job that did not print. unmarked says what the
// caller leaves unmarked, with the print system's refusals (empty when the
// caller marks nothing).
QString failureText(const printing::LabelSheet& sheet, const QString& unmarked) {
    const QString printer = sheet.printerName();
    const QString check = unmarked + QStringLiteral("プリンターを確認して下さい");
    switch (sheet.failure()) {
        case printing::JobFailure::NotWrittenWhole:
            return QStringLiteral("宛名ラベルのファイルを書き込めませんでした。ディスクの空きを確認して下さい\n") +
                   sheet.pdfFile();
        case printing::JobFailure::Refused:
            return QStringLiteral("プリンター「%1」が宛名ラベルの印刷を受け付けませんでした。").arg(printer) + check;
        case printing::JobFailure::Cut:
            return QStringLiteral("宛名ラベルをプリンター「%1」に送り切れず、印刷を取り消しました。").arg(printer) +
                   check;
        case printing::JobFailure::PrinterStopped:
            return QStringLiteral("プリンター「%1」が停止しているため、宛名ラベルを印刷しませんでした。").arg(printer) +
                   check;
        case printing::JobFailure::NoDefaultPrinter:
            return QStringLiteral("通常使うプリンターが見つからないため、宛名ラベルを印刷しませんでした。") + check;
        case printing::JobFailure::NoPrintService:
            return QStringLiteral("印刷サービスに接続できないため、宛名ラベルを印刷しませんでした。") + check;
        default:
            if (printer.isEmpty() && !sheet.pdfFile().isEmpty())
                return QStringLiteral("宛名ラベルをPDFファイルに出力できませんでした。\n") + sheet.pdfFile();
            return QStringLiteral("宛名ラベルを印刷できませんでした。プリンターを確認して下さい");
    }
}

void EndLabelJob(const QString& unmarked) {
    if (!job) return;
    const std::unique_ptr<printing::LabelSheet> ended = std::move(job);
    if (!ended->end()) {
        printed = PrintedLabels{false, {}, {}};
        messages::exclamation(kTitle, failureText(*ended, unmarked));
        return;
    }
    // Held jobs print only once released: without a word nobody would.
    if (ended->held())
        messages::exclamation(kTitle,
                              QStringLiteral("宛名ラベルをプリンター「%1」に送りましたが、印刷は保留されています。"
                                             "プリンターで保留を解除して下さい")
                                  .arg(ended->printerName()));
    if (ended->printerName().isEmpty() && !ended->pdfFile().isEmpty())
        messages::exclamation(
            kTitle, QStringLiteral("プリンターが設定されていないため、宛名ラベルをPDFファイルに出力しました。\n") +
                        ended->pdfFile());
}

// Leaves no job open behind a walk that an error broke off.
struct JobScope {
    JobScope() {
        job.reset();
        printed = {};
    }
    ~JobScope() {
        job.reset();
        printed = {};
    }
};

}  // namespace

PrintedLabels PrintAddressLabels(const QDate& StartDate, const QDate& EndDate, qint16 LabelKind) {
    // The sheet itself is A4, in millimetres, with its text at 10 points.
    JobScope scope;
    LabelCounter = 0;
    LabelColumn = 1;
    if (LabelKind == MemorialNoticeLabels)
        PrintMemorialNoticeLabels(StartDate, EndDate);
    else
        PrintFeeNoticeLabels(StartDate, EndDate);
    return std::exchange(printed, {});
}

void PrintMemorialNoticeLabels(const QDate& StartDate, const QDate& EndDate) {
    db::Database db;
    const bool found =
        records::walkServicesByScheduledDate(db, StartDate, EndDate, [](const records::MemorialService& s) {
            if (s.tblhoy_kaiki_s != records::PerformedFlag::NotPerformed ||
                s.tblhoy_kaiki_rs != records::BookedFlag::NotBooked ||
                s.tblhoy_tsuchi_s != records::NoticeFlag::NotNoticed)
                return;
            LabelHouseholdNo = s.tblhoy_no;
            if (!LoadLabelAddress()) return;
            PrintLabel();
            printed.services.push_back({s.tblhoy_no, s.tblhoy_zokunameg, s.tblhoy_kaiki_yymd});
        });
    if (!found) {
        messages::exclamation(kTitle, QStringLiteral("法要予定はありません"));
        return;
    }
    // A notice run marks only the services that got a label.
    EndLabelJob(QStringLiteral("法要は通知済みにしていません。"));
}

void PrintFeeNoticeLabels(const QDate& StartDate, const QDate& EndDate) {
    db::Database db;
    // Every plot of the range, also one tied to no household or disposed.
    const bool found = records::walkPlotsByNextBilling(db, StartDate, EndDate, [](const records::GravePlot& p) {
        LabelHouseholdNo = p.tblhak_dnk_no;
        if (!LoadLabelAddress()) return;
        PrintLabel();
        printed.plots.push_back(p.tblhak_no);
    });
    if (!found) {
        messages::exclamation(kTitle, QStringLiteral("管理費通知予定はありません"));
        return;
    }
    EndLabelJob({});
}

bool LoadLabelAddress() {
    db::Database db;
    const std::optional<records::Household> household = records::findHousehold(db, LabelHouseholdNo, 0);
    if (!household) {
        messages::exclamation(kTitle, QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい"));
        return false;
    }
    LabelPostalCode = household->tbldnk_yubin;
    LabelHeadName = household->tbldnk_toshug;
    LabelAddress1 = household->tbldnk_jyusho1;
    LabelAddress2 = household->tbldnk_jyusho2;
    return true;
}

void PrintLabel() {
    if (!job) job = printing::openLabelSheet();
    if (++LabelCounter > kLabelsPerSheet) {
        job->newPage();
        LabelCounter = 1;
    }
    LabelColumn = LabelColumn == 0 ? 1 : 0;
    const QString lines[] = {LabelPostalCode, LabelHeadName, LabelAddress1, LabelAddress2};
    for (const LabelRow& row : layOutLabel(*job, lines))
        job->text(labelX(), lineY(1) + row.offsetMm, row.text, row.points);
}

}  // namespace 宛名出力
