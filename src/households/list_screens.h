#pragma once

// Registers the household list by kana row (檀家一覧) and the succession of
// the head of household (代替当) with the screen registry.
void registerListScreens();
