/*
 * Replaces a caller's tool record with a library entry's tool, then lays the cutting data for the
 * job's material over it.
 */
#include "tools/ToolRegen.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolLibEdit.h"

#include <cstddef>

void LibToolToRecord(int N, TTool& T) {
    if (N < 0 || static_cast<std::size_t>(N) >= Glob.ToolLib.size()) {
        LogAdd("Err:LibToolToRecord, no library tool (N:" + std::to_string(N) + ")");
        return;
    }
    const TToolLib& lib = Glob.ToolLib[static_cast<std::size_t>(N)];
    // The entry's material of the job's MID, wherever it stands in the entry's list.
    const int slot = MaterialIndexOfMID(lib.Material, Glob.MID);
    if (slot < 0) {
        LogAdd("Err:LibToolToRecord, no material (N:" + std::to_string(N) +
               ", MID:" + std::to_string(Glob.MID) + ")");
        return;
    }
    // Both lookups are done before this, so T is not left half filled. The whole-record copy must
    // come first, or it would overwrite Material.
    T = lib.Tool;
    T.Material = lib.Material[static_cast<std::size_t>(slot)];
}
