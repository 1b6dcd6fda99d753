/*
 * Registers a factory that makes a new hub per call.
 */
#include "hub_screens.h"

#include <screens/screen_registry.h>

#include "household_hub.h"

void registerHubScreens() {
    screens::ScreenRegistry::instance().add(QStringLiteral("檀家登"), [] { return new 檀家登; });
}
