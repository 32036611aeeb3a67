// Lumenarch: starts the application and its main window.
#include <QApplication>
#include <QMainWindow>

#include <filesystem>

#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/qt/QtUi.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumenarch");

    ResetGlobals();
    Glob.ProgramDir = QCoreApplication::applicationDirPath().toStdString();
    LogSetSize(LogDefaultSize);
    LogAdd("Sys:Lumenarch start");

    QMainWindow window;
    QtUi ui(&window);
    SetUi(&ui);
    window.setWindowTitle("Lumenarch");
    window.resize(1024, 768);
    window.show();
    const int rc = QApplication::exec();

    LogAdd("Sys:Lumenarch end");
    LogSaveToFile();
    SetUi(nullptr);
    return rc;
}
