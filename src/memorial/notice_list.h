#pragma once

#include <era_calendar.h>

#include "range_service_list.h"

// The notice list (caption and message title "法要通知"): the services due a
// notice (neither performed, booked nor noticed) scheduled in a range, 30 a
// page by scheduled date and secular name, with their household's head,
// address, telephone and remarks; and the notice run, which prints one
// address label for each of them and marks noticed exactly those that got
// one. From a picked row it opens the death-register entry or the household
// screen without waiting.
class 法要通 : public RangeServiceList {
public:
    法要通();

    QPushButton* 通知;

private:
    void WriteCells(const db::Row& row, widgets::RowCells& cells);
    void FillHouseholdCells(const db::Row& row, widgets::RowCells& cells);
    void runNotice();

    // Read afresh for every fill.
    EraTexts eraTexts_;
};
