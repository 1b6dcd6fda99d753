#pragma once

#include <plots.h>
#include <screens/screen.h>

#include <QString>
#include <optional>

#include "plot_form.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The grave change screen of one household (caption "お墓登録", message
// title "お墓 登録"), always shown modally: ties plots to the household
// shown, changes, disposes of and deletes its graves. A grave comes onto the
// screen by a look-up of its management number: at load, from a pick in the
// household's grave list, or from the pickers 紐区画 and 紐墓標.
//
// ScreenHouseholdNo is the household shown; the household band only shows
// it, and 更新 ties the plot to that household (with none shown it refuses).
// LookedUpGraveNo is the grave last looked up: 更新, 削除 and 廃棄 act only
// while the number box holds it, and only on a plot still as this screen
// read it. Each entry of the grave list keeps its plot's number, so two
// graves with the same marker name are both within reach.
class お墓登 : public screens::Screen {
public:
    お墓登();
    void load() override;
    void loadFromFile() override;

    qint16 screenHouseholdNo() const { return ScreenHouseholdNo; }
    qint16 lookedUpGraveNo() const { return LookedUpGraveNo; }

    // Controls, named as their objectName.
    QLineEdit* frm13_dankag;
    QLineEdit* frm13_dankak;
    QGroupBox* 檀家区分;
    QRadioButton* frm13_dnkkbn1;
    QRadioButton* frm13_dnkkbn2;
    QLineEdit* frm13_no;
    QGroupBox* お墓の情報;
    QLineEdit* frm13_haka_no;
    QLineEdit* frm13_banchi1;
    QLineEdit* frm13_banchi2;
    QGroupBox* 墓標;
    QRadioButton* frm13_haka1;
    QRadioButton* frm13_haka2;
    QLineEdit* frm13_bohyo;
    QLineEdit* 墓地使用料;
    QLineEdit* 墓地管理費;
    QLineEdit* frm13_biko;
    PlotBoxes boxes;
    QListWidget* frm13_all_bohyo;
    QPushButton* 区画紐付;
    QPushButton* 墓標紐付;
    QGroupBox* 檀家の情報;
    QLineEdit* frm13_toshug;
    QLineEdit* frm13_toshuk;
    QLineEdit* frm13_yubinno;
    QLineEdit* frm13_jyusho1;
    QLineEdit* frm13_jyusho2;
    QLineEdit* frm13_tel;
    QLineEdit* frm13_dnkbiko;
    QPushButton* 照会;
    QPushButton* 更新;
    QPushButton* 廃棄;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    enum class MarkerRule { ListPick, LookUp };

    void buildLayout();
    void ShowHousehold();
    void LoadHousehold();
    void FillGraveList();
    void ClearPlotScreen();
    void ShowGraveOfListPick();
    void LookUpPlot();
    void showGrave(const records::GravePlot& plot, MarkerRule rule);
    void pickGrave(const QString& picker);
    void UpdatePlot();
    bool CheckSectionLot();
    void ConfirmDeletePlot();
    void DisposePlot();
    // The number box as a number, when it holds LookedUpGraveNo; otherwise
    // the guard's message has been shown.
    std::optional<qint16> guardedNumber();
    records::GravePlot plotFromBoxes() const;

    qint16 ScreenHouseholdNo = 0;
    qint16 LookedUpGraveNo = 0;
    std::optional<records::GravePlot> reading_;
};
