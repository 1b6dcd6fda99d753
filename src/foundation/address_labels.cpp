#include "address_labels.h"

#include <database/database.h>
#include <death_register.h>
#include <households.h>
#include <messages/messages.h>
#include <plots.h>
#include <printing/label_sheet.h>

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

void EndLabelJob() {
    if (!job) return;
    const bool ok = job->end();
    const QString pdf = job->pdfFile();
    job.reset();
    if (!ok) {
        printed = PrintedLabels{false, {}, {}};
        messages::exclamation(
            kTitle, pdf.isEmpty() ? QStringLiteral("宛名ラベルを印刷できませんでした。プリンターを確認して下さい")
                                  : QStringLiteral("宛名ラベルをPDFファイルに出力できませんでした。\n") + pdf);
        return;
    }
    if (!pdf.isEmpty())
        messages::exclamation(
            kTitle,
            QStringLiteral("プリンターが設定されていないため、宛名ラベルをPDFファイルに出力しました。\n") + pdf);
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
    EndLabelJob();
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
    EndLabelJob();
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
    for (int n = 1; n <= 4; ++n) job->text(labelX(), lineY(n), lines[n - 1]);
}

}  // namespace 宛名出力
