// The cutting-conditions calculator: keeps spindle speed, cutting speed and the feeds of a tool
// consistent while they are typed, over the texts and enabled states of the geometry and
// cutting-data edits that the tool dialog and the library dialog share; the dialogs bind it to
// their controls by name (UniRezPodDg.h).
#pragma once

#include "tools/ToolRec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The values in the order the calculator reads them.
enum TRezPodValue : std::uint8_t {
    rpD,
    rpR,
    rpU,
    rpV,
    rpDh,
    rpB,
    rpZ,
    rpNmax,
    rpN,
    rpVc,
    rpVf,
    rpFz,
    rpFn,
    rpAp,
    rpAe,
    RezPodValueCount
};

// The fields a recalculation starts from (RecalcRezPod's Field).
enum TRezPodField : std::uint8_t {
    rfNmax,
    rfN,
    rfVc,
    rfFz,
    rfFn,
    rfVf,
    rfAp,
    rfAe,
    RezPodFieldCount
};

// The four pages of the tool dialog whose captions the calculator colours.
constexpr int RezPodPageCount = 4;
constexpr int RezPodPageGeo = 0;
constexpr int RezPodPageTech = 1;

// Names of each value's edit and label, the same in both dialogs.
struct TRezPodNames {
    const char* Edit;
    const char* Label;
};
extern const std::array<TRezPodNames, RezPodValueCount> RezPodNames;

struct TRezPodEdit {
    std::string Text;
    bool Enabled = true;
    // Out: the label's colour, when the calculation set it (true: red).
    std::optional<bool> LabelRed;
};

// One dialog's controls as the calculator sees them. Texts it writes replace Text.
struct TRezPodFields {
    std::array<TRezPodEdit, RezPodValueCount> Edits{};
    bool ApPercent = false; // the unit button of ap shows "(%)"
    bool AePercent = false;
    TVelUnit VelUnit = MmPerSec;
    std::array<bool, RezPodPageCount> PageFlags{};
};

// One calculation after a change of Field (TRezPodField).
void RecalcRezPodFields(TRezPodFields& F, int Field);
// Fields 0 to 7 in order, each reading what the previous one wrote.
void RecalcRezPodAllFields(TRezPodFields& F);

// The calculator's number format "0.###": at most three decimals, no trailing zeros.
std::string RezPodText(Extended Value);
