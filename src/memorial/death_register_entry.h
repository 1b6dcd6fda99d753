#pragma once

#include <death_register.h>
#include <screens/screen.h>

#include <QString>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace widgets {
class EraDateEntry;
}

// The death-register entry (caption and message title "過去帳登録"): one
// deceased person of a household with secular and posthumous names, birth
// date and date of death as era dates, age at death, related person,
// relationship, remarks and grave. A new entry starts blank or from a living
// member picked in frm11_kazoku; an entry of the register is loaded by a pick
// in frm11_kakocho. 登録 stores a new entry, marks the member deceased and
// offers the memorial schedule; 更新 changes the entry; 削除 deletes it and
// offers to remove its services and to make the member living again.
//
// The screen works on its own household (number and name taken from
// HandOverRecord at load, kana and head from that number's household row)
// and its own person, whatever other screens write into the record
// meanwhile; the household boxes only show them. Every step of a deletion
// acts on the entry deleted, the one named in the secular-name box.
class 過去登 : public screens::Screen {
public:
    過去登();
    void load() override;
    void loadFromFile() override;

    const QString& screenPerson() const { return ScreenPerson; }

    // Controls, named as their objectName. The birth date's combo boxes are
    // 生年元号, 生年, 生年月, 生年日 with 生年YMD; the date of death's 命日元号,
    // 命日年, 命日月, 命日付 with 命日YMD.
    QLineEdit* frm11_dankag;
    QLineEdit* frm11_dankak;
    QLineEdit* frm11_no;
    QLineEdit* frm11_zoknameg;
    QLineEdit* frm11_zoknamek;
    widgets::EraDateEntry* 生年月日;
    widgets::EraDateEntry* 命日;
    QLineEdit* frm11_kyounen;
    QLineEdit* frm11_kaimyoug;
    QLineEdit* frm11_kaimyouk;
    QComboBox* frm11_kankeisha;
    QComboBox* frm11_続柄;
    QLineEdit* frm11_bikou;
    QRadioButton* frm11_haka1;
    QRadioButton* frm11_haka2;
    QRadioButton* frm11_haka3;
    QGroupBox* Frame1;
    QRadioButton* frm11_haka_nai;
    QRadioButton* frm11_haka_soto;
    QLineEdit* frm11_haka_no;
    QLineEdit* frm11_haka_banchi;
    QLineEdit* frm11_haka_blk2;
    QListWidget* frm11_kazoku;
    QListWidget* frm11_lzoku;
    QListWidget* frm11_kakocho;
    QListWidget* frm11_haka_abohyo;
    QPushButton* 法要記録;
    QPushButton* 代替り;
    QPushButton* 回忌外;
    QPushButton* 登録;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    void buildLayout();
    bool ReadHouseholdOfNumber();
    void LoadLivingFamily();
    void LoadRegisterNames();
    void LoadGraveMarkers();
    void LoadEntry();
    void PickRegisterName();
    void StartEntryFromFamilyMember();
    void ShowGraveOfMarker();
    void OpenPersonMemorialRecord();
    void openWithoutWaiting(const QString& screen);

    // The field check and the age at death; true when it passed. The run
    // lives in HandOverRecord.
    bool ValidateEntry();
    void RegisterEntry();
    void UpdateEntry();
    void DeleteEntry();
    // False (and the message shown) when the screen has no household.
    bool haveHousehold();
    // The entry as the boxes hold it, filed under the screen's household.
    records::DeathRegisterEntry entryFromBoxes() const;
    void handOverPerson(const records::DeathRegisterEntry& entry) const;
    // True when the entry of values' key is the one this screen last read or
    // stored.
    bool readEntryOf(const records::DeathRegisterEntry& values) const;
    void handOverScreenHousehold() const;
    void clearGraveKind();
    void clearGravePlace();

    qint16 ScreenHouseholdNo = 0;
    QString ScreenHouseholdName;
    QString ScreenHouseholdKana;
    QString ScreenHeadName;
    QString ScreenPerson;
    // The entry as last read or stored by this screen: a change is stored
    // only while the row still holds it.
    std::optional<records::DeathRegisterEntry> asRead_;
    QButtonGroup* graveKind_;
};
