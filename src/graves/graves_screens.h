#pragma once

// Registers the screens of the grave register and the management fees with the screen registry.
void registerGraveScreens();
