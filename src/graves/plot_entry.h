#pragma once

#include <plots.h>
#include <screens/screen.h>

#include <QString>
#include <optional>

#include "plot_form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The plot entry screen (caption "お墓登録", message title "お墓 新規登録"):
// enters plots tied to no household under a number issued from the counter
// お墓, and looks up, changes and deletes any plot by its management number.
//
// ScreenGraveNo is the number of the plot last looked up or stored by
// 登録; a number 登録 only proposed is not the screen's own. 更新 and 削除
// act only while the number box holds it. The plot as last read (or as
// this screen last stored it) is the screen's reading: a change is stored
// only while the row is still as read. A 登録 that meets a number some plot
// already has stores nothing and leaves the screen holding no number of its
// own, so a following 更新 or 削除 never reaches that other plot.
class お墓新 : public screens::Screen {
public:
    お墓新();
    void load() override;
    void loadFromFile() override;

    qint16 screenGraveNo() const { return ScreenGraveNo; }

    // Controls, named as their objectName. The date entries are 開始…,
    // 受領…, 管受… and 次回… (年号, 年, 月, 日, YMD).
    QGroupBox* Frame1;
    QLineEdit* frm13_haka_no;
    QLineEdit* frm13_banchi1;
    QLineEdit* frm13_banchi2;
    QGroupBox* Frame3;
    QRadioButton* frm13_haka1;
    QRadioButton* frm13_haka2;
    QRadioButton* frm13_haka3;
    QLineEdit* frm13_bohyo;
    QLineEdit* 墓地使用料;
    QLineEdit* 墓地管理費;
    QLineEdit* frm13_dnknameg;
    QLineEdit* frm13_biko;
    PlotBoxes boxes;
    QPushButton* 登録;
    QPushButton* 照会;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    enum class SectionLotMode { Register, Change };

    void buildLayout();
    void LookUpPlot();
    void ClearPlotScreen();
    void RegisterPlot();
    void UpdatePlot();
    void ConfirmDeletePlot();
    bool CheckSectionLot(SectionLotMode mode);
    // Marks the section and lot boxes after the section-and-lot check.
    void markSectionLot(bool passed);
    // The number box as a number, when it holds ScreenGraveNo; otherwise the
    // guard's message has been shown.
    std::optional<qint16> guardedNumber();
    records::GravePlot plotFromBoxes() const;

    qint16 ScreenGraveNo = 0;
    std::optional<records::GravePlot> reading_;
};
