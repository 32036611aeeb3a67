/*
 * Builds the paths that clear one island group: its contours are offset inwards, the remaining
 * area is filled with meander strokes or nested offsets, and finishing contours follow.
 * SimpleFill, ThinErrFill and RestFill are the three strategies; they share CreateFills for the
 * area, JoinFills for linking strokes and WrapInto for delivering the result as one group. Paths
 * travel in lists given by their first and last record, and a list is either freed or handed on by
 * whoever holds it. Joining, sorting and 3-D finishing come before a list is registered with its
 * sub-operation, since JoinFills replaces the records it joins.
 */
#include "cam/CamOp.h"
#include "cam/PlineReach.h"
#include "cam/SortDgState.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineFlat.h"
#include "model/PlineOffset.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <cmath>
#include <string>

namespace {

// ThinErrFill offsets by this instead of exactly 0 (a zero offset would copy the contour).
constexpr Extended ZeroOffset = 0.001L;
// The straight segments of a collapsed piece are cut into pieces no longer than this, so that
// the centre line follows curved thin places.
constexpr Extended CenterSubdivision = 0.2L;

std::string LaText(std::uint8_t La) {
    return std::to_string(La);
}

int Count(Adresa first) {
    return ListCount(first);
}

// The outer contour and the islands together. The fills compare this with the number of contours
// after an offset to see whether one was lost, split or merged.
int GroupCount(Adresa group) {
    return ListCount(AsGroup(group)->First);
}

// Groups are skipped, so a list has to be copied before it is nested. The source stays as it was
// and the order is kept.
void CopyList(Adresa From, Adresa& ToFirst, Adresa& ToLast) {
    for (Adresa a = From; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline) {
            TEnPline::CopyIdent(a, ToFirst, ToLast);
        }
    }
}

void SortPaths(std::uint8_t La, Adresa& First, Adresa& Last) {
    SortLayer(La, First, Last, {0, 0}, TSortOptions{});
}

// A negative subOp stands for no sub-operation. Only the head of the list is passed, so the fills
// register each list before the next one is concatenated to it.
void AddToSubOp(int subOp, Adresa first) {
    if (subOp >= 0) {
        CamOpAddChilds(subOp, first);
    }
}

// The 3-D corner finishing of the finishing contours, only when asked for: without an angle
// the contours stay as they are.
void Finish3D(Adresa srcFirst, Extended Corner3DAngle, Adresa& CFirst, Adresa& CLast,
              std::uint8_t La) {
    if (Corner3DAngle > Epsilon && CFirst != nullptr) {
        Create3DFinish(true, srcFirst, Corner3DAngle, CFirst, CLast, La);
    }
}

// The paths wrapped into one group appended to Data; null when there are none.
Adresa WrapInto(Adresa& First, Adresa& Last, Adresa& DataStart, Adresa& DataEnd) {
    // The paths belong to the group afterwards, which is why the callers do not free their list
    // after this call.
    if (First == nullptr) {
        return nullptr;
    }
    Adresa g = GroupFromList(true, First, Last);
    if (g != nullptr) {
        ListAppend(g, DataStart, DataEnd);
    }
    return g;
}

Adresa LastOf(Adresa first) {
    Adresa e = first;
    while (e != nullptr && e->Next != nullptr) {
        e = e->Next;
    }
    return e;
}

// Sets the layer of the listed records only; the members of a group in the list keep theirs.
void PutOnLayer(Adresa first, std::uint8_t La) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        a->Layer = La;
    }
}

// Whether every vertex of the centre line M but its last lies within KeepDist of both walls; a
// centre line that strays farther from one (the passage is too wide for it) is not kept.
bool WithinBothWalls(const TPlineRec& M, Adresa Q, Adresa R, Extended KeepDist) {
    // With fewer than two vertices there is nothing between the ends to test. The start and the
    // last vertex are left out because CreateCenterLine puts them on the ends of one wall: of
    // three vertices only the first two are measured.
    if (M.V.size() < 2) {
        return true;
    }
    const TPlineReach q(Q, KeepDist);
    const TPlineReach r(R, KeepDist);
    for (std::size_t k = 0; k + 1 < M.V.size(); ++k) {
        if (!q.Within(M.V[k].P) || !r.Within(M.V[k].P)) {
            return false;
        }
    }
    return true;
}

} // namespace

// One instance shared by all callers. ThinErrFill and RestFill reset it on entry while SimpleFill
// leaves it alone, so the values are those of the last fill that reset it.
TFillCounters& FillCounters() {
    static TFillCounters counters;
    return counters;
}

// The result tells whether both offsets kept every contour whole; the paths are made and delivered
// in either case.
bool SimpleFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, std::uint8_t La,
                bool Crossing, Extended Corner3DAngle, Extended FlatR, Extended Angle,
                Extended Step, Extended Offset, Extended FinishOffset, const TFillSubOps& Sub,
                Adresa& Made) {
    LogAdd("CAM:Creating simple fill Start (La:" + LaText(La) + ")");
    Made = nullptr;
    bool result = true;
    const int n = GroupCount(Group);
    Adresa src = AsGroup(Group)->First;
    Adresa bf = nullptr;
    Adresa bl = nullptr;
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    OffsetOffsets(true, src, Offset, La, bf, bl, pf, pl);
    // A collapsed piece or a changed count means the tool does not fit somewhere. An outer contour
    // with one island gives n = 2; if the offset runs the two together, one contour is left and
    // the result is false.
    if (pf != nullptr || Count(bf) != n) {
        result = false;
    }
    // The same pair is filled again by the finishing offset below, so it has to be empty by then,
    // or old pieces would count as new failures.
    ListFree(pf, pl);
    Adresa ff = nullptr;
    Adresa fl = nullptr;
    // The rough boundary is wanted as a path only when an allowance separates it from the
    // finishing contour. With equal offsets the finishing contour already runs along the same
    // line.
    CreateFills(bf, Meander, La, ff, fl, FlatR, Angle, Step,
                std::fabs(FinishOffset - Offset) > Epsilon);
    ListFree(bf, bl);
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    OffsetOffsets(true, src, FinishOffset, La, cf, cl, pf, pl);
    if (pf != nullptr || Count(cf) != n) {
        result = false;
    }
    ListFree(pf, pl);
    SortPaths(La, cf, cl);
    Finish3D(src, Corner3DAngle, cf, cl, La);
    // The finishing contours act as the obstacles: strokes are linked only where the straight link
    // crosses none of them.
    if (Crossing) {
        JoinFills(ff, fl, cf);
    }
    AddToSubOp(Sub.Rough, ff);
    AddToSubOp(Sub.Fin, cf);
    ListConcat(ff, fl, cf, cl);
    Made = WrapInto(ff, fl, DataStart, DataEnd);
    LogAdd("CAM:Creating simple fill End");
    return result;
}

// Problems show up in FillCounters and not in the result, which is true throughout. Inside gives
// the direction of the rough offset, and ThinStep turns the finishing contours and centre lines
// on.
bool ThinErrFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, bool Inside,
                 bool ThinStep, std::uint8_t La, bool Crossing, Extended Corner3DAngle,
                 Extended ThinWidth, Extended FlatR, Extended Angle, Extended Step, Extended Offset,
                 Extended FinishOffset, const TFillSubOps& Sub, Adresa& Made) {
    LogAdd("CAM:Creating fill with thin err Start (La:" + LaText(La) + ")");
    Made = nullptr;
    TFillCounters& k = FillCounters();
    k = TFillCounters{};
    Adresa src = AsGroup(Group)->First;
    Adresa bf = nullptr;
    Adresa bl = nullptr;
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    OffsetOffsets(Inside, src, Offset == 0 ? ZeroOffset : Offset, La, bf, bl, pf, pl);
    // Places that collapse at the rough offset are dropped without being counted; thin places are
    // judged at the finishing offset alone.
    ListFree(pf, pl);
    Adresa ff = nullptr;
    Adresa fl = nullptr;
    CreateFills(bf, Meander, La, ff, fl, FlatR, Angle, Step, false);
    if (!ThinStep) {
        // Without finishing contours (surfacing) nothing else runs along the edges: the strokes
        // end on the boundary, but the first and the last one may lie nearly a step inside it,
        // and that band is cleared only by a run round the boundary itself.
        CopyList(bf, ff, fl);
    }
    ListFree(bf, bl);
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    if (ThinStep) {
        OffsetOffsets(true, src, FinishOffset, La, cf, cl, pf, pl);
        // The collapsed pieces are the walls of passages too narrow for a finishing contour on
        // each side. A single run down the middle replaces them, as long as it stays within
        // ThinWidth of both walls.
        CreateCenterLine(pf, lf, La, ll, ThinWidth, FinishOffset);
        k.CenterLineCount = Count(lf);
        // Two walls make one centre line, so 6 collapsed pieces call for 3 lines, and 2 lines made
        // leave 1 failure. The lower bound keeps the count from going negative.
        k.FailedCenterLineCount = std::max(0, Count(pf) / 2 - k.CenterLineCount);
        k.ClosedAreaCount = Count(cf);
        ListFree(pf, pl);
    }
    SortPaths(La, lf, ll);
    // The centre lines are appended only after this, so they are never linked to strokes. Without
    // ThinStep cf is empty, and JoinFills then leaves the strokes unjoined.
    if (Crossing) {
        JoinFills(ff, fl, cf);
    }
    ListConcat(ff, fl, lf, ll);
    SortPaths(La, cf, cl);
    Finish3D(src, Corner3DAngle, cf, cl, La);
    AddToSubOp(Sub.Rough, ff);
    AddToSubOp(Sub.Fin, cf);
    ListConcat(ff, fl, cf, cl);
    Made = WrapInto(ff, fl, DataStart, DataEnd);
    LogAdd("CAM:Creating fill with thin err End");
    return true;
}

namespace {

// Whether piece lies in the material of the island group g: inside its outer contour and in
// none of its islands.
bool InGroupMaterial(Adresa piece, Adresa g) {
    // The first member of a group is its outer contour and the others are islands. An empty group
    // holds no material.
    const TGroupRec& grp = *AsGroup(g);
    if (grp.First == nullptr || !TEnPline::PlineInside(piece, grp.First)) {
        return false;
    }
    for (Adresa i = grp.First->Next; i != nullptr; i = i->Next) {
        if (TEnPline::PlineInside(piece, i)) {
            return false;
        }
    }
    return true;
}

// The border of what the main tool's boundary pass swept, as island groups on La2: every group
// of the boundary K offset outward (islands inward) by the flat radius.
void ClearedRegion(Adresa& KFirst, Adresa& KLast, const TRestTools& T, Adresa& ZFirst,
                   Adresa& ZLast) {
    // K is used up here. A main tool with R = 3 and a flat radius of 2 runs 3 from the wall when
    // there is no allowance or widening, so the cleared border lies 1 from the wall. With no main
    // tool path K is empty and so is the cleared region, which leaves everything to the rest tool.
    NestContours(KFirst, KLast, T.La1);
    for (Adresa g = KFirst; g != nullptr; g = g->Next) {
        if (g->Kind != ekGroup) {
            continue;
        }
        Adresa of = nullptr;
        Adresa ol = nullptr;
        OffsetOffsets(false, AsGroup(g)->First, T.FlatR1, T.La1, of, ol);
        ListConcat(ZFirst, ZLast, of, ol);
    }
    ListFree(KFirst, KLast);
    NestContours(ZFirst, ZLast, T.La2);
}

// The rest regions: the pieces of the rest boundary R outside the cleared region Z, closed by
// the pieces of Z's border that lie in the rest boundary's material. The pieces are told apart
// by where they came from: R's on La2 and Z's on La1, two layers the driver keeps different.
void RestRegions(Adresa& RFirst, Adresa& RLast, Adresa ZFirst, const TRestTools& T, Adresa& QFirst,
                 Adresa& QLast) {
    Adresa wf = nullptr;
    Adresa wl = nullptr;
    // From here until the end of the sorting loop the layer serves as a mark of origin, not as a
    // tool.
    PutOnLayer(RFirst, T.La2);
    // The copy is taken while R is still a flat list: CopyList passes over groups, so after the
    // nesting below it would find nothing.
    CopyList(RFirst, wf, wl);
    for (Adresa g = ZFirst; g != nullptr; g = g->Next) {
        if (g->Kind == ekGroup) {
            for (Adresa m = AsGroup(g)->First; m != nullptr; m = m->Next) {
                TEnPline::CopyIdent(m, wf, wl);
                // CopyIdent appends its copy at the end, so wl is the record just made.
                wl->Layer = T.La1;
            }
        }
    }
    // The cutting has to precede the sorting below, which judges each piece as a whole and would
    // misplace one that lies partly on either side.
    TEnPline::PlineTrunc(wf, wl);
    NestContours(RFirst, RLast, T.La2);
    Adresa xf = nullptr;
    Adresa xl = nullptr;
    for (Adresa p = wf; p != nullptr;) {
        Adresa next = p->Next;
        if (p->Layer == T.La1) {
            bool inside = false;
            for (Adresa g = RFirst; g != nullptr && !inside; g = g->Next) {
                inside = g->Kind == ekGroup && InGroupMaterial(p, g);
            }
            ListRemove(p, wf, wl);
            if (inside) {
                ListAppend(p, xf, xl);
                p->Layer = T.La2;
                // The border of the cleared area bounds the rest region from the other side, so
                // its pieces are turned round to run on in the same sense as the pieces of the
                // rest boundary.
                TEnPline::ChangeDir(p);
            } else {
                FreeLoneRec(p);
            }
        } else {
            Adresa owner = nullptr;
            for (Adresa g = ZFirst; g != nullptr && owner == nullptr; g = g->Next) {
                if (g->Kind == ekGroup && AsGroup(g)->First != nullptr &&
                    TEnPline::PlineInside(p, AsGroup(g)->First)) {
                    owner = g;
                }
            }
            // A piece of the rest boundary inside cleared material needs no more work and goes.
            // One that lies in an island of the cleared region was not swept and stays.
            if (owner != nullptr && InGroupMaterial(p, owner)) {
                EntDelete(p, wf, wl);
            }
        }
        p = next;
    }
    ListFree(RFirst, RLast);
    ListConcat(xf, xl, wf, wl);
    TEnPline::OffsPlineJoin(false, xf, xl, QFirst, QLast);
    TEnPline::OffsPlineJoin(true, xf, xl, QFirst, QLast);
    for (Adresa p = xf; p != nullptr;) {
        Adresa next = p->Next;
        ListRemove(p, xf, xl);
        // Whatever is still open after both joins encloses no area and is dropped. Closed pieces,
        // such as a rest contour that the cleared border never cut, are regions as they are.
        if (TEnPline::OpenPline(p)) {
            FreeLoneRec(p);
        } else {
            ListAppend(p, QFirst, QLast);
        }
        p = next;
    }
    PutOnLayer(QFirst, T.La2);
}

} // namespace

// The main tool fills first, its boundary pass tells what it swept, and the rest tool roughs the
// remaining regions before finishing the whole contour. The result is false when the rest tool
// finds no room or its finishing contours differ in number from the group's.
bool RestFill(Adresa Group, bool Meander, Adresa& DataStart, Adresa& DataEnd, bool Crossing,
              Extended Corner3DAngle, const TRestTools& T, const TFillSubOps& Sub, Adresa& MadeRest,
              Adresa& MadeMain) {
    LogAdd("CAM:Creating fills with rest milling Start");
    MadeRest = MadeMain = nullptr;
    LogAdd("CAM:Creating MainTool path (La1:" + LaText(T.La1) + ")");
    FillCounters() = TFillCounters{};
    Adresa src = AsGroup(Group)->First;
    const bool allowance = T.Allowance2 > Epsilon;
    Adresa mf = nullptr;
    Adresa ml = nullptr;
    // Both tools rough to the same distance from the wall. With radii 5 and 2, an allowance of 0.5
    // and no widening, the tool centres run at 5.5 and 2.5, and finishing runs at 2.
    OffsetOffsets(true, src, T.R1 + T.Allowance2 - T.Widen, T.La1, mf, ml);
    Adresa f1f = nullptr;
    Adresa f1l = nullptr;
    Adresa kf = nullptr;
    Adresa kl = nullptr;
    // Too little room for the main tool is no failure: the cleared region is then empty and the
    // rest tool fills everything.
    if (mf == nullptr) {
        LogAdd("CAM:No MainTool path created");
    } else {
        CreateFills(mf, Meander, T.La1, f1f, f1l, T.FlatR1, T.Angle1, T.Step1, allowance);
        if (Crossing) {
            JoinFills(f1f, f1l, mf);
        }
        // The boundary pass is copied before ListConcat moves its contours into the main tool's
        // paths, because ClearedRegion consumes the list it gets.
        CopyList(mf, kf, kl);
        SortPaths(T.La1, mf, ml);
        ListConcat(f1f, f1l, mf, ml);
    }
    LogAdd("CAM:Creating RestTool path (La2:" + LaText(T.La2) + ")");
    Adresa zf = nullptr;
    Adresa zl = nullptr;
    ClearedRegion(kf, kl, T, zf, zl);
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    OffsetOffsets(true, src, T.R2 + T.Allowance2 - T.Widen, T.La2, rf, rl);
    // If not even the smaller tool finds room, the main tool's paths are discarded too, and both
    // result groups stay null.
    if (rf == nullptr) {
        ListFree(zf, zl);
        ListFree(f1f, f1l);
        LogAdd("CAM:Creating fills with rest milling End");
        return false;
    }
    Adresa qf = nullptr;
    Adresa ql = nullptr;
    RestRegions(rf, rl, zf, T, qf, ql);
    ListFree(zf, zl);
    Adresa f2f = nullptr;
    Adresa f2l = nullptr;
    // The outlines are always added here: a rest region is partly bounded by the edge of the
    // cleared area, and no finishing contour runs there.
    CreateFills(qf, Meander, T.La2, f2f, f2l, T.FlatR2, T.Angle2, T.Step2, true);
    ListFree(qf, ql);
    SortPaths(T.La2, f2f, f2l);
    LogAdd("CAM:Creating resttool finish");
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    OffsetOffsets(true, src, T.R2 - T.Widen, T.La2, cf, cl);
    // Only the finishing contours decide the result. An empty list of rest roughing paths is a
    // normal outcome.
    const bool result = Count(cf) == GroupCount(Group);
    SortPaths(T.La2, cf, cl);
    Finish3D(src, Corner3DAngle, cf, cl, T.La2);
    PutOnLayer(f2f, T.La2);
    PutOnLayer(cf, T.La2);
    AddToSubOp(Sub.Rough, f1f);
    // Where the main tool reaches everywhere the rest tool has nothing to rough.
    if (f2f != nullptr) {
        AddToSubOp(Sub.Rough, f2f);
    }
    AddToSubOp(Sub.Fin, cf);
    ListConcat(f2f, f2l, cf, cl);
    // The rest tool's group enters the data list ahead of the main tool's; the two are returned
    // separately so that the caller can link them in its own order.
    MadeRest = WrapInto(f2f, f2l, DataStart, DataEnd);
    MadeMain = WrapInto(f1f, f1l, DataStart, DataEnd);
    LogAdd("CAM:Creating fills with rest milling End");
    return result;
}

// The input is copied and stays with the caller, while the output pair is overwritten and must
// come in empty. FlatR and AddContours matter only to the offset fill, Angle only to the meander.
void CreateFills(Adresa InFirst, bool Meander, std::uint8_t La, Adresa& OutFirst, Adresa& OutLast,
                 Extended FlatR, Extended Angle, Extended Step, bool AddContours) {
    LogAdd("CAM:Creating fills Start (La:" + LaText(La) + " InAdrStart:" + AdrText(InFirst) +
           ", InAdrEnd:" + AdrText(LastOf(InFirst)) + ")");
    OutFirst = OutLast = nullptr;
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    CopyList(InFirst, gf, gl);
    NestContours(gf, gl, La);
    if (Meander) {
        LogAdd("CAM:Meander fill");
        for (Adresa g = gf; g != nullptr;) {
            Adresa next = g->Next;
            if (g->Kind == ekGroup) {
                TGroupRec& grp = *AsGroup(g);
                CreateMeanderPath(grp.First, grp.Last, OutFirst, La, Step, Angle, OutLast);
                // The group lets go of its contours once they are handed to CreateMeanderPath, so
                // that deleting the group does not touch them.
                grp.First = grp.Last = nullptr;
            }
            EntDelete(g, gf, gl);
            g = next;
        }
        SortPaths(La, OutFirst, OutLast);
    } else {
        LogAdd("CAM:Offset fill");
        for (Adresa g = gf; g != nullptr; g = g->Next) {
            if (g->Kind == ekGroup) {
                CreateOffsets(g, OutFirst, OutLast, La, FlatR, Step);
            }
        }
        // CreateOffsets emits each level before the ones inside it. Reversed, the tool starts in
        // the middle and works outwards, and the boundary copies added next come last. For the
        // same reason this branch does no sorting.
        ListReverse(OutFirst, OutLast);
        if (AddContours) {
            CopyList(InFirst, OutFirst, OutLast);
        }
        ListFree(gf, gl);
    }
    LogAdd("CAM:Creating fills End");
}

// Expects A to end where B starts: B's own start point is dropped, and its first segment then sets
// out from the end of A. Both inputs are deleted and the result is in no list, so the caller has
// to append it. When A and B are the same record it is returned still in its list.
Adresa JoinPlinePair(Adresa A, Adresa B, Adresa& ListFirst, Adresa& ListLast) {
    LogAdd("CAM:Pline join Start");
    if (A == B) {
        LogAdd("CAM:Identical pline, exit");
        return A;
    }
    const TPlineRec& a = *AsPline(A);
    const TPlineRec& b = *AsPline(B);
    std::vector<TVertex> v = a.V;
    v.insert(v.end(), b.V.begin(), b.V.end());
    Adresa joined = EntNewPline(A->Layer, a.Start, std::move(v));
    EntDelete(A, ListFirst, ListLast);
    EntDelete(B, ListFirst, ListLast);
    TEnPline::OpenPline(joined);
    LogAdd("CAM:Pline join End");
    return joined;
}

// Works through the strokes in their given order without rearranging them. If the link from the
// first stroke to the second is free and the one from the second to the third crosses an obstacle,
// two paths come out. Without obstacles nothing is joined.
void JoinFills(Adresa& FillFirst, Adresa& FillLast, Adresa ObstFirst) {
    LogAdd("CAM:Joining fills Start");
    if (FillFirst == nullptr || ObstFirst == nullptr) {
        LogAdd("CAM:No fills to join, exit");
        LogAdd("CAM:Joining fills End");
        return;
    }
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    Adresa first = FillFirst;
    ListRemove(first, FillFirst, FillLast);
    // Starting with one path in the result guarantees that rl is not null when the loop asks for
    // its end point.
    ListAppend(first, rf, rl);
    // Each join replaces the last path of the result by the joined one, at the same place.
    const auto joinLast = [&](Adresa b) {
        // Appending b first makes rl->Prev the path to extend. JoinPlinePair removes both from the
        // list, and the joined path takes their place at the end.
        ListAppend(b, rf, rl);
        Adresa joined = JoinPlinePair(rl->Prev, b, rf, rl);
        ListAppend(joined, rf, rl);
    };
    while (FillFirst != nullptr) {
        Adresa next = FillFirst;
        ListRemove(next, FillFirst, FillLast);
        Adresa linkF = nullptr;
        Adresa linkL = nullptr;
        Adresa link = TEnPline::LineAdd(TEnPline::EndPt(rl), TEnPline::StartPt(next), rl->Layer,
                                        linkF, linkL);
        bool crosses = false;
        // If LineAdd made no line there is nothing to test, and the two paths are joined directly.
        for (Adresa o = ObstFirst; link != nullptr && o != nullptr && !crosses; o = o->Next) {
            Osy c;
            crosses = o->Kind == ekPline && TEnPline::CrossTest(link, o, c);
        }
        if (crosses) {
            ListFree(linkF, linkL);
            ListAppend(next, rf, rl);
            continue;
        }
        if (link != nullptr) {
            ListRemove(link, linkF, linkL);
            joinLast(link);
        }
        joinLast(next);
    }
    FillFirst = rf;
    FillLast = rl;
    LogAdd("CAM:Joining fills End");
}

// Takes the collapsed pieces two by two as the facing walls of a thin passage and appends one line
// between them. The input is only read; all work is done on finely divided copies.
void CreateCenterLine(Adresa InFirst, Adresa& OutFirst, std::uint8_t La, Adresa& OutLast,
                      Extended KeepDist, Extended Reach) {
    LogAdd("CAM:Creating center line Start (La:" + LaText(La) + ")");
    Adresa df = nullptr;
    Adresa dl = nullptr;
    for (Adresa p = InFirst; p != nullptr; p = p->Next) {
        if (p->Kind != ekPline) {
            continue;
        }
        const TPlineRec& src = *AsPline(p);
        PlineBegin(src.Start);
        Osy at = src.Start;
        for (const TVertex& v : src.V) {
            const Extended len = Dist(at, v.P);
            if (IsStraight(v.Angle) && len > CenterSubdivision) {
                // A segment of 0.5 gives n = 3, three pieces of about 0.167. The last step has t =
                // 1, so the original vertex is reached. Arcs are taken over whole.
                const long long n = static_cast<long long>(std::ceil(len / CenterSubdivision));
                for (long long k = 1; k <= n; ++k) {
                    const Extended t = static_cast<Extended>(k) / static_cast<Extended>(n);
                    PlineAddVertex({at.x + (v.P.x - at.x) * t, at.y + (v.P.y - at.y) * t}, Epsilon,
                                   0);
                }
            } else {
                PlineAddVertex(v.P, Epsilon, v.Angle);
            }
            at = v.P;
        }
        PlineEnd(p->Layer, df, dl);
    }
    // A last piece without a partner is left out, in line with ThinErrFill halving the number of
    // pieces.
    for (Adresa q = df; q != nullptr && q->Next != nullptr; q = q->Next->Next) {
        Adresa r = q->Next;
        const TPlineRec& rp = *AsPline(r);
        if (rp.V.empty()) {
            continue;
        }
        const Osy s0 = rp.Start;
        const Osy s1 = rp.V.front().P;
        // The middle of the first segment of r decides on which side of q the other wall lies, and
        // Axis looks for the line on that side.
        const bool side = TEnPline::PointRight(q, {(s0.x + s1.x) / 2, (s0.y + s1.y) / 2});
        Adresa before = OutLast;
        // Axis walks its limits by their links: r alone limits this pair.
        Adresa lf = nullptr;
        Adresa ll = nullptr;
        TEnPline::CopyIdent(r, lf, ll);
        TEnPline::Axis(q, lf, ll, side, Reach, La, OutFirst, OutLast);
        ListFree(lf, ll);
        // An unchanged end of the output list shows that Axis made nothing for this pair, so there
        // is no record to adjust.
        if (OutLast == before) {
            continue;
        }
        Adresa m = OutLast;
        TPlineRec& mp = *AsPline(m);
        // Both ends are put on the ends of the wall q. CreateOffsets compares the ends of centre
        // lines with contour points, to leave out spikes there and to pick the lines it emits.
        mp.Start = TEnPline::StartPt(q);
        if (!mp.V.empty()) {
            mp.V.back().P = TEnPline::EndPt(q);
        }
        // Tested before the filtering, which merges straight runs and would remove the
        // intermediate points where the line may stray from a wall. It also has to precede the
        // deletion of m, since mp refers into that record.
        const bool keep = WithinBothWalls(mp, q, r, KeepDist);
        Adresa filtered = FilterPline(m);
        // FilterPline returned a separate record, so the unfiltered line goes in any case, and the
        // filtered one is either appended or freed.
        EntDelete(m, OutFirst, OutLast);
        if (!keep) {
            FreeLoneRec(filtered);
        } else {
            ListAppend(filtered, OutFirst, OutLast);
        }
    }
    ListFree(df, dl);
    LogAdd("CAM:Creating center line End");
}
