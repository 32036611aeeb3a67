#include "support/Fixture.h"

#include "formats/DxfIn.h"
#include "formats/DxfOut.h"
#include "formats/EpsIn.h"
#include "formats/FormicaIn.h"
#include "formats/FormicaOut.h"
#include "formats/HPIn.h"
#include "formats/HPOut.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "output/SinumericDgState.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>
#include <unistd.h>

namespace {

// The look the test program started with. A main window's start-up applies the configured GUI
// style (and the settings dialog a font) to the whole application, which outlives the test: the
// next window would be laid out with another style's metrics.
struct TAppLook {
    QString Style;
    QFont Font;
};

const TAppLook& StartLook() {
    static const TAppLook look{QApplication::style()->name(), QApplication::font()};
    return look;
}

void RestoreAppLook() {
    const TAppLook& look = StartLook();
    if (QApplication::style()->name() != look.Style) {
        QApplication::setStyle(QStyleFactory::create(look.Style));
    }
    if (QApplication::font() != look.Font) {
        QApplication::setFont(look.Font);
    }
}

} // namespace

void LumenarchTest::SetUp() {
    StartLook();
    ResetGlobals();
    // The import and export choices live for the run: one test's choice must not reach the next.
    DxfInputDialog = TDxfInputState{};
    DxfOutDialog = TDxfOutState{};
    SinumericDialog = TSinumericDgState{};
    HPInputDialog = THPInputState{};
    HPOutputDialog = THPOutputState{};
    HPOutDgStartTable();
    EpsInputDialog = TEpsInputState{};
    FormicaInDialog = TFormicaInState{};
    FormicaTables = TPcbTables{};
    FormicaOutDialog = TFormicaOutState{};
    FormicaOutTexts = TFormicaOutTexts{};
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenarch-test-XXXXXX").string();
    ProgramDir = mkdtemp(pattern.data());
    Glob.ProgramDir = ProgramDir.string();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    SetDateSource([] { return std::string(FixedTestDate); });
    SetUi(&Ui);
    SetParallelPort(&Port);
}

void LumenarchTest::TearDown() {
    SetParallelPort(nullptr);
    SetUi(nullptr);
    SetDateSource(nullptr);
    ResetGlobals();
    RestoreAppLook();
    std::error_code ignored;
    std::filesystem::remove_all(ProgramDir, ignored);
}

std::vector<std::string> LumenarchTest::LogMessages() {
    std::vector<std::string> out;
    for (const std::string& line : LogLines()) {
        const auto close = line.find("] ");
        out.push_back(close == std::string::npos ? line : line.substr(close + 2));
    }
    return out;
}

void DrawingListTest::TearDown() {
    ListFree(First, Last);
    LumenarchTest::TearDown();
}
