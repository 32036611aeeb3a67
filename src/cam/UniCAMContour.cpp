/*
 * Turns selected polylines and points into offset tool paths and ties them to a contour operation
 * in TOpList. CreateContourToolpath is the driver: it asks about crossing sources, splits
 * self-crossing ones, takes the parameters from the dialog or the stored operation, records the
 * run and may round the sources. GenerateContours then nests the work list and sends its members
 * by kind to the circle, open, closed or 3-D closed generator. The mode flags in Glob and the slot
 * number TOpList.Index steer the whole run, so Index must be settled before anything is recorded
 * or linked. Records are owned by hand: a path is built on a private list, taken off it and
 * appended to the output.
 */
#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/UniCAM.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineOffset.h"
#include "model/SegIndex.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniSpace.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

// A vertex within this of the previous point is dropped when a path is built.
constexpr Extended PathPointTol = 0.001L;
// Half-size of the window that picks the vertex a path is restarted at.
constexpr Extended StartPickHalf = 0.01L;

// Indexes into the text table Msg.
constexpr int MsgWrongTool = 40;
constexpr int MsgLoopsFailed = 45;
constexpr int MsgPathCrossings = 46;
constexpr int MsgSourceCrossings = 70;
constexpr int MsgLookAtResult = 10;
constexpr int MsgAllowanceTooSmall = 139;

std::string LaText(std::uint8_t La) {
    return std::to_string(La);
}

std::string BoolText(bool b) {
    return b ? "true" : "false";
}

// ---- Pairs of entities whose boxes touch, found through an index of the boxes.

bool BoxOf(Adresa a, TBoxXY& box) {
    // Flat and 3-D polylines have a box here; for other kinds the result is false and box is left
    // as it was.
    if (a->Kind == ekPline) {
        TEnPline::Envelope(a, box.Min, box.Max);
        return true;
    }
    if (a->Kind == ekSpace) {
        TEnSpace::Envelope(a, box.Min, box.Max);
        return true;
    }
    return false;
}

} // namespace

// Calls visit(i, j) for every pair i < j of polylines in items whose boxes overlap, in the
// order i ascending, then j ascending; stops when visit returns false.
void ForTouchingPlines(const std::vector<Adresa>& items,
                       const std::function<bool(Adresa, Adresa)>& visit) {
    // Each box carries the position of its item, so that an index hit leads back to the record and
    // to its place in the order.
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    std::vector<TBoxXY> boxOf(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The kind test comes first because BoxOf would also accept 3-D polylines, which the
        // visitors must not get.
        if (items[i]->Kind == ekPline && BoxOf(items[i], boxOf[i])) {
            boxes.emplace_back(boxOf[i], i);
        }
    }
    const TBoxIndex index(boxes);
    std::vector<std::size_t> keys;
    for (const auto& [box, i] : boxes) {
        keys.clear();
        index.Query(box, keys);
        for (std::size_t j : keys) {
            // The index also holds the queried box itself and reports a pair from both ends; j > i
            // drops the self hit and the mirrored one. The order of j is the order Query gives, as
            // nothing is sorted here.
            if (j > i && !visit(items[i], items[j])) {
                return;
            }
        }
    }
}

std::vector<Adresa> ListItems(Adresa first) {
    // A snapshot of pointers that owns nothing; an entry goes stale as soon as its record is
    // freed.
    std::vector<Adresa> items;
    for (Adresa e = first; e != nullptr; e = e->Next) {
        items.push_back(e);
    }
    return items;
}

std::string OpModeText() {
    return "OpNew:" + BoolText(Glob.OpNew) + " OpEdit:" + BoolText(Glob.OpEdit) +
           " OpRegen:" + BoolText(Glob.OpRegen);
}

namespace {

bool PlinesCross(Adresa a, Adresa b) {
    Osy cross;
    return TEnPline::CrossTest(a, b, cross);
}

// The crossing question about the sources: false when the user declines to go on.
bool SourcesAccepted(Adresa selStart) {
    // Stays true when no pair crosses, so the user is asked nothing. The question also comes up in
    // regeneration, since the driver calls this in each mode.
    bool accepted = true;
    bool asked = false;
    ForTouchingPlines(ListItems(selStart), [&](Adresa a, Adresa b) {
        if (!PlinesCross(a, b)) {
            return true;
        }
        LogAdd("CAM:Warning intersections, Continue?");
        asked = true;
        if (TheUi().MessageDlg(Msg[MsgSourceCrossings], DlgType::Confirmation, DlgButtons::YesNo) ==
            mrYes) {
            LogAdd("Usr:Yes");
        } else {
            LogAdd("Usr:no");
            accepted = false;
        }
        // Stops the walk at the first crossing pair, so one answer covers the whole selection;
        // returning true above means "look at the next pair".
        return false;
    });
    return accepted || !asked;
}

int CountPathCrossings(Adresa first) {
    int count = 0;
    ForTouchingPlines(ListItems(first), [&](Adresa a, Adresa b) {
        if (PlinesCross(a, b)) {
            // Counts pairs of paths, not points: two paths that cross in four places add 1.
            ++count;
        }
        return true;
    });
    return count;
}

void SplitSelfCrossing(Adresa& selStart, Adresa& selEnd) {
    for (Adresa e = selStart; e != nullptr;) {
        // Taken before Divide, which is handed the list ends and may relink or replace e.
        Adresa next = e->Next;
        if (e->Kind == ekPline) {
            TEnPline::Divide(e, selStart, selEnd);
        }
        e = next;
    }
}

// ---- Leads

std::string LeadLog(const char* which, Extended T, Extended R, std::uint8_t La) {
    return std::string("CAM:Adding tangent ") + which + " (Angle:" + FloatToGeneralText(T) +
           " Radius:" + FloatToGeneralText(R) + ", La:" + LaText(La) + ")";
}

// The path of the loop with its leads, as a new record linked into no list.
Adresa PathWithLeads(const TPlineRec& loop, const Osy& P0, int s, bool TgIn, bool TgOut, Extended R,
                     Extended T, std::uint8_t La) {
    // Both lead arcs touch the loop at loop.Start. The lead-out can use that point too because the
    // loop is closed and ends where it began.
    const TContourLeads leads = ContourLeads(P0, loop.Start, R, T, s);
    if (TgIn) {
        LogAdd(LeadLog("IN", T, R, La));
        PlineBegin(leads.In);
        // The sweep belongs to the segment that ends at this vertex, so the arc from leads.In to
        // the loop's start is stored with the start point.
        PlineAddVertex(loop.Start, PathPointTol, leads.Sweep);
    } else {
        PlineBegin(loop.Start);
    }
    PlineAddVertices(loop.V, 0, loop.V.size(), PathPointTol);
    if (TgOut) {
        LogAdd(LeadLog("OUT", T, R, La));
        PlineAddVertex(leads.Out, PathPointTol, leads.Sweep);
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    // With a lead added, the path no longer has the loop's shape, so the loop's direction flags
    // are handed on only when there is none.
    Adresa path = (TgIn || TgOut) ? PlineEnd(La, first, last)
                                  : PlineEndWithDir(La, loop.DirFlags, first, last);
    if (path != nullptr) {
        // The builder links the new record into the local list; taking it off lets the caller own
        // it and append it elsewhere.
        ListRemove(path, first, last);
    }
    return path;
}

// Without leads a closed path whose last segment is the arc the offset put round a corner
// starts at that arc, so that the cut does not begin in the middle of a corner.
Adresa StartAtCornerArc(Adresa path, Extended Dist) {
    // Takes over path: the caller gets back either the same record or a new one that replaces it,
    // and must go on with the returned pointer.
    TPlineRec& p = *AsPline(path);
    if ((p.DirFlags & DirClosed) == 0 || p.V.empty()) {
        return path;
    }
    LogAdd("CAM:Changing st.point of pline");
    const TVertex& lastV = p.V.back();
    const Osy P = TEnPline::SegmentStart(p, p.V.size() - 1);
    // Zero stands for "no arc" and cannot match, because ContourDist refuses a Dist up to Epsilon.
    // With Dist 3 a straight last segment gives |0 - 3| and the path is kept; an arc of radius 3
    // gives 0 and the start moves to P.
    Extended radius = 0;
    // Coinciding end points leave no chord to work a centre out from.
    if (!IsStraight(lastV.Angle) && !SamePoint(P, lastV.P)) {
        Osy c;
        ArcCenter(P, lastV.P, lastV.Angle, c, radius);
    }
    if (std::fabs(radius - Dist) >= Epsilon) {
        return path;
    }
    const Osy lo{P.x - StartPickHalf, P.y - StartPickHalf};
    const Osy hi{P.x + StartPickHalf, P.y + StartPickHalf};
    Adresa moved = TEnPline::ChangeStart(path, P, lo, hi);
    if (moved == nullptr) {
        return path;
    }
    // The old record is freed after the new one exists, so a failed ChangeStart above still
    // returns a usable path.
    FreeLoneRec(path);
    return moved;
}

bool IsClockwise(Adresa pline) {
    return (AsPline(pline)->DirFlags & DirClockwise) != 0;
}

// ---- Rounding of the sources

// The three offsets that round a source (f one way, 2f back, f again); null when a step does
// not give exactly one polyline.
Adresa RoundedSource(Adresa e, Extended f, std::uint8_t La) {
    const bool closed = (AsPline(e)->DirFlags & DirClosed) != 0;
    // The distances cancel out: with f = 3 the line stands 3 to one side, then 3 to the other,
    // then back on the source, and what remains is the rounding of its corners.
    const Extended dists[] = {f, 2 * f, f};
    const bool sides[] = {false, true, false};
    Adresa current = e;
    Adresa held = nullptr;
    // Each step offsets the one before: what its self-crossing test found is handed on.
    TEnPline::TOffsetProof proof;
    for (int k = 0; k < 3; ++k) {
        Adresa of = nullptr;
        Adresa ol = nullptr;
        if (closed) {
            proof.SourceSimple = proof.ResultSimple;
            TEnPline::GenOffsetCloseChained(current, dists[k], sides[k], true, La, of, ol, proof);
        } else {
            TEnPline::GenOffsetOpen(current, dists[k], sides[k], La, of, ol);
        }
        // Frees the intermediate line once the next one has been made from it. In the first step
        // held is null, so the caller's e is not touched.
        if (held != nullptr) {
            FreeLoneRec(held);
            held = nullptr;
        }
        // Equal ends mean exactly one record. An offset that vanished or split cannot stand in for
        // a single source.
        if (of == nullptr || of != ol) {
            ListFree(of, ol);
            return nullptr;
        }
        Adresa only = of;
        ListRemove(only, of, ol);
        held = current = only;
    }
    // The offsets were generated on La; the rounded line must carry the source's own layer and
    // flags to replace it.
    held->Layer = e->Layer;
    held->Flags = e->Flags;
    return held;
}

// The work list with every polyline rounded; a source that cannot be rounded is kept as it is.
void RoundSources(Adresa& selStart, Adresa& selEnd, Extended f, std::uint8_t La) {
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    for (Adresa e = selStart; e != nullptr; e = e->Next) {
        Adresa rounded = e->Kind == ekPline ? RoundedSource(e, f, La) : nullptr;
        if (rounded != nullptr) {
            ListAppend(rounded, rf, rl);
        } else {
            // Polylines that could not be rounded and points are copied, because the old list is
            // freed below. Records of other kinds go with it.
            if (e->Kind == ekPline) {
                TEnPline::CopyIdent(e, rf, rl);
            } else if (e->Kind == ekPoint) {
                TEnPoint::CopyIdent(e, rf, rl);
            }
        }
    }
    ListFree(selStart, selEnd);
    selStart = rf;
    selEnd = rl;
}

// ---- The run's end

struct TRunState {
    bool NewMode = false;
    int Failures = 0;
    int Crossings = 0;
};

// The operation is kept and marked as having errors; the paths that did come out stay in the
// drawing for the user to judge.
void ReportProblems(const TRunState& run) {
    TOpList.Cam[TOpList.Index].Status = OpStatusWithErrors;
    TheUi().ShowMessage(Msg[MsgLoopsFailed] + std::to_string(run.Failures) + "\r\n" +
                        Msg[MsgPathCrossings] + std::to_string(run.Crossings) + "\r\n" +
                        Msg[MsgLookAtResult]);
}

void FinishGenerated(const TRunState& run) {
    const bool problems = run.Failures != 0 || run.Crossings != 0;
    if (problems) {
        ReportProblems(run);
    }
    // A new operation sits in the slot just past the counted ones until this point. A run that
    // returns earlier leaves the count here unchanged, so the next new operation takes the same
    // slot.
    if (run.NewMode) {
        ++TOpList.CamCnt;
    }
    if (!problems) {
        TOpList.Cam[TOpList.Index].Status = OpStatusOk;
    }
}

std::string OpNameOf(int opNum) {
    // The driver logs the name before it checks Index, so the range has to be tested here as well.
    return opNum >= 0 && opNum < CamOpCapacity ? TOpList.Cam[opNum].Name : std::string();
}

// The operation layer of a new operation: always a tool layer.
void ChooseNewLayer() {
    // With automatic numbering the new operation goes on from the last layer and tool; otherwise
    // it takes the drawing layer and ContourTID keeps its earlier value.
    if (Glob.AutoLayNum) {
        ContourVars.ContourLa = ToolLayerOr1(TOpList.LastLa);
        ContourVars.ContourTID = TOpList.LastTID;
    } else {
        ContourVars.ContourLa = ToolLayerOr1(Glob.LayerDraw);
    }
    LogAdd("CAM:ContourLa:" + std::to_string(ContourVars.ContourLa));
}

// The parameters of the run: from the record when regenerating, else from the dialog.
bool ReadRunParams(TContourParams& p) {
    // A regeneration does not read the controls and cannot fail here; the dialog's fields can.
    if (Glob.OpRegen) {
        p = ContourParamsFromOp(TOpList.Cam[TOpList.Index]);
        return true;
    }
    return ContourParamsFromDg(ContourCtl, ContourVars.ContourLa, p);
}

void ApplyDepthToTool(const TContourParams& p) {
    if (Glob.AutoApplyToolOpen) {
        DepthToTool(p.Depth, static_cast<std::uint8_t>(p.La), false);
    }
}

void LinkSources(const TContourParams& p) {
    // An edited or regenerated operation already has its sources, so they stay linked and just its
    // old paths are removed. This must come before GenerateContours links the new ones, or those
    // would be deleted too.
    if (Glob.OpEdit || Glob.OpRegen) {
        if (Glob.AutoLayNum) {
            TOpList.LastLa = MaxOpLayer();
            // The highest operation layer may lie beyond the tool layers; the test keeps the index
            // inside the tool table and gives -1 for no tool.
            TOpList.LastTID = TOpList.LastLa <= ToolLayerCount ? Glob.Tool[TOpList.LastLa].TID : -1;
        }
        CamOpDeleteChilds(TOpList.Index);
        return;
    }
    // The parents are looked up in the drawing by their selection flag, because the work list
    // holds copies.
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if ((e->Flags & FlagSelected) != 0) {
            CamOpAddParent(e, TOpList.Index);
        }
    }
    Glob.OpCamOp = true;
    (void)p;
}

void RecordRun(const TContourParams& p) {
    // Many neighbouring arguments share a type, so the compiler would not notice a swap. TgUhel
    // comes before TgPolomer here, the reverse of the path generators.
    RecordOpContour(p.Name, p.La, p.Depth, p.Inside, p.Outside, p.Revers, p.Sousledne, p.TgIn,
                    p.TgOut, p.TgUhel, p.TgPolomer, p.Pridavek, p.Fillet, p.Corner3D,
                    p.Corner3DUhel);
}

// The rounding radius: half the tip of La's tool with 3-D corners, else the offset distance.
Extended RoundingRadius(const TContourParams& p, Extended Dist) {
    return p.Corner3D ? Glob.Tool[p.La].SpodniPrumer / 2 : Dist;
}

// Paths of one member of an island group on its side(s), appended to Out.
int MemberPaths(Adresa m, bool passA, bool passB, const TContourParams& p, Extended Dist,
                std::uint8_t La, Adresa& outF, Adresa& outL, int& failures) {
    // Counts the paths made, while failures goes up once per failed side: a closed member that
    // fails both inside and outside adds 2.
    int made = 0;
    if (m->Kind == ekPoint) {
        // A point gets one circle, whichever sides were chosen; passA and passB play no part.
        Adresa circle = TEnPoint::Offset(m, p.TgIn, p.TgOut, Dist, p.TgPolomer, p.TgUhel);
        if (circle == nullptr) {
            ++failures;
            return 0;
        }
        // Offset is not told the layer, so the circle is put on it here.
        circle->Layer = La;
        if (p.Sousledne) {
            TEnPline::ChangeDir(circle);
        }
        ListAppend(circle, outF, outL);
        return 1;
    }
    if (m->Kind != ekPline) {
        return 0;
    }
    if (TEnPline::OpenPline(m)) {
        // The side comes from p and not from passA and passB, so the swap for islands does not
        // affect open lines. Both sides give one closed loop, hence one path.
        Adresa path = CreateOpenContour(m, OpenSideOf(p.Inside, p.Outside), p.Sousledne, p.TgIn,
                                        p.TgOut, Dist, p.TgPolomer, p.TgUhel, La);
        if (path == nullptr) {
            ++failures;
            return 0;
        }
        ListAppend(path, outF, outL);
        return 1;
    }
    const bool d = TEnPline::FindDir(m);
    const auto side = [&](bool inside, bool dir) {
        const int n =
            p.Corner3D ? Create3DClosedContour(m, inside, dir, p.TgIn, p.TgOut, Dist, p.TgPolomer,
                                               p.TgUhel, p.Corner3DUhel, La, outF, outL)
                       : CreateClosedContour(m, inside, dir, p.TgIn, p.TgOut, Dist, p.TgPolomer,
                                             p.TgUhel, La, outF, outL);
        if (n == 0) {
            ++failures;
        }
        made += n;
    };
    if (passA) {
        // The two sides ask for opposite reversals. With d and Sousledne both true, the inner
        // loops are turned round and the outer ones are not; if just one of them is true, it is
        // the other way about.
        side(true, d == p.Sousledne);
    }
    if (passB) {
        side(false, d != p.Sousledne);
    }
    return made;
}

} // namespace

TContourLeads ContourLeads(const Osy& P0, const Osy& S, Extended R, Extended T, int s) {
    // Example: P0 (0,0), S (3,0), R 2, T pi/2, s 1. Then a is 0 and C is (5,0); In lies at -pi/2
    // on the circle, (5,-2), and Out at pi/2, (5,2). S is at pi, so both arcs sweep -pi/2,
    // clockwise. With T 0 both points fall on S.
    const Extended a = DirAngle(P0, S);
    const Osy C = PolarOsy(S, R, a);
    return {PolarOsy(C, R, NormalizedAngle(a - Pi + s * T)),
            PolarOsy(C, R, NormalizedAngle(a - Pi - s * T)), -s * T};
}

void FreeLoneRec(Adresa a) {
    // EntDelete wants the ends of a list, so the record poses as a list of one. It must already be
    // unlinked, or its old list would keep pointing at freed memory.
    Adresa f = a;
    Adresa l = a;
    EntDelete(a, f, l);
}

TContourParams ContourParamsFromOp(const TCamOp& op) {
    // A field added to TContourParams must be copied here too; otherwise regeneration silently
    // runs with its default instead of the stored value.
    TContourParams p;
    p.Name = op.Name;
    p.La = op.La1;
    p.Inside = op.Inside;
    p.Outside = op.Outside;
    p.Revers = op.Revers;
    p.Sousledne = op.Sousledne;
    p.Fillet = op.Fillet;
    p.Corner3D = op.Corner3D;
    p.Corner3DUhel = op.Corner3DUhel;
    p.TgIn = op.TgIn;
    p.TgOut = op.TgOut;
    p.TgPolomer = op.TgPolomer;
    p.TgUhel = op.TgUhel;
    p.Pridavek = op.Pridavek;
    p.Depth = op.Depth;
    return p;
}

TOpenSide OpenSideOf(bool Inside, bool Outside) {
    if (Inside && Outside) {
        return TOpenSide::Both;
    }
    // With neither side chosen the answer is Left, the same as for inside alone.
    return Outside ? TOpenSide::Right : TOpenSide::Left;
}

bool ContourDist(const TContourParams& p, Extended& Dist) {
    Extended r = 0;
    if (!ToolDistLa(p.La, r, p.Depth, false)) {
        LogAdd("Err:Wrong depth/offset dist.");
        TheUi().ShowMessage(Msg[MsgWrongTool]);
        return false;
    }
    // The allowance may be negative as long as something remains: radius 3 with -1 gives 2, with
    // -3 it gives 0 and is refused. Dist has been overwritten even then.
    Dist = r + p.Pridavek;
    if (Dist <= Epsilon) {
        LogAdd("Err:Addition value too small (" + FloatToGeneralText(p.Pridavek) + ")");
        TheUi().ShowMessage(Msg[MsgAllowanceTooSmall]);
        return false;
    }
    return true;
}

Adresa CreateOpenContour(Adresa adr, TOpenSide Side, bool Sousledne, bool TgIn, bool TgOut,
                         Extended Dist, Extended TgPolomer, Extended TgUhel, std::uint8_t La) {
    LogAdd("CAM:Creating open contour Start (La:" + LaText(La) + ")");
    Adresa offs[2] = {nullptr, nullptr};
    const bool both = Side == TOpenSide::Both;
    const int count = both ? 2 : 1;
    // For both sides the right offset comes first and the left one second; for a single side just
    // the first entry is used.
    const bool rightOf[2] = {both || Side == TOpenSide::Right, false};
    // Clears each pointer after freeing it, so that a call with one offset made and the other
    // missing is handled alike.
    const auto freeAll = [&] {
        for (Adresa& o : offs) {
            if (o != nullptr) {
                FreeLoneRec(o);
                o = nullptr;
            }
        }
    };
    for (int k = 0; k < count; ++k) {
        Adresa of = nullptr;
        Adresa ol = nullptr;
        TEnPline::GenOffsetOpen(adr, Dist, rightOf[k], La, of, ol);
        if (of == nullptr || of != ol) {
            ListFree(of, ol);
            LogAdd("Err:FAILED, Gen. offset");
            freeAll();
            return nullptr;
        }
        offs[k] = of;
        ListRemove(offs[k], of, ol);
    }
    Adresa lastOff = offs[count - 1];
    // Turns the left offset round, so that with both sides it starts at the far end of the source,
    // where the right one stops. For the right side alone the second call undoes the first.
    TEnPline::ChangeDir(lastOff);
    if (Side == TOpenSide::Right) {
        TEnPline::ChangeDir(lastOff);
    }
    const TPlineRec& first = *AsPline(offs[0]);
    if (both) {
        const TPlineRec& back = *AsPline(offs[1]);
        PlineBegin(first.Start);
        PlineAddVertices(first.V, 0, first.V.size(), PathPointTol);
        // Sweeps of Pi close the loop with half circles about the ends of the source. For a source
        // from (0,0) to (10,0) and Dist 2: along y = -2, round to (10,2), back along y = 2, round
        // to (0,-2), which is counter-clockwise.
        PlineAddVertex(back.Start, PathPointTol, Pi);
        PlineAddVertices(back.V, 0, back.V.size(), PathPointTol);
        PlineAddVertex(first.Start, PathPointTol, Pi);
    } else {
        PlineBegin(first.Start);
        PlineAddVertices(first.V, 0, first.V.size(), PathPointTol);
    }
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    Adresa path = PlineEnd(La, lf, ll);
    // The path has its own record by now. The references first and back point into the freed
    // offsets and must not be used below this line.
    freeAll();
    if (path == nullptr) {
        LogAdd("Err:FAILED, Gen. offset");
        return nullptr;
    }
    ListRemove(path, lf, ll);
    if (Sousledne) {
        TEnPline::ChangeDir(path);
    }
    // Leads are added to the closed loop round the line; a path on a single side gets none, even
    // when they are asked for.
    if (both && (TgIn || TgOut)) {
        // The loop was built counter-clockwise and Sousledne has reversed it, so its sense is
        // known here without looking at the flags.
        const int s = Sousledne ? -1 : 1;
        Adresa led = PathWithLeads(*AsPline(path), TEnPline::StartPt(adr), s, TgIn, TgOut,
                                   TgPolomer, TgUhel, La);
        FreeLoneRec(path);
        path = led;
    }
    if (path != nullptr) {
        TEnPline::OpenPline(path);
    }
    LogAdd("CAM:Creating open contour End");
    return path;
}

int CreateClosedContour(Adresa adr, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                        Extended TgPolomer, Extended TgUhel, std::uint8_t La, Adresa& OutStart,
                        Adresa& OutEnd) {
    LogAdd("CAM:Creating closed contour Start (La:" + LaText(La) + ")");
    Adresa of = nullptr;
    Adresa ol = nullptr;
    TEnPline::GenOffsetClose(adr, Dist, Inside, true, La, of, ol);
    if (of == nullptr) {
        LogAdd("Err:No object to contour");
        return 0;
    }
    const Osy P0 = TEnPline::StartPt(adr);
    int made = 0;
    // Every loop is machined: an inner offset that splits leaves no part of the pocket wall
    // uncut.
    for (Adresa loop = of; loop != nullptr; loop = loop->Next) {
        // Must come before s is worked out, because the side of the leads depends on the direction
        // the loop finally runs in.
        if (Dir) {
            TEnPline::ChangeDir(loop);
        }
        // Gives -1 for clockwise outside and counter-clockwise inside, +1 for the other two cases.
        const int s = IsClockwise(loop) == !Inside ? -1 : 1;
        Adresa path = PathWithLeads(*AsPline(loop), P0, s, TgIn, TgOut, TgPolomer, TgUhel, La);
        if (path == nullptr) {
            continue;
        }
        // With leads the start has to stay where it is, since the arcs were computed to meet the
        // path there.
        if (!TgIn && !TgOut) {
            path = StartAtCornerArc(path, Dist);
        }
        TEnPline::OpenPline(path);
        ListAppend(path, OutStart, OutEnd);
        ++made;
    }
    ListFree(of, ol);
    LogAdd("CAM:Creating closed contour End");
    return made;
}

void GenerateContours(Adresa& WorkStart, Adresa& WorkEnd, const TContourParams& p, Extended Dist,
                      int OpNum, Adresa& OutStart, Adresa& OutEnd, int& Failures, int& Crossings) {
    const auto La = static_cast<std::uint8_t>(p.La);
    // Regroups the work list in place: from here on it holds groups, and the caller still has to
    // free it.
    NestContours(WorkStart, WorkEnd, La);
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    for (Adresa g = WorkStart; g != nullptr; g = g->Next) {
        if (g->Kind != ekGroup) {
            continue;
        }
        const TGroupRec& grp = *AsGroup(g);
        // Walks from the last member to the first, so islands get their paths before the contour
        // round them. The end is recognised by grp.First, not by a null Prev.
        for (Adresa m = grp.Last; m != nullptr; m = m == grp.First ? nullptr : m->Prev) {
            bool passA = p.Inside;
            bool passB = p.Outside;
            if (m != grp.First && p.Revers) {
                // Islands take the opposite side: with Outside alone chosen, the outer contour is
                // passed outside and its islands inside. With both sides chosen the swap changes
                // nothing.
                std::swap(passA, passB);
            }
            MemberPaths(m, passA, passB, p, Dist, La, rf, rl, Failures);
        }
    }
    // Linking and counting are done while rf still holds just this run's paths; after ListConcat
    // they could not be told from those already in Out.
    for (Adresa r = rf; r != nullptr; r = r->Next) {
        CamOpAddChild(r, OpNum);
    }
    // ForTouchingPlines passes over 3-D polylines, so no crossings are counted with 3-D corners.
    Crossings = p.Corner3D ? 0 : CountPathCrossings(rf);
    ListConcat(OutStart, OutEnd, rf, rl);
}

bool CreateContourToolpath(Adresa& SelStart, Adresa& SelEnd, Adresa& OutStart, Adresa& OutEnd) {
    LogAdd("CAM:Creating contour toolpath Start");
    TRunState run;
    run.NewMode = Glob.OpNew && !Glob.OpEdit;
    // Each return goes through here, because the driver owns the work list and must free it
    // whatever the outcome.
    const auto end = [&](bool result) {
        LogAdd("CAM:Creating contour toolpath End");
        ListFree(SelStart, SelEnd);
        return result;
    };
    // A new operation needs a free slot of the list; without one nothing is asked or made.
    if (run.NewMode && !CamOpSlotFree(TOpList.CamCnt)) {
        // True, although nothing was made: false would have the caller mark an operation as
        // failed.
        return end(true);
    }
    if (run.NewMode) {
        TOpList.Index = TOpList.CamCnt;
    }
    LogAdd("CAM:" + OpModeText() + ", OpNum:" + std::to_string(TOpList.Index) +
           ", OpCnt:" + std::to_string(TOpList.CamCnt) + ", OpName:" + OpNameOf(TOpList.Index));
    // An edit or a regeneration brings its own Index, so it is checked before Cam is accessed with
    // it below.
    if (TOpList.Index < 0 || TOpList.Index >= CamOpCapacity) {
        LogAdd("Err:CamOp number out of range (OpNum:" + std::to_string(TOpList.Index) + ")");
        return end(true);
    }
    if (!SourcesAccepted(SelStart)) {
        return end(false);
    }
    SplitSelfCrossing(SelStart, SelEnd);
    if (run.NewMode) {
        // A new operation starts without 3-D corners, whatever the previous showing of the dialog
        // left behind.
        ContourCtl.ChBox3DCorner = false;
        ChooseNewLayer();
    }
    if (!Glob.OpRegen && ShowContourDialog() != mrOk) {
        return end(true);
    }
    TContourParams p;
    if (!ReadRunParams(p)) {
        return end(false);
    }
    // Comes before ContourDist, which asks the tool for its radius at this depth.
    ApplyDepthToTool(p);
    Extended Dist = 0;
    if (!ContourDist(p, Dist)) {
        return end(false);
    }
    ApplyDepthToTool(p);
    if (run.NewMode) {
        // Takes the slot again from the count as it stands after the dialog, just before the
        // record is written to it.
        TOpList.Index = TOpList.CamCnt;
    }
    // Recording and linking come before the generation, which attaches its paths to the operation
    // in this slot.
    RecordRun(p);
    LinkSources(p);
    ComRedraw();
    if (p.Fillet) {
        // Works on the copies, after the parents were linked, so the drawing's own sources keep
        // their corners.
        RoundSources(SelStart, SelEnd, RoundingRadius(p, Dist), static_cast<std::uint8_t>(p.La));
    }
    GenerateContours(SelStart, SelEnd, p, Dist, TOpList.Index, OutStart, OutEnd, run.Failures,
                     run.Crossings);
    DrawingChanged();
    const bool result = end(true);
    // Comes last because it may show a message, and by then the paths are in place. Failures
    // change the operation's status, not the result, which stays true.
    FinishGenerated(run);
    return result;
}
