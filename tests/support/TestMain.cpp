// Every test program starts Qt offscreen once, so form and canvas tests need no display.
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The offscreen screen is as tall as the work area of a 1366x768 laptop screen beside a
    // 40 px task bar, the smallest screen the forms are made for, so that a form fits it as it
    // would fit that one; it keeps the offscreen width the scripts' clicks were worked out for.
    if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "offscreen") == 0) {
        setenv("QT_QPA_PLATFORM",
               "offscreen:configfile=" LUMENARCH_TEST_DATA "/screen/small-laptop.json", 1);
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
