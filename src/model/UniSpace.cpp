/*
 * Edits, draws, measures and builds polylines whose vertices carry a height. The transforms work
 * in X and Y and leave heights alone. Hit tests, envelopes and turning direction are obtained by
 * projecting the record to a temporary flat polyline and handing that to the TEnPline routines.
 * New records come from SpaceBegin, then SpaceAddVertex, then SpaceEnd, which share
 * TMainVars.PlineBuf, so one build must end before another starts. Drawing passes the end of one
 * entity to the next through TMainVars.LastPos.
 */
#include "model/UniSpace.h"

#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <cmath>
#include <vector>

namespace {

// Ramp dots drawn along a move that ends at height 0 in the upper tool view.
constexpr int RampDots = 10;

Osy XY(const Osy3D& P) {
    return {P.x, P.y};
}

bool IsHorizontal(const Osy3D& A, const Osy3D& B) {
    return std::fabs(A.z - B.z) <= Epsilon;
}

bool AtZeroHeight(const Osy3D& B) {
    return std::fabs(B.z) < Epsilon;
}

// Guards the lookup in Glob.Tool, which DrawRampDots indexes by layer number.
bool IsToolLayer(std::uint8_t Layer) {
    return Layer >= 1 && Layer <= ToolLayerCount;
}

// Which segments the XY chain takes, and whether a point equal in X and Y to the one before is
// dropped (as the builder does with tolerance 0) or kept as a straight piece of no length.
enum class TChain { Horizontal, Every, Outline };

// The XY projection as a polyline value, owned by the caller and in no list: the polyline's
// own tests and measures then apply to it unchanged.
TPlineRec XYChain(const TSpaceRec& s, TChain which) {
    TPlineRec p;
    p.Kind = ekPline;
    p.Layer = s.Layer;
    p.Flags = s.Flags;
    p.Start = XY(s.Start);
    p.V.reserve(s.V.size());
    Osy3D a = s.Start;
    for (const TVertex3D& v : s.V) {
        const Osy q = XY(v.P);
        const Osy last = p.V.empty() ? p.Start : p.V.back().P;
        if (which != TChain::Horizontal || IsHorizontal(a, v.P)) {
            if (!(q == last)) {
                p.V.push_back({v.Angle, q});
            } else if (which == TChain::Outline) {
                // Two equal end points define no arc, so the kept piece is made straight whatever
                // angle the vertex had.
                p.V.push_back({0, q});
            }
        }
        // Advances past skipped vertices too, so the height test compares true neighbours, while
        // last follows the points that were kept.
        a = v.P;
    }
    return p;
}

// A new record of the chain, as the builder would end it: a point when no segment remains.
Adresa NewRecordOf(TPlineRec chain) {
    if (chain.V.empty()) {
        return EntNewPoint(chain.Layer, chain.Start);
    }
    Adresa a = EntNewPline(chain.Layer, chain.Start, std::move(chain.V));
    TEnPline::FindDir(a);
    return a;
}

template <class F>
void MapXY(TSpaceRec& s, F map) {
    const auto apply = [&](Osy3D& P) {
        const Osy q = map(Osy{P.x, P.y});
        P.x = q.x;
        P.y = q.y;
    };
    apply(s.Start);
    for (TVertex3D& v : s.V) {
        apply(v.P);
    }
}

void Translate(Adresa adr, const Osy& Rel) {
    MapXY(*AsSpace(adr), [&](const Osy& P) { return Osy{P.x + Rel.x, P.y + Rel.y}; });
}

void RotateXY(Adresa adr, const Osy& Base, Extended Angle) {
    MapXY(*AsSpace(adr), [&](const Osy& P) { return EntityOps::RotatedPoint(P, Base, Angle); });
}

void MirrorXY(Adresa adr, const Osy& P1, const Osy& P2) {
    TSpaceRec& s = *AsSpace(adr);
    MapXY(s, [&](const Osy& P) { return EntityOps::MirroredPoint(P, P1, P2); });
    for (TVertex3D& v : s.V) {
        v.Angle = -v.Angle;
    }
    // The mirror image winds the other way round.
    if ((s.DirFlags & DirClosed) != 0) {
        s.DirFlags ^= DirClockwise;
    }
}

// The closed flag is tested first because the clockwise flag counts for closed chains alone; an
// open chain may still carry an old value of it.
int DirEntryOf(const TSpaceRec& s) {
    if ((s.DirFlags & DirClosed) == 0) {
        return EntityStyle::DirOpen;
    }
    return (s.DirFlags & DirClockwise) != 0 ? EntityStyle::DirRightTurning
                                            : EntityStyle::DirLeftTurning;
}

// Places the order number halfway along the first segment, on the arc itself if it is curved, or
// at the start when there are no segments.
Osy NumberRef(const TSpaceRec& s) {
    if (s.V.empty()) {
        return XY(s.Start);
    }
    Osy m;
    ArcMidPoint(XY(s.Start), XY(s.V[0].P), s.V[0].Angle, m);
    return m;
}

Osy LastXY(const TSpaceRec& s) {
    return XY(s.V.empty() ? s.Start : s.V.back().P);
}

// Dot i lies i tenths of the way from A to B. The callers count from 1 to RampDots, so B gets a
// dot and A does not.
Osy RampDotAt(const Osy3D& A, const Osy3D& B, int i) {
    const Extended t = static_cast<Extended>(i) / RampDots;
    return {A.x + (B.x - A.x) * t, A.y + (B.y - A.y) * t};
}

void DrawDot(Canvas& Canv, const Osy& Q) {
    const TPoint p = WorldToPixel(Q);
    Canv.Ellipse(p.X, p.Y, p.X + 1, p.Y + 1);
}

// A move ending at height 0 in the upper tool view: discs growing from the tool width W at the
// move's start to the lower diameter at its end, each as a one-pixel ellipse with a wide pen.
void DrawRampDots(Canvas& Canv, const TSpaceRec& s, const Osy3D& A, const Osy3D& B, Extended W) {
    const int penWidth = Canv.State.PenWidth;
    Canv.State.Opacity = 1.0f;
    const Extended ds = Glob.Tool[s.Layer].SpodniPrumer;
    for (int i = 1; i <= RampDots; ++i) {
        const Osy q = RampDotAt(A, B, i);
        // With W 6 and a lower diameter of 2, dot 5 is 2 + 4 * 0.5 = 4 mm wide and dot 10 is 2 mm.
        // At 5 pixels per mm the pens are 19 and 9 pixels.
        const Extended d = ds + (W - ds) * static_cast<Extended>(RampDots - i) / RampDots;
        Canv.State.PenWidth = std::max(1, static_cast<int>(d * Glob.BoduNaMm - 1));
        // The view box is widened by the disc's radius, so a disc centred just outside the view
        // still shows the part that reaches in.
        const Osy grow{d / 2, d / 2};
        if (EntityOps::InBox(q, {Glob.ZoomMin.x - grow.x, Glob.ZoomMin.y - grow.y},
                             {Glob.ZoomMax.x + grow.x, Glob.ZoomMax.y + grow.y})) {
            DrawDot(Canv, q);
        }
    }
    Canv.State.PenWidth = penWidth;
}

void SetPreviewPen(Canvas& Canv) {
    Canv.State.PenColor = Glob.PrevObjColor;
    Canv.State.PenWidth = Glob.PrevObjWidth;
    Canv.State.Opacity = Glob.PrevObjOpac;
}

// The segments in the display mode: the tool views leave out moves that are not horizontal,
// except that the upper one marks those ending at height 0.
void DrawPieces(Canvas& Canv, const TSpaceRec& s, const EntityStyle::TSegmentStyle& st, bool Raw) {
    const bool toolView = Glob.View == vToolUp || Glob.View == vToolDn;
    Osy3D a = s.Start;
    for (const TVertex3D& v : s.V) {
        if (toolView && !IsHorizontal(a, v.P)) {
            if (Glob.View == vToolUp && AtZeroHeight(v.P)) {
                if (Raw) {
                    SetPreviewPen(Canv);
                    for (int i = 1; i <= RampDots; ++i) {
                        DrawDot(Canv, RampDotAt(a, v.P, i));
                    }
                } else if (IsToolLayer(s.Layer)) {
                    DrawRampDots(Canv, s, a, v.P, st.Width);
                }
            }
        } else if (IsStraight(v.Angle)) {
            DrawSegment(XY(a), XY(v.P), Canv, st.Width, st.Opac);
        } else {
            DrawArc(XY(a), XY(v.P), Canv, v.Angle, st.Width, st.Opac);
        }
        // Must also run for moves that were left out, or the next segment would start from the
        // wrong point and height.
        a = v.P;
    }
}

} // namespace

namespace TEnSpace {

void Draw(Adresa adr, Canvas& Canv) {
    if (adr == nullptr || !EntityStyle::Drawn(adr)) {
        return;
    }
    const TSpaceRec& s = *AsSpace(adr);
    const Extended w = EntityStyle::ToolWidth(s.Layer);
    Canv.State.PenWidth = EntityStyle::PenPixels(w);
    const int entry = DirEntryOf(s);
    if (Glob.View == vDir && !EntityStyle::DirShown(entry)) {
        return;
    }
    Canv.State.PenColor = EntityStyle::EntityColor(adr, entry);
    EntityStyle::DrawRapid(Canv, XY(s.Start));
    // The selection pen replaces the entity colour after the rapid move is drawn, so that move
    // keeps the ordinary colour.
    if (EntityOps::IsSelected(adr)) {
        Canv.State.PenWidth = Glob.SelObjWidth;
        Canv.State.PenColor = Glob.SelObjColor;
    } else {
        Canv.State.Opacity = 1.0f;
        Canv.State.Pen = PenStyle::Solid;
    }
    EntityStyle::DrawStartDot(Canv, XY(s.Start), false);
    DrawPieces(Canv, s, {w, 1.0f}, false);
    // RawDraw begins its travel line here in the sort view. A record that returned early above
    // does not change it.
    TMainVars.LastPos = LastXY(s);
    EntityStyle::DrawOrderNumber(Canv, adr, NumberRef(s), false);
}

void RawDraw(Adresa adr, Canvas& Canv) {
    if (adr == nullptr || !EntityStyle::Drawn(adr)) {
        return;
    }
    const TSpaceRec& s = *AsSpace(adr);
    const EntityStyle::TSegmentStyle st = EntityStyle::RawStyle();
    // Joins the end of the entity drawn before to this start, so LastPos must be read before it is
    // overwritten below.
    if (Glob.View == vSort && Glob.Sort.Prejezdy) {
        DrawSegment(TMainVars.LastPos, XY(s.Start), Canv, st.Width, st.Opac);
    }
    if (EntityStyle::ShowsDirection() &&
        EntityOps::InBox(XY(s.Start), Glob.ZoomMin, Glob.ZoomMax)) {
        SetPreviewPen(Canv);
    }
    EntityStyle::DrawStartDot(Canv, XY(s.Start), true);
    DrawPieces(Canv, s, st, true);
    TMainVars.LastPos = LastXY(s);
    if (Glob.View == vSort && Glob.Sort.Cisla && s.Layer == Glob.LayerDraw) {
        SetPreviewPen(Canv);
    }
    EntityStyle::DrawOrderNumber(Canv, adr, NumberRef(s), true);
}

bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    // Outline keeps vertical moves as pieces of no length, so a record that only plunges still has
    // a segment to test. The projection lives on the stack for this call alone.
    TPlineRec outline = XYChain(*AsSpace(adr), TChain::Outline);
    return TEnPline::RawSelect(&outline, Min, Max, Window);
}

bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false;
    }
    // The hit is judged on the projection, but the real record is passed for toggling, together
    // with the Draw of this namespace.
    return TEnPline::ToggleOnHit(adr, RawSelect(adr, Min, Max, Window), Draw);
}

void Envelope(Adresa adr, Osy& Min, Osy& Max) {
    TPlineRec outline = XYChain(*AsSpace(adr), TChain::Outline);
    TEnPline::Envelope(&outline, Min, Max);
}

// Segment by segment: a horizontal one in XY (arcs as arcs), any other as its straight 3-D
// distance. Each segment's XY travel is counted once.
Extended Length(Adresa adr) {
    const TSpaceRec& s = *AsSpace(adr);
    Extended l = 0;
    Osy3D a = s.Start;
    for (const TVertex3D& v : s.V) {
        l += IsHorizontal(a, v.P) ? TEnPline::SegmentLength(XY(a), {v.Angle, XY(v.P)})
                                  : Dist3D(a, v.P);
        a = v.P;
    }
    return l;
}

void Move(Adresa adr, const Osy& Rel) {
    EntityOps::ClearSelected(adr);
    Translate(adr, Rel);
}

// Unlike Move, this leaves the selection as it is, so a selected record is redrawn in the
// selection colours.
void RawMove(Adresa adr, const Osy& Rel) {
    Translate(adr, Rel);
    Draw(adr, EntityStyle::FormCanvas());
}

void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    // The selection is cleared before cloning so that the clone starts from the deselected record.
    // Both are then drawn, the original to show its changed state.
    EntityOps::ClearSelected(adr);
    Adresa c = EntClone(adr);
    c->SavedFlags = 0;
    Translate(c, Rel);
    ListAppend(c, StartAdr, EndAdr);
    Draw(adr, EntityStyle::FormCanvas());
    Draw(c, EntityStyle::FormCanvas());
}

void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    ListAppend(EntClone(adr), StartAdr, EndAdr);
}

void Rotate(Adresa adr, const Osy& Base, Extended Angle) {
    EntityOps::ClearSelected(adr);
    RotateXY(adr, Base, Angle);
}

void RawRotate(Adresa adr, const Osy& Base, Extended Angle) {
    RotateXY(adr, Base, Angle);
    RawDraw(adr, EntityStyle::FormCanvas());
}

void Scale(Adresa adr, const Osy& Base, Extended Scale) {
    EntityOps::ClearSelected(adr);
    MapXY(*AsSpace(adr), [&](const Osy& P) { return EntityOps::ScaledPoint(P, Base, Scale); });
}

void RawScale(Adresa adr, const Osy& Base, Extended Scale) {
    TEnSpace::Scale(adr, Base, Scale);
    Draw(adr, EntityStyle::FormCanvas());
}

void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& /*StartAdr*/,
                Adresa& /*EndAdr*/, Adresa& Adr) {
    // Set before the scale is checked, so the caller gets a usable record even when nothing is
    // changed.
    Adr = adr;
    if (!TEnPline::NpropScaleValid(Scale)) {
        return;
    }
    EntityOps::ClearSelected(adr);
    TSpaceRec& s = *AsSpace(adr);
    const Extended maxSweep = TEnPline::NpropMaxSweep(Scale);
    const auto scaled = [&](const Osy& P, Extended z) {
        const Osy q = EntityOps::NpropScaledPoint(P, Base, Scale);
        return Osy3D{q.x, q.y, z};
    };
    // The record keeps its address; the rebuilt vertices replace the old ones in place.
    std::vector<TVertex3D> out;
    out.reserve(s.V.size());
    Osy q = XY(s.Start);
    for (const TVertex3D& v : s.V) {
        if (IsStraight(v.Angle)) {
            out.push_back({v.Angle, scaled(XY(v.P), v.P.z)});
            q = XY(v.P);
            continue;
        }
        // Unequal scaling turns a circular arc into an elliptical one, so the arc is cut into
        // pieces of limited sweep and each piece gets its own angle. A sweep of Pi cut into 4
        // pieces gives a step of Pi/4, so the vertex count can grow.
        const std::vector<Osy> ends = TEnPline::ArcPieceEnds(q, XY(v.P), v.Angle, maxSweep);
        const Extended step = v.Angle / static_cast<Extended>(ends.size());
        for (const Osy& e : ends) {
            // Every piece of a split arc lies at the height of the arc's end.
            out.push_back({TEnPline::NpropArcAngle(q, e, step, Base, Scale), scaled(e, v.P.z)});
            // q stays in unscaled coordinates, because the next arc is divided in its original
            // shape and NpropArcAngle applies the scale itself.
            q = e;
        }
    }
    s.Start = scaled(XY(s.Start), s.Start.z);
    s.V = std::move(out);
    Draw(adr, EntityStyle::FormCanvas());
}

void Mirror(Adresa adr, const Osy& P1, const Osy& P2) {
    EntityOps::ClearSelected(adr);
    MirrorXY(adr, P1, P2);
}

void RawMirror(Adresa adr, const Osy& P1, const Osy& P2) {
    MirrorXY(adr, P1, P2);
    RawDraw(adr, EntityStyle::FormCanvas());
}

void ChangeDir(Adresa adr) {
    TSpaceRec& s = *AsSpace(adr);
    if (!s.V.empty()) {
        std::vector<TVertex3D> rev;
        rev.reserve(s.V.size());
        for (std::size_t k = s.V.size(); k-- > 0;) {
            // A vertex holds the angle of the segment that ends at it, so reversing pairs each
            // angle with the point before. Start A with vertices (a1,B), (a2,C) becomes start C
            // with (-a2,B), (-a1,A).
            rev.push_back({-s.V[k].Angle, k == 0 ? s.Start : s.V[k - 1].P});
        }
        // The old start is needed as the last reversed vertex, so it is replaced after the loop,
        // and before the old vertices are.
        s.Start = s.V.back().P;
        s.V = std::move(rev);
    }
    EntityOps::ClearSelected(adr);
    s.DirFlags ^= DirClockwise;
}

// Tests whether the chain is open and stores the answer in the closed flag; the geometry is not
// touched. The gap is measured in 3-D, so a path ending 2 mm below its start is open when JoinTol
// is smaller, even if it closes in XY.
bool OpenPline(Adresa adr) {
    TSpaceRec& s = *AsSpace(adr);
    // A chain without a segment has nothing to close.
    const bool open = s.V.empty() || Dist3D(s.Start, s.V.back().P) > Glob.JoinTol;
    if (open) {
        s.DirFlags &= static_cast<std::uint8_t>(~DirClosed);
    } else {
        s.DirFlags |= DirClosed;
    }
    return open;
}

bool FindDir(Adresa adr) {
    if (OpenPline(adr)) {
        return false;
    }
    TSpaceRec& s = *AsSpace(adr);
    // Turning is judged from the level segments alone. The direction found for this temporary
    // polyline has to be carried back to the real record's flags.
    TPlineRec flat = XYChain(s, TChain::Horizontal);
    const bool clockwise = TEnPline::FindDir(&flat);
    if (clockwise) {
        s.DirFlags |= DirClockwise;
    } else {
        s.DirFlags &= static_cast<std::uint8_t>(~DirClockwise);
    }
    return clockwise;
}

Adresa Only2D(Adresa adr) {
    return NewRecordOf(XYChain(*AsSpace(adr), TChain::Horizontal));
}

// Sloping moves keep their XY travel here, unlike in Only2D, while purely vertical ones vanish. A
// record made up of vertical moves alone becomes a point.
Adresa To2D(Adresa adr) {
    return NewRecordOf(XYChain(*AsSpace(adr), TChain::Every));
}

// The flat record exists only while f runs, so f must neither keep the pointer nor unlink or free
// the record. It may be a point instead of a polyline, so f has to check its kind.
void WithOnly2D(Adresa adr, const std::function<void(Adresa)>& f) {
    Adresa flat = Only2D(adr);
    if (flat == nullptr) {
        return;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(flat, first, last);
    f(flat);
    ListFree(first, last);
}

} // namespace TEnSpace

// ---- 3-D builder ------------------------------------------------------------------------------

void SpaceBegin(const Osy3D& S) {
    TPlineBuffer& b = TMainVars.PlineBuf;
    b.Kind = TBuildKind::Space;
    b.Start3D = S;
    b.Count = 0;
    b.V3.clear(); // keeps the storage
}

bool SpaceAddVertex(const Osy3D& P, Extended Tol, Extended Alfa) {
    TPlineBuffer& b = TMainVars.PlineBuf;
    if (b.Kind != TBuildKind::Space) {
        return false;
    }
    const Osy3D last = b.Count == 0 ? b.Start3D : b.V3[b.Count - 1].P;
    // The distance includes height, so a plunge straight down is kept although X and Y repeat. A
    // tolerance of 0 drops exact repeats alone.
    if (Dist3D(last, P) <= Tol) {
        return false;
    }
    // Cuts off entries beyond Count, so that the new vertex lands at index Count.
    b.V3.resize(b.Count);
    b.V3.push_back({Alfa, P});
    ++b.Count;
    return true;
}

Adresa SpaceEnd(std::uint8_t Layer, Adresa& First, Adresa& Last) {
    TPlineBuffer& b = TMainVars.PlineBuf;
    if (b.Kind != TBuildKind::Space) {
        return nullptr;
    }
    Adresa rec = nullptr;
    if (b.Count == 0) {
        // A start with no vertices becomes a flat point, and its height is lost.
        rec = EntNewPoint(Layer, XY(b.Start3D));
    } else {
        const auto begin = b.V3.begin();
        rec = EntNewSpace(
            Layer, b.Start3D,
            std::vector<TVertex3D>(begin, begin + static_cast<std::ptrdiff_t>(b.Count)));
    }
    ListAppend(rec, First, Last);
    // Once idle, the buffer refuses further vertices and a second SpaceEnd returns null until a
    // new build begins.
    b.Kind = TBuildKind::Idle;
    b.Count = 0;
    // FindDir reads the record as a 3-D polyline, so the point made from an empty build must not
    // reach it.
    if (rec->Kind == ekSpace) {
        TEnSpace::FindDir(rec);
    }
    return rec;
}
