#pragma once

#include <QLabel>
#include <QString>

class QLineEdit;
class QWidget;

namespace widgets {
class ResultGrid;
}

// The boxes the memorial-service screens share.
namespace service_widgets {

// Width of a box showing `characters` characters, full-width or not.
int widthOf(const QWidget* widget, int characters, bool fullWidth);
// A box the screen fills and the user cannot type into: light grey.
QLineEdit* displayBox(const QString& name, int characters, bool fullWidth, QWidget* parent);
QLabel* label(const QString& caption, QWidget* parent);
// The grid as wide as its columns, showing `visibleRows` data rows.
void fitGrid(widgets::ResultGrid* grid, int visibleRows);

}  // namespace service_widgets
