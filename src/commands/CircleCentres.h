// The circle special TZeltraDialog: full circles whose diameter lies in a row's range get a point
// at their centre on that row's tool layer. Its grid keeps what was typed for the whole run.
#pragma once

#include <array>
#include <functional>
#include <string>

constexpr int ZeltraRows = 64; // one row per tool layer T1..T64

struct TZeltraState {
    // Typed text of the smallest and the largest diameter of row n (1..64); slot 0 is unused.
    std::array<std::string, ZeltraRows + 1> Min{};
    std::array<std::string, ZeltraRows + 1> Max{};
};

extern TZeltraState ZeltraCells;

extern const char* const ZeltraCaption;
// The grid's header row: layer, smallest and largest diameter.
extern const char* const ZeltraHeadLayer;
extern const char* const ZeltraHeadMin;
extern const char* const ZeltraHeadMax;

// The grid's fixed column: "T1" .. "T64".
std::string ZeltraRowName(int Row);

// Back to the empty grid of a freshly created dialog.
void ResetZeltra();

// OK: for every row with two numbers and Max >= Min, a point at the centre of each top-level
// full circle whose diameter lies in [Min, Max], on layer n; the points are appended to the
// drawing after all rows. Returns the number of points added.
int ZeltraOk();

// The modal showing, installed by the Qt form; without one nothing is shown.
void SetZeltraShow(std::function<void()> Show);
void ShowZeltraDialog();
