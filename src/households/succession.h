#pragma once

#include <households.h>
#include <input_check.h>
#include <screens/screen.h>

#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Succession of the head of household (caption "代替・当主", message title
// "代替り処理"): the new head is picked from the household's living members,
// the contact boxes are filled from that member's row and may be corrected,
// and 更新 rewrites the household row with the new head and the screen's data
// and makes the new head's member row the head ("本人"). The former head's
// row and the other members stay as they are; the screen offers to open the
// family-member screen for them.
//
// The screen works on the household HandOverRecord held when it was loaded
// (ScreenHouseholdNo, ScreenHouseholdName), whatever other screens write
// there meanwhile. A candidate whose row cannot be read under that household
// is not picked: the pick is cleared, so 更新 never writes one member's data
// under another's name. A pick reads the household and member rows; when
// another screen has changed either since, 更新 stores nothing and says so,
// and a new pick reads them again.
class 代替当 : public screens::Screen {
public:
    代替当();
    void load() override;
    void loadFromFile() override;

    // Controls, named as their objectName.
    QLineEdit* frm01_no;
    QLineEdit* frm01_eno;
    QLineEdit* frm01_dankag;
    QLineEdit* frm01_dankak;
    QGroupBox* Frame2;
    QRadioButton* frm01_dnkkbn1;
    QRadioButton* frm01_dnkkbn2;
    QListWidget* frm01_toshug;
    QListWidget* frm01_tsh_zkgr;
    QLineEdit* frm01_toshuk;
    QLineEdit* frm01_yubinno;
    QLineEdit* frm01_jyusho1;
    QLineEdit* frm01_jyusho2;
    QLineEdit* frm01_tel;
    QLineEdit* frm01_fax;
    QComboBox* frm01_地区;
    QLineEdit* frm01_biko;
    QPushButton* 家族一覧;
    QPushButton* 更新;
    QPushButton* 終了;

    // The candidate whose row filled the boxes; empty when none is picked.
    const QString& pickedCandidate() const { return picked_; }

private:
    // The controls and their layout, band by band from the top.
    void makeHouseholdBoxes();
    void makeCandidateLists();
    void makeContactBoxes();
    void addHouseholdRows(QGridLayout* grid, int& row);
    void addContactRows(QGridLayout* grid, int& row);
    QHBoxLayout* buttonRow();
    void connectControls();

    void LoadCandidates();
    void PickCandidate(int line);
    void ClearPick();
    bool CheckSuccessionInput();
    void Update();
    void CopyScreenToHandOver();
    // The household part the boxes show, as a succession stores it.
    records::Household householdFromBoxes() const;
    void OpenFamilyList();
    // The numbers the two number boxes show.
    void showNumbers(qint16 no, qint16 no2);
    // The rows a succession to the candidate `name` rewrites.
    records::SuccessionKeys candidateKeys(const QString& name) const;
    QString householdClass() const;

    qint16 ScreenHouseholdNo = 0;
    QString ScreenHouseholdName;
    qint16 shownNo_ = 0;
    qint16 shownNo2_ = 0;
    QString picked_;
    // The household and member rows as the last pick read them, so that 更新
    // stores nothing over a change another screen made since.
    records::SuccessionReading reading_;

    InputCheckFlags flags_;
    InputCheck check_{flags_};
};
