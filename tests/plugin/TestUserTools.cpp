// A customer's plug-in as the plug-in tests build it: linked with no undefined symbols, it
// reaches the program only through the tables and records it is handed. USER adds a line on
// layer 1 through TEnPline.LineAdd, repaints through table 7, writes the program folder on the
// command line and ends the command.
#include "model/Global.h"
#include "services/UniPlgApi.h"

namespace {

using TLineAdd = Adresa (*)(const Osy&, const Osy&, std::uint8_t, Adresa&, Adresa&);
using TRedraw = void (*)();

TLineAdd LineAdd = nullptr;
TRedraw Redraw = nullptr;
TMainVarsRec* Vars = nullptr;
TGlobRec* Settings = nullptr;
std::string* ComLine2 = nullptr;

} // namespace

extern "C" {

void LoadFunctionAdr(void* const*, void* const*, void* const* T3, void* const*, void* const*,
                     void* const*, void* const* T7) {
    LineAdd = PlgEntry<TLineAdd>(T3, PlgTable3::LineAdd);
    Redraw = PlgEntry<TRedraw>(T7, PlgTable7::ComRedraw);
}

void LoadVarAdr(TMainVarsRec* MainVars, TGlobRec* Record, Canvas**, std::string* Line) {
    Vars = MainVars;
    Settings = Record;
    ComLine2 = Line;
}

void UserCmd() {
    LineAdd({0, 0}, {10, 5}, 1, Vars->DataStart, Vars->DataEnd);
    Redraw();
    *ComLine2 = "?>User:" + Settings->ProgramDir;
    Vars->ComCnt = -1;
}
}
