#include "commands/CamCmds.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/UniCAM.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "mainwin/Redraw.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

namespace {

constexpr const char* ContourLog = "ComContour";

bool ExcludedLayer(Adresa e) {
    return e->Layer == LayerUpin || e->Layer == LayerKoty;
}

// A copy of a point or polyline, or of every one within a group, in depth.
void CopyForContour(Adresa e, Adresa& dstFirst, Adresa& dstLast) {
    switch (e->Kind) {
    case ekPoint:
        TEnPoint::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekPline:
        TEnPline::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekGroup:
        for (Adresa m = AsGroup(e)->First; m != nullptr; m = m->Next) {
            CopyForContour(m, dstFirst, dstLast);
        }
        break;
    default:
        break;
    }
}

// The generator's list: copies of the selected points and polylines, members of selected
// groups included; texts are not contoured.
void CopySelectionForContour(Adresa& dstFirst, Adresa& dstLast) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (EntityOps::IsSelected(e)) {
            CopyForContour(e, dstFirst, dstLast);
        }
    }
}

void ClearAllSelected() {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        EntityOps::ClearSelected(e);
    }
}

void ContourProcess() {
    SaveSelection();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    if (!Glob.OpRegen) {
        TMainVars.Mouse.NextMove = mmNone;
        TMainVars.Mouse.NextDown = mdNone;
        ComRedraw();
    }
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (ExcludedLayer(e)) {
            EntityOps::ClearSelected(e);
        }
    }
    Adresa selFirst = nullptr;
    Adresa selLast = nullptr;
    CopySelectionForContour(selFirst, selLast);
    const bool newOp = !Glob.OpEdit && !Glob.OpRegen;
    if (newOp) {
        Glob.OpNew = true;
    }
    if (!CreateContourToolpath(selFirst, selLast, TMainVars.DataStart, TMainVars.DataEnd) &&
        TOpList.Index >= 0 && TOpList.Index < CamOpCapacity) {
        TOpList.Cam[TOpList.Index].Status = OpStatusFailed;
    }
    if (newOp) {
        Glob.OpNew = false;
    }
    ClearAllSelected();
    DrawingChanged();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd(std::string("Sys:") + ContourLog + " End");
}

} // namespace

void ComContour() {
    if (Glob.OpEdit) {
        ContourProcess();
        return;
    }
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Sys:") + ContourLog + " Start");
        AskSelection();
        return;
    }
    if (SelectionStep()) {
        ContourProcess();
    }
}

void RegenContourOp(int OpNum) {
    LogAdd("Ops:Regen ContourOp Start (OpNum:" + std::to_string(OpNum) + ")");
    if (OpNum < 0 || OpNum >= TOpList.CamCnt) {
        return;
    }
    CamOpDeleteChilds(OpNum);
    const TCamOp& op = TOpList.Cam[OpNum];
    for (int i = 0; i < op.ParCnt; ++i) {
        if (op.Parents[i] != nullptr) {
            op.Parents[i]->Flags |= FlagSelected;
        }
    }
    SaveSelection();
    CamOpToDg(OpNum);
    Glob.OpRegen = true;
    Glob.OpEdit = true;
    TMainVars.ComCnt = 1;
    const int saved = TOpList.Index;
    TOpList.Index = OpNum;
    ComContour();
    TOpList.Index = saved;
    Glob.OpRegen = false;
    Glob.OpEdit = false;
    LogAdd("Ops:Regen ContourOp End");
}
