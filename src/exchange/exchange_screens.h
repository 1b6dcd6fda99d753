#pragma once

// Registers the screens of the import and export of households and graves with the screen registry.
void registerExchangeScreens();
