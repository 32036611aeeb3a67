/*
 * Keeps the tool library in Glob.ToolLib in step with the layer tools in ToolCopy. A layer tool is
 * looked up by TID or by comparison, then written over an entry or appended as a new one. Both
 * ways of saving end in CopyToolToLib, which files the cutting data under the job's MID and leaves
 * the entry's other materials alone.
 */
#include "tools/ToolLibEdit.h"

#include "model/Global.h"
#include "tools/ToolData.h"
#include "tools/ToolPasses.h"

#include <algorithm>

namespace {

// The pointer goes into Glob.ToolLib, so it must not be used after an entry is appended there.
TToolLib* LibTool(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Glob.ToolLib.size()) {
        return nullptr;
    }
    return &Glob.ToolLib[static_cast<std::size_t>(Index)];
}

} // namespace

int MaterialIndexOfMID(const std::vector<TMaterial>& List, int Mid) {
    for (std::size_t i = 0; i < List.size(); ++i) {
        if (List[i].MID == Mid) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const TMaterial* JobMaterial() {
    const int i = MaterialIndexOfMID(Glob.Material, Glob.MID);
    return i < 0 ? nullptr : &Glob.Material[static_cast<std::size_t>(i)];
}

bool FindLibTool(int La, bool ByTID, int& Index) {
    Index = -1;
    if (!TToolArr::InRange(La)) {
        return false;
    }
    const TTool& t = ToolCopy[La];
    if (ByTID && t.TID == -1) {
        return false;
    }
    for (std::size_t i = 0; i < Glob.ToolLib.size(); ++i) {
        const TTool& lib = Glob.ToolLib[i].Tool;
        if (ByTID ? lib.TID == t.TID : CompareTool(t, lib)) {
            Index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Starting from -1 gives the first tool of an empty library TID 0 in SaveAsNewLibTool.
int MaxLibTID() {
    int m = -1;
    for (const TToolLib& lib : Glob.ToolLib) {
        m = std::max(m, lib.Tool.TID);
    }
    return m;
}

// With materials of MID 3 and 5 in the entry and a job MID of 5, the second is replaced; with a
// job MID of 8, a third is appended.
void CopyToolToLib(int N, int La) {
    TToolLib* lib = LibTool(N);
    if (lib == nullptr || !TToolArr::InRange(La)) {
        return;
    }
    lib->Tool = ToolCopy[La];
    TMaterial m = ToolCopy[La].Material;
    m.MID = Glob.MID;
    m.TID = lib->Tool.TID;
    // The slot is the job material's: its name, or none for a MID that names no material.
    const TMaterial* job = JobMaterial();
    m.Jmeno = job != nullptr ? job->Jmeno : std::string();
    const int slot = MaterialIndexOfMID(lib->Material, Glob.MID);
    if (slot < 0) {
        lib->Material.push_back(m);
    } else {
        lib->Material[static_cast<std::size_t>(slot)] = m;
    }
}

void SaveAsNewLibTool(int La, int Source) {
    if (!TToolArr::InRange(La)) {
        return;
    }
    // Must be set before CopyToolToLib runs, which takes the TID from ToolCopy for both the tool
    // and its material.
    ToolCopy[La].TID = MaxLibTID() + 1;
    TToolLib entry;
    if (const TToolLib* source = LibTool(Source); source != nullptr) {
        // The same materials, without cutting data of their own yet.
        for (const TMaterial& m : source->Material) {
            TMaterial empty;
            empty.Jmeno = m.Jmeno;
            empty.MID = m.MID;
            empty.TID = ToolCopy[La].TID;
            entry.Material.push_back(empty);
        }
    }
    Glob.ToolLib.push_back(entry);
    CopyToolToLib(static_cast<int>(Glob.ToolLib.size()) - 1, La);
}

void OverwriteLibTool(int La, int Index) {
    CopyToolToLib(Index, La);
}

void AddMaterialToLibTool(int Index) {
    TToolLib* lib = LibTool(Index);
    const TMaterial* job = JobMaterial();
    if (lib == nullptr || job == nullptr || MaterialIndexOfMID(lib->Material, job->MID) >= 0) {
        return;
    }
    TMaterial m = *job;
    m.TID = lib->Tool.TID;
    lib->Material.push_back(m);
}
