#include "output/UniOutSpace.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "output/UniOutClamp.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <cmath>

namespace {

constexpr int MsgPlineUnderClamp = 38;

bool UnderClamp(const TOutRun& Run, Adresa Adr) {
    if (Run.ClampFirst == nullptr) {
        return false;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(TEnSpace::To2D(Adr), first, last);
    const bool under = first->Kind == ekPline ? PlineUnderClamp(Run, first)
                                              : PointUnderClamp(Run, AsPoint(first)->P);
    ListFree(first, last);
    return under;
}

// One pass: approach at the start, straight plunge to CurDepth, the vertices, retract.
void SpacePass(TOutRun& Run, const TSpaceRec& s, int Kind, int Pass) {
    const TTool& tool = Run.Tool();
    const Osy start{s.Start.x, s.Start.y};
    TestClampCrossing(Run, Run.LastPos, start);
    Run.Out.Approach(tool, start, Glob.SpolParObr.DepthToPlunge + Run.PrevDepth, true);
    Run.Out.Feed(true, PlungeFeed(tool, Pass, Kind));
    Run.CurDepth = -tool.Pruchod[Pass].Hloubka;
    Run.Out.Z(false, Run.CurDepth);
    Run.Out.Feed(false, tool.Pruchod[Pass].Posuv);
    Extended track = Run.CurDepth;
    Osy prev = start;
    for (const TVertex3D& v : s.V) {
        const Extended z = std::fabs(v.P.z) <= Epsilon ? 0 : Run.CurDepth;
        const Osy p{v.P.x, v.P.y};
        if (std::fabs(z - track) > Epsilon) {
            Run.Out.XYZ(false, {p.x, p.y, z});
        } else if (IsStraight(v.Angle)) {
            Run.Out.XY(false, p);
        } else {
            Run.Out.Arc(prev, p, v.Angle);
        }
        track = z;
        prev = p;
    }
    Run.Out.Retract(tool, Glob.SpolParObr.PrejezdNadMat, true);
    Run.LastPos = prev;
}

} // namespace

void WritePline3D(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (UnderClamp(Run, Adr)) {
        TheUi().ShowMessage(Msg[MsgPlineUnderClamp]);
        return;
    }
    const TSpaceRec& s = *AsSpace(Adr);
    const TTool& tool = Run.Tool();
    // The plunge feed of a pass that leaves it to the plunge settings: those of open paths or
    // of contours.
    const int kind = TEnSpace::OpenPline(Adr) ? pkOpen : pkCont;
    if (tool.Obrob == CelyPruchod) {
        SpacePass(Run, s, kind, Pass);
        return;
    }
    const int n = PassCount(tool);
    if (n == 0) {
        return;
    }
    Run.CurDepth = -tool.HloubkaRychloposuvem;
    for (int p = 1; p <= n; ++p) {
        Run.Out.PassStart(tool, p);
        Run.PrevDepth = Run.CurDepth;
        SpacePass(Run, s, kind, p);
    }
}
