#pragma once

#include <screens/screen.h>

#include <vector>

class QPushButton;

// The main menu: the only way to the top-level screens, each opened without
// waiting. Its 終了 closes the menu only; the program ends with its last
// screen.
class メニュー : public screens::Screen {
public:
    メニュー();
    void load() override;

    // One menu button: its control name, caption and the screen it opens.
    struct Entry {
        const char* control;
        const char* caption;
        const char* screen;
    };
    struct FrameEntries {
        const char* control;
        const char* caption;
        std::vector<Entry> buttons;
    };
    static const std::vector<FrameEntries>& layout();

private:
    void openScreen(const QString& name);
};

void registerFoundationScreens();
