#include "tools/ToolRegen.h"

#include "model/Global.h"
#include "model/UniLog.h"

#include <cstddef>

void LibToolToRecord(int N, TTool& T) {
    if (N < 0 || static_cast<std::size_t>(N) >= Glob.ToolLib.size()) {
        LogAdd("Err:LibToolToRecord, no library tool (N:" + std::to_string(N) + ")");
        return;
    }
    const TToolLib& lib = Glob.ToolLib[static_cast<std::size_t>(N)];
    if (Glob.MID < 0 || static_cast<std::size_t>(Glob.MID) >= lib.Material.size()) {
        LogAdd("Err:LibToolToRecord, no material (N:" + std::to_string(N) +
               ", MID:" + std::to_string(Glob.MID) + ")");
        return;
    }
    T = lib.Tool;
    T.Material = lib.Material[static_cast<std::size_t>(Glob.MID)];
}
