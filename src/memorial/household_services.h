#pragma once

#include <screens/screen.h>

class QLineEdit;
class QPushButton;

namespace db {
class Row;
}

namespace widgets {
class PagedListGrid;
class RowCells;
}  // namespace widgets

// The services of one household (caption "檀家・法要一覧", message title
// "檀家法要一覧"): every service, performed, booked or only scheduled, 30 a
// page by scheduled date, under the household's header. From a picked row it
// opens the service's record and waits, then lists page 1 again, or opens
// the person's death-register entry without waiting.
//
// The household is HandOverRecord.HouseholdNo at load, kept for every fill.
class 法要檀 : public screens::Screen {
public:
    法要檀();
    void load() override;

    QLineEdit* frm21_dankag;
    QLineEdit* frm21_toshug;
    QLineEdit* frm21_toshuk;
    QLineEdit* frm21_jyusho1;
    QLineEdit* frm21_chiku;
    QLineEdit* frm21_bikou;
    widgets::PagedListGrid* list;
    QPushButton* 個別照会;
    QPushButton* 故人照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void LoadHouseholdHeader();
    static void WriteCells(const db::Row& row, widgets::RowCells& cells);
    bool handOverPick();
    void openService();
    void openDeceased();

    qint16 householdNo_ = 0;
};
