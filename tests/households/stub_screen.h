#pragma once

#include <hand_over_record.h>
#include <screens/screen.h>

// A screen standing in for one the tested screen opens: it counts its loads
// and keeps the hand-over record as its load step saw it.
struct StubScreen : screens::Screen {
    StubScreen(const QString& name, int& loads, HandOverRecordFields& seen)
        : Screen(name, name), loads_(loads), seen_(seen) {}
    void load() override {
        ++loads_;
        seen_ = HandOverRecord;
    }
    int& loads_;
    HandOverRecordFields& seen_;
};
