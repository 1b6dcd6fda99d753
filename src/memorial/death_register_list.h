#pragma once

#include <household_header.h>
#include <screens/screen.h>

#include <QDate>
#include <QString>

class QPushButton;

namespace db {
class Row;
}

namespace widgets {
class PagedListGrid;
class RowCells;
}  // namespace widgets

// The death-register list (caption and message title "過去帳一覧"): the
// entries of one household, 30 a page in order of date of death and secular
// name, each with the next memorial service still to come, under a header
// with the household's name and contact data. 故人照会 opens the picked
// person's entry and 個別照会 the person's services; each waits, and the
// list then starts again at page 1.
//
// The screen lists ScreenHouseholdNo and ScreenHouseholdName, taken from
// HandOverRecord at load and kept, whatever other screens write into the
// record meanwhile.
class 過去一 : public screens::Screen {
public:
    過去一();
    void load() override;
    void loadFromFile() override;

    // Controls, named as their objectName. The household's boxes belong to
    // header; the grid frm21_tbl and the buttons 前ページ and 後ページ to list.
    HouseholdHeaderBoxes header;
    widgets::PagedListGrid* list;
    QPushButton* 故人照会;
    QPushButton* 個別照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void WriteEntryCells(const db::Row& row, widgets::RowCells& cells) const;
    void openForPicked(const QString& screen);
    void showListedName(bool filled);

    qint16 ScreenHouseholdNo = 0;
    QString ScreenHouseholdName;
    QDate Today;
};
