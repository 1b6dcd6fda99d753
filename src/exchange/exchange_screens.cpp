/*
 * Ties each exchange screen's name to a factory, so a screen object is built only when its factory
 * is called; registering creates none.
 */
#include "exchange_screens.h"

#include <screens/screen_registry.h>

#include "exports.h"
#include "grave_import.h"
#include "household_import.h"

void registerExchangeScreens() {
    auto& registry = screens::ScreenRegistry::instance();
    registry.add(QStringLiteral("檀家一括"), [] { return new 檀家一括; });
    registry.add(QStringLiteral("お墓一括"), [] { return new お墓一括; });
    registry.add(QStringLiteral("檀家出力"), [] { return new 檀家出力; });
    registry.add(QStringLiteral("お墓出力"), [] { return new お墓出力; });
}
