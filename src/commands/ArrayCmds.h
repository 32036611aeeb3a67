// ALIGN, RECTARR and POLARARR, and what their dialogs (TAlignDialog, TArrRectDialog,
// TArrPolarDialog) hold between showings: the forms install themselves here and write their
// values into these records when the user presses OK.
#pragma once

#include <array>
#include <functional>
#include <string>

// The nine reference points of the envelope, in the order of the alignment dialog's grid.
enum class TJustify {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
// The radio buttons' object names, in the order of TJustify.
extern const std::array<const char*, 9> JustifyNames;

struct TAlignDgCtl {
    TJustify Justify = TJustify::BottomLeft;
    bool AddEnvelope = false;
};

// The texts of the array dialogs' fields, as typed.
struct TArrRectDgCtl {
    std::string RowCount = "1";
    std::string ColCount = "1";
    std::string RowDist = "1";
    std::string ColDist = "1";
};
struct TArrPolarDgCtl {
    std::string Count = "1";
    std::string Angle = "0";
};

struct TArrayDialogs {
    TAlignDgCtl Align;
    TArrRectDgCtl ArrRect;
    TArrPolarDgCtl ArrPolar;
    // Each shows its form modally and returns the modal result; unset, the command ends as on
    // Cancel.
    std::function<int()> ShowAlign;
    std::function<int()> ShowArrRect;
    std::function<int()> ShowArrPolar;
};
TArrayDialogs& ArrayDialogs();
// The dialogs' values back to those of their creation; the installed forms stay.
void ResetArrayDialogs();

// An array may add at most this many entities; a larger one is refused with its count's line.
constexpr long double MaxArrayCopies = 1'000'000;

void ComAlign();
void ComArrRect();
void ComArrPolar();
