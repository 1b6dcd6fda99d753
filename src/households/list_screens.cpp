/*
 * Registers two factories, each making a new screen per call, under the names used to open them.
 */
#include "list_screens.h"

#include <screens/screen_registry.h>

#include "household_list.h"
#include "succession.h"

void registerListScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("檀家一覧"), [] { return new 檀家一覧; });
    registry.add(QStringLiteral("代替当"), [] { return new 代替当; });
}
