#pragma once

// Registers the death-register entry and list with the screen registry.
void registerDeathRegisterScreens();
