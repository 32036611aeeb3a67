#include "model/ShapeInterp.h"

#include "mainwin/ViewPrim.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/PlineBuild.h"
#include "model/TextParams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace {

// Points a shape can save with code 5; further pushes are ignored.
constexpr int ShapeStackDepth = 20;
// Subshape calls (code 7) nest at most this deep; deeper calls are ignored, so a shape that
// calls itself ends.
constexpr int MaxSubshapeDepth = 16;
// Commands one character may execute, its subshapes included: far beyond any real glyph, it
// bounds the work of shapes that call each other many times over.
constexpr long MaxCharacterCommands = 1L << 16;
// Codes 3 and 4 keep the shape factor within 1/MaxShapeFactor..MaxShapeFactor: a command that
// would take it further is ignored, so repeated factors cannot overflow the pen position.
constexpr Extended MaxShapeFactor = 1L << 20;
// Sagitta of the preview's chords, in the preview's units.
constexpr Extended PreviewArcTol = 0.5L;

constexpr Extended Octant = Pi / 4;
// Code 11 gives its start and end offsets in 1/256 of an octant.
constexpr Extended OffsetUnit = Octant / 256;
// A bulge byte of 127 is a half circle: the included angle is 4 arctan(h / 127).
constexpr Extended FullBulge = 127;

// One unit of length in each of the 16 directions of a length-and-direction byte.
constexpr std::array<Osy, 16> DirectionStep{{{1, 0},
                                             {1, 0.5L},
                                             {1, 1},
                                             {0.5L, 1},
                                             {0, 1},
                                             {-0.5L, 1},
                                             {-1, 1},
                                             {-1, 0.5L},
                                             {-1, 0},
                                             {-1, -0.5L},
                                             {-1, -1},
                                             {-0.5L, -1},
                                             {0, -1},
                                             {0.5L, -1},
                                             {1, -1},
                                             {1, -0.5L}}};

enum : std::uint8_t {
    CodeEnd = 0,
    CodePenDown = 1,
    CodePenUp = 2,
    CodeDivide = 3,
    CodeMultiply = 4,
    CodePush = 5,
    CodePop = 6,
    CodeSubshape = 7,
    CodeMove = 8,
    CodeMoves = 9,
    CodeOctantArc = 10,
    CodeFractionArc = 11,
    CodeBulgeArc = 12,
    CodeBulgeArcs = 13,
    CodeSkipNext = 14,
    CodeNone = 15,
    FirstVectorCode = 16
};

// Shape units to world millimetres, from the work record: scale (with the width factor),
// slant, mirror, rotation about the origin, then the Base point.
struct TPlacement {
    Extended Sx = 1, Sy = 1, Shear = 0, Cos = 1, Sin = 0;
    bool Mirror = false;
    Osy Base;

    Osy operator()(const Osy& p) const {
        Extended y = p.y * Sy;
        const Extended x = p.x * Sx + y * Shear;
        if (Mirror) {
            y = -y;
        }
        return {Base.x + x * Cos - y * Sin, Base.y + x * Sin + y * Cos};
    }
};

// The state of one walk over the text, shared by its characters and their subshapes.
struct TWalk {
    TTextWalkMode Mode = twDraw;
    bool Preview = false; // twDraw on a preview canvas
    Osy Min, Max;
    Canvas* Canv = nullptr;
    float Opac = 1.0f;
    int ClipWidth = 0, ClipHeight = 0;
    std::uint8_t Layer = 0;
    Adresa* StartAdr = nullptr;
    Adresa* EndAdr = nullptr;

    const TFontSlot* Font = nullptr;
    TPlacement Place;
    Extended S = 1;        // shape units to millimetres: the text height over the font's "above"
    bool TrueArcs = false; // neither width factor nor slant: arcs explode as arcs
    Extended PenWidth = 0;
    Extended ArcTol = 0;

    Extended F = 1; // the shape factor of codes 3 and 4, kept from character to character
    Osy P, W;       // current point in shape units and its world image
    bool PenDown = true;
    bool Hit = false;
    long Budget = 0;
    long long CharChords = 0; // chords and arc pieces the current character may still make
    long long TextChords = MaxTextChords;
};

// The bytes of one shape, read no further than its buffer.
class TShapeBytes {
public:
    explicit TShapeBytes(const std::vector<std::uint8_t>& Buf) : Buf_(Buf) {}

    bool Next(std::uint8_t& v) {
        if (Pos_ >= Buf_.size()) {
            return false;
        }
        v = Buf_[Pos_++];
        return true;
    }
    bool NextSigned(int& v) {
        std::uint8_t b = 0;
        if (!Next(b)) {
            return false;
        }
        v = static_cast<std::int8_t>(b);
        return true;
    }
    bool NextPair(int& dx, int& dy) { return NextSigned(dx) && NextSigned(dy); }

private:
    const std::vector<std::uint8_t>& Buf_;
    std::size_t Pos_ = 0;
};

struct TShapeState {
    std::array<Osy, ShapeStackDepth> Stack{};
    int Depth = 0;
};

bool Exploding(const TWalk& w) {
    return w.Mode == twExplode;
}

void GrowEnvelope(const Osy& P) {
    WorkText.WinMin = {std::min(WorkText.WinMin.x, P.x), std::min(WorkText.WinMin.y, P.y)};
    WorkText.WinMax = {std::max(WorkText.WinMax.x, P.x), std::max(WorkText.WinMax.y, P.y)};
}

void EndPolyline(TWalk& w) {
    if (Exploding(w)) {
        PlineEnd(w.Layer, *w.StartAdr, *w.EndAdr);
    }
}

// Ends the polyline being built and, with the pen down, starts the next one at W, so that no
// stroke drawn on the screen is missing from the explosion.
void RestartPolyline(TWalk& w) {
    if (!Exploding(w)) {
        return;
    }
    EndPolyline(w);
    if (w.PenDown) {
        PlineBegin(w.W);
    }
}

bool HitsWindow(const TWalk& w, const Osy& A, const Osy& B) {
    Osy left, bottom, right, top;
    bool crossL = false, crossB = false, crossR = false, crossT = false;
    bool aIn = false, bIn = false;
    ClipSegmentToWindow(w.Min, w.Max, A, B, left, bottom, right, top, crossL, crossB, crossR,
                        crossT, aIn, bIn);
    return crossL || crossB || crossR || crossT || aIn || bIn;
}

// A stroke (or, pen up, a move) from P to Q.
void LineTo(TWalk& w, const Osy& Q) {
    const Osy W1 = w.Place(Q);
    if (w.PenDown) {
        switch (w.Mode) {
        case twDraw:
            if (w.Preview) {
                PrevDrawSegment(w.W, W1, *w.Canv, w.ClipWidth, w.ClipHeight);
            } else {
                DrawSegment(w.W, W1, *w.Canv, w.PenWidth, w.Opac);
            }
            break;
        case twSelect:
            w.Hit = w.Hit || HitsWindow(w, w.W, W1);
            break;
        case twEnvelope:
            // Both ends: a shape may start stroking without a pen-down code.
            GrowEnvelope(w.W);
            GrowEnvelope(W1);
            break;
        case twExplode:
            PlineAddVertex(W1, Epsilon, 0);
            break;
        }
    }
    w.P = Q;
    w.W = W1;
}

void PenDownHere(TWalk& w) {
    w.PenDown = true;
    w.W = w.Place(w.P);
    if (w.Mode == twEnvelope) {
        GrowEnvelope(w.W);
    } else if (Exploding(w)) {
        RestartPolyline(w);
    } else if (w.Mode == twDraw && !w.Preview && Glob.View == vDir) {
        EntityStyle::DrawStartDot(*w.Canv, w.W, true);
    }
}

// Up to Wanted chords (or arc pieces) of the character's and the text's budgets, at least one:
// once they are spent an arc is a single chord to its end.
long long TakeChords(TWalk& w, long long Wanted) {
    const long long n = std::max(1LL, std::min({Wanted, w.CharChords, w.TextChords}));
    w.CharChords -= n;
    w.TextChords -= n;
    return n;
}

// The arc of a drawn, tested or measured text as chords within the arc tolerance.
void ChordArc(TWalk& w, const Osy& C, Extended r, Extended a0, Extended Alfa, const Osy& E) {
    const Extended R = std::fabs(r * w.S);
    long long n = 1;
    if (R > w.ArcTol) {
        // Below the precision of the ratio the chord angle is 0: the most chords then.
        const Extended chords = std::fabs(Alfa / (2 * std::acos((R - w.ArcTol) / R)));
        n = chords < MaxArcChords ? static_cast<long long>(chords) + 1 : MaxArcChords;
    }
    n = TakeChords(w, n);
    // Only the arc's end carries the direction arrowhead.
    const bool arrows = w.Mode == twDraw && !w.Preview;
    const bool savedArrow = Glob.Arrow;
    for (long long k = 1; k <= n; ++k) {
        if (arrows) {
            Glob.Arrow = k == n && savedArrow;
        }
        LineTo(w, k == n ? E : PolarOsy(C, r, a0 + Extended(k) * Alfa / Extended(n)));
    }
    Glob.Arrow = savedArrow;
}

// Included angle of the arc through W0, Wm and W1 (Wm halfway along it): four times the angle
// at W0 between the chord and the way to Wm; positive when the arc turns counter-clockwise.
Extended PieceAngle(const Osy& W0, const Osy& Wm, const Osy& W1) {
    const Extended c = Dist(W0, W1);
    const Extended a = Dist(W0, Wm);
    const Extended b = Dist(Wm, W1);
    if (c <= Epsilon || a <= Epsilon) {
        return 0;
    }
    const Extended cosine = std::clamp((a * a + c * c - b * b) / (2 * a * c), -1.0L, 1.0L);
    const Extended turn = (W1.x - W0.x) * (Wm.y - W0.y) - (W1.y - W0.y) * (Wm.x - W0.x);
    const Extended beta = 4 * std::acos(cosine);
    return turn < 0 ? beta : -beta;
}

// The number of arcs an exploded arc is cut into: a distorted text's arcs are no circles, and
// an undistorted arc beyond a half turn is cut in two.
long long ExplodePieces(const TWalk& w, Extended Alfa) {
    if (w.TrueArcs) {
        return 2;
    }
    Extended g = std::fabs(WorkText.WidthFactor);
    if (g > 1) {
        g = 1 / g;
    }
    if (g <= Epsilon) {
        return 1;
    }
    // One piece per octant scaled by g; a ratio a rounding above a whole number is that number.
    const Extended n = std::ceil(std::fabs(Alfa) / (Octant * g) - Epsilon);
    return std::clamp<long long>(static_cast<long long>(n), 1, MaxArcChords);
}

void ExplodeArc(TWalk& w, const Osy& C, Extended r, Extended a0, Extended Alfa, const Osy& E) {
    // A bulge of 127 is meant as a half turn, whatever the last bit of its arctangent.
    if (w.TrueArcs && std::fabs(Alfa) <= Pi + Epsilon) {
        w.P = E;
        w.W = w.Place(E);
        if (w.PenDown) {
            PlineAddVertex(w.W, Epsilon, WorkText.MirrorY ? -Alfa : Alfa);
        }
        return;
    }
    const long long n = TakeChords(w, ExplodePieces(w, Alfa));
    Osy W0 = w.W;
    for (long long k = 0; k < n; ++k) {
        const Extended step = Alfa / Extended(n);
        const Osy W1 = w.Place(k + 1 == n ? E : PolarOsy(C, r, a0 + Extended(k + 1) * step));
        const Osy Wm = w.Place(PolarOsy(C, r, a0 + (Extended(k) + 0.5L) * step));
        if (w.PenDown) {
            PlineAddVertex(W1, Epsilon, PieceAngle(W0, Wm, W1));
        }
        W0 = W1;
    }
    w.P = E;
    w.W = w.Place(E);
}

// The arc about C (shape units) from P, at the angle a0 on its circle, turning Alfa, to E.
void ArcWalk(TWalk& w, const Osy& C, Extended r, Extended a0, Extended Alfa, const Osy& E) {
    if (!(r > Epsilon) || !std::isfinite(r) || !std::isfinite(Alfa) || IsStraight(Alfa)) {
        LineTo(w, E);
    } else if (Exploding(w)) {
        ExplodeArc(w, C, r, a0, Alfa, E);
    } else {
        ChordArc(w, C, r, a0, Alfa, E);
    }
}

Osy Displaced(const TWalk& w, int dx, int dy) {
    return {w.P.x + w.F * dx, w.P.y + w.F * dy};
}

// Code 12 and the triples of code 13: to P + f (dx, dy), bulging by h.
void BulgeArc(TWalk& w, int dx, int dy, int h) {
    const Osy Q = Displaced(w, dx, dy);
    if (h == 0 || SamePoint(w.P, Q)) {
        LineTo(w, Q);
        return;
    }
    const Extended alfa = 4 * std::atan(Extended(h) / FullBulge);
    Osy C;
    Extended r = 0;
    ArcCenter(w.P, Q, alfa, C, r);
    ArcWalk(w, C, r, DirAngle(C, w.P), alfa, Q);
}

// The octant arcs of codes 10 and 11: B's sign gives the turn, its high nibble the start
// octant, its low three bits the octant count (0 a full circle).
struct TOctants {
    Extended Sign = 1;
    int Start = 0;
    int Count = 8;
};

TOctants Octants(int B) {
    TOctants o;
    if (B < 0) {
        o.Sign = -1;
        B = -B;
    }
    o.Start = B / 16;
    o.Count = B % 8 == 0 ? 8 : B % 8;
    return o;
}

// An arc starting at the angle Start on its circle of radius r, turning Alfa.
void ArcFromAngle(TWalk& w, Extended r, Extended Start, Extended Alfa) {
    const Osy C = PolarOsy(w.P, r, Start + Pi);
    ArcWalk(w, C, r, Start, Alfa, PolarOsy(C, r, Start + Alfa));
}

void OctantArc(TWalk& w, std::uint8_t R, int B) {
    const TOctants o = Octants(B);
    ArcFromAngle(w, R * w.F, o.Start * Octant, o.Sign * o.Count * Octant);
}

void FractionArc(TWalk& w, std::uint8_t S, std::uint8_t E, int Radius, int B) {
    TOctants o = Octants(B);
    if (E != 0) {
        --o.Count;
    }
    const Extended start = o.Start * Octant + o.Sign * S * OffsetUnit;
    const Extended end = (o.Start + o.Sign * o.Count) * Octant + o.Sign * E * OffsetUnit;
    ArcFromAngle(w, Radius * w.F, start, end - start);
}

// Codes 3 and 4. A zero operand would make the factor infinite or lose it for the rest of the
// text; a factor beyond the range would, repeated, overflow the pen position to infinity.
void ScaleFactor(TWalk& w, std::uint8_t Code, std::uint8_t u) {
    if (u == 0) {
        return;
    }
    const Extended f = Code == CodeDivide ? w.F / u : w.F * u;
    if (f <= MaxShapeFactor && f >= 1 / MaxShapeFactor) {
        w.F = f;
    }
}

bool RunShape(TWalk& w, int Code, int Depth);

// Executes one command of the shape; false when the shape ends there (code 0, or the shape
// ends inside the command's operands). With Skip the command's bytes are read and ignored.
bool RunCommand(TWalk& w, TShapeState& st, TShapeBytes& in, std::uint8_t Code, bool Skip,
                int Depth) {
    std::uint8_t u = 0;
    int dx = 0, dy = 0, h = 0;
    switch (Code) {
    case CodeEnd:
        return Skip;
    case CodePenDown:
        if (!Skip) {
            PenDownHere(w);
        }
        return true;
    case CodePenUp:
        if (!Skip) {
            w.PenDown = false;
            EndPolyline(w);
        }
        return true;
    case CodeDivide:
    case CodeMultiply:
        if (!in.Next(u)) {
            return false;
        }
        if (!Skip) {
            ScaleFactor(w, Code, u);
        }
        return true;
    case CodePush:
        if (!Skip && st.Depth < ShapeStackDepth) {
            st.Stack[static_cast<std::size_t>(st.Depth++)] = w.P;
        }
        return true;
    case CodePop:
        if (!Skip && st.Depth > 0) {
            w.P = st.Stack[static_cast<std::size_t>(--st.Depth)];
            w.W = w.Place(w.P);
            RestartPolyline(w);
        }
        return true;
    case CodeSubshape:
        if (!in.Next(u)) {
            return false;
        }
        if (!Skip && Depth < MaxSubshapeDepth && RunShape(w, u, Depth + 1)) {
            RestartPolyline(w);
        }
        return true;
    case CodeMove:
        if (!in.NextPair(dx, dy)) {
            return false;
        }
        if (!Skip) {
            LineTo(w, Displaced(w, dx, dy));
        }
        return true;
    case CodeMoves:
        do {
            if (!in.NextPair(dx, dy)) {
                return false;
            }
            if (!Skip) {
                LineTo(w, Displaced(w, dx, dy));
            }
        } while (dx != 0 || dy != 0);
        return true;
    case CodeOctantArc:
        if (!in.Next(u) || !in.NextSigned(h)) {
            return false;
        }
        if (!Skip) {
            OctantArc(w, u, h);
        }
        return true;
    case CodeFractionArc: {
        std::uint8_t s = 0, e = 0, rh = 0, rl = 0;
        if (!in.Next(s) || !in.Next(e) || !in.Next(rh) || !in.Next(rl) || !in.NextSigned(h)) {
            return false;
        }
        if (!Skip) {
            FractionArc(w, s, e, rh * 256 + rl, h);
        }
        return true;
    }
    case CodeBulgeArc:
        if (!in.NextPair(dx, dy) || !in.NextSigned(h)) {
            return false;
        }
        if (!Skip) {
            BulgeArc(w, dx, dy, h);
        }
        return true;
    case CodeBulgeArcs:
        while (true) {
            if (!in.NextPair(dx, dy)) {
                return false;
            }
            if (dx == 0 && dy == 0) {
                return true;
            }
            if (!in.NextSigned(h)) {
                return false;
            }
            if (!Skip) {
                BulgeArc(w, dx, dy, h);
            }
        }
    case CodeSkipNext:
    case CodeNone:
        return true;
    default: {
        if (!Skip) {
            const Osy& d = DirectionStep[Code % 16];
            const Extended len = w.F * (Code / 16);
            LineTo(w, {w.P.x + len * d.x, w.P.y + len * d.y});
        }
        return true;
    }
    }
}

// Interprets the shape of Code from the current point: a character (Depth 0) or a subshape.
// It ends at its code 0, at the end of its buffer or when the character's commands run out.
// False when the font has no such shape (nothing happens then).
bool RunShape(TWalk& w, int Code, int Depth) {
    if (Code == 0 || !w.Font->HasShape(Code)) {
        return false;
    }
    w.PenDown = true;
    if (Depth == 0 && Exploding(w)) {
        PlineBegin(w.W);
    } else {
        RestartPolyline(w);
    }
    TShapeBytes in(w.Font->Shape[static_cast<std::size_t>(Code)]);
    TShapeState st;
    bool skip = false;
    std::uint8_t code = 0;
    while (w.Budget > 0 && !w.Hit && in.Next(code)) {
        --w.Budget;
        if (!RunCommand(w, st, in, code, skip, Depth)) {
            break;
        }
        skip = code == CodeSkipNext;
    }
    EndPolyline(w);
    return true;
}

// Font, scale and placement of the work record's text; false when nothing can be stroked.
bool StartWalk(TWalk& w) {
    if (WorkText.Text.empty() || WorkText.JmFontu.empty()) {
        return false;
    }
    w.Font = FindFont(WorkText.JmFontu);
    if (w.Font == nullptr || !w.Font->HasShape(0) || w.Font->Shape[0][0] == 0) {
        return false;
    }
    w.S = WorkText.Vyska / w.Font->Shape[0][0];
    w.Place.Sx = w.S * WorkText.WidthFactor;
    w.Place.Sy = w.S;
    w.Place.Shear = std::tan(WorkText.Zkos);
    w.Place.Mirror = WorkText.MirrorY;
    w.Place.Cos = std::cos(WorkText.Rotate);
    w.Place.Sin = std::sin(WorkText.Rotate);
    w.Place.Base = WorkText.Base;
    w.TrueArcs =
        std::fabs(WorkText.WidthFactor - 1) <= Epsilon && std::fabs(WorkText.Zkos) <= Epsilon;
    w.W = w.Place(w.P);
    return true;
}

// Every character in turn; a twSelect walk stops at the first character that hits.
bool RunText(TWalk& w) {
    for (const char c : ShapeCodes(WorkText.Text)) {
        w.Budget = MaxCharacterCommands;
        w.CharChords = MaxCharacterChords;
        RunShape(w, static_cast<unsigned char>(c), 0);
        if (w.Hit) {
            return true;
        }
    }
    return false;
}

// Half a pixel of the view, in millimetres.
Extended HalfPixel() {
    return Glob.BoduNaMm > 0 ? 1 / (2 * Glob.BoduNaMm) : std::numeric_limits<Extended>::max();
}

} // namespace

bool TextWalk(TTextWalkMode Mode, const Osy& Min, const Osy& Max, Canvas* Canv, float Opacity,
              std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    if (Mode == twEnvelope) {
        WorkText.WinMin = {EmptyTextEnvelope, EmptyTextEnvelope};
        WorkText.WinMax = {-EmptyTextEnvelope, -EmptyTextEnvelope};
    }
    if (Mode == twDraw && Canv == nullptr) {
        return false;
    }
    TWalk w;
    if (!StartWalk(w)) {
        return false;
    }
    w.Mode = Mode;
    w.Min = Min;
    w.Max = Max;
    w.Canv = Canv;
    w.Opac = Opacity;
    w.Layer = Layer;
    w.StartAdr = &StartAdr;
    w.EndAdr = &EndAdr;
    w.ArcTol = HalfPixel();
    w.PenWidth = Mode == twDraw ? EntityStyle::ToolWidth(Layer) : 0;
    return RunText(w);
}

void PrevTextWalk(Canvas& Canv, int ClipWidth, int ClipHeight) {
    TWalk w;
    if (!StartWalk(w)) {
        return;
    }
    w.Preview = true;
    w.Canv = &Canv;
    w.ClipWidth = ClipWidth;
    w.ClipHeight = ClipHeight;
    w.ArcTol = PreviewArcTol;
    RunText(w);
}
