// Lumenarch: the program's entry. Makes the forms in their order, reads the GUI style's name and
// runs the event loop, which shows the main form.
#include "mainwin/Main.h"

#include "mainwin/MainForm.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtLanguage.h"
#include "platform/qt/QtParallelPort.h"
#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QDir>
#include <string>
#include <vector>

namespace {

// Qt lays out and paints in device-independent pixels of 1/96 inch, the units the view is
// measured in, whatever the screen.
constexpr int ViewPxPerInch = 96;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumenarch");
    // Without the translation Qt's buttons and dialogs stay English; the program goes on.
    InstallQtTranslation(app);

    std::vector<std::string> params;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        params.push_back(args[i].toStdString());
    }
    TStartEnv env;
    env.ProgramDir = QCoreApplication::applicationDirPath().toStdString();
    env.WorkDir = QDir::currentPath().toStdString();
    env.PxPerInch = ViewPxPerInch;

    QtUi ui;
    SetUi(&ui);
    QtClipboard clipboard;
    SetClipboard(&clipboard);
    QtParallelPort port;
    SetParallelPort(&port);
    int rc = 0;
    {
        TMainForm form(env, params);
        ui.SetParent(&form);
        CreateRemainingForms();
        ReadStyleFile();
        form.show();
        rc = QApplication::exec();
    }
    SetParallelPort(nullptr);
    SetClipboard(nullptr);
    SetUi(nullptr);
    return rc;
}
