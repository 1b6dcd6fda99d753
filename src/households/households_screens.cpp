#include "households_screens.h"

#include <screens/screen_registry.h>

void registerHouseholdScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    (void)registry;
}
