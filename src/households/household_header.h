#pragma once

class QGridLayout;
class QLineEdit;
class QWidget;

namespace screens {
class Screen;
}

// The household's name and contact data above the lists of one household
// (its members, its death register): display boxes, named as their
// objectName.
struct HouseholdHeaderBoxes {
    QLineEdit* frm21_dankag = nullptr;
    QLineEdit* frm12_yubinno = nullptr;
    QLineEdit* frm12_jyusho1 = nullptr;
    QLineEdit* frm12_jyusho2 = nullptr;
    QLineEdit* frm12_tel = nullptr;
    QLineEdit* frm12_chiku = nullptr;
    QLineEdit* frm12_bikou = nullptr;
};

HouseholdHeaderBoxes makeHouseholdHeaderBoxes(QWidget* parent);
// The boxes in four captioned rows: name, postal code and address, telephone
// and district, remarks.
QGridLayout* layOutHouseholdHeader(const HouseholdHeaderBoxes& boxes, QWidget* parent);

// Fills the boxes at load. The name comes from HandOverRecord, and so does
// the contact data when the record's household part is filled (a postal code
// in it tells); otherwise the household is read from tbl_danka by the
// record's numbers, shown, and copied into the record's household part, its
// class as 檀家 or 一般. A household that cannot be read is said under the
// screen's title and leaves the contact boxes as they are.
void ShowHouseholdHeader(const screens::Screen& screen, const HouseholdHeaderBoxes& boxes);
