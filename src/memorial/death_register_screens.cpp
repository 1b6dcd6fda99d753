/*
 * Ties each screen's name to a function that creates it, so registering builds no screen yet.
 */
#include "death_register_screens.h"

#include <screens/screen_registry.h>

#include "death_register_entry.h"
#include "death_register_list.h"

void registerDeathRegisterScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("過去登"), [] { return new 過去登; });
    registry.add(QStringLiteral("過去一"), [] { return new 過去一; });
}
