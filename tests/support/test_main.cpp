#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests never need a display, also when run by hand or listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Screens are opened and closed by the tests themselves.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
