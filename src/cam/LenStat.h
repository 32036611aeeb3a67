// Path lengths and machining-time estimates per layer, as the statistics dialog shows them.
#pragma once

#include "model/Types.h"

#include <array>
#include <string>

// What the objects of one layer give: their number (texts once themselves and once per outline
// polyline, group records not at all), the feed length, the rapid length of a walk from the
// origin through every object and back, the sum of the start-to-end distances, and the objects
// counted by the plunge kind a machine program gives them (points, open paths, contours).
struct TLayerQuantities {
    int N = 0;
    Extended Lf = 0;
    Extended Lr = 0;
    Extended Ls = 0;
    std::array<int, 3> ByKind{};
};

// The four times of a tool layer, in seconds.
struct TLayerTimes {
    Extended Plunge = 0;
    Extended Feed = 0;
    Extended Rapid = 0;
    Extended Dwell = 0;
    Extended Sum() const { return Plunge + Feed + Rapid + Dwell; }
};

TLayerQuantities LayerQuantities(int Layer);
// The times of tool layer La (1..64) for its quantities, from its tool and the common
// machining parameters. A plunge is timed with the feed the machine program writes it with.
TLayerTimes LayerTimes(int La, const TLayerQuantities& Q);

// The grid's titles, which the language file may replace: the layer column, the sum (its
// column and the totals row), the length and the four times.
struct TLengthDgTexts {
    std::string StrLayer = "Hladina";
    std::string StrSum = "Součet";
    std::string StrLen = "Délky";
    std::string StrPlunge = "Zápichy";
    std::string StrFeed = "Posuvy";
    std::string StrCross = "Rychloposuvy";
    std::string StrWait = "Prodlevy";
};

extern TLengthDgTexts LengthTexts;

// The grid's number texts: lengths with three decimals, times in minutes with two.
std::string LengthText(Extended mm);
std::string MinutesText(Extended seconds);
