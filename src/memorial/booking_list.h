#pragma once

#include <screens/screen.h>

class QPushButton;

namespace db {
class Row;
}

namespace widgets {
class DateRangeFilter;
class PagedListGrid;
class RowCells;
}  // namespace widgets

// The booking list (caption "法要予定", message title "法要 予定"): the
// services booked and not yet performed whose booked date lies in a range,
// 30 a page by booked date, half-day and start hour, with the household's
// address and telephone. From a picked row it opens the death-register entry
// or the household screen and waits.
class 法要一 : public screens::Screen {
public:
    法要一();
    void load() override;

    widgets::DateRangeFilter* range;
    QPushButton* 表示;
    widgets::PagedListGrid* list;
    QPushButton* 故人照会;
    QPushButton* 檀家照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void showList();
    void WriteCells(const db::Row& row, widgets::RowCells& cells);
    void FillHouseholdCells(qint16 no, widgets::RowCells& cells);
    void openDeceased();
    void openHousehold();
};
