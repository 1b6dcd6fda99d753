/*
 * Ties the name of each grave screen to a function that builds it, so that screens are created
 * through the registry by name. Each call makes a new object, whose fields start afresh.
 */
#include "graves_screens.h"

#include <screens/screen_registry.h>

#include "fee_notices.h"
#include "grave_change.h"
#include "grave_list.h"
#include "grave_pickers.h"
#include "plot_entry.h"

void registerGraveScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("お墓新"), [] { return new お墓新; });
    registry.add(QStringLiteral("お墓登"), [] { return new お墓登; });
    registry.add(QStringLiteral("紐区画"), [] { return new 紐区画; });
    registry.add(QStringLiteral("紐墓標"), [] { return new 紐墓標; });
    registry.add(QStringLiteral("お墓一"), [] { return new お墓一; });
    registry.add(QStringLiteral("お墓通"), [] { return new お墓通; });
}
