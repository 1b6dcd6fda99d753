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

// The notice list (caption and message title "法要通知"): the services due a
// notice (neither performed, booked nor noticed) scheduled in a range, 30 a
// page by scheduled date and secular name, with their household's head,
// address, telephone and remarks; and the notice run, which prints one
// address label for each of them and marks noticed exactly those that got
// one. From a picked row it opens the death-register entry or the household
// screen without waiting.
class 法要通 : public screens::Screen {
public:
    法要通();
    void load() override;

    widgets::DateRangeFilter* range;
    QPushButton* 表示;
    QPushButton* 通知;
    widgets::PagedListGrid* list;
    QPushButton* 故人照会;
    QPushButton* 檀家照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void showList();
    void WriteCells(const db::Row& row, widgets::RowCells& cells);
    void FillHouseholdCells(qint16 no, widgets::RowCells& cells);
    void runNotice();
    void openDeceased();
    void openHousehold();
};
