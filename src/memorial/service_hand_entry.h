#pragma once

#include <death_register.h>
#include <memorial_services.h>
#include <screens/screen.h>

#include <QDate>
#include <memory>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

class PersonBoxes;
class ServiceForm;

// Memorial services entered by hand (caption "法要・回忌外", message title
// "法要・回忌外登録"): registers a service of a deceased person outside the
// generated schedule, with its booking, performance, offering and remark,
// and deletes one again.
//
// The household is taken from HandOverRecord at load and kept; its kana,
// which not every opener hands over, is read from the household row when a
// service is registered. The person is one of this household's death
// register: the one the record names when the register holds him, else the
// one picked from the register's list; a name another screen left in the
// record for another household is never taken.
class 法要外 : public screens::Screen {
public:
    法要外();
    ~法要外() override;
    void load() override;
    void loadFromFile() override;

    // Controls, named as their objectName. The household line and the other
    // boxes of the deceased belong to person, the service's boxes to form.
    QListWidget* frm31_zoknameg;
    QLineEdit* frm31_hohyo_mei;
    std::unique_ptr<PersonBoxes> person;
    std::unique_ptr<ServiceForm> form;
    QPushButton* 登録;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    struct Person {
        QString secularName;
        QString secularKana;
        QString posthumousName;
        QString posthumousKana;
        records::OptionalDate deathDate;
    };

    void buildLayout();
    void ShowHousehold();
    void LoadDeceasedList();
    void frm31_zoknameg_Click();
    void showPerson(const records::DeathRegisterEntry& entry);
    bool checkService();
    // The scheduled date the boxes give: the performed date, else the booking date.
    records::OptionalDate scheduledDate() const;
    void registerService();
    void deleteService();

    qint16 householdNo_ = 0;
    QString householdName_;
    QString householdKana_;
    Person person_;
    // The service as this screen last stored it: the one row it read, so a
    // delete of it acts only while it is still as stored.
    std::optional<records::MemorialService> registered_;
};
