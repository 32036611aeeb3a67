/*
 * Puts points at the centres of full circles, sorted to layers by diameter ranges typed as text.
 * ZeltraOk reads the ranges from the shared ZeltraCells, so whoever shows the grid must store the
 * cells there before calling it. The new points are gathered in a list of their own and joined to
 * the drawing at the end.
 */
#include "commands/CircleCentres.h"

#include "mainwin/Redraw.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <vector>

TZeltraState ZeltraCells;

const char* const ZeltraCaption = "Speciál Zeltra";
const char* const ZeltraHeadLayer = "Hladina";
const char* const ZeltraHeadMin = "Min.průměr [mm]";
const char* const ZeltraHeadMax = "Max.průměr [mm]";

namespace {

// Both bounds are inclusive, so a typed diameter matches the circle drawn with it.
constexpr Extended DiameterTol = 1e-15L;

struct TCircle {
    Osy C;
    Extended D = 0;
};

std::function<void()>& ShowHook() {
    static std::function<void()> hook;
    return hook;
}

// The full circles among the top-level polylines; groups are not looked into.
std::vector<TCircle> TopLevelCircles() {
    std::vector<TCircle> out;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        TCircle c;
        Extended r = 0;
        if (a->Kind == ekPline && TEnPline::IsCircle(a, c.C, r)) {
            // IsCircle yields the radius, while the ranges are typed as diameters.
            c.D = 2 * r;
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string ZeltraRowName(int Row) {
    return "T" + std::to_string(Row);
}

void ResetZeltra() {
    ZeltraCells = TZeltraState{};
}

int ZeltraOk() {
    const std::vector<TCircle> circles = TopLevelCircles();
    Adresa first = nullptr;
    Adresa last = nullptr;
    int added = 0;
    // Rows are tested independently, so one circle can get several points: with diameter 8, row 3
    // set to 5..8 and row 4 to 8..10, it gets a point on layer 3 and another on layer 4.
    for (int n = 1; n <= ZeltraRows; ++n) {
        Extended lo = 0;
        Extended hi = 0;
        const auto row = static_cast<std::size_t>(n);
        // A row where either cell does not evaluate is skipped silently, as is a reversed range.
        if (!EvalExpr(ZeltraCells.Min[row], lo, false) ||
            !EvalExpr(ZeltraCells.Max[row], hi, false) || hi < lo) {
            continue;
        }
        for (const TCircle& c : circles) {
            if (lo - DiameterTol <= c.D && c.D <= hi + DiameterTol) {
                TEnPoint::Add(c.C, static_cast<std::uint8_t>(n), first, last);
                ++added;
            }
        }
    }
    if (added > 0) {
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
        TMainVars.FileSaved = false;
    }
    ComRedraw();
    return added;
}

void SetZeltraShow(std::function<void()> Show) {
    ShowHook() = std::move(Show);
}

void ShowZeltraDialog() {
    if (ShowHook()) {
        ShowHook()();
    }
}
