#pragma once

#include <eras.h>
#include <screens/screen.h>

#include <optional>

#include "input_check.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The era maintenance screen: the years of an era looked up by name, the
// era of a Western year, and eras registered, changed and deleted. Opened
// from the menu; it neither reads nor writes HandOverRecord and its boxes
// start empty. Each button's first failure is shown at once; failing boxes
// are dark red.
class 年号登 : public screens::Screen {
public:
    年号登();

    // The Western years an era may start and end in.
    static constexpr int kFirstYear = 1500;
    static constexpr int kLastYear = 2050;

private:
    void CheckYears();
    // The box failed: dark red, and when it is the button's first failure
    // its message at once and tab position 0.
    void failBox(QLineEdit* box, const QString& message);
    void lookUpYears();
    void lookUpEra();
    void registerEra();
    void changeEra();
    void deleteEra();
    // What the screen read of the era of that name; none when it never
    // showed that era.
    std::optional<records::EraEntry> shownAs(const QString& name) const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* fnen_nengo;
    QLineEdit* fnen_snen;
    QLineEdit* fnen_enen;
    QPushButton* 西暦照会;
    QPushButton* 年号照会;
    QPushButton* 登録;
    QPushButton* 更新;
    QPushButton* 削除;
    QPushButton* 終了;

    qint16 EraFound = 0;
    qint16 YearTyped = 0;
    // The era as the boxes last showed it, looked up or stored here: a
    // change or a delete acts only on an era still as shown.
    std::optional<records::EraEntry> shown_;

    // EraCheckFailed is the run's failed().
    InputCheckFlags flags_;
    InputCheck check_{flags_, field_style::kDarkRedText};
};
