#pragma once

#include <screens/screen.h>

#include <QString>

class QPushButton;

namespace widgets {
class DateRangeFilter;
class PagedListGrid;
}  // namespace widgets

// The management-fee notice list (caption "管理費通知", message title
// "お墓管理費通知"): the plots whose next billing date lies in the accepted
// range, 30 a page by that date and then by number, whatever their state;
// 通知処理 prints the fee-notice labels of the range. お墓情報 and 檀家情報
// open the plot picked last (on お墓登) or its household (on 檀家登) and
// wait; the list is then filled again from the date of its last row shown,
// and the hand-over record is cleared. Nothing here writes to the database.
class お墓通 : public screens::Screen {
public:
    お墓通();
    void load() override;

    // Controls, named as their objectName. The date boxes frm21_from and
    // frm21_to belong to range; the grid frm21_tbl and the page buttons to
    // list.
    widgets::DateRangeFilter* range;
    QPushButton* 表示;
    widgets::PagedListGrid* list;
    QPushButton* お墓照会;
    QPushButton* 檀家照会;
    QPushButton* 通知;
    QPushButton* 終了;

private:
    void buildLayout();
    void showList();
    void openAndRelist(const QString& screen);

    qint16 PickedGraveNo = 0;
    qint16 PickedHouseholdNo = 0;
    bool listed_ = false;
};
