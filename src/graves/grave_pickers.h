#pragma once

#include <screens/screen.h>
#include <widgets/paged_list_grid.h>

#include <QString>

class QComboBox;
class QPushButton;

// The two pick lists that お墓登 shows modally over itself to choose the
// grave it ties to its household. Each returns the management number of the
// row picked last in HandOverRecord.PickedGraveNo: 紐付け closes keeping it
// (0 when nothing was picked), 終了 clears it and closes, and closing the
// window any other way leaves it. Neither writes to the database.
class GravePicker : public screens::Screen {
public:
    // Controls, named as their objectName. The grid frm21_tbl and the
    // buttons 前ページ and 後ページ belong to list.
    widgets::PagedListGrid* list;
    QPushButton* 紐付け;
    QPushButton* 終了;

protected:
    GravePicker(const QString& name, const QString& caption, const QString& title, widgets::PagedListSettings settings);
    // Lays the list out under `top` (the section choice, or nothing).
    void buildLayout(QWidget* top);
    // The settings both lists share.
    static widgets::PagedListSettings commonSettings(const QString& title, double fontPointSize);
};

// 紐区画 (caption "お墓紐付区画"): the plots of the section chosen in
// frm21_block that are vacant or tied to no household, disposed or not, by
// lot; nothing is listed until a section is chosen.
class 紐区画 : public GravePicker {
public:
    紐区画();
    void load() override;
    void loadFromFile() override;

    QComboBox* frm21_block;

private:
    void SelectSection();
    QString section_;
};

// 紐墓標 (caption "お墓紐付墓標"): every plot with a marker name, of any
// household, disposed or not, by marker name; the first page at load.
class 紐墓標 : public GravePicker {
public:
    紐墓標();
    void load() override;
};
