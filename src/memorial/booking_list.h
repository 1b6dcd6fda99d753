#pragma once

#include "range_service_list.h"

// The booking list (caption "法要予定", message title "法要 予定"): the
// services booked and not yet performed whose booked date lies in a range,
// 30 a page by booked date, half-day and start hour, with the household's
// address and telephone. From a picked row it opens the death-register entry
// or the household screen and waits.
class 法要一 : public RangeServiceList {
public:
    法要一();

private:
    void WriteCells(const db::Row& row, widgets::RowCells& cells);
    void FillHouseholdCells(qint16 no, widgets::RowCells& cells);
};
