#pragma once

#include <households.h>

#include <QLabel>
#include <QString>
#include <QVariantMap>
#include <optional>

class QWidget;

namespace db {
class Row;
}
namespace screens {
class Screen;
}
namespace widgets {
struct PickedRow;
}  // namespace widgets

// What the memorial-service screens share.
namespace service_widgets {

// What a date-range list keeps of a service row for its buttons: the
// household number and name and the secular name.
QVariantMap personKeysOfRow(const db::Row& row);
// The record cleared, then the picked row's household and person, as the
// death-register entry is opened with them.
void handOverPickedPerson(const widgets::PickedRow& pick);
// The record cleared, then the picked row's household number.
void handOverPickedHousehold(const widgets::PickedRow& pick);
// The household (no, 0) of services listed or registered; when it is missing
// the screen says so, and a list row goes without the household's cells.
std::optional<records::Household> householdOfService(const screens::Screen& screen, qint16 no);
// The same message, for a list whose rows carry their household's fields.
void sayHouseholdMissing(const screens::Screen& screen);

}  // namespace service_widgets
