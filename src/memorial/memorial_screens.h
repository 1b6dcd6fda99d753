#pragma once

// Registers the screens of the death register and the memorial services with the screen registry.
void registerMemorialScreens();
