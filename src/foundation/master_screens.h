#pragma once

// Adds the two maintenance screens of the menu's "その他" frame to the
// registry: the code master (マスター登) and the era table (年号登).
void registerMasterScreens();
