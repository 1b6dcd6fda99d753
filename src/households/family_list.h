#pragma once

#include <household_header.h>
#include <screens/screen.h>

#include <QString>

class QPushButton;

namespace db {
class Row;
}

namespace widgets {
class PagedListGrid;
class RowCells;
}  // namespace widgets

// The family list (caption and message title "家族一覧"): the members of one
// household, living and deceased, 30 a page in order of birth date and name,
// under a header with the household's name and contact data. 個別照会 opens
// the picked member and waits: a living one in 家族登, a deceased one in
// 過去登; afterwards the list starts again at page 1.
//
// The screen lists ScreenHouseholdNo, taken from HandOverRecord at load and
// kept, whatever other screens write into the record meanwhile. A member
// without a birth date counts as born on the lowest date: such members come
// first on page 1, and page 1 starts at the first member.
class 家族一 : public screens::Screen {
public:
    家族一();
    void load() override;
    void loadFromFile() override;

    // The picked member: the name in the picked row and 0 living, 1 deceased.
    const QString& pickedMemberName() const { return PickedMemberName; }
    qint16 pickedMemberDeceased() const { return PickedMemberDeceased; }

    // Controls, named as their objectName. The household's boxes belong to
    // header; the grid frm21_tbl and the buttons 前ページ and 後ページ to list.
    HouseholdHeaderBoxes header;
    widgets::PagedListGrid* list;
    QPushButton* 個別照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void OpenPickedMember();
    void showListedName(bool filled);
    static void WriteMemberCells(const db::Row& row, widgets::RowCells& cells);

    qint16 ScreenHouseholdNo = 0;
    QString ScreenHouseholdName;
    QString PickedMemberName;
    qint16 PickedMemberDeceased = 0;
};
