#pragma once

#include <screens/screen.h>

#include <QDate>
#include <vector>

class QLineEdit;
class QPushButton;

namespace widgets {
class ResultGrid;
}

// The services of one deceased person (caption "法要記録", message title
// "法要 記録"): every service of the person, generated or entered by hand, in
// one grid without paging, under a header from the person's death-register
// entry. 個別照会 opens the picked service's record and waits, then lists
// again.
//
// The person is (household number, household name, secular name) from
// HandOverRecord at load, kept while the screen is open. The header comes
// from that person's own entry wherever there is one, so that a posthumous
// name left in the record by another screen never shows beside this
// person's services; only a person without an entry (a death checked on the
// entry screen but not registered) is shown with the header handed over.
//
// A refill of the list drops the pick: 個別照会 opens only a row clicked
// since the rows were last written.
class 法要個 : public screens::Screen {
public:
    法要個();
    void load() override;

    static constexpr int kColumns = 9;
    // The grid holds at least this many service rows, more when the person
    // has more services.
    static constexpr int kMinimumServiceRows = 49;

    int rowsShown() const { return RowsShown; }
    int clickedRow() const { return ClickedRow; }
    int highlightedRow() const { return HighlightedRow; }

    QLineEdit* frm21_dankag;
    QLineEdit* frm21_zoknameg;
    QLineEdit* frm21_zoknamek;
    QLineEdit* frm21_kaimyog;
    QLineEdit* frm21_kaimyok;
    QLineEdit* frm21_meigymd;
    QLineEdit* frm21_kyounen;
    QLineEdit* frm21_bikou;
    widgets::ResultGrid* frm21_tbl;
    QPushButton* 個別照会;
    QPushButton* 終了;

private:
    void buildLayout();
    void LoadPersonHeader();
    void ShowHandedOverHeader();
    void setupGrid(int serviceRows);
    void FillList();
    void PickRow(int row);
    void HighlightRow();
    void openService();

    qint16 householdNo_ = 0;
    QString householdName_;
    QString secularName_;
    std::vector<QDate> scheduledDates_;  // of the rows shown, from row 1
    int RowsShown = 0;
    int ClickedRow = 0;
    int HighlightedRow = 0;
};
