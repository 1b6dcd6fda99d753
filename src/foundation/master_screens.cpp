/*
 * Each screen is added as a factory under the name that the menu's button passes to the registry.
 */
#include "master_screens.h"

#include <screens/screen_registry.h>

#include "code_master_screen.h"
#include "era_screen.h"

void registerMasterScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("マスター登"), [] { return new マスター登; });
    registry.add(QStringLiteral("年号登"), [] { return new 年号登; });
}
