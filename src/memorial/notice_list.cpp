/*
 * Fills a paged grid with the services of the chosen date range that are due a notice, and prints
 * and marks those notices. For each fill the query first empties the era-text cache, then reads
 * the range boxes, and WriteCells turns each row into cells, the household's part through
 * FillHouseholdCells. The notice run works from the range boxes and not from the grid, and hands
 * the keys of the labelled services on to be marked.
 */
#include "notice_list.h"

#include <address_labels.h>
#include <households.h>
#include <memorial_services.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QPushButton>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

const QString kTitle = QStringLiteral("法要通知");
const QString kNoService = QStringLiteral("法要予定はありません");

// Called while the base class is still being built, when screen->range does not exist yet. The
// pointer is therefore just captured here, and the range is read when a query runs.
widgets::PagedListSettings listSettings(法要通* screen, std::function<void()> beforeFill,
                                        std::function<void(const db::Row&, widgets::RowCells&)> writeCells) {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("檀家NO"), 800, {}},
        {QStringLiteral("檀家名"), 1000, {}},
        {QStringLiteral("俗名"), 1400, {}},
        {QStringLiteral("回忌名"), 1400, {}},
        {QStringLiteral("回忌日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("当主"), 1400, {}},
        {QStringLiteral("住所"), 2500, {}},
        {QStringLiteral("TEL"), 1600, {}},
        {QStringLiteral("備考"), 2500, {}},
    };
    // By date, name and row: services of one date, also of one name in
    // several households, keep one order, so no page skips or repeats one.
    s.keyParts = {{QStringLiteral("tblhoy_kaiki_yymd"), widgets::KeyType::Date},
                  {records::noticeListNameKey, widgets::KeyType::Text},
                  {records::listRowKey, widgets::KeyType::Int64}};
    s.emptySlotPart = 1;
    s.previousPage = widgets::PreviousPageSearch::StopsAtEmptySlot;
    // Columns count from 0, as in WriteCells, so 8 is 備考, the last of the nine.
    s.highlightToColumn = 8;
    s.headerColour = QColor(255, 255, 128);
    s.noRowMessage = kNoService;
    // The query is given the date range alone; leaving out the services not due a notice is this
    // predicate's part.
    s.counts = [](const db::Row& row) { return records::isDueNotice(row); };
    s.pickKeys = &service_widgets::personKeysOfRow;
    // The page key is ignored: every query covers the whole range as the boxes stand at that
    // moment.
    s.query = [screen, beforeFill](db::Database& db, const widgets::PageKey&) {
        beforeFill();
        return records::servicesScheduledBetween(db, screen->range->rangeStartDate(), screen->range->rangeEndDate());
    };
    s.writeCells = std::move(writeCells);
    return s;
}

}  // namespace

// The callbacks capture this before eraTexts_ is constructed, since the base class comes first.
// They must be stored and not run until the constructor is through.
法要通::法要通()
    : RangeServiceList(QStringLiteral("法要通"), QStringLiteral("法要通知"), widgets::DateRangeVariant::法要通,
                       listSettings(
                           this, [this] { eraTexts_.clear(); },
                           [this](const db::Row& row, widgets::RowCells& cells) { WriteCells(row, cells); }),
                       Opening::DoesNotWait) {
    通知 = new QPushButton(QStringLiteral("通知処理"), this);
    通知->setObjectName(QStringLiteral("通知"));
    onClicked(通知, [this] { runNotice(); });
    addTopButton(通知);
}

void 法要通::WriteCells(const db::Row& row, widgets::RowCells& cells) {
    const qint16 no = static_cast<qint16>(row.integer(QStringLiteral("tblhoy_no")));
    cells.set(0, QString::number(no));
    cells.set(1, row.text(QStringLiteral("tblhoy_danknameg")));
    cells.set(2, row.text(QStringLiteral("tblhoy_zokunameg")));
    cells.set(3, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(4, eraTexts_.text(row.date(QStringLiteral("tblhoy_kaiki_yymd"))));
    FillHouseholdCells(row, cells);
}

void 法要通::FillHouseholdCells(const db::Row& row, widgets::RowCells& cells) {
    // A null household number means the row has no household. The message is shown and cells 5 to
    // 8 are left unset, while the service's own cells 0 to 4 stand.
    if (row.isNull(QStringLiteral("tbldnk_no1"))) {
        service_widgets::sayHouseholdMissing(*this);
        return;
    }
    cells.set(5, row.text(QStringLiteral("tbldnk_toshug")));
    cells.set(6, row.text(QStringLiteral("tbldnk_jyusho1")));
    cells.set(7, row.text(QStringLiteral("tbldnk_tel")), Qt::AlignLeft | Qt::AlignVCenter);
    const QString remarks = row.text(QStringLiteral("tbldnk_bikou"));
    if (!remarks.isEmpty()) cells.set(8, remarks);
}

// Labels first, then the marking of exactly the services that got one: a
// job that failed, or printed nothing, marks nothing.
void 法要通::runNotice() {
    // The range is read once, so that printing and marking work on the same dates even if the
    // boxes change in between.
    const QDate start = range->rangeStartDate();
    const QDate end = range->rangeEndDate();
    const 宛名出力::PrintedLabels printed = 宛名出力::PrintAddressLabels(start, end, 宛名出力::MemorialNoticeLabels);
    if (!printed.succeeded || printed.services.empty()) return;
    std::vector<records::ServiceKey> labelled;
    for (const 宛名出力::LabelledService& s : printed.services)
        labelled.push_back({s.tblhoy_no, s.tblhoy_zokunameg, s.tblhoy_kaiki_yymd.value_or(QDate())});
    db::Database db;
    // Labels are already printed at this point; a false result from the marking is reported with
    // the same text as an empty list.
    if (!records::markServicesNoticed(db, start, end, labelled, QDate::currentDate())) exclaim(kNoService);
}
