// Linear dimensions and what every dimension builder shares: the member list, its layer and
// grouping, the text width, the arrowheads and the four layout cases.
#include "model/Dims.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniPline.h"
#include "model/UniText.h"

#include <cmath>
#include <utility>

namespace {

constexpr int LinearMemberCount = 6;
// Half-angle of an arrowhead.
const Extended ArrowSlope = std::tan(Pi / 12);

// The linear dimension's own frame: Along is the measured axis, Across the one in which the
// dimension line is offset. A vertical dimension is a horizontal one with the axes exchanged,
// its text turned to read upward and lifted to the left of the line.
struct TLinearAxes {
    bool Swap = false;
    Extended TextSide = 1;
    Extended TextRotate = 0;
};
constexpr TLinearAxes HorAxes{false, 1, 0};
constexpr TLinearAxes VertAxes{true, -1, HalfPi};

Extended Along(const TLinearAxes& a, const Osy& p) {
    return a.Swap ? p.y : p.x;
}
Extended Across(const TLinearAxes& a, const Osy& p) {
    return a.Swap ? p.x : p.y;
}
Osy At(bool Swap, Extended along, Extended across) {
    return Swap ? Osy{across, along} : Osy{along, across};
}
Osy At(const TLinearAxes& a, Extended along, Extended across) {
    return At(a.Swap, along, across);
}

Adresa ArrowHead(Dims::TDimMembers& M, const Osy& Tip, bool Flag, bool Swap) {
    const Extended L = Glob.DimArrowLen;
    const Extended h = L * ArrowSlope;
    const Extended legs = Flag ? L : -L;
    const Extended tipAlong = Swap ? Tip.y : Tip.x;
    const Extended tipAcross = Swap ? Tip.x : Tip.y;
    const Osy start = At(Swap, tipAlong + legs, tipAcross + h);
    const Osy end = At(Swap, tipAlong + legs, tipAcross - h);
    Adresa a = EntNewPline(M.Layer, start, {TVertex{0, Tip}, TVertex{0, end}});
    ListAppend(a, M.First, M.Last);
    return a;
}

// Steps shared by the horizontal, vertical and rotated dimensions once the members' list is
// started: extension lines, text width, arrowheads, dimension line and text.
void BuildLinear(Dims::TDimMembers& M, const TLinearAxes& Axes, Osy P1, Osy P2, const Osy& Loc) {
    if (Along(Axes, P1) > Along(Axes, P2)) {
        std::swap(P1, P2);
    }
    const Extended line = Across(Axes, Loc);
    for (const Osy& P : {P1, P2}) {
        const Extended to = Across(Axes, P) <= line ? line + Dims::DimGap : line - Dims::DimGap;
        TEnPline::LineAdd(P, At(Axes, Along(Axes, P), to), M.Layer, M.First, M.Last);
    }
    const Extended W = Dims::DimTextWidth(M);
    const Extended u1 = Along(Axes, P1);
    const Extended u2 = Along(Axes, P2);
    const Dims::TDimLayout lay = Dims::DimLayout(u2 - u1, W);

    const auto arrow = [&](Extended u, bool Flag) {
        ArrowHead(M, At(Axes, u, line), Flag, Axes.Swap);
    };
    arrow(u1, lay.Inside);
    arrow(u2, !lay.Inside);
    TEnPline::LineAdd(At(Axes, u1 - lay.Before, line), At(Axes, u2 + lay.After, line), M.Layer,
                      M.First, M.Last);

    const Extended lift = Axes.TextSide * WorkText.Vyska * Dims::DimTextLift;
    const Extended textAlong = lay.Beyond ? u2 + lay.TextFrom : (u1 + u2) / 2;
    Dims::AddDimText(M, At(Axes, textAlong, line + lift),
                     lay.Beyond ? Dims::DimTextLeft : Dims::DimTextCentre, Axes.TextRotate);
}

void Linear(const TLinearAxes& Axes, const Osy& P1, const Osy& P2, const Osy& Loc) {
    Dims::TDimMembers m = Dims::DimBegin();
    BuildLinear(m, Axes, P1, P2, Loc);
    Dims::DimEnd(m, LinearMemberCount);
}

} // namespace

namespace Dims {

TDimMembers DimBegin() {
    TDimMembers m;
    m.Layer = Glob.DimLayerKot ? LayerKoty : Glob.LayerDraw;
    if (WorkText.Text.empty()) {
        // One character by count: GCC 12 warns falsely about a one-letter literal here (its bug
        // 105329).
        WorkText.Text.assign(1, '?');
    }
    return m;
}

Extended DimTextWidth(TDimMembers& M) {
    Adresa trial = TEnText::Add(M.Layer, M.First, M.Last, true);
    if (trial == nullptr) {
        return 0;
    }
    // The width along the base line, whatever rotation the style gives the trial text.
    const Extended W = Dist(WorkText.EnvP1, WorkText.EnvP2);
    EntDelete(trial, M.First, M.Last);
    // The work record shared the trial text's outline group, which went with it.
    WorkText.AdrGroup = nullptr;
    return W;
}

void DimEnd(TDimMembers& M, int Count) {
    if (M.First == nullptr) {
        return;
    }
    if (Glob.DimGroup) {
        ListAppend(EntNewGroup(M.Layer, M.First, M.Last, Count), TMainVars.DataStart,
                   TMainVars.DataEnd);
        M.First = M.Last = nullptr;
    } else {
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, M.First, M.Last);
    }
}

Adresa AddArrowHead(TDimMembers& M, const Osy& Tip, bool Flag) {
    return ArrowHead(M, Tip, Flag, false);
}

Adresa AddArrowHeadVert(TDimMembers& M, const Osy& Tip, bool Flag) {
    return ArrowHead(M, Tip, Flag, true);
}

Adresa AddDimText(TDimMembers& M, const Osy& Origin, int Position, Extended Rotate) {
    WorkText.Rotate = Rotate;
    WorkText.MirrorY = false;
    WorkText.Justify = static_cast<std::uint8_t>((WorkText.Justify & JustifyTrueType) + Position);
    WorkText.Origin = Origin;
    return TEnText::Add(M.Layer, M.First, M.Last, true);
}

TDimLayout DimLayout(Extended Len, Extended W) {
    const Extended L = Glob.DimArrowLen;
    TDimLayout lay;
    // A length measured between rotated points may miss a bound it reaches by a last bit.
    const Extended len = Len + Epsilon;
    if (len >= 2 * (L + DimGap) + W) {
        lay.Case = TDimCase::A;
    } else if (len >= W + 2 * DimGap) {
        lay.Case = TDimCase::B;
    } else if (len >= 2 * L + DimGap) {
        lay.Case = TDimCase::C;
    } else {
        lay.Case = TDimCase::D;
    }
    lay.Inside = lay.Case == TDimCase::A || lay.Case == TDimCase::C;
    lay.Beyond = lay.Case == TDimCase::C || lay.Case == TDimCase::D;
    // Outside arrowheads need their own length and the gap of room on the line.
    const Extended arrowRoom = lay.Inside ? 0 : L + DimGap;
    lay.Before = arrowRoom;
    lay.TextFrom = arrowRoom + (lay.Inside ? DimGap : 0);
    lay.After = lay.Beyond ? lay.TextFrom + W : arrowRoom;
    return lay;
}

Extended DimLinearValue(TDimLinMode Mode, const Osy& P1, const Osy& P2) {
    switch (Mode) {
    case Horizontal:
        return std::fabs(P2.x - P1.x);
    case Vertical:
        return std::fabs(P2.y - P1.y);
    case Rotated:
        return Dist(P1, P2);
    }
    return 0;
}

std::string DimValueText(Extended Value) {
    return FormatDecimal(Value, Glob.DimDecForm);
}

} // namespace Dims

namespace TEnGroup {

void DimHor(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Linear(HorAxes, P1, P2, Loc);
}

void DimVert(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Linear(VertAxes, P1, P2, Loc);
}

void DimRot(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Dims::TDimMembers m = Dims::DimBegin();
    const bool swap = P1.x > P2.x;
    const Osy a = swap ? P2 : P1;
    const Osy b = swap ? P1 : P2;
    // Built horizontally in a frame turned by -alpha about the first end, then turned back.
    const Extended alpha = DirAngle(a, b);
    const Osy b0{a.x + Dist(a, b), a.y};
    BuildLinear(m, HorAxes, a, b0, EntityOps::RotatedPoint(Loc, a, -alpha));
    for (Adresa e = m.First; e != nullptr; e = e->Next) {
        EntityOps::Rotate(e, a, alpha);
    }
    Dims::DimEnd(m, LinearMemberCount);
}

} // namespace TEnGroup
