#pragma once

#include <households.h>
#include <screens/screen.h>

#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace widgets {
class EraDateEntry;
}

// The family-member screen (caption "家族情報", message title "家族登録"):
// registers, changes and deletes the members of one household, lists its
// living members, and loads a member picked from that list into the entry
// boxes. The birth date is an era date; relationships and districts are
// picked from the code master, and a typed one is learnt into it with the
// save.
//
// The screen works on ScreenHouseholdNo and ScreenHouseholdName, taken from
// HandOverRecord at load and kept: the list, the look-up of a picked name,
// the duplicate check, the change and the deletion use them, whatever other
// screens write into the record meanwhile. Opened without a household
// (number 0) it lists nothing and registers nothing.
//
// A member picked or registered here is this screen's reading of his row:
// when another screen (the death register, a succession) has changed the row
// since, 更新 stores nothing and says so, and a new pick reads it again. A
// name typed rather than picked has no reading and is rewritten as typed.
//
// A member may be registered without a birth date (all four date boxes
// empty): his birth date is stored as no value.
class 家族登 : public screens::Screen {
public:
    家族登();
    void load() override;

    qint16 screenHouseholdNo() const { return ScreenHouseholdNo; }

    // Controls, named as their objectName. The birth date's combo boxes are
    // 生年元号, 生年, 生年月 and 生年日, its Western box 生年日YMD.
    QLineEdit* frm12_no;
    QLineEdit* frm12_dankag;
    QLineEdit* frm12_dankak;
    QLineEdit* frm12_toshunameg;
    QListWidget* frm12_meibo;
    QListWidget* frm12_mzkgr;
    QLineEdit* frm12_nameg;
    QLineEdit* frm12_namek;
    widgets::EraDateEntry* 生年月日;
    QComboBox* frm12_続柄;
    QGroupBox* 同居区分;
    QRadioButton* frm12_dohkyo;
    QRadioButton* frm12_bekkyo;
    QLineEdit* frm12_yubinno;
    QLineEdit* frm12_jyusho1;
    QLineEdit* frm12_jyusho2;
    QLineEdit* frm12_tel;
    QLineEdit* frm12_fax;
    QComboBox* frm12_地区;
    QLineEdit* frm12_bikou;
    QPushButton* 登録;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    void buildLayout();
    void LoadMembers();
    void frm12_meibo_Click();
    // The field check; true when it passed. The run lives in HandOverRecord.
    bool ValidateMember();
    // False (and the message shown) when the household has the typed name.
    bool CheckDuplicateMember();
    void registerMember();
    void changeMember();
    void deleteMember();
    // The fields both a registration and a change write, from the boxes.
    records::FamilyMember memberFromBoxes() const;
    void LearnPickListValues(db::Database& db) const;
    // True when asRead_ is this household's member of that name.
    bool isReading(const QString& memberName) const;

    qint16 ScreenHouseholdNo = 0;
    QString ScreenHouseholdName;
    // The member row as this screen last read (a pick) or stored it; 更新 of
    // that member stores nothing over a change another screen made since.
    std::optional<records::FamilyMember> asRead_;
};
