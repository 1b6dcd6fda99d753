/*
 * Runs a date-range list: 表示 checks the range and starts the listing, and the two lower buttons
 * hand over the picked row and open another screen. The derived class supplies the grid settings
 * and says whether to wait for the screens opened; the first-page key is added here.
 */
#include "range_service_list.h"

#include <screens/screen_registry.h>
#include <widgets/list_layout.h>
#include <widgets/result_grid.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include "service_widgets.h"

namespace {
const QString kDeathRegisterScreen = QStringLiteral("過去登");
const QString kHouseholdScreen = QStringLiteral("檀家登");
}  // namespace

RangeServiceList::RangeServiceList(const QString& name, const QString& caption, widgets::DateRangeVariant variant,
                                   widgets::PagedListSettings settings, Opening opening)
    : Screen(name, caption), opening_(opening) {
    setFont(widgets::ResultGrid::listFont(9.75));
    range = new widgets::DateRangeFilter(variant, this);
    setMessageTitle(range->settings().title);
    表示 = new QPushButton(QStringLiteral("表示"), this);
    表示->setObjectName(QStringLiteral("表示"));
    // Set before the settings are moved into the grid. The start date is read when the grid asks
    // for the key, so a changed range counts.
    settings.firstPageKey = [this] { return widgets::PageKey{range->rangeStartDate()}; };
    list = new widgets::PagedListGrid(std::move(settings), this);
    故人照会 = new QPushButton(QStringLiteral("故人照会"), this);
    故人照会->setObjectName(QStringLiteral("故人照会"));
    檀家照会 = new QPushButton(QStringLiteral("檀家照会"), this);
    檀家照会->setObjectName(QStringLiteral("檀家照会"));
    終了 = makeCloseButton();

    onClicked(表示, [this] { showList(); });
    onClicked(故人照会, [this] { openDeceased(); });
    onClicked(檀家照会, [this] { openHousehold(); });

    top_ = new QHBoxLayout;
    top_->addWidget(range);
    top_->addWidget(表示);
    top_->addStretch();
    widgets::layOutListScreen(this, top_, list,
                              {list->previousPageButton(), list->nextPageButton(), 故人照会, 檀家照会}, 終了);
}

// The row ends in a stretch, and both items go in before it. With range, 表示 and stretch, the
// spacing goes to index 2 and then, the count now being 4, the button to index 3.
void RangeServiceList::addTopButton(QPushButton* button) {
    top_->insertSpacing(top_->count() - 1, 20);
    top_->insertWidget(top_->count() - 1, button);
}

// Leaves the grid without services until 表示 is pressed.
void RangeServiceList::load() {
    opensScreens(故人照会, {kDeathRegisterScreen});
    opensScreens(檀家照会, {kHouseholdScreen});
    range->loadDefaults(QDate::currentDate());
    list->setupGrid();
}

void RangeServiceList::showList() {
    if (!range->recheck()) return;
    list->startListing(widgets::Histories::Keep);
}

void RangeServiceList::open(const QString& screen) {
    auto& registry = screens::ScreenRegistry::instance();
    if (opening_ == Opening::Waits)
        registry.openModal(screen);
    else
        registry.open(screen);
}

// Without a picked row nothing happens. The person is handed over before the entry screen opens,
// and the QPointer tells afterwards whether this list still exists.
void RangeServiceList::openDeceased() {
    const widgets::PickedRow* pick = list->selectedRow();
    if (!pick) return;
    service_widgets::handOverPickedPerson(*pick);
    const QPointer<RangeServiceList> self(this);
    open(kDeathRegisterScreen);
    // Page 1 of the range again, with what the entry screen changed.
    if (self && opening_ == Opening::Waits) list->startListing(widgets::Histories::Keep);
}

// Unlike openDeceased, does not list again afterwards, even when the list waits.
void RangeServiceList::openHousehold() {
    const widgets::PickedRow* pick = list->selectedRow();
    if (!pick) return;
    service_widgets::handOverPickedHousehold(*pick);
    open(kHouseholdScreen);
}
