#include "output/UniOutPoint.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "output/UniOutSpiral.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

namespace {

constexpr int MsgPointUnderClamp = 37;

std::string LayerTag(const TOutRun& Run) {
    return "(La:" + std::to_string(Run.CurLayer) + ")";
}

// The plunge of one pass from the approach height down to CurDepth, and the retract; the tool's
// point plunge is vertical or the helix (PlungeFault refuses the others).
// ByObject: the log texts of the by-object order.
void HolePass(TOutRun& Run, const Osy& Hole, int Pass, bool ByObject) {
    const TTool& tool = Run.Tool();
    const TToolPlunge& pl = tool.Material.Zapich[pkPoint];
    TestClampCrossing(Run, Run.LastPos, Hole);
    Run.Out.HoleApproach(tool, Hole, Run.PrevDepth + Glob.SpolParObr.DepthToPlunge,
                         !ByObject || Pass == 1, Pass == 1);
    Run.Out.Feed(true, PlungeFeed(tool, Pass, pkPoint));
    Run.CurDepth = -tool.Pruchod[Pass].Hloubka;
    if (pl.Method == pmVert) {
        if (Run.Debug || (ByObject && Run.Out.LogsVerticalPointAlways())) {
            LogAdd((ByObject ? "Out:Vertical Point " : "Out:Vertical point ") + LayerTag(Run));
        }
        Run.Out.PointPlunge(tool, Pass, Run.CurDepth, Glob.SpolParObr.PrejezdNadMat);
    } else {
        if (Run.Debug) {
            LogAdd("Out:Spiral point " + LayerTag(Run));
        }
        WriteSpiral(Run, true, true, Hole, Run.PrevDepth, Run.CurDepth, pl.SpiralPitch);
        Run.Out.Z(true, Glob.SpolParObr.PrejezdNadMat);
    }
    Run.Out.HoleEnd(tool, !ByObject || Pass == PassCount(tool));
    Run.LastPos = Hole;
}

// Why the hole cannot be made with the tool's point plunge; null when it can. A hole has no path
// to ramp along or to enter on a tangent: such a method (only a tool file can set it) would leave
// the tool over the hole with nothing drilled, so the hole is left out and reported instead.
const char* PlungeFault(const TTool& tool) {
    const TToolPlunge& pl = tool.Material.Zapich[pkPoint];
    if (pl.Method == pmVert) {
        return nullptr;
    }
    if (pl.Method != pmHeli) {
        return RefusePointPlunge;
    }
    if (!(pl.SpiralPitch > Epsilon)) {
        return RefuseHelixPitch;
    }
    return SpiralRadius(tool) > Epsilon ? nullptr : RefuseHelixRadius;
}

} // namespace

void WritePoint(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (Run.Debug) {
        LogAdd("Out:Point out Start");
    }
    const Osy hole = AsPoint(Adr)->P;
    const TTool& tool = Run.Tool();
    const int n = PassCount(tool);
    if (PointUnderClamp(Run, hole)) {
        LogAdd("Err:Wrong def. of tool or clamp " + LayerTag(Run));
        TheUi().ShowMessage(Msg[MsgPointUnderClamp]);
    } else if (const char* fault = PlungeFault(tool)) {
        RefuseObject(Run, Adr, fault);
    } else if (const char* noFeed = FeedFault(Run, Adr, Pass)) {
        RefuseObject(Run, Adr, noFeed);
    } else if (tool.Obrob == CelyPruchod) {
        HolePass(Run, hole, Pass, false);
    } else if (n == 0) {
        LogAdd("Err:No pass in layer " + LayerTag(Run));
    } else {
        Run.CurDepth = FirstPassTop(tool);
        for (int k = 1; k <= n; ++k) {
            Run.Out.PassStart(tool, k);
            Run.PrevDepth = Run.CurDepth;
            HolePass(Run, hole, k, true);
        }
    }
    LogAdd("Out:Point out End");
}
