#include "output/UniOutSpace.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <cmath>

namespace {

constexpr int MsgPlineUnderClamp = 38;
// Out direction of a segment that has no successor at its height.
constexpr Extended NoNextDirection = -10;
// A direction change above this is a corner (5 degrees).
constexpr Extended CornerThreshold = Pi / 36;

std::string LayerTag(const TOutRun& Run) {
    return "(La:" + std::to_string(Run.CurLayer) + ")";
}

// The height a vertex is cut at: the surface, or the pass depth.
Extended CutZ(const TOutRun& Run, const TVertex3D& v) {
    return std::fabs(v.P.z) <= Epsilon ? 0 : Run.CurDepth;
}

// The exact-stop and continuous-path blocks of one pass in the Sinumerik dialect, decided at
// every vertex by the angle between the segments; the corner setting is not consulted.
class TSpacePathModes {
public:
    explicit TSpacePathModes(TOutRun& Run) : run_(Run), on_(Run.Out.UsesPathMode()) {}

    // Before the planar move to vertex i.
    void Planar(const TSpaceRec& s, std::size_t i, const Osy& prev, Extended z) {
        if (!on_) {
            return;
        }
        const TVertex3D& v = s.V[i];
        const Osy p{v.P.x, v.P.y};
        const Extended in = NormalizedAngle(DirAngle(prev, p) + v.Angle / 2);
        Extended out = NoNextDirection;
        if (i + 1 < s.V.size()) {
            const TVertex3D& n = s.V[i + 1];
            if (std::fabs(CutZ(run_, n) - z) <= Epsilon) {
                out = NormalizedAngle(DirAngle(p, {n.P.x, n.P.y}) - n.Angle / 2);
            }
        }
        const bool first = i == 0;
        if (out <= -Epsilon) {
            Write(continuous_, ExactStopBlock);
            return;
        }
        const Extended d = std::fabs(out - in);
        if (d > CornerThreshold && 2 * Pi - d > CornerThreshold) {
            Write(continuous_ || first, ExactStopBlock);
            continuous_ = false;
        } else {
            Write(!continuous_ || first, ContinuousPathBlock);
            continuous_ = true;
        }
    }
    // Before the move to vertex i that changes height.
    void Sloped(std::size_t i) {
        if (on_) {
            Write(i == 0, ExactStopBlock);
        }
        continuous_ = false;
    }
    void End() {
        if (on_) {
            Write(continuous_, ExactStopBlock);
        }
    }

private:
    void Write(bool when, const char* block) {
        if (when) {
            run_.Out.Line(block);
        }
    }
    TOutRun& run_;
    bool on_;
    bool continuous_ = false;
};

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
    TSpacePathModes modes(Run);
    for (std::size_t i = 0; i < s.V.size(); ++i) {
        const TVertex3D& v = s.V[i];
        const Extended z = CutZ(Run, v);
        const Osy p{v.P.x, v.P.y};
        if (std::fabs(z - track) > Epsilon) {
            modes.Sloped(i);
            Run.Out.XYZ(false, {p.x, p.y, z});
        } else {
            modes.Planar(s, i, prev, z);
            if (IsStraight(v.Angle)) {
                Run.Out.XY(false, p);
            } else {
                Run.Out.Arc(prev, p, v.Angle);
            }
        }
        track = z;
        prev = p;
    }
    modes.End();
    Run.Out.Retract(tool, Glob.SpolParObr.PrejezdNadMat, true);
    Run.LastPos = prev;
}

} // namespace

void WritePline3D(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (SpaceUnderClamp(Run, Adr)) {
        if (Run.Out.LogsSpaceRefusals()) {
            LogAdd("Err:Wrong def. of tool or clamp " + LayerTag(Run));
        }
        TheUi().ShowMessage(Msg[MsgPlineUnderClamp]);
        return;
    }
    const TSpaceRec& s = *AsSpace(Adr);
    const TTool& tool = Run.Tool();
    // The plunge feed of a pass that leaves it to the plunge settings: those of open paths or
    // of contours.
    const int kind = TEnSpace::OpenPline(Adr) ? pkOpen : pkCont;
    if (const char* fault = FeedFault(Run, Adr, Pass)) {
        RefuseObject(Run, Adr, fault);
        return;
    }
    if (tool.Obrob == CelyPruchod) {
        SpacePass(Run, s, kind, Pass);
        return;
    }
    const int n = PassCount(tool);
    if (n == 0) {
        if (Run.Out.LogsSpaceRefusals()) {
            LogAdd("Err:No pass in layer " + LayerTag(Run));
        }
        return;
    }
    Run.CurDepth = FirstPassTop(tool);
    for (int p = 1; p <= n; ++p) {
        Run.Out.PassStart(tool, p);
        Run.PrevDepth = Run.CurDepth;
        SpacePass(Run, s, kind, p);
    }
}
