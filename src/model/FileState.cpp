/*
 * Snapshots the global drawing record and both text styles, and later writes them back over the
 * live globals, merging in the values that belong to the running program.
 */
#include "model/FileState.h"

std::shared_ptr<const TFileState> CaptureFileState() {
    auto s = std::make_shared<TFileState>();
    s->Glob = Glob;
    // Restoring keeps the live tables, so copies of these three would never be used.
    s->Glob.HighLightAdrArr.clear();
    s->Glob.OpEditAdr.clear();
    s->Glob.OpTextAdr.clear();
    s->TextStyle = TextStyle;
    s->DimTextStyle = DimTextStyle;
    s->TextStyle.AdrGroup = nullptr;
    s->DimTextStyle.AdrGroup = nullptr;
    return s;
}

void RestoreFileState(const TFileState& State) {
    TGlobRec now = std::move(Glob);
    // Any field not taken back from `now` below comes from the snapshot, so a new per-run field
    // needs its own line here.
    Glob = State.Glob;
    Glob.ProgramDir = std::move(now.ProgramDir);
    Glob.ZoomMin = now.ZoomMin;
    Glob.ZoomMax = now.ZoomMax;
    Glob.Okno = now.Okno;
    Glob.OknoStart = now.OknoStart;
    Glob.BoduNaMm = now.BoduNaMm;
    Glob.ZoomIndex = now.ZoomIndex;
    Glob.ZoomArr = now.ZoomArr;
    Glob.PxPerInch = now.PxPerInch;
    Glob.HighLightAdrArr = std::move(now.HighLightAdrArr);
    Glob.DrawHighLight = now.DrawHighLight;
    Glob.OpEditAdr = std::move(now.OpEditAdr);
    // The snapshot empties this table but not its count, so both must come from the live record to
    // agree.
    Glob.OpEditAdrCnt = now.OpEditAdrCnt;
    Glob.OpTextAdr = std::move(now.OpTextAdr);
    Glob.OpTextAdrCnt = now.OpTextAdrCnt;
    Glob.ToolLib = std::move(now.ToolLib);
    Glob.MillToolType = std::move(now.MillToolType);
    Glob.LatheToolType = std::move(now.LatheToolType);
    Glob.IniDirExpImp = std::move(now.IniDirExpImp);
    // Saved first, because the style assignments below overwrite both pointers with the snapshot's
    // null.
    TEntityRec* keepStyle = TextStyle.AdrGroup;
    TEntityRec* keepDim = DimTextStyle.AdrGroup;
    TextStyle = State.TextStyle;
    DimTextStyle = State.DimTextStyle;
    TextStyle.AdrGroup = keepStyle;
    DimTextStyle.AdrGroup = keepDim;
}
