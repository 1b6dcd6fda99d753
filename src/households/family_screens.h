#pragma once

// Registers the family list 家族一 and the family-member screen 家族登 with
// the screen registry.
void registerFamilyScreens();
