#pragma once

#include <memorial_services.h>

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace screens {
class Screen;
}
namespace widgets {
class EraDateEntry;
}

// The booking and performance part that the service record screen and the
// screen of services entered by hand share: booking date with half-day and
// start time, performed date, sponsor, the sponsor's relationship, place,
// remarks and offering, with their check ValidateService. The two screens
// differ only in a few names and captions, given at construction.
class ServiceForm {
public:
    struct Names {
        QString bookingDay;     // 予約日付 or 予約日
        QString sponsorList;    // frm31_kankeisha or 関係者
        QString halfDayFrame;   // caption: 開始時間 or 開始
        QString offeringLabel;  // 供養料 or お布施
        records::SponsorOrder sponsorOrder;
    };
    // `household` gives the number of the household whose living members
    // are the sponsors, once the screen has loaded.
    ServiceForm(const Names& names, screens::Screen* parent, std::function<qint16()> household);

    widgets::EraDateEntry* booking;
    QGroupBox* halfDayFrame;
    QRadioButton* frm31_am;
    QRadioButton* frm31_pm;
    QComboBox* 開始時;
    QComboBox* 開始分;
    widgets::EraDateEntry* performed;
    QPushButton* 実施日;
    QListWidget* sponsorList;
    QComboBox* frm31_続柄;
    QComboBox* frm31_法要場所;
    QLineEdit* frm31_hoybikou;
    QLineEdit* frm31_ofuse;

    // Lays the rows out from grid row `row` on; returns the next free row.
    int addRows(QGridLayout* grid, int row);

    // The load's lists: relationships and places from the code master, the
    // two era-date entries, the hours "1" to "24" and minutes "00" to "45".
    void fillLists();
    // The sponsor list: the household's living members in the screen's
    // order, read by the load. The sponsor is picked only, so a list the
    // load could not read is read when the user opens it.
    void LoadSponsorList();
    // A stored sponsor the list lacks (no longer a living member) is added,
    // so that it still shows as chosen.
    void selectSponsor(const QString& name);
    QString selectedSponsor() const;

    // The field check in its fixed order; the verdict goes into the
    // input-check fields of HandOverRecord. True when it passed. May rewrite
    // 予約YMD, 実施YMD, 開始分 and the offering.
    bool ValidateService();
    // 実施日 ("予約通り実施"): the booking group into the performed group, as text.
    void CopyDateGroup();

    // What a passed check leaves in the boxes.
    std::optional<records::ServiceBooking> bookingValue() const;
    std::optional<QDate> performedValue() const;
    qint64 offeringValue() const;
    // After a store: the typed relationship and place go into the code master.
    void learnPickListValues(db::Database& db) const;

    // Shows a stored booking and performance (a service read from the table).
    void showService(const records::MemorialService& service);
    // The booking group shows the date's era parts and Western date.
    void setBookingDate(const QDate& date);

private:
    QString sponsorListName_;
    QString offeringLabel_;
    records::SponsorOrder sponsorOrder_;
    std::function<qint16()> household_;
};

// The household line and the frame "故人の情報" of the same two screens: display
// boxes the screen fills; the secular name's control is the screen's own.
struct PersonBoxes {
    explicit PersonBoxes(QWidget* parent);

    QLineEdit* frm31_dankag;
    QLineEdit* frm31_dankak;
    QLineEdit* frm31_no;
    QLineEdit* frm31_zoknamek;
    QLineEdit* frm31_moshu;
    QLineEdit* frm31_mshzkgr;
    QLineEdit* frm31_kaimyoug;
    QLineEdit* frm31_kaimyouk;
    QLineEdit* frm31_mei_gymd;
    QLineEdit* frm31_kyounen;
    QLineEdit* frm31_kaak_bikou;

    // Adds the household line and the frame, with the secular name's control
    // at its left.
    void layOut(QVBoxLayout* outer, QWidget* secularName);
};

// The layout of the two screens: the household line and the frame of the
// deceased with the secular name's control, the frame "法要内容" with the
// service name's row (`nameRow`, left to right) and the form's rows, and
// the buttons at the right, each at least 90 × 30.
void layOutServiceScreen(QWidget* screen, PersonBoxes& person, QWidget* secularName, ServiceForm& form,
                         const QList<QWidget*>& nameRow, const QList<QPushButton*>& buttons);

// The offering as typed, as every amount box takes it (yenAmount); no value
// for any other text.
std::optional<qint64> offeringAmount(const QString& text);
