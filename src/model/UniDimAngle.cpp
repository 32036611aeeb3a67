// Angular dimensions and leaders.
#include "model/Dims.h"
#include "model/Geom.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniText.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int AngleMemberCount = 6;
constexpr int LeaderMemberCount = 3;

// An arrowhead pointing to -x at Tip, turned about its tip by Angle.
void TurnedArrowHead(Dims::TDimMembers& M, const Osy& Tip, Extended Angle) {
    TEnPline::Rotate(Dims::AddArrowHead(M, Tip, true), Tip, Angle);
}

// The text centred on the direction m from the vertex, reading from left to right: its baseline
// lies outside the arc on the upper half and inside it on the lower half.
void AngleText(Dims::TDimMembers& M, const Osy& V, Extended R, Extended m) {
    m = NormalizedAngle(std::fmod(m, TwoPi));
    const Extended lift = WorkText.Vyska * Dims::DimTextLift;
    const bool upper = m <= Pi;
    const Osy origin = PolarOsy(V, upper ? R + lift : R - lift, m);
    Adresa text = Dims::AddDimText(M, origin, Dims::DimTextCentre, 0);
    if (text == nullptr) {
        return;
    }
    TEnText::Rotate(text, origin, upper ? m - HalfPi : m + HalfPi);
    // The work record keeps the rotation the text was built with.
    WorkText.Rotate = 0;
}

} // namespace

namespace Dims {

TDimSector DimAngleSector(const Osy& Vert, const Osy& P1, const Osy& P2, const Osy& Loc) {
    TDimSector s{P1, P2, 0};
    Extended a1 = DirAngle(Vert, P1);
    Extended a2 = DirAngle(Vert, P2);
    const Extended aL = DirAngle(Vert, Loc);
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(s.P1, s.P2);
    }
    if (aL > a2 || aL < a1) {
        // The position lies outside the counter-clockwise sector from a1 to a2.
        s.Sweep = TwoPi - (a2 - a1);
        std::swap(s.P1, s.P2);
    } else {
        s.Sweep = a2 - a1;
    }
    return s;
}

} // namespace Dims

namespace TEnGroup {

void DimAngle(const Osy& Vert, const Osy& P1, const Osy& P2, const Osy& Loc) {
    const Extended R = Dist(Vert, Loc);
    if (R <= Epsilon) {
        // The radius divides every arc length the layout turns into an angle.
        LogAdd("Err:DimAngle arc position on the vertex");
        return;
    }
    Dims::TDimMembers m = Dims::DimBegin();
    const Extended W = Dims::DimTextWidth(m);
    for (const Osy& P : {P1, P2}) {
        TEnPline::LineAdd(P, PolarOsy(Vert, R + Dims::DimGap, DirAngle(Vert, P)), m.Layer, m.First,
                          m.Last);
    }
    const Dims::TDimSector sector = Dims::DimAngleSector(Vert, P1, P2, Loc);
    const Extended a1 = DirAngle(Vert, sector.P1);
    const Extended a2 = DirAngle(Vert, sector.P2);
    const Dims::TDimLayout lay = Dims::DimLayout(R * sector.Sweep, W);

    const auto arc = [&] {
        const Extended from = a1 - lay.Before / R;
        const Extended to = a2 + lay.After / R;
        TEnPline::ArcAdd(PolarOsy(Vert, R, from), PolarOsy(Vert, R, to),
                         sector.Sweep + (lay.Before + lay.After) / R, m.Layer, m.First, m.Last);
    };
    if (lay.Case == Dims::TDimCase::A) {
        arc();
    }
    // Inside, the arrowheads point out of the arc along its tangents; outside, into it.
    const Extended turn = lay.Inside ? HalfPi : -HalfPi;
    TurnedArrowHead(m, PolarOsy(Vert, R, a1), a1 + turn);
    TurnedArrowHead(m, PolarOsy(Vert, R, a2), a2 - turn);
    if (lay.Case != Dims::TDimCase::A) {
        arc();
    }
    const Extended mid = lay.Beyond ? a2 + (lay.TextFrom + W / 2) / R : a1 + sector.Sweep / 2;
    AngleText(m, Vert, R, mid);
    Dims::DimEnd(m, AngleMemberCount);
}

void DimLeader(Adresa StartLines, Adresa /*EndLines*/) {
    Osy S;
    std::vector<TVertex> leader;
    for (Adresa e = StartLines; e != nullptr; e = e->Next) {
        // Only polylines carry a segment to follow.
        if (e->Kind != ekPline || AsPline(e)->V.empty()) {
            continue;
        }
        if (leader.empty()) {
            S = AsPline(e)->Start;
        }
        leader.push_back(AsPline(e)->V.front());
    }
    if (leader.empty()) {
        return;
    }
    Dims::TDimMembers m = Dims::DimBegin();
    const Extended W = Dims::DimTextWidth(m);
    const Osy E = leader.back().P;
    // The shelf under the text always runs to the right.
    const Osy shelfEnd{E.x + Dims::DimGap + W, E.y};
    const Osy second = leader.front().P;
    leader.push_back(TVertex{0, shelfEnd});
    Adresa line = EntNewPline(m.Layer, S, std::move(leader));
    ListAppend(line, m.First, m.Last);
    Dims::AddDimText(m, {shelfEnd.x, E.y + WorkText.Vyska * Dims::DimTextLift}, Dims::DimTextRight,
                     0);
    TurnedArrowHead(m, S, DirAngle(S, second));
    Dims::DimEnd(m, LeaderMemberCount);
}

} // namespace TEnGroup
