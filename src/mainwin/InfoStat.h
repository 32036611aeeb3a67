// The figures of the drawing statistics dialog (INFO): the selected top-level entities counted
// per kind and layer row, the selected groups counted on their own, and the text of the
// selection box's corners, centre and size.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <array>
#include <functional>
#include <string>

constexpr int InfoKindCount = 5;  // point, polyline, group, text, 3-D polyline
constexpr int InfoLayerRows = 68; // row indexes 1..68: layers 65..68, then 1..64

// The row index of a layer: 65..68 give 1..4, 1..64 give 5..68, layer 0 gives 4 (the "Orig"
// row); 0 for a number no row shows.
int InfoRowIndex(int Layer);

struct TInfoCounts {
    // [kind - 1][row index - 1]; the group column stays 0 (groups count on their own).
    std::array<std::array<int, InfoLayerRows>, InfoKindCount> PerLayer{};
    int Groups = 0;
};
// The selected entities of the list's top level (members of groups are not visited).
TInfoCounts CountSelected(Adresa First);

// The size table's values as its cells show them: rows left-bottom, centre, right-top, size,
// columns X and Y, from the selection box SelEnv1 (lower left) and SelEnv3 (upper right).
std::array<std::array<std::string, 2>, 4> SelectionBoxTexts(const Osy& Min, const Osy& Max);

// The dialog as INFO shows it, installed by the Qt form: fills both tables from the current
// selection (Aktualize) and shows the form without blocking. Nothing happens while none is
// installed.
struct TInfoDialogForm {
    std::function<void()> Show;
};
TInfoDialogForm& InfoDialogForm();
void ShowSelectionInfo();
