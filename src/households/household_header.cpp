/*
 * Shows one household's name and contact data above a screen's lists. A caller makes the boxes,
 * lays them out and then fills them, with the struct of boxes carried from step to step. Filling
 * takes the contact data from HandOverRecord when it holds a postal code, and otherwise from the
 * database, after which the record holds that household too.
 */
#include "household_header.h"

#include <database/database.h>
#include <hand_over_record.h>
#include <households.h>
#include <screens/screen.h>
#include <widgets/field_style.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kNoHousehold = QStringLiteral("指定された檀家を読めません。DBの整合性を確認して下さい");

void showContact(const HouseholdHeaderBoxes& boxes, const QString& postalCode, const QString& address1,
                 const QString& address2, const QString& tel, const QString& district, const QString& remarks) {
    boxes.frm12_yubinno->setText(postalCode);
    boxes.frm12_jyusho1->setText(address1);
    boxes.frm12_jyusho2->setText(address2);
    boxes.frm12_tel->setText(tel);
    boxes.frm12_chiku->setText(district);
    boxes.frm12_bikou->setText(remarks);
}

}  // namespace

// The braces fill HouseholdHeaderBoxes by position. Its members all have the same type, so two
// swapped lines would still compile and show, say, the district in the telephone box.
HouseholdHeaderBoxes makeHouseholdHeaderBoxes(QWidget* parent) {
    using field_style::makeDisplayBox;
    return {
        makeDisplayBox(parent, QStringLiteral("frm21_dankag"), 20, true),
        makeDisplayBox(parent, QStringLiteral("frm12_yubinno"), 8, false),
        makeDisplayBox(parent, QStringLiteral("frm12_jyusho1"), 25, true),
        makeDisplayBox(parent, QStringLiteral("frm12_jyusho2"), 25, true),
        makeDisplayBox(parent, QStringLiteral("frm12_tel"), 15, false),
        makeDisplayBox(parent, QStringLiteral("frm12_chiku"), 12, true),
        makeDisplayBox(parent, QStringLiteral("frm12_bikou"), 25, true),
    };
}

QGridLayout* layOutHouseholdHeader(const HouseholdHeaderBoxes& b, QWidget* parent) {
    // Created without a parent widget, so the caller has to add the returned grid to a layout of
    // its own.
    auto* header = new QGridLayout;
    auto addRow = [&](int row, QLabel* caption, const QList<QWidget*>& widgets) {
        header->addWidget(caption, row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) line->addWidget(w);
        // The stretch takes the spare width of the row, which keeps the widgets together at the
        // left.
        line->addStretch();
        header->addLayout(line, row, 1);
    };
    addRow(0, field_style::makeLabel(parent, QStringLiteral("檀家名"), QStringLiteral("Label1")),
           {b.frm21_dankag, field_style::makeLabel(parent, QStringLiteral("家"), QStringLiteral("Label5"))});
    addRow(1, field_style::makeLabel(parent, QStringLiteral("郵便番号"), QStringLiteral("Label3")),
           {b.frm12_yubinno, field_style::makeLabel(parent, QStringLiteral("住所1"), QStringLiteral("Label13")),
            b.frm12_jyusho1, field_style::makeLabel(parent, QStringLiteral("2"), QStringLiteral("Label14")),
            b.frm12_jyusho2});
    addRow(
        2, field_style::makeLabel(parent, QStringLiteral("電話番号"), QStringLiteral("Label4")),
        {b.frm12_tel, field_style::makeLabel(parent, QStringLiteral("地区"), QStringLiteral("Label7")), b.frm12_chiku});
    addRow(3, field_style::makeLabel(parent, QStringLiteral("備考"), QStringLiteral("Label15")), {b.frm12_bikou});
    return header;
}

void ShowHouseholdHeader(const screens::Screen& screen, const HouseholdHeaderBoxes& boxes) {
    HandOverRecordFields& r = HandOverRecord;
    boxes.frm21_dankag->setText(r.HouseholdName);
    // The postal code stands for the whole household part, so a household stored without one is
    // read from the table at every call.
    if (!r.PostalCode.isEmpty()) {
        showContact(boxes, r.PostalCode, r.Address1, r.Address2, r.Tel, r.District, r.HouseholdRemarks);
        return;
    }
    std::optional<records::Household> household;
    {
        // The inner block ends the database object before a message can be shown.
        db::Database db;
        household = records::findHousehold(db, r.HouseholdNo, r.HouseholdNo2);
    }
    if (!household) {
        screen.exclaim(kNoHousehold);
        return;
    }
    showContact(boxes, household->tbldnk_yubin, household->tbldnk_jyusho1, household->tbldnk_jyusho2,
                household->tbldnk_tel, household->tbldnk_chiku, household->tbldnk_bikou);
    CopyHouseholdToHandOver(*household);
    // r refers to HandOverRecord itself, so this tests the class just copied into it. Whatever is
    // not 檀家 becomes 一般.
    if (r.HouseholdClass != records::HouseholdClass::檀家) r.HouseholdClass = records::HouseholdClass::一般;
}
