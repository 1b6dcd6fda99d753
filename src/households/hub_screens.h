#pragma once

// Registers the household hub 檀家登 with the screen registry.
void registerHubScreens();
