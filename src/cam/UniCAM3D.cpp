#include "cam/PlineReach.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineDir.h"
#include "model/PlineOffset.h"
#include "model/SegIndex.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A vertex within this of the previous point is dropped when a path is built.
constexpr Extended PathPointTol = 0.001L;
// A trimming piece whose segment midpoint lies nearer the source than the tip radius less this
// would let the tip touch the source.
constexpr Extended TipMargin = 0.00001L;
// Half a turn at a corner of this little |cos| is a cusp: the pull-out would run to infinity.
constexpr Extended CuspCos = 1e-6L;

// A turn brought into [-pi, pi].
Extended WrapTurn(Extended d) {
    if (d > Pi) {
        d -= TwoPi;
    }
    if (d < -Pi) {
        d += TwoPi;
    }
    return d;
}

// What the 3-D paths of one run take from the tool: the bottom z, the radius at the deepest
// pass and the tip radius.
struct TCone {
    Extended Zb = 0;
    Extended R = 0;
    Extended Tip = 0;
};

bool ConeOf(std::uint8_t La, TCone& cone) {
    Extended depth = 0;
    if (!MaxDepth(La, depth, false)) {
        LogAdd("Err:Max depth exceed");
        return false;
    }
    if (!ToolDistLa(La, cone.R, DeepestPassDepth, false)) {
        LogAdd("Err:Wrong Tool dist");
        return false;
    }
    cone.Zb = -depth;
    cone.Tip = Glob.Tool[La].SpodniPrumer / 2;
    return true;
}

// The 3-D path of one 2-D loop: the loop at zb with a pull-out to the surface at every corner
// that turns against the material side (Flag) more sharply than the limit allows.
Adresa Create3DPlines(Adresa loop, bool Flag, Extended A, const TCone& cone, std::uint8_t La,
                      Adresa& P3First, Adresa& P3Last) {
    LogAdd("CAM:Creating 3D plines Start (La:" + std::to_string(La) + ")");
    const TPlineRec& P = *AsPline(loop);
    const bool ccw = (P.DirFlags & DirClockwise) == 0;
    const std::size_t n = P.V.size();
    SpaceBegin({P.Start.x, P.Start.y, cone.Zb});
    Osy prev = P.Start;
    for (std::size_t i = 0; i < n; ++i) {
        const Osy pt = P.V[i].P;
        const Extended alfa = P.V[i].Angle;
        SpaceAddVertex({pt.x, pt.y, cone.Zb}, PathPointTol, alfa);
        const TVertex& next = P.V[(i + 1) % n];
        const Extended a1 = NormalizedAngle(DirAngle(prev, pt) + alfa / 2);
        const Extended a2 = NormalizedAngle(DirAngle(pt, next.P) - next.Angle / 2);
        const Extended delta = WrapTurn(a2 - a1);
        const bool against = ccw != Flag;
        const bool corner = against ? delta < -(Pi - A) : delta > Pi - A;
        const Extended half = std::fabs(std::cos(delta / 2));
        // A cusp (a turn of a half circle) has no finite point above its corner.
        if (corner && half > CuspCos) {
            const Extended d = a1 + delta / 2 + (against ? HalfPi : -HalfPi);
            const Osy Q = PolarOsy(pt, cone.R / half, d);
            SpaceAddVertex({Q.x, Q.y, 0}, PathPointTol, 0);
            SpaceAddVertex({pt.x, pt.y, cone.Zb}, PathPointTol, 0);
        }
        prev = pt;
    }
    Adresa path = SpaceEnd(La, P3First, P3Last);
    if (path != nullptr && path->Kind == ekSpace) {
        AsSpace(path)->DirFlags = P.DirFlags;
    }
    LogAdd("CAM:Creating 3D plines End");
    return path;
}

bool BoxesApart(const Osy& aMin, const Osy& aMax, const Osy& bMin, const Osy& bMax) {
    return aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y;
}

// Shortens every rising segment of X at its first crossing with Y. With Self, Y is a copy of a
// path: the pull-out's own copy (and its way back) is passed over, as is a meeting at the
// segment's foot.
void Trim3DPlines(Adresa X, Adresa Y, bool Self) {
    const char* name = Self ? "CAM:Self trimming 3D plines" : "CAM:Offset triming 3d plines";
    LogAdd(std::string(name) + " Start");
    Osy xMin, xMax, yMin, yMax;
    TEnSpace::Envelope(X, xMin, xMax);
    TEnPline::Envelope(Y, yMin, yMax);
    if (BoxesApart(xMin, xMax, yMin, yMax)) {
        LogAdd("CAM:no intersections, exit");
        LogAdd(std::string(name) + " End");
        return;
    }
    TSpaceRec& x = *AsSpace(X);
    const TPlineRec& y = *AsPline(Y);
    for (std::size_t i = 0; i < x.V.size(); ++i) {
        const Osy3D prev3 = i == 0 ? x.Start : x.V[i - 1].P;
        Osy3D& cur = x.V[i].P;
        if (cur.z < prev3.z + Epsilon) {
            continue;
        }
        const Osy prev{prev3.x, prev3.y};
        const Osy orig{cur.x, cur.y};
        for (std::size_t j = 0; j < y.V.size(); ++j) {
            const Osy ys = TEnPline::SegmentStart(y, j);
            if (Self && SamePoint(ys, prev) && SamePoint(y.V[j].P, orig)) {
                ++j; // the way back of the same pull-out
                continue;
            }
            Osy i1, i2;
            const int cnt =
                IntersectSegments(prev, {cur.x, cur.y}, 0, ys, y.V[j].P, y.V[j].Angle, i1, i2);
            for (int k = 0; k < cnt; ++k) {
                const Osy& hit = k == 0 ? i1 : i2;
                if (Self && SamePoint(hit, prev)) {
                    continue;
                }
                cur.x = hit.x;
                cur.y = hit.y;
                break;
            }
        }
    }
    LogAdd(std::string(name) + " End");
}

// A source contour with its box widened by a reach: a point outside the box lies farther than
// the reach from the contour, so its distance need not be measured; and the test of the points
// that the tip would gouge from it.
struct TSourceBox {
    Adresa Src = nullptr;
    TBoxXY Box;
    TPlineReach Gouge;
};

std::vector<TSourceBox> SourceBoxes(Adresa srcFirst, Extended Reach, Extended R) {
    std::vector<TSourceBox> boxes;
    for (Adresa s = srcFirst; s != nullptr; s = s->Next) {
        Osy mn;
        Osy mx;
        TEnPline::Envelope(s, mn, mx);
        boxes.push_back({s,
                         {{mn.x - Reach, mn.y - Reach}, {mx.x + Reach, mx.y + Reach}},
                         TPlineReach(s, R - TipMargin)});
    }
    return boxes;
}

bool InBox(const Osy& P, const TBoxXY& B) {
    return P.x >= B.Min.x && P.x <= B.Max.x && P.y >= B.Min.y && P.y <= B.Max.y;
}

bool TouchesSource(const Osy& P, const std::vector<TSourceBox>& Sources) {
    for (const TSourceBox& b : Sources) {
        if (!InBox(P, b.Box)) {
            continue;
        }
        const TPlineRec& p = *AsPline(b.Src);
        if (SamePoint(P, p.Start)) {
            return true;
        }
        for (const TVertex& v : p.V) {
            if (SamePoint(P, v.P)) {
                return true;
            }
        }
    }
    return false;
}

// Whether the piece lies where the tip would touch the source. The source boxes reach at least
// the tip's radius (and the coincidence tolerance) beyond their contours.
bool PieceRejected(Adresa piece, const std::vector<TSourceBox>& Sources) {
    const TPlineRec& p = *AsPline(piece);
    if (TouchesSource(p.Start, Sources)) {
        return true;
    }
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        if (TouchesSource(p.V[k].P, Sources)) {
            return true;
        }
        Osy mid;
        ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, mid);
        for (const TSourceBox& b : Sources) {
            if (InBox(mid, b.Box) && b.Gouge.Nearer(mid)) {
                return true;
            }
        }
    }
    return false;
}

// The chain of dropped pieces from the piece First on, each the piece that starts where the last
// one ended, until it reaches a point of the result contours; as one polyline on La, or null
// when it gets nowhere. The pieces taken are marked used.
Adresa CollapsedChain(Adresa First, const std::vector<Adresa>& Pieces, std::vector<bool>& Used,
                      Adresa OutFirst, std::uint8_t La) {
    std::vector<TVertex> v = AsPline(First)->V;
    const Osy start = AsPline(First)->Start;
    for (std::size_t steps = 0; steps < Pieces.size(); ++steps) {
        if (AtContourPoint(v.back().P, OutFirst)) {
            Adresa chain = EntNewPline(La, start, std::move(v));
            TEnPline::FindDir(chain);
            return chain;
        }
        std::size_t next = Pieces.size();
        for (std::size_t k = 0; k < Pieces.size() && next == Pieces.size(); ++k) {
            if (!Used[k] && SamePoint(AsPline(Pieces[k])->Start, v.back().P)) {
                next = k;
            }
        }
        if (next == Pieces.size()) {
            return nullptr;
        }
        Used[next] = true;
        const TPlineRec& p = *AsPline(Pieces[next]);
        v.insert(v.end(), p.V.begin(), p.V.end());
    }
    return nullptr;
}

// The collapsed pieces where the offset region has no width left: where the offset of a thin
// passage between two parts of the region comes nearer the source than its distance, its
// pieces run from a point of the result contours through the passage to another one, from
// either wall, so two chains join the same two points in opposite directions. Such pairs go to
// Rest, the two pieces of a pair one after the other; the dropped pieces are freed. A thin dead
// end runs back to its own start, often through the source's own corners: it gives none.
void CollapsedPieces(Adresa& DropFirst, Adresa& DropLast, Adresa OutFirst, std::uint8_t La,
                     Adresa& RestStart, Adresa& RestEnd) {
    std::vector<Adresa> pieces;
    for (Adresa d = DropFirst; d != nullptr; d = d->Next) {
        if (!AsPline(d)->V.empty()) {
            pieces.push_back(d);
        }
    }
    std::vector<bool> used(pieces.size(), false);
    std::vector<Adresa> chains;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!used[k] && AtContourPoint(AsPline(pieces[k])->Start, OutFirst)) {
            used[k] = true;
            if (Adresa c = CollapsedChain(pieces[k], pieces, used, OutFirst, La)) {
                chains.push_back(c);
            }
        }
    }
    ListFree(DropFirst, DropLast);
    std::vector<bool> paired(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const Osy s = TEnPline::StartPt(chains[i]);
        const Osy e = TEnPline::EndPt(chains[i]);
        if (paired[i] || SamePoint(s, e)) {
            continue;
        }
        for (std::size_t j = i + 1; j < chains.size() && !paired[i]; ++j) {
            if (!paired[j] && SamePoint(TEnPline::StartPt(chains[j]), e) &&
                SamePoint(TEnPline::EndPt(chains[j]), s)) {
                paired[i] = paired[j] = true;
                ListAppend(chains[i], RestStart, RestEnd);
                ListAppend(chains[j], RestStart, RestEnd);
            }
        }
    }
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (!paired[i]) {
            FreeLoneRec(chains[i]);
        }
    }
}

} // namespace

bool AtContourPoint(const Osy& P, Adresa First) {
    for (Adresa c = First; c != nullptr; c = c->Next) {
        const TPlineRec& p = *AsPline(c);
        if (SamePoint(P, p.Start) || std::any_of(p.V.begin(), p.V.end(), [&](const TVertex& v) {
                return SamePoint(P, v.P);
            })) {
            return true;
        }
    }
    return false;
}

// Turns the 2-D loops of List into trimmed 3-D paths; List holds them afterwards. With a limit
// angle below the tolerance List keeps its loops.
void Create3DFinish(bool Inside, Adresa srcFirst, Extended A, Adresa& ListStart, Adresa& ListEnd,
                    std::uint8_t La) {
    LogAdd("CAM:Creating 3D finish Start (La:" + std::to_string(La) + ")");
    TCone cone;
    if (A < Epsilon) {
        LogAdd("Err:Limit angle 3D < 0");
        LogAdd("CAM:Creating 3D finish End");
        return;
    }
    Adresa p3f = nullptr;
    Adresa p3l = nullptr;
    if (ConeOf(La, cone)) {
        NestContours(ListStart, ListEnd, La);
        for (Adresa g = ListStart; g != nullptr; g = g->Next) {
            const TGroupRec& grp = *AsGroup(g);
            for (Adresa m = grp.First; m != nullptr; m = m->Next) {
                Create3DPlines(m, m == grp.First ? Inside : !Inside, A, cone, La, p3f, p3l);
            }
        }
        std::vector<Adresa> flat;
        for (Adresa x = p3f; x != nullptr; x = x->Next) {
            flat.push_back(TEnSpace::To2D(x));
        }
        for (Adresa x = p3f; x != nullptr; x = x->Next) {
            for (Adresa y : flat) {
                if (y->Kind == ekPline) {
                    Trim3DPlines(x, y, true);
                }
            }
        }
        for (Adresa y : flat) {
            FreeLoneRec(y);
        }
        if (cone.Tip > Epsilon) {
            Adresa tf = nullptr;
            Adresa tl = nullptr;
            OffsetOffsets(Inside, srcFirst, cone.Tip, La, tf, tl);
            for (Adresa x = p3f; x != nullptr; x = x->Next) {
                for (Adresa y = tf; y != nullptr; y = y->Next) {
                    Trim3DPlines(x, y, false);
                }
            }
            ListFree(tf, tl);
        }
    }
    ListFree(ListStart, ListEnd);
    ListStart = p3f;
    ListEnd = p3l;
    LogAdd("CAM:Creating 3D finish End");
}

// The trimming lines: the offset of the source (islands to the other side) at the tip radius,
// cut at its crossings, without the pieces the tip would gouge from, joined again.
void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd) {
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    OffsetOffsets(Inside, srcFirst, R, La, OutStart, OutEnd, rf, rl);
    ListFree(rf, rl);
}

void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd, Adresa& RestStart, Adresa& RestEnd) {
    TEnPline::TOffsetProof proof;
    OffsetOffsets(Inside, srcFirst, R, La, OutStart, OutEnd, RestStart, RestEnd, proof);
}

void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd, Adresa& RestStart, Adresa& RestEnd,
                   TEnPline::TOffsetProof& Proof) {
    LogAdd("CAM:Offset offsets Start (La:" + std::to_string(La) +
           ", InStartAdr:" + AdrText(srcFirst) + ")");
    TEnPline::TOffsetProof member{Proof.SourceSimple, false};
    Proof.ResultSimple = false;
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    for (Adresa s = srcFirst; s != nullptr; s = s->Next) {
        const bool island = s != srcFirst;
        Adresa of = nullptr;
        Adresa ol = nullptr;
        TEnPline::GenOffsetCloseChained(s, R, island ? !Inside : Inside, false, La, of, ol, member);
        if (of == nullptr) {
            LogAdd(island ? "Err:FAILED, no inner offset" : "Err:FAILED, no outer offset");
            ListFree(lf, ll);
            return;
        }
        ListConcat(lf, ll, of, ol);
    }
    // Raw offsets that do not cross themselves nor one another, none joined to another, go
    // through the cutting and the joining untouched, the same records: the ones kept are
    // proved simple.
    bool simple = true;
    for (Adresa e = lf; e != nullptr;) {
        Adresa next = e->Next;
        simple = TEnPline::DivideProvingSimple(e, lf, ll) && simple;
        e = next;
    }
    simple = TEnPline::PlineTruncCutsNone(lf, ll) && simple;
    const std::vector<TSourceBox> sources =
        SourceBoxes(srcFirst, std::max(R, Epsilon) + Epsilon, R);
    Adresa df = nullptr;
    Adresa dl = nullptr;
    for (Adresa e = lf; e != nullptr;) {
        Adresa next = e->Next;
        if (e->Kind != ekPline) {
            EntDelete(e, lf, ll);
        } else if (PieceRejected(e, sources)) {
            ListRemove(e, lf, ll);
            ListAppend(e, df, dl);
        }
        e = next;
    }
    Adresa firstOut = OutEnd;
    // Every join makes one piece of two.
    const int pieces = ListCount(lf);
    TEnPline::OffsPlineJoin(false, lf, ll, OutStart, OutEnd);
    TEnPline::OffsPlineJoin(true, lf, ll, OutStart, OutEnd);
    Adresa added = firstOut != nullptr ? firstOut->Next : OutStart;
    Proof.ResultSimple = simple && added != nullptr && ListCount(added) + ListCount(lf) == pieces;
    ListConcat(RestStart, RestEnd, lf, ll);
    CollapsedPieces(df, dl, added, La, RestStart, RestEnd);
    LogAdd("CAM:Offset offsets End");
}

int Create3DClosedContour(Adresa adr, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                          Extended TgPolomer, Extended TgUhel, Extended LimitAngle, std::uint8_t La,
                          Adresa& OutStart, Adresa& OutEnd) {
    LogAdd("CAM:Creating 3D closed contour Start (La:" + std::to_string(La) + ")");
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    TEnPline::GenOffsetClose(adr, Dist, Inside, true, La, lf, ll);
    if (lf == nullptr) {
        return 0;
    }
    const Osy P0 = TEnPline::StartPt(adr);
    Adresa sf = nullptr;
    Adresa sl = nullptr;
    TEnPline::CopyIdent(adr, sf, sl);
    Create3DFinish(Inside, sf, LimitAngle, lf, ll, La);
    ListFree(sf, sl);
    int made = 0;
    // Every loop of a split offset gets its path.
    for (Adresa p3 = lf; p3 != nullptr; p3 = p3->Next) {
        if (p3->Kind != ekSpace) {
            continue;
        }
        TSpaceRec& x = *AsSpace(p3);
        const bool cw = ((x.DirFlags & DirClockwise) != 0) != Dir;
        const int s = cw == !Inside ? -1 : 1;
        if (Dir) {
            TEnSpace::ChangeDir(p3);
        }
        const Extended z0 = x.Start.z;
        const Osy S{x.Start.x, x.Start.y};
        const TContourLeads leads = ContourLeads(P0, S, TgPolomer, TgUhel, s);
        if (TgIn) {
            LogAdd("CAM:Adding tangent IN (Angle:" + FloatToGeneralText(TgUhel) +
                   " Radius:" + FloatToGeneralText(TgPolomer) + ")");
            SpaceBegin({leads.In.x, leads.In.y, z0});
            SpaceAddVertex(x.Start, Epsilon, leads.Sweep);
        } else {
            SpaceBegin(x.Start);
        }
        for (const TVertex3D& v : x.V) {
            SpaceAddVertex(v.P, Epsilon, v.Angle);
        }
        if (TgOut) {
            LogAdd("CAM:Adding tangent OUT (Angle:" + FloatToGeneralText(TgUhel) +
                   " Radius:" + FloatToGeneralText(TgPolomer) + ")");
            SpaceAddVertex({leads.Out.x, leads.Out.y, z0}, Epsilon, leads.Sweep);
        }
        Adresa path = SpaceEnd(La, OutStart, OutEnd);
        if (path != nullptr) {
            TEnSpace::FindDir(path);
            ++made;
        }
    }
    ListFree(lf, ll);
    LogAdd("CAM:Creating 3D closed contour End");
    return made;
}
