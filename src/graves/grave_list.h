#pragma once

#include <screens/screen.h>

#include <QString>

class QComboBox;
class QPushButton;

namespace widgets {
class PagedListGrid;
}

// The grave list by section (caption and message title "お墓一覧"): the
// plots of the section picked in frm21_block, 30 a page by lot, whatever
// their state. お墓情報 opens the picked plot and waits (お墓新 for a plot of
// no household, お墓登 otherwise), 檀家情報 its household on 檀家登; the
// section is then listed again from its first lot.
class お墓一 : public screens::Screen {
public:
    お墓一();
    void load() override;
    void loadFromFile() override;

    // Controls, named as their objectName. The grid frm21_tbl and the
    // buttons 前ページ and 後ページ belong to list.
    QComboBox* frm21_block;
    widgets::PagedListGrid* list;
    QPushButton* お墓;
    QPushButton* 檀家;
    QPushButton* 終了;

private:
    void buildLayout();
    void SelectSection();
    void OpenPlot();
    void OpenHousehold();
    // Opens a screen for the pick and lists the section again from its
    // first lot once it has closed.
    void openAndRelist(const QString& screen);

    QString section_;
};
