#include "mainwin/ViewPrim.h"

#include "mainwin/ViewMap.h"
#include "model/Geom.h"
#include "model/Global.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Direction arrow at a segment's end: two wings of this length in pixels, opened by this angle
// either side of the segment, on pieces spanning more than ArrowMinSpanPx in x or y.
constexpr int ArrowWingPx = 10;
constexpr Extended ArrowWingAngle = 0.4L;
constexpr long long ArrowMinSpanPx = 8;

// A circle whose pixel box reaches this far (sum of the absolute box coordinates) is drawn as
// chords: the canvas's own ellipse is not reliable that far from the origin.
constexpr long long EllipseMaxPixelSum = 10000;

// Highest chord index of an arc's chord grid; beyond it long double no longer holds every
// index exactly. Only a curve flatter than any drawing gets there.
constexpr Extended MaxChordGrid = 1e18L;

// Arcs drawn in double (DrawArcInView) have at most this many chords; larger ones are few and
// are drawn by the general routine.
constexpr int MaxInViewChords = 64;
// Margins of the double arithmetic against the long double drawing, relative to the
// magnitudes involved: far above the round-off of either, far below anything a drawing shows.
constexpr double InViewMargin = 1e-12;
constexpr double ChordRoundOff = 4e-15;

// Point symbol and grid marks, in pixels around the mapped point.
constexpr int PointDotBefore = 2;
constexpr int PointDotAfter = 3;
constexpr int GridCrossArm = 5;
constexpr int OsnapRingBefore = 3;
constexpr int OsnapRingAfter = 4;

struct TWindow {
    Osy Min, Max;
};

TWindow Enlarged(const Osy& Min, const Osy& Max, Extended By) {
    return {{Min.x - By, Min.y - By}, {Max.x + By, Max.y + By}};
}

// The view window enlarged by half the stroke width.
TWindow TestWindow(Extended Width) {
    return Enlarged(Glob.ZoomMin, Glob.ZoomMax, Width / 2);
}

bool InWindow(const Osy& P, const TWindow& W) {
    return W.Min.x <= P.x && P.x <= W.Max.x && W.Min.y <= P.y && P.y <= W.Max.y;
}

bool CircleBoxMisses(const Osy& C, Extended R, const TWindow& W) {
    return C.x + R < W.Min.x || C.y + R < W.Min.y || C.x - R > W.Max.x || C.y - R > W.Max.y;
}

// What the pieces drawn by one call share: the view's mapping and the test window.
struct TDrawView {
    TPixelMap Map = TPixelMap::OfView();
    TWindow W;
    explicit TDrawView(Extended Width) : W(TestWindow(Width)) {}
};

void Stroke(Canvas& Canv, const TPoint& From, const TPoint& To) {
    Canv.MoveTo(From.X, From.Y);
    Canv.LineTo(To.X, To.Y);
}

// What of a segment P1-P2 is drawn against a window: From-To, and whether To is P2 itself (only
// then may an arrowhead follow).
struct TSegmentPiece {
    bool Visible = false;
    Osy From, To;
    bool EndsAtP2 = false;
};

TSegmentPiece VisiblePiece(const TWindow& W, const Osy& P1, const Osy& P2) {
    if (InWindow(P1, W) && InWindow(P2, W)) {
        return {true, P1, P2, true};
    }
    std::array<Osy, 4> point{};
    std::array<bool, 4> crossed{};
    bool in1 = false;
    bool in2 = false;
    ClipSegmentToWindow(W.Min, W.Max, P1, P2, point[0], point[1], point[2], point[3], crossed[0],
                        crossed[1], crossed[2], crossed[3], in1, in2);
    // Sides in the order left, lower, right, upper.
    int first = -1;
    int last = -1;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (crossed[i]) {
            first = first < 0 ? i : first;
            last = i;
            ++count;
        }
    }
    if (count == 0) {
        return {};
    }
    if (in1) {
        return {true, point[last], P1, false};
    }
    if (in2) {
        return {true, point[last], P2, true};
    }
    // Both ends outside with a single crossing: the segment only touches a corner and rounding
    // lost the second side; there is nothing to see.
    if (count < 2) {
        return {};
    }
    return {true, point[first], point[last], false};
}

void DrawArrowhead(const TPoint& From, const TPoint& To, const Osy& P1, const Osy& P2,
                   Canvas& Canv) {
    if (!Glob.Arrow || (Glob.View != vDir && Glob.View != vSort)) {
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(From.X) - To.X);
    const long long dy = std::llabs(static_cast<long long>(From.Y) - To.Y);
    if (dx <= ArrowMinSpanPx && dy <= ArrowMinSpanPx) {
        return;
    }
    const Extended a = DirAngle(P2, P1);
    const auto wing = [&](Extended angle) {
        return TPoint{To.X + static_cast<int>(RoundHalfEven(ArrowWingPx * std::cos(angle))),
                      To.Y - static_cast<int>(RoundHalfEven(ArrowWingPx * std::sin(angle)))};
    };
    const TPoint w1 = wing(a - ArrowWingAngle);
    const TPoint w2 = wing(a + ArrowWingAngle);
    Canv.MoveTo(w1.X, w1.Y);
    Canv.LineTo(To.X, To.Y);
    Canv.LineTo(w2.X, w2.Y);
}

// The largest angle whose chord on a circle of radius R stays within Tol of the arc (R > Tol):
// 2 arccos((R - Tol) / R), written so that it keeps its precision when Tol is tiny beside R.
Extended MaxChordAngle(Extended R, Extended Tol) {
    const Extended q = Tol / R;
    return 2 * std::atan2(std::sqrt(q * (2 - q)), 1 - q);
}

// An arc chorded on a regular grid: chord end i (0..Count) lies at StartAngle + i Alfa / Count,
// end 0 being Start itself.
struct TChordArc {
    Osy C;
    Extended R = 0;
    Extended StartAngle = 0;
    Extended Alfa = 0;
    Osy Start;
    Extended Count = 1;
    Extended Tol = 0; // how far a chord may stray from the arc, mm
};

struct TSpan {
    Extended From, To;
};

// Parts of the arc, as turns from its start (0..|Alfa|), that lie inside the window. The
// window is enlarged by the chord tolerance so that every chord reaching into it is kept.
std::vector<TSpan> VisibleSpans(const TChordArc& A, const TWindow& W) {
    const TWindow box = Enlarged(W.Min, W.Max, A.Tol);
    const Extended sweep = std::min(std::fabs(A.Alfa), TwoPi);
    const Extended dir = A.Alfa < 0 ? -1 : 1;
    std::vector<Extended> cuts{0, sweep};
    const auto addAngle = [&](Extended theta) {
        Extended s = std::fmod(dir * (theta - A.StartAngle), TwoPi);
        if (s < 0) {
            s += TwoPi;
        }
        if (s > 0 && s < sweep) {
            cuts.push_back(s);
        }
    };
    // (R - d)(R + d) rather than R^2 - d^2: no cancellation near the circle's extremes.
    const auto crossX = [&](Extended X) {
        const Extended d = X - A.C.x;
        if (std::fabs(d) < A.R) {
            const Extended h = std::sqrt((A.R - d) * (A.R + d));
            addAngle(std::atan2(h, d));
            addAngle(std::atan2(-h, d));
        }
    };
    const auto crossY = [&](Extended Y) {
        const Extended d = Y - A.C.y;
        if (std::fabs(d) < A.R) {
            const Extended h = std::sqrt((A.R - d) * (A.R + d));
            addAngle(std::atan2(d, h));
            addAngle(std::atan2(d, -h));
        }
    };
    crossX(box.Min.x);
    crossX(box.Max.x);
    crossY(box.Min.y);
    crossY(box.Max.y);
    std::sort(cuts.begin(), cuts.end());

    // Between two neighbouring cuts the arc is wholly inside or wholly outside.
    std::vector<TSpan> spans;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Extended a = cuts[i];
        const Extended b = cuts[i + 1];
        if (!(b > a) || !InWindow(PolarOsy(A.C, A.R, A.StartAngle + dir * (a + b) / 2), box)) {
            continue;
        }
        if (!spans.empty() && spans.back().To == a) {
            spans.back().To = b;
        } else {
            spans.push_back({a, b});
        }
    }
    return spans;
}

// Chord index ranges [From, To) that cover the spans.
std::vector<TSpan> ChordRuns(const std::vector<TSpan>& Spans, Extended Step, Extended Count) {
    std::vector<TSpan> runs;
    for (const TSpan& s : Spans) {
        const Extended lo = std::clamp(std::floor(s.From / Step), Extended(0), Count - 1);
        const Extended hi = std::clamp(std::ceil(s.To / Step), lo + 1, Count);
        if (!runs.empty() && lo <= runs.back().To) {
            runs.back().To = std::max(runs.back().To, hi);
        } else {
            runs.push_back({lo, hi});
        }
    }
    return runs;
}

// Draws the chords of A that reach into the window W, each with DrawSegment. Chords wholly
// outside are never computed, so a huge arc seen at a deep zoom costs only what is visible;
// should even that exceed MaxArcChords (a very wide stroke), every k-th grid end is used.
void DrawChords(const TChordArc& A, bool ArrowAtEnd, const TWindow& W, Canvas& Canv, Extended Width,
                float Opac) {
    const Extended n = A.Count >= 1 ? std::min(A.Count, MaxChordGrid) : Extended(1);
    const Extended step = std::fabs(A.Alfa) / n;
    const Extended signedStep = A.Alfa / n;
    const std::vector<TSpan> runs = ChordRuns(VisibleSpans(A, W), step, n);
    if (runs.empty()) {
        return;
    }
    Extended total = 0;
    for (const TSpan& r : runs) {
        total += r.To - r.From;
    }
    const Extended budget = static_cast<Extended>(MaxArcChords) - runs.size();
    const Extended k = std::max(Extended(1), std::ceil(total / budget));
    const auto end = [&](Extended i) {
        return i == 0 ? A.Start : PolarOsy(A.C, A.R, A.StartAngle + i * signedStep);
    };
    // Chord ends are stepped by rotating the radius vector: one sine and cosine per arc instead
    // of one per chord, which dominated the repaint of drawings with many arcs.
    Extended rotCos = 0;
    Extended rotSin = 0;
    SinCos(k * signedStep, rotSin, rotCos);

    const bool arrow = Glob.Arrow;
    Glob.Arrow = false;
    for (const TSpan& r : runs) {
        Osy q = end(r.From);
        const Extended a0 = A.StartAngle + r.From * signedStep;
        Extended vy = 0;
        Extended vx = 0;
        SinCos(a0, vy, vx);
        vx *= A.R;
        vy *= A.R;
        for (Extended i = r.From; i < r.To; i += k) {
            const Extended j = std::min(i + k, r.To);
            Osy e;
            if (j == i + k) {
                const Extended nx = vx * rotCos - vy * rotSin;
                vy = vx * rotSin + vy * rotCos;
                vx = nx;
                e = {A.C.x + vx, A.C.y + vy};
            } else {
                e = end(j);
            }
            if (j == n) {
                Glob.Arrow = ArrowAtEnd && arrow;
            }
            DrawSegment(q, e, Canv, Width, Opac);
            q = e;
        }
    }
    Glob.Arrow = arrow;
}

// The largest chord angle as MaxChordAngle, in double.
double MaxChordAngleD(double R, double Tol) {
    const double q = Tol / R;
    return 2 * std::atan2(std::sqrt(q * (2 - q)), 1 - q);
}

bool NearWhole(double x) {
    const double t = std::trunc(x);
    return x - t <= InViewMargin * x || t + 1 - x <= InViewMargin * x;
}

// An arc whose circle lies wholly inside the test window, drawn as DrawArc draws it but with its
// centre, chord count and chord ends worked out in double: the trigonometry of long double was
// most of the cost of a repaint full of arcs. The strokes are those of the long double drawing:
// when round-off could change a chord count, a window test or a pixel, nothing is drawn here
// and false tells DrawArc to draw the arc itself; so do the arcs this routine does not take
// (cut by the window, arrowheads shown, more than MaxInViewChords chords).
// P1px is the pixel of P1 when the caller has it.
bool DrawArcInView(const TDrawView& View, const Osy& P1, const TPoint* P1px, const Osy& P2,
                   Canvas& Canv, Extended Alfa, float Opac) {
    if (Glob.Arrow && (Glob.View == vDir || Glob.View == vSort)) {
        return false;
    }
    const double alfa = static_cast<double>(Alfa);
    if (!(std::fabs(alfa) < static_cast<double>(TwoPi))) {
        return false;
    }
    const OsyD start{static_cast<double>(P1.x), static_cast<double>(P1.y)};
    const TArcCentreD arc =
        ArcCentreD(start, {static_cast<double>(P2.x), static_cast<double>(P2.y)}, alfa);
    const OsyD& C = arc.C;
    const double R = arc.R;
    if (!(R > 0) || !std::isfinite(R) || !std::isfinite(C.x) || !std::isfinite(C.y)) {
        return false;
    }
    const TWindow& w = View.W;
    const double margin = InViewMargin * (1 + std::fabs(C.x) + std::fabs(C.y) + R);
    if (!(C.x - R - margin >= static_cast<double>(w.Min.x) &&
          C.y - R - margin >= static_cast<double>(w.Min.y) &&
          C.x + R + margin <= static_cast<double>(w.Max.x) &&
          C.y + R + margin <= static_cast<double>(w.Max.y))) {
        return false;
    }
    const TPixelMap& map = View.Map;
    const double tol = 1 / (2 * map.Scale); // half a pixel
    if (std::fabs(R - tol) <= InViewMargin * (R + tol)) {
        return false;
    }
    // One chord when the arc's half angle is below that of the largest chord, arccos(1 - tol / R),
    // which the cosine of the half angle tells without an arctangent; the common case of small
    // arcs.
    int n = 1;
    if (R > tol && !(arc.HalfCos - (1 - tol / R) > InViewMargin)) {
        const double x = std::fabs(alfa) / MaxChordAngleD(R, tol);
        if (!(x < MaxInViewChords) || NearWhole(x)) {
            return false;
        }
        n = static_cast<int>(x) + 1;
    }
    // Chord ends step by rotating the radius vector from the start point; a single chord turns
    // it by the whole angle, whose sine and cosine follow from those of the half angle.
    double rotCos = 1 - 2 * arc.HalfSin * arc.HalfSin;
    double rotSin = (alfa < 0 ? -2 : 2) * arc.HalfSin * arc.HalfCos;
    if (n > 1) {
        rotCos = std::cos(alfa / n);
        rotSin = std::sin(alfa / n);
    }
    const double slack =
        ChordRoundOff * (std::fabs(C.x) + std::fabs(C.y) + (n + 1) * R) * map.Scale;
    std::array<TPoint, MaxInViewChords + 1> px;
    px[0] = P1px != nullptr ? *P1px : map.Pixel(P1);
    OsyD v{start.x - C.x, start.y - C.y};
    for (int i = 1; i <= n; ++i) {
        v = {v.x * rotCos - v.y * rotSin, v.x * rotSin + v.y * rotCos};
        if (!map.SurePixel(C.x + v.x, C.y + v.y, slack, px[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    Canv.State.Opacity = Opac;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
        Stroke(Canv, px[i - 1], px[i]);
    }
    return true;
}

// Window test and pen of the grid marks; false when P is not to be drawn.
bool PrepareGridMark(const Osy& P, int PenWidth, Canvas& Canv, float Opac, TPoint& Pixel) {
    if (!InWindow(P, TestWindow(PenWidth))) {
        return false;
    }
    Pixel = WorldToPixel(P);
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.PenWidth = PenWidth;
    Canv.State.Brush = BrushStyle::Solid;
    Canv.State.BrushColor = Canv.State.PenColor;
    Canv.State.Opacity = Opac;
    return true;
}

// The snap symbols around the mapped point (x, y) with half-size s, in the canvas calls that
// shape them; screen y grows downwards.
void DrawOsnapShape(std::uint8_t Index, int x, int y, int s, Canvas& Canv) {
    switch (Index) {
    case OsnapSymbCentre:
        Canv.Ellipse(x - s, y - s, x + s + 1, y + s + 1);
        break;
    case OsnapSymbMiddle: // a triangle on its base, apex above the point
        Canv.MoveTo(x - s - 2, y + s - 2);
        Canv.LineTo(x + s + 3, y + s - 2);
        Canv.LineTo(x, y - s - 4);
        Canv.LineTo(x - s - 1, y + s - 2);
        break;
    case OsnapSymbEnd:
        Canv.Rectangle(x - s, y - s, x + s + 1, y + s + 1);
        break;
    case OsnapSymbPerp: // a right angle opening to the upper right
        Canv.MoveTo(x - s, y - s);
        Canv.LineTo(x - s, y + s);
        Canv.LineTo(x + s + 1, y + s);
        break;
    case OsnapSymbTangent: // a circle with a stroke along its top
        Canv.MoveTo(x, y - s + 2);
        Canv.LineTo(x - s - 3, y - s + 2);
        Canv.Ellipse(x - s + 2, y - s + 2, x + s - 1, y + s - 1);
        break;
    case OsnapSymbIntersection:
        Canv.MoveTo(x - s, y - s);
        Canv.LineTo(x + s + 1, y + s + 1);
        Canv.MoveTo(x - s, y + s);
        Canv.LineTo(x + s + 1, y - s + 1);
        break;
    default:
        break;
    }
}

} // namespace

void ClipSegmentToWindow(const Osy& Min, const Osy& Max, const Osy& A, const Osy& B, Osy& PLeft,
                         Osy& PBottom, Osy& PRight, Osy& PTop, bool& CrossLeft, bool& CrossBottom,
                         bool& CrossRight, bool& CrossTop, bool& AInside, bool& BInside) {
    CrossLeft = CrossBottom = CrossRight = CrossTop = AInside = BInside = false;
    if ((A.x < Min.x && B.x < Min.x) || (A.x > Max.x && B.x > Max.x) ||
        (A.y < Min.y && B.y < Min.y) || (A.y > Max.y && B.y > Max.y)) {
        return;
    }
    const TWindow w{Min, Max};
    AInside = InWindow(A, w);
    BInside = InWindow(B, w);
    if (AInside && BInside) {
        return;
    }
    if (A.y == B.y) {
        if (A.x <= Min.x || B.x <= Min.x) {
            CrossLeft = true;
            PLeft = {Min.x, A.y};
        }
        if (A.x >= Max.x || B.x >= Max.x) {
            CrossRight = true;
            PRight = {Max.x, A.y};
        }
        return;
    }
    if (A.x == B.x) {
        if (A.y <= Min.y || B.y <= Min.y) {
            CrossBottom = true;
            PBottom = {A.x, Min.y};
        }
        if (A.y >= Max.y || B.y >= Max.y) {
            CrossTop = true;
            PTop = {A.x, Max.y};
        }
        return;
    }
    const auto yAt = [&](Extended X) { return A.y + (B.y - A.y) * (X - A.x) / (B.x - A.x); };
    const auto xAt = [&](Extended Y) { return A.x + (B.x - A.x) * (Y - A.y) / (B.y - A.y); };
    if (A.x < Min.x || B.x < Min.x) {
        PLeft = {Min.x, yAt(Min.x)};
        CrossLeft = Min.y <= PLeft.y && PLeft.y <= Max.y;
    }
    if (A.x > Max.x || B.x > Max.x) {
        PRight = {Max.x, yAt(Max.x)};
        CrossRight = Min.y <= PRight.y && PRight.y <= Max.y;
    }
    if (A.y < Min.y || B.y < Min.y) {
        PBottom = {xAt(Min.y), Min.y};
        CrossBottom = Min.x <= PBottom.x && PBottom.x <= Max.x;
    }
    if (A.y > Max.y || B.y > Max.y) {
        PTop = {xAt(Max.y), Max.y};
        CrossTop = Min.x <= PTop.x && PTop.x <= Max.x;
    }
}

void DrawSegment(const Osy& P1, const Osy& P2, Canvas& Canv, Extended Width, float Opac) {
    Canv.State.Opacity = Opac;
    const TDrawView view(Width);
    const TSegmentPiece piece = VisiblePiece(view.W, P1, P2);
    if (!piece.Visible) {
        return;
    }
    // The plain mapping, not the test window: a clipped wide stroke ends Width / 2 outside.
    const TPoint from = view.Map.Pixel(piece.From);
    const TPoint to = view.Map.Pixel(piece.To);
    Stroke(Canv, from, to);
    if (piece.EndsAtP2) {
        DrawArrowhead(from, to, P1, P2, Canv);
    }
}

void DrawArc(const Osy& P1, const Osy& P2, Canvas& Canv, Extended Alfa, Extended Width,
             float Opac) {
    if (!IsStraight(Alfa) && DrawArcInView(TDrawView(Width), P1, nullptr, P2, Canv, Alfa, Opac)) {
        return;
    }
    Osy C;
    Extended R = 0;
    if (!IsStraight(Alfa)) {
        ArcCenter(P1, P2, Alfa, C, R);
    }
    // A straight segment, or an included angle beyond a full turn, has no circle to chord.
    if (IsStraight(Alfa) || !(R >= 0) || !std::isfinite(R) || !std::isfinite(C.x) ||
        !std::isfinite(C.y)) {
        DrawSegment(P1, P2, Canv, Width, Opac);
        return;
    }
    const TWindow window = TestWindow(Width);
    if (CircleBoxMisses(C, R, window)) {
        return;
    }
    const Extended tol = 1 / (2 * Glob.BoduNaMm); // half a pixel
    const Extended count =
        R <= tol ? 1
                 : std::trunc(std::min(std::fabs(Alfa) / MaxChordAngle(R, tol), MaxChordGrid)) + 1;
    DrawChords({C, R, ArcStartAngle(P1, P2, Alfa), Alfa, P1, count, tol}, true, window, Canv, Width,
               Opac);
}

void DrawCircle(const Osy& Centre, Canvas& Canv, Extended Radius, Extended Width, float Opac) {
    const TWindow window = TestWindow(Width);
    if (CircleBoxMisses(Centre, Radius, window)) {
        return;
    }
    const TPoint lowLeft = WorldToPixel({Centre.x - Radius, Centre.y - Radius});
    const TPoint upRight = WorldToPixel({Centre.x + Radius, Centre.y + Radius});
    const long long sum = std::llabs(lowLeft.X) + std::llabs(upRight.X) + std::llabs(lowLeft.Y) +
                          std::llabs(upRight.Y);
    if (sum < EllipseMaxPixelSum) {
        Canv.State.Brush = BrushStyle::Clear;
        Canv.State.Opacity = Opac;
        // Screen y grows downwards: the box's top is the circle's upper edge.
        Canv.Ellipse(lowLeft.X, upRight.Y, upRight.X, lowLeft.Y);
        return;
    }
    const Extended tol = 1 / (4 * Glob.BoduNaMm); // a quarter pixel
    Extended count = 2;
    if (Radius > tol) {
        const Extended perTurn = std::min(TwoPi / MaxChordAngle(Radius, tol), MaxChordGrid);
        count = std::max(Extended(2), static_cast<Extended>(RoundHalfEven(perTurn)) + 1);
    }
    DrawChords({Centre, Radius, 0, TwoPi, {Centre.x + Radius, Centre.y}, count, tol}, false, window,
               Canv, Width, Opac);
}

void DrawPolylinePieces(const Osy& Start, const std::vector<TVertex>& V, Canvas& Canv,
                        Extended Width, float Opac) {
    const TDrawView view(Width);
    // A straight piece within the window is drawn here, with the pixel of each vertex worked out
    // once; anything else goes to the routine of its kind.
    Osy q = Start;
    bool qInside = InWindow(q, view.W);
    TPoint qPixel;
    bool qPixelKnown = false;
    for (const TVertex& v : V) {
        const bool inside = InWindow(v.P, view.W);
        if (IsStraight(v.Angle) && qInside && inside) {
            Canv.State.Opacity = Opac;
            if (!qPixelKnown) {
                qPixel = view.Map.Pixel(q);
            }
            const TPoint p = view.Map.Pixel(v.P);
            Stroke(Canv, qPixel, p);
            DrawArrowhead(qPixel, p, q, v.P, Canv);
            qPixel = p;
            qPixelKnown = true;
        } else {
            if (IsStraight(v.Angle)) {
                DrawSegment(q, v.P, Canv, Width, Opac);
            } else if (!DrawArcInView(view, q, qPixelKnown ? &qPixel : nullptr, v.P, Canv, v.Angle,
                                      Opac)) {
                DrawArc(q, v.P, Canv, v.Angle, Width, Opac);
            }
            qPixelKnown = false;
        }
        q = v.P;
        qInside = inside;
    }
}

void DrawPointSymbol(const Osy& P, Canvas& Canv, Extended Width, float Opac) {
    if (!InWindow(P, TestWindow(Width))) {
        return;
    }
    const TPoint p = WorldToPixel(P);
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.Brush = BrushStyle::Solid;
    Canv.State.BrushColor = Canv.State.PenColor;
    Canv.State.Opacity = Opac;
    Canv.Ellipse(p.X - PointDotBefore, p.Y - PointDotBefore, p.X + PointDotAfter,
                 p.Y + PointDotAfter);
}

void DrawGridDot(const Osy& P, int PenWidth, Canvas& Canv, float Opac) {
    TPoint p;
    if (PrepareGridMark(P, PenWidth, Canv, Opac, p)) {
        Stroke(Canv, p, {p.X + 1, p.Y + 1});
    }
}

void DrawGridCross(const Osy& P, int PenWidth, Canvas& Canv, float Opac) {
    TPoint p;
    if (PrepareGridMark(P, PenWidth, Canv, Opac, p)) {
        Stroke(Canv, {p.X, p.Y + GridCrossArm}, {p.X + 1, p.Y - GridCrossArm});
        Stroke(Canv, {p.X - GridCrossArm, p.Y}, {p.X + GridCrossArm, p.Y});
    }
}

void DrawRectFrame(const Osy& P1, const Osy& P2, Canvas& Canv, Extended /*Width*/, float Opac) {
    const TPoint a = WorldToPixel(P1);
    const TPoint b = WorldToPixel(P2);
    Canv.State.Opacity = Opac;
    Canv.MoveTo(a.X, a.Y);
    Canv.LineTo(b.X, a.Y);
    Canv.LineTo(b.X, b.Y);
    Canv.LineTo(a.X, b.Y);
    Canv.LineTo(a.X, a.Y);
}

void PrevDrawSegment(const Osy& P1, const Osy& P2, Canvas& Canv, int ClipWidth, int ClipHeight) {
    const TSegmentPiece piece =
        VisiblePiece({{0, 0}, {Extended(ClipWidth), Extended(ClipHeight)}}, P1, P2);
    if (!piece.Visible) {
        return;
    }
    const auto pixel = [&](const Osy& P) {
        return TPoint{RoundPixel(P.x), RoundPixel(ClipHeight - 1 - P.y)};
    };
    Stroke(Canv, pixel(piece.From), pixel(piece.To));
}

void DrawOsnapSymbol(const Osy& P, std::uint8_t Index, Canvas& Canv) {
    if (Index < OsnapSymbCentre || Index > OsnapSymbIntersection) {
        return;
    }
    const TPoint p = WorldToPixel(P);
    Canv.State.Brush = BrushStyle::Clear;
    Canv.State.PenWidth = Glob.OsnapWidth;
    Canv.State.PenColor = Glob.OSnapColor;
    Canv.State.Opacity = Glob.OSnapOpac;
    DrawOsnapShape(Index, p.X, p.Y, Glob.OsnapSymbSize, Canv);
    Canv.Ellipse(p.X - OsnapRingBefore, p.Y - OsnapRingBefore, p.X + OsnapRingAfter,
                 p.Y + OsnapRingAfter);
}
