#include "service_widgets.h"

#include <database/database.h>
#include <database/row.h>
#include <hand_over_record.h>
#include <screens/screen.h>
#include <widgets/field_style.h>
#include <widgets/paged_list_grid.h>
#include <widgets/result_grid.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service_widgets {

int widthOf(const QWidget* widget, int characters, bool fullWidth) {
    const QFontMetrics metrics(widget->font());
    const QChar sample = fullWidth ? QChar(0x3042) : QLatin1Char('0');
    return metrics.horizontalAdvance(QString(characters, sample)) + 12;
}

QLineEdit* displayBox(const QString& name, int characters, bool fullWidth, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    field_style::setBackground(box, field_style::kDisplayBox);
    box->setFixedWidth(widthOf(box, characters, fullWidth));
    return box;
}

QLabel* label(const QString& caption, QWidget* parent) { return new QLabel(caption, parent); }

void fitGrid(widgets::ResultGrid* grid, int visibleRows) {
    QTableWidget* view = grid->view();
    int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < view->columnCount(); ++c) width += view->columnWidth(c);
    const int height = 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height() +
                       visibleRows * view->verticalHeader()->defaultSectionSize();
    grid->setFixedSize(width, height);
}

void layOutList(QWidget* screen, QLayout* top, widgets::PagedListGrid* list, const QList<QPushButton*>& buttons,
                QPushButton* close) {
    constexpr int kVisibleRows = 20;
    fitGrid(list->grid(), kVisibleRows);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        b->setMinimumSize(90, 30);
        row->addWidget(b);
    }
    row->addStretch();
    close->setMinimumSize(90, 30);
    row->addWidget(close);

    auto* outer = new QVBoxLayout(screen);
    outer->addLayout(top);
    outer->addWidget(list->grid());
    outer->addLayout(row);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {
const QString kNo = QStringLiteral("no");
const QString kHouseholdName = QStringLiteral("householdName");
const QString kSecularName = QStringLiteral("secularName");
}  // namespace

QVariantMap personKeysOfRow(const db::Row& row) {
    return QVariantMap{{kNo, row.integer(QStringLiteral("tblhoy_no"))},
                       {kHouseholdName, row.text(QStringLiteral("tblhoy_danknameg"))},
                       {kSecularName, row.text(QStringLiteral("tblhoy_zokunameg"))}};
}

void handOverPickedPerson(const widgets::PickedRow& pick) {
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick.keys.value(kNo).toInt());
    HandOverRecord.HouseholdNo2 = 0;
    HandOverRecord.HouseholdName = pick.keys.value(kHouseholdName).toString();
    HandOverRecord.HouseholdClass = records::HouseholdClass::檀家;
    HandOverRecord.DeceasedName = pick.keys.value(kSecularName).toString();
}

void handOverPickedHousehold(const widgets::PickedRow& pick) {
    ResetHandOverRecord();
    HandOverRecord.HouseholdNo = static_cast<qint16>(pick.keys.value(kNo).toInt());
}

std::optional<records::Household> householdOfService(const screens::Screen& screen, qint16 no) {
    db::Database db;
    std::optional<records::Household> household = records::findHousehold(db, no, 0);
    if (!household) screen.exclaim(QStringLiteral("檀家情報を取得出来ません。DBの整合性を確認して下さい"));
    return household;
}

}  // namespace service_widgets
