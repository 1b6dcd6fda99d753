#pragma once

#include <screens/screen.h>

#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

// The household list by kana row (caption and message title "檀家一覧"):
// eleven tabs, one per row of the kana syllabary and one for the rest, each
// listing the households of one saved query of the database file. A row is
// picked by a click, and four buttons open the household, memorial-service,
// death-register or family screen for the picked household without waiting.
//
// Each tab's query is read once when the screen loads and the list keeps a
// copy of its rows, so that nothing stays open in the database file while the
// list is shown and saves on other screens are never held up. Each grid is a
// view over its tab's copied rows (no cell object of its own per cell). The
// grids are read-only: a household number or kana changed in a list cell
// would leave the household's members, graves and services behind under the
// old one.
//
// A tab whose saved query the file does not hold, or whose query lacks one of
// the eight fields, shows an empty grid with the reason in red beneath it,
// and the load names such tabs in one message box.
class 檀家一覧 : public screens::Screen {
public:
    檀家一覧();
    void load() override;

    static constexpr int kTabs = 11;
    struct Tab {
        const char* caption;
        const char* savedQuery;
    };
    static const std::array<Tab, kTabs>& tabs();

    struct Column {
        const char* header;
        int widthTwips;
    };
    static const std::array<Column, 8>& columns();

    QTabWidget* SSTab1;
    std::array<QTableView*, kTabs> DBGrid{};
    // Beneath each grid: the reason its tab cannot be shown, in red.
    std::array<QLabel*, kTabs> Data{};
    QPushButton* 照会;
    QPushButton* 法要照会;
    QPushButton* 過去帳;
    QPushButton* 家族一欄;
    QPushButton* 終了;

protected:
    // 終了 (and any other close): a household screen opened afterwards from
    // the menu starts empty.
    void beforeClose() override;

private:
    void PickRowUnderPointer(int tab, int y);
    bool CheckPickedRow(int pickedRow);
    void showPick(QTableView* grid, int row);
    void HandOver(const QString& screen);

    qint16 pickedNo_ = 0;
    QString pickedName_;
    // The grid and row of the last pick, to show it again after a click that
    // hit no row.
    int pickedTab_ = -1;
    int pickedRow_ = -1;
};
