#pragma once

#include <screens/screen.h>
#include <widgets/date_range_filter.h>
#include <widgets/paged_list_grid.h>

class QHBoxLayout;
class QPushButton;

// What the booking list and the notice list share: the date-range boxes with
// 表示, the paged grid of services from the range's first page, and the
// buttons that open the death-register entry or the household screen for the
// picked row, with the row's household and person handed over.
class RangeServiceList : public screens::Screen {
public:
    void load() override;

    widgets::DateRangeFilter* range;
    QPushButton* 表示;
    widgets::PagedListGrid* list;
    QPushButton* 故人照会;
    QPushButton* 檀家照会;
    QPushButton* 終了;

protected:
    // Whether the list waits for the screens it opens; a list that waits
    // shows the range from its first page again after the entry screen.
    enum class Opening { Waits, DoesNotWait };
    // The settings' first-page key is the range's start, with the other
    // parts empty.
    RangeServiceList(const QString& name, const QString& caption, widgets::DateRangeVariant variant,
                     widgets::PagedListSettings settings, Opening opening);

    // Adds a button to the row of the range boxes, after 表示.
    void addTopButton(QPushButton* button);

private:
    void showList();
    void openDeceased();
    void openHousehold();
    void open(const QString& screen);

    Opening opening_;
    QHBoxLayout* top_;
};
