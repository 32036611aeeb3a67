// Dimensions built once from ordinary entities (lines, arcs, arrowheads and a text): linear,
// angular and leader dimensions, what they have in common, and the measured value as text.
#pragma once

#include "model/Entity.h"
#include "model/Global.h"
#include "model/Types.h"

#include <cstdint>
#include <string>

namespace TEnGroup {

// Linear dimensions of the points P1 and P2 with the dimension line through Loc, built from the
// text work record (its Text is placed as given; an empty one becomes "?") and appended at the
// end of the drawing list, as one group or as loose members by Glob.DimGroup.
void DimHor(const Osy& P1, const Osy& P2, const Osy& Loc);
void DimVert(const Osy& P1, const Osy& P2, const Osy& Loc);
void DimRot(const Osy& P1, const Osy& P2, const Osy& Loc);
// Angular dimension of the legs from Vert through P1 and P2; Loc gives the arc's radius and, by
// its direction, which of the two angles is measured. Refused (logged) when Loc is on Vert.
void DimAngle(const Osy& Vert, const Osy& P1, const Osy& P2, const Osy& Loc);
// Leader along the first segments of the polylines from StartLines on, with the arrowhead at the
// first point and the text on a shelf after the last. The lines are only read; EndLines is not
// used.
void DimLeader(Adresa StartLines, Adresa EndLines);

} // namespace TEnGroup

namespace Dims {

// Room left around the arrowheads and between a dimension's line and the text, in mm.
constexpr Extended DimGap = 1;
// A text's baseline lies this fraction of its height off the dimension line.
constexpr Extended DimTextLift = 0.2L;

// The members of the dimension under construction and the layer they go on.
struct TDimMembers {
    std::uint8_t Layer = 0;
    Adresa First = nullptr;
    Adresa Last = nullptr;
};

// An empty member list on the layer the settings choose; an empty text of the work record
// becomes "?".
TDimMembers DimBegin();
// Width of the work record's text as it would be built now: a trial text is made in the member
// list and deleted again. 0 when the text builds nothing.
Extended DimTextWidth(TDimMembers& M);
// Appends the group holding the members (with Count members counted) or the loose members to
// the end of the drawing list.
void DimEnd(TDimMembers& M, int Count);

// An arrowhead of length Glob.DimArrowLen with its tip at Tip: Flag True points to -x (the legs
// to the right), False to +x. The vertical form points to -y for True, to +y for False. The
// new polyline is returned.
Adresa AddArrowHead(TDimMembers& M, const Osy& Tip, bool Flag);
Adresa AddArrowHeadVert(TDimMembers& M, const Osy& Tip, bool Flag);

// Justification positions on the text's baseline.
constexpr int DimTextLeft = 0;
constexpr int DimTextCentre = 1;
constexpr int DimTextRight = 2;

// Places the work record's text at Origin with the baseline justification Position at rotation
// Rotate, unmirrored, and appends it to the members.
Adresa AddDimText(TDimMembers& M, const Osy& Origin, int Position, Extended Rotate);

// How a dimension is laid out for Len of room between its ends and a text W wide.
enum class TDimCase : std::uint8_t {
    A, // arrowheads inside, text between them
    B, // arrowheads outside, text between them
    C, // arrowheads inside, text beyond the second end
    D  // arrowheads outside, text beyond the second end
};
// The layout of one case, measured along the dimension line from its two ends (for an angular
// dimension as arc lengths).
struct TDimLayout {
    TDimCase Case = TDimCase::A;
    bool Inside = true;    // arrowheads between the ends, pointing out
    bool Beyond = false;   // text beyond the second end instead of centred between the ends
    Extended Before = 0;   // how far the dimension line runs on before the first end
    Extended After = 0;    // and after the second end
    Extended TextFrom = 0; // where a text beyond begins, after the second end
};
TDimLayout DimLayout(Extended Len, Extended W);

// The angle an angular dimension measures: P1 is the leg where the arc starts and P2 the leg
// where it ends, counter-clockwise, and Sweep the angle between them (in [0, 2pi]).
struct TDimSector {
    Osy P1;
    Osy P2;
    Extended Sweep = 0;
};
TDimSector DimAngleSector(const Osy& Vert, const Osy& P1, const Osy& P2, const Osy& Loc);

// The distance a linear dimension of the mode measures between P1 and P2.
Extended DimLinearValue(TDimLinMode Mode, const Osy& P1, const Osy& P2);
// A measured value written with the number format Glob.DimDecForm ("0.0": one decimal; "0.00#":
// two decimals and a third where it is not zero).
std::string DimValueText(Extended Value);

} // namespace Dims
