// The Qt application of the benchmarks that need one (forms, the network), offscreen.
#pragma once

#include <QApplication>
#include <memory>

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "lumenarch_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Left to the end of the process: Qt's own statics are gone by the time a static would be
    // destroyed.
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    return *app;
}
