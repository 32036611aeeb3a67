/*
 * Turns a polyline of the current layer into tool moves, or refuses it with a logged reason.
 * WritePline rejects a path under a clamp, has ChoosePlunge pick the strategy, checks depths and
 * feeds, and hands each pass to WritePass, which approaches, plunges, cuts and retracts. The
 * passes are linked through Run: PrevDepth fixes where the plunge begins, CurDepth how deep it
 * goes, and LastPos where the next travel starts. When the tool works object by object, WritePline
 * sets both depths itself; when it works pass by pass, they must be set before the call.
 */
#include "output/UniOutPline.h"

#include "cam/CamOp.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineDir.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "output/OutTexts.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPlunge.h"
#include "output/UniOutSpiral.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <cmath>

namespace {

constexpr int MsgPlineUnderClamp = 38;
constexpr Extended RightAngleDeg = 90;

using S = TPlungeStrategy;

constexpr const char* FallBackNoStrategy = "no plunge strategy for these settings";
constexpr const char* FallBackOpenHelix = "the contour helix needs a closed path";

// The operation type of the operation that generated the polyline; 0 for a free object.
int GeneratingOpType(Adresa Adr) {
    // An object without a child mark and an empty operation list give the same 0, which selects
    // the free-object row in RowOf.
    if (TOpList.CamCnt == 0) {
        return 0;
    }
    TOpMarks marks{};
    AdrInCamOps(Adr, marks);
    for (int k = 0; k < TOpList.CamCnt && k < CamOpCapacity; ++k) {
        // The first operation that marks the object decides; a mark other than MarkChild ends the
        // search with 0 and later operations are not tried.
        if (marks[static_cast<std::size_t>(k)] != MarkNone) {
            return marks[static_cast<std::size_t>(k)] == MarkChild
                       ? TOpList.Cam[static_cast<std::size_t>(k)].OpType
                       : 0;
        }
    }
    return 0;
}

// The row of the choice table: the settings entry whose method counts, the kind each method
// gets, and the strategies of methods 1 (tangential) and 3 (spiral).
struct TRow {
    // Index into Zapich from which only the method is taken; negative when no entry applies, so it
    // must be tested before it is used as an index.
    int MethodEntry;
    // Index into Zapich for the angles, pitch and plunge feed; it may differ from MethodEntry.
    int Kind;
    S Tangential;
    S Spiral;
    int SpiralKind;
};

TRow RowOf(int opType, bool closed) {
    switch (opType) {
    case 0:
        // A free closed path takes its method from the open-path entry but its angles and feed
        // from the pkCont entry.
        return closed ? TRow{pkOpen, pkCont, S::None, S::SpiralFinish, pkCont}
                      : TRow{pkOpen, pkOpen, S::None, S::None, pkOpen};
    case OpTypeContour:
        return closed ? TRow{pkCont, pkCont, S::Vertical, S::SpiralFinish, pkCont}
                      : TRow{pkCont, pkOpen, S::Vertical, S::SpiralFinish, pkCont};
    case OpTypePocketRough:
        return {pkPockRough, pkPockRough, S::Vertical, S::Spiral, pkPockRough};
    case OpTypePocketFin:
        return {pkPockFin, pkPockFin, S::Vertical, S::SpiralFinish, pkPockFin};
    case OpTypeSurfaceRough:
        return {pkSurf, pkSurf, S::Vertical, S::None, pkSurf};
    default:
        // Without a method entry the strategy stays None, which ChoosePlunge turns into the
        // vertical plunge.
        return {-1, closed ? pkCont : pkOpen, S::None, S::None, pkOpen};
    }
}

// Why the polyline cannot be machined with the choice from sZ down to eZ; null when it can.
const char* PlungeFault(const TOutRun& Run, Adresa Adr, const TPlungeChoice& c, Extended sZ,
                        Extended eZ) {
    // The ramp divides by its leg length and the contour helix by its descent per lap; both would
    // be 0 on a path without length.
    if (TEnPline::Length(Adr) <= Epsilon) {
        return RefuseZeroLength;
    }
    const TTool& tool = Run.Tool();
    const TToolPlunge& pl = tool.Material.Zapich[static_cast<std::size_t>(c.Kind)];
    switch (c.Strategy) {
    case S::Ramp:
        // The negated test also catches NaN. At 0 degrees a ramp gains no depth, and towards 90
        // its tangent grows without bound.
        if (!(pl.RampAngle > Epsilon && pl.RampAngle < RightAngleDeg - Epsilon)) {
            return RefuseRampAngle;
        }
        return sZ - eZ > Epsilon ? nullptr : RefuseRampNoDescent;
    case S::Spiral:
        if (!(pl.SpiralPitch > Epsilon)) {
            return RefuseHelixPitch;
        }
        return SpiralRadius(tool) > Epsilon ? nullptr : RefuseHelixRadius;
    case S::SpiralFinish:
        if (!(pl.SpiralAngle > Epsilon && pl.SpiralAngle < RightAngleDeg - Epsilon)) {
            return RefuseSpiralAngle;
        }
        // For kinds other than pkCont the contour helix limits its descent per lap to Ap and then
        // divides by that descent; for pkCont Ap is not read.
        return c.Kind == pkCont || tool.Material.Tech.Ap > Epsilon ? nullptr : RefuseApZero;
    default:
        return nullptr;
    }
}

} // namespace

// Pass counts from 1 and matters only when the tool works pass by pass; otherwise passes 1 to
// PassCount are checked and the argument is ignored. With no passes the loop is skipped and the
// result is null, so an empty pass list has to be tested separately.
const char* FeedFault(const TOutRun& Run, Adresa Adr, int Pass) {
    const TTool& tool = Run.Tool();
    const int kind = Adr->Kind == ekPoint   ? pkPoint
                     : Adr->Kind == ekSpace ? (TEnSpace::OpenPline(Adr) ? pkOpen : pkCont)
                                            : ChoosePlunge(Run, Adr).Kind;
    const bool byPass = tool.Obrob == CelyPruchod;
    const int last = byPass ? Pass : PassCount(tool);
    for (int k = byPass ? Pass : 1; k <= last; ++k) {
        if (!(tool.Pruchod[k].Posuv > Epsilon) || !(PlungeFeed(tool, k, kind) > Epsilon)) {
            return RefuseNoFeed;
        }
    }
    return nullptr;
}

namespace {

// The plunge begins DepthToPlunge above what the previous pass cleared: with PrevDepth -2 and
// DepthToPlunge 1 it begins at -1. PrevDepth must therefore be up to date before this is called.
Extended PlungeStart(const TOutRun& Run) {
    return Glob.SpolParObr.DepthToPlunge + Run.PrevDepth;
}

// The plunge and the cut of one pass; EndPoint := where it ends. StaysDown: the next pass begins
// where this one ends, at its depth.
void RunStrategy(TOutRun& Run, Adresa Adr, const TPlungeChoice& c, int Pass, bool StaysDown,
                 Osy& Entry, Osy& EndPoint) {
    const Extended sZ = PlungeStart(Run);
    const Extended eZ = Run.CurDepth;
    switch (c.Strategy) {
    case S::Ramp:
        WriteRampPlunge(Run, Adr, c.Kind, Pass, sZ, eZ, Entry, EndPoint);
        break;
    case S::Spiral:
    case S::SpiralFinish: {
        TSpiralEnd end;
        WriteSpiralPlunge(Run, Adr, c.Kind, Pass, sZ, eZ, Entry, EndPoint, end);
        // The pocket helix is followed by a full cut at depth inside WriteSpiralPlunge; only the
        // contour helix leaves a stretch for the finish, marked by end.
        if (c.Strategy == S::SpiralFinish) {
            WriteSpiralFinish(Run, Adr, Pass, end, Entry, EndPoint);
            if (StaysDown) {
                // The next helix begins at the start: the finish stopped where this descent
                // reached the depth.
                WriteSpiralReturn(Run, Adr, end, EndPoint);
            }
        }
        break;
    }
    default:
        WriteVerticalPlunge(Run, Adr, c.Kind, Pass, Entry, EndPoint);
        break;
    }
}

std::string LayerTag(const TOutRun& Run) {
    return "(La:" + std::to_string(Run.CurLayer) + ")";
}

// A ramp begins part of the way along the path, so that its last descent arrives at the start; the
// other strategies begin at the start itself.
void EntryPointOf(const TOutRun& Run, Adresa Adr, const TPlungeChoice& c, Osy& Entry) {
    Entry = AsPline(Adr)->Start;
    if (c.Strategy == S::Ramp) {
        CalcRampStart(Run, Adr, c.Kind, Entry, PlungeStart(Run), Run.CurDepth);
    }
    if (Run.Debug) {
        LogAdd("Out:Calculated entry point:X" + FloatTrimmed(Entry.x) +
               " Y:" + FloatTrimmed(Entry.y));
    }
}

// One pass: entry point, clamp test, approach, plunge and cut, retract.
void WritePass(TOutRun& Run, Adresa Adr, const TPlungeChoice& c, int Pass, bool Approach,
               bool Retract, bool CoolantOn, bool CoolantOff) {
    const TTool& tool = Run.Tool();
    Osy entry;
    EntryPointOf(Run, Adr, c, entry);
    // This must precede the approach, because it may have to lift the tool before the travel from
    // LastPos.
    TestClampCrossing(Run, Run.LastPos, entry);
    if (Approach) {
        Run.Out.Approach(tool, entry, PlungeStart(Run), CoolantOn);
    } else if (c.Strategy == S::Ramp) {
        // The tool stayed down where the previous pass ended, not over the ramp start: the
        // ramp's first move would run straight there, across the part.
        WriteRampReturn(Run, Adr, c.Kind, PlungeStart(Run), Run.CurDepth);
    }
    Osy end = entry;
    // Not retracting means that the next pass continues from here, so !Retract is passed on as
    // StaysDown.
    RunStrategy(Run, Adr, c, Pass, !Retract, entry, end);
    if (Retract) {
        Run.Out.Retract(tool, Glob.SpolParObr.PrejezdNadMat, CoolantOff);
    }
    Run.LastPos = end;
}

} // namespace

// The operation type and closedness select a row, and the tool's method selects the strategy in
// it. For example, a helix on an open contour path first gives SpiralFinish with pkCont, then
// falls back to Vertical with pkOpen, the row's own kind.
TPlungeChoice ChoosePlunge(const TOutRun& Run, Adresa Adr) {
    const bool closed = !TEnPline::OpenPline(Adr);
    const TRow row = RowOf(GeneratingOpType(Adr), closed);
    TPlungeChoice c{S::None, row.Kind, nullptr};
    if (row.MethodEntry >= 0) {
        switch (Run.Tool().Material.Zapich[static_cast<std::size_t>(row.MethodEntry)].Method) {
        case pmVert:
            c.Strategy = S::Vertical;
            break;
        case pmTang:
            c.Strategy = row.Tangential;
            break;
        case pmRamp:
            c.Strategy = S::Ramp;
            break;
        case pmHeli:
            c.Strategy = row.Spiral;
            c.Kind = row.Spiral == S::None ? row.Kind : row.SpiralKind;
            break;
        default:
            break;
        }
    }
    if (c.Strategy == S::None) {
        c = {S::Vertical, row.Kind, FallBackNoStrategy};
    } else if (c.Strategy == S::SpiralFinish && !closed) {
        // Lap after lap along an open path would run back from its end to its start through
        // the material.
        c = {S::Vertical, row.Kind, FallBackOpenHelix};
    }
    return c;
}

void CalcEntryPoint(const TOutRun& Run, Adresa Adr, Osy& Entry) {
    EntryPointOf(Run, Adr, ChoosePlunge(Run, Adr), Entry);
}

void WritePline(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (Run.Out.LogsPlineStartAlways() || Run.Debug) {
        LogAdd("Out:Pline Start (Adr:" + AdrText(Adr) + ")");
    }
    const TTool& tool = Run.Tool();
    // Runs on each exit after the layer test, so a refused object is counted as well.
    const auto finish = [&] {
        ++Run.ObjCounter;
        if (Run.Debug) {
            LogAdd("Out:Pline End");
        }
    };
    if (PlineUnderClamp(Run, Adr)) {
        LogAdd("Err:Wrong def. of tool or clamp " + LayerTag(Run));
        TheUi().ShowMessage(Msg[MsgPlineUnderClamp]);
        finish();
        return;
    }
    const bool open = TEnPline::OpenPline(Adr);
    // Only a closed path ends where its next pass begins, so an open one retracts between passes
    // whatever the tool asks.
    const bool stay = tool.BezVyjezdu && !open;
    const TPlungeChoice c = ChoosePlunge(Run, Adr);
    if (c.FallBack != nullptr) {
        LogAdd(std::string("Out:Vertical plunge instead, ") + c.FallBack + " (Adr:" + AdrText(Adr) +
               ", La:" + std::to_string(Run.CurLayer) + ")");
    }
    if (tool.Obrob == CelyPruchod) {
        // Only one pass is written here, at the depths already in Run, so only that pass is
        // checked.
        const char* fault = PlungeFault(Run, Adr, c, PlungeStart(Run), Run.CurDepth);
        if (fault != nullptr || (fault = FeedFault(Run, Adr, Pass)) != nullptr) {
            RefuseObject(Run, Adr, fault);
        } else {
            WritePass(Run, Adr, c, Pass, true, true, true, true);
        }
        finish();
        return;
    }
    const int n = PassCount(tool);
    if (n == 0) {
        LogAdd("Err:No pass in layer " + LayerTag(Run));
        finish();
        return;
    }
    // Every pass is checked before the first is written, so that a refused object leaves no
    // part of itself in the program.
    if (const char* fault = FeedFault(Run, Adr, 0)) {
        RefuseObject(Run, Adr, fault);
        finish();
        return;
    }
    // Rehearses the depths of the writing loop, with prev in the role of PrevDepth. For passes 2
    // and 5 deep, a top of 0 and DepthToPlunge 1, the tested descents are 1 to -2 and -1 to -5.
    Extended prev = FirstPassTop(tool);
    for (int p = 1; p <= n; ++p) {
        const Extended cur = -tool.Pruchod[p].Hloubka;
        if (const char* fault =
                PlungeFault(Run, Adr, c, Glob.SpolParObr.DepthToPlunge + prev, cur)) {
            RefuseObject(Run, Adr, fault);
            finish();
            return;
        }
        prev = cur;
    }
    Run.PrevDepth = FirstPassTop(tool);
    for (int p = 1; p <= n; ++p) {
        Run.Out.PassStart(tool, p);
        Run.CurDepth = -tool.Pruchod[p].Hloubka;
        // With stay, only the first pass approaches and only the last retracts. On a closed path
        // the coolant flags span all the passes, even when the tool retracts between them; on an
        // open path they are set for each pass.
        WritePass(Run, Adr, c, p, p == 1 || !stay, p == n || !stay, p == 1 || open, p == n || open);
        Run.PrevDepth = Run.CurDepth;
    }
    Run.ObjCounter = 0;
    finish();
}
