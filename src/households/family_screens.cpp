/*
 * Lets the screen registry create the screens 家族一 and 家族登 by name, through one factory each.
 */
#include "family_screens.h"

#include <screens/screen_registry.h>

#include "family_list.h"
#include "family_member.h"

void registerFamilyScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("家族一"), [] { return new 家族一; });
    registry.add(QStringLiteral("家族登"), [] { return new 家族登; });
}
