#pragma once

#include <code_master.h>
#include <screens/screen.h>

#include <QColor>
#include <optional>
#include <vector>

#include "input_check.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace widgets {
class ResultGrid;
}

// The code-master maintenance screen: one category of マスタ listed in the
// grid, an entry picked from it or typed by number, and registered, changed
// or deleted by (category, number). Opened from the menu; it neither reads
// nor writes HandOverRecord.
class マスター登 : public screens::Screen {
public:
    マスター登();
    void load() override;

    // This screen paints its picked row brighter than the list screens do.
    static inline const QColor kPickedRow{0, 255, 0};
    static inline const QColor kHeaderRow{255, 255, 0};
    // The grid shows the header and fourteen entries; a longer category
    // scrolls.
    static constexpr int kVisibleEntries = 14;

private:
    // The controls and their layout, band by band.
    void makeCategoryFrame();
    void makeList();
    void makeEntryBoxes();
    QVBoxLayout* listBand();
    QGridLayout* fieldRows();
    QHBoxLayout* buttonRow();
    void connectControls();

    void chooseCategory(qint16 category);
    void SetupGrid(int entryCount);
    void ListCategory();
    void PickRow(int row, int col);
    void ShowEntry();
    bool ValidateEntry();
    std::optional<qint16> CheckNo();
    void CheckName();
    void CheckShortName();
    void confirm();
    void deleteEntry();
    // The entry of that number as shown; none when the screen never showed it.
    std::optional<records::CodeMasterEntry> shownEntry(qint16 no) const;
    // The entry as the screen now knows it: read, or stored by itself.
    void remember(const records::CodeMasterEntry& entry);
    // What an entry the screen never showed means to a store or a delete.
    records::Unread unlistedEntry() const;
    // A store or a delete that did not go through is said; a change made
    // elsewhere also lists the category again. True when refused.
    bool refused(records::Rewrite result);

    QGroupBox* Frame1;
    QRadioButton* 続柄;
    QRadioButton* 地区;
    QRadioButton* 場所;
    QLabel* Label1;
    widgets::ResultGrid* マスタ一;
    QLineEdit* 登録NO;
    QLineEdit* 登録略称;
    QLineEdit* 登録名称;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

    qint16 CurrentCategory = 1;
    qint16 CurrentNo = 0;
    // Grid positions are ints: a category can hold more entries than a
    // 16-bit row number counts.
    int GridRow = 0;
    int ClickedColumn = 0;
    int HighlightedRow = 0;
    int HighlightedColumn = 0;
    // The entries as the list and the boxes last showed them: a store or a
    // delete acts only on an entry still as shown.
    std::vector<records::CodeMasterEntry> shown_;
    // The category shown_ lists whole; none until a listing was read.
    std::optional<qint16> listedCategory_;

    InputCheckFlags flags_;
    InputCheck check_{flags_};
};
