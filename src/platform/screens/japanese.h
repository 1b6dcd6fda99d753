#pragma once

// Loads Qt's own Japanese translation, so that standard buttons and dialogs
// read as a Japanese user expects (はい / いいえ, キャンセル). False when the
// translation is not installed on this machine.
bool installJapaneseTranslation();
