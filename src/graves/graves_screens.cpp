#include "graves_screens.h"

#include <screens/screen_registry.h>

#include "plot_entry.h"

void registerGraveScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("お墓新"), [] { return new お墓新; });
}
