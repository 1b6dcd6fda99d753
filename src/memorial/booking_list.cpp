/*
 * Configures and fills a paged list of services that are booked but not yet performed. The
 * constructor hands the base class one settings record with the columns, the paging key, the query
 * and the callbacks, and the base drives the list through them. A row to be shown goes to
 * WriteCells, which sets the service's own cells and ends with FillHouseholdCells for the two
 * cells that need the household row. Column order in listSettings must match the cell numbers used
 * in both methods.
 */
#include "booking_list.h"

#include <households.h>
#include <memorial_services.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QPushButton>

#include "service_texts.h"
#include "service_widgets.h"

namespace {

const QString kTitle = QStringLiteral("法要 予定");

// These settings are built before the base class is constructed, so `screen` is only captured
// here; its range is read when the query runs.
widgets::PagedListSettings listSettings(法要一* screen,
                                        std::function<void(const db::Row&, widgets::RowCells&)> writeCells) {
    widgets::PagedListSettings s;
    s.title = kTitle;
    s.columns = {
        {QStringLiteral("予約日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("開始時間"), kStartTimeTwips, {}},
        {QStringLiteral("檀家名"), 1000, {}},
        {QStringLiteral("檀家NO"), 800, {}},
        {QStringLiteral("俗名"), 1400, {}},
        {QStringLiteral("回忌名"), 1400, {}},
        {QStringLiteral("回忌日"), widgets::kEraDateTwips, {}},
        {QStringLiteral("場所"), 1000, {}},
        {QStringLiteral("施主"), 1400, {}},
        {QStringLiteral("住所"), 2500, {}},
        {QStringLiteral("TEL"), 1600, {}},
        {QStringLiteral("備考"), 2500, {}},
        {QString(), -1, {}},
    };
    // Many households book the same hour (a joint service): the rowid finds
    // each page's first booking among them again.
    s.keyParts = {{QStringLiteral("tblhoy_kaiki_rymd"), widgets::KeyType::Date},
                  {records::bookingListHalfDayKey, widgets::KeyType::Text},
                  {records::bookingListHourKey, widgets::KeyType::Int16},
                  {records::listRowKey, widgets::KeyType::Int64}};
    s.emptySlotPart = 1;
    s.previousPage = widgets::PreviousPageSearch::StopsAtEmptySlot;
    // Date, half-day and hour, without the rowid in part 3, which differs even between bookings of
    // the same slot.
    s.previousPageStopParts = {0, 1, 2};
    s.highlightToColumn = 11;
    s.counts = [](const db::Row& row) { return records::isBookedNotPerformed(row); };
    s.pickKeys = &service_widgets::personKeysOfRow;
    // A later page reads from its key's date on.
    s.query = [screen](db::Database& db, const widgets::PageKey& key) {
        return records::bookedServices(db, key.value(0).toDate(), screen->range->rangeEndDate());
    };
    s.writeCells = std::move(writeCells);
    return s;
}

}  // namespace

法要一::法要一()
    : RangeServiceList(
          QStringLiteral("法要一"), QStringLiteral("法要予定"), widgets::DateRangeVariant::法要一,
          listSettings(this, [this](const db::Row& row, widgets::RowCells& cells) { WriteCells(row, cells); }),
          Opening::Waits) {}

void 法要一::WriteCells(const db::Row& row, widgets::RowCells& cells) {
    const qint16 no = static_cast<qint16>(row.integer(QStringLiteral("tblhoy_no")));
    cells.set(0, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_rymd"))));
    cells.set(1, startTimeText(row.text(QStringLiteral("tblhoy_kaiki_ampm")),
                               static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_hour"))),
                               static_cast<qint16>(row.integer(QStringLiteral("tblhoy_kaiki_mint")))));
    cells.set(2, row.text(QStringLiteral("tblhoy_danknameg")));
    cells.set(3, QString::number(no));
    cells.set(4, row.text(QStringLiteral("tblhoy_zokunameg")));
    cells.set(5, row.text(QStringLiteral("tblhoy_kaiki_mei")), Qt::AlignLeft | Qt::AlignVCenter);
    cells.set(6, eraDateText(row.date(QStringLiteral("tblhoy_kaiki_yymd"))));
    cells.set(7, row.text(QStringLiteral("tblhoy_kaiki_basho")));
    cells.set(8, row.text(QStringLiteral("tblhoy_kaiki_seshug")));
    cells.set(11, row.text(QStringLiteral("tblhoy_bikou")));
    // Cell 12 has no caption and repeats the date of cell 6 in Western form, such as 2024/03/05; a
    // service without that date gets an empty cell. Cell 0 shows the booked date, from a field
    // whose name differs by one letter.
    const std::optional<QDate> scheduled = row.date(QStringLiteral("tblhoy_kaiki_yymd"));
    cells.set(12, scheduled ? scheduled->toString(QStringLiteral("yyyy/MM/dd")) : QString());
    FillHouseholdCells(no, cells);
}

void 法要一::FillHouseholdCells(qint16 no, widgets::RowCells& cells) {
    const std::optional<records::Household> household = service_widgets::householdOfService(*this, no);
    // Without a household row the address and telephone stay unset, but the booking is still
    // listed with the service's own cells.
    if (!household) return;
    cells.set(9, household->tbldnk_jyusho1);
    cells.set(10, household->tbldnk_tel, Qt::AlignLeft | Qt::AlignVCenter);
}
