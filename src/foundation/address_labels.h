#pragma once

#include <record_values.h>

#include <QDate>
#include <QString>
#include <vector>

// 宛名出力: address labels on A4 sheets of twelve (two columns of six), one
// for each memorial service due a notice in a range of dates, or one for each
// grave whose next management-fee billing falls in the range. The labels go
// to the default printer, or with none set up to a PDF file in the current
// folder (see printing::LabelSheet); nothing is written to the database.
namespace 宛名出力 {

// LabelKind: memorial-service notices; any other value prints fee notices.
inline constexpr qint16 MemorialNoticeLabels = 1;

// The key of a memorial service (idxhoy_hohyo) that got a label.
struct LabelledService {
    qint16 tblhoy_no = 0;
    QString tblhoy_zokunameg;
    records::OptionalDate tblhoy_kaiki_yymd;
    bool operator==(const LabelledService&) const = default;
};

// What a job printed, so that a caller that marks rows marks exactly those.
struct PrintedLabels {
    // False when the job failed or was cancelled, or the print system did not
    // take it whole (the user has been told): then no row counts as labelled
    // and both lists are empty.
    bool succeeded = true;
    std::vector<LabelledService> services;  // memorial-service notices, in print order
    std::vector<qint16> plots;              // fee notices: tblhak_no, in print order
};

// Prints the labels of the range. A row whose household is missing is
// reported and gets no label; its position is left for the next label.
// Throws db::DatabaseError when the database fails; the job is then
// abandoned.
PrintedLabels PrintAddressLabels(const QDate& StartDate, const QDate& EndDate, qint16 LabelKind);

// The module's state, kept between jobs (texts start empty, numbers 0).
extern qint16 LabelCounter;      // labels used on the current sheet, 0 to 12
extern qint16 LabelColumn;       // column of the last label printed: 0 left, 1 right
extern qint16 LabelHouseholdNo;  // household whose address the next label takes
extern QString LabelPostalCode;  // line 1: tbldnk_yubin
extern QString LabelHeadName;    // line 2: tbldnk_toshug
extern QString LabelAddress1;    // line 3: tbldnk_jyusho1
extern QString LabelAddress2;    // line 4: tbldnk_jyusho2

// The steps of a job, called by PrintAddressLabels within one job.
void PrintMemorialNoticeLabels(const QDate& StartDate, const QDate& EndDate);
void PrintFeeNoticeLabels(const QDate& StartDate, const QDate& EndDate);
// Reads household (LabelHouseholdNo, 0) into the four label texts. False,
// after the message, when there is no such household; the texts keep what
// they held.
bool LoadLabelAddress();
// Prints the four label texts at the next position, starting a new sheet
// after twelve.
void PrintLabel();

}  // namespace 宛名出力
