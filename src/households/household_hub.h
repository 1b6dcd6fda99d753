#pragma once

#include <households.h>
#include <input_check.h>
#include <screens/screen.h>

#include <QString>
#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The hub of the household register (caption "檀家登録", message title
// "檀家 登録"): looks a household up by its number, registers one under a
// number issued from the household counter, changes and deletes its row,
// starts the purge, lists its graves, and opens the family, death-register,
// memorial-service, grave and succession screens for it.
//
// The screen works on ScreenHouseholdNo, its own copy of the household
// number, changed only by its own look-up, a stored registration and the
// hand-over it loads: the number guard of 更新, 削除, 檀家抹消 and every
// opening button compares the number boxes with it and with the branch
// number that came with it, so a number typed or
// issued but never looked up is not taken over as the screen's household,
// and the grave lists show its graves, whatever other screens write into
// HandOverRecord meanwhile.
//
// Household number 0 is no household: looking it up, changing, deleting or
// listing its graves finds nothing. The number boxes must hold whole numbers
// from 0 to 32767; any other text is reported and the button does nothing.
class 檀家登 : public screens::Screen {
public:
    檀家登();
    void load() override;
    void loadFromFile() override;

    // The household key the number boxes hold.
    struct HouseholdKey {
        qint16 no = 0;
        qint16 no2 = 0;
    };

    // Fills the four grave lists with the graves of ScreenHouseholdNo that
    // are not disposed, in marker-name order.
    void LoadGraveLists();
    // Copies the screen's household part into HandOverRecord (and the number
    // into ScreenHouseholdNo). Nothing else of the record changes.
    void CopyScreenToHandOver(const HouseholdKey& key);
    // The input check of the required boxes, with the screen's own flags.
    // True when every required box holds a text.
    bool ValidateHouseholdFields();

    qint16 screenHouseholdNo() const { return ScreenHouseholdNo; }

    // Controls, named as their objectName.
    QLineEdit* frm01_dankag;
    QLineEdit* frm01_dankak;
    QLineEdit* frm01_no;
    QLineEdit* frm01_eno;
    QGroupBox* Frame2;
    QRadioButton* frm01_dnkkbn1;
    QRadioButton* frm01_dnkkbn2;
    QLineEdit* frm01_yubinno;
    QLineEdit* frm01_jyusho1;
    QLineEdit* frm01_jyusho2;
    QLineEdit* frm01_tel;
    QLineEdit* frm01_fax;
    QComboBox* frm01_地区;
    QLineEdit* frm01_toshug;
    QLineEdit* frm01_toshuk;
    QLineEdit* frm01_biko;
    QGroupBox* Frame1;
    QRadioButton* frm01_haka_nai;
    QRadioButton* frm01_haka_soto;
    QListWidget* frm01_haka_no;
    QListWidget* frm01_haka_banchi;
    QListWidget* frm01_haka_banchi2;
    QListWidget* frm01_haka_bohyo;

    QPushButton* 登録;
    QPushButton* 照会;
    QPushButton* 更新;
    QPushButton* 檀家抹消;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    // The layout, band by band from the top.
    void buildLayout();
    void layOutFrames();
    void sizeBoxes();
    void addNameRow(QGridLayout* entry);
    void addContactRows(QGridLayout* entry);
    void addHeadRows(QGridLayout* entry);
    QGridLayout* graveBand();
    QHBoxLayout* buttonBand(QList<QWidget*>& opening);
    void connectButtons();

    // The button handlers.
    void lookUp();
    void registerHousehold();
    void changeHousehold();
    void confirmDeleteHousehold();
    void purgeHousehold();
    void openFor(const QString& screen, bool modal);

    // The number boxes as a key; an unfit text is reported: nothing.
    std::optional<HouseholdKey> readNumberBoxes() const;
    // The number guard of 更新, 削除, 檀家抹消 and the opening buttons.
    bool numberUnchanged(const HouseholdKey& key) const;
    void setWorkingNumbers(const HouseholdKey& key);
    void InsertHousehold(const HouseholdKey& key);
    void UpdateHousehold(const HouseholdKey& key);
    void DeleteHousehold(const HouseholdKey& key);
    // asRead_ when it is the row of the key; a second number typed after the
    // look-up names a row this screen never read.
    std::optional<records::Household> readingOf(const HouseholdKey& key) const;

    qint16 ScreenHouseholdNo = 0;
    // The branch number of that look-up or registration, which the guard
    // compares too.
    qint16 ScreenHouseholdNo2 = 0;
    // The household row as this screen last read or stored it; 更新, 削除 and
    // 檀家抹消 touch nothing over a change another screen made since.
    std::optional<records::Household> asRead_;
    qint16 IssuedNumber = 0;
    InputCheckFlags checkFlags_;
};
