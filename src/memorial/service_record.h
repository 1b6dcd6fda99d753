#pragma once

#include <memorial_services.h>
#include <screens/screen.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

class PersonBoxes;
class ServiceForm;

// The record of one memorial service (caption "法要記録", message title
// "法要明細"): shows the service with its household and deceased person, and
// records its booking, performance, sponsor, place, offering and remark. It
// changes and deletes the one tbl_hohyo row; it never adds one. Always shown
// modally by the person's or the household's service list.
//
// The service is the one whose keys HandOverRecord holds at load (household
// number, secular name, scheduled date). 更新 stores only when the row is
// still as the screen read it; its own store counts as its new reading.
class 法要明 : public screens::Screen {
public:
    法要明();
    ~法要明() override;
    void load() override;
    void loadFromFile() override;

    // Controls, named as their objectName. The household line and the other
    // boxes of the deceased belong to person, the service's boxes to form.
    QLineEdit* frm31_zoknameg;
    QLineEdit* frm31_hohyo_mei;
    QLineEdit* frm31_ygymd;
    QPushButton* 予約日;
    std::unique_ptr<PersonBoxes> person;
    std::unique_ptr<ServiceForm> form;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

private:
    void buildLayout();
    void LoadDeceased();
    void ShowService();
    void changeService();
    void deleteService();
    void bookOnScheduledDate();

    records::ServiceKey key_;
    std::optional<records::MemorialService> asRead_;
};
