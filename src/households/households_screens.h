#pragma once

// Registers the screens of the household register with the screen registry.
void registerHouseholdScreens();
