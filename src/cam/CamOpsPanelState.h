// What the operation panel shows and does, apart from its widgets: the listed operations by the
// three type filters with their status colours, the click and hover on an item, and the filter
// toggles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One listed operation: its number, name and colour (0xRRGGBB) by status.
struct TOpsPanelItem {
    int OpNum = 0;
    std::string Name;
    std::uint32_t Colour = 0;
    bool operator==(const TOpsPanelItem&) const = default;
};

struct TOpsPanelState {
    std::vector<TOpsPanelItem> Items;
    int ItemIndex = -1;     // the selected item, -1 none
    int LastHintIndex = -1; // the operation whose sources the hover shows
};

TOpsPanelState& OpsPanel();
void ResetOpsPanel();

// The status colour of an item: green 0, orange 1, 2 and 4, red 3.
std::uint32_t OpStatusColour(std::uint8_t Status);

// Rebuilds the list from the operation list and the filters (sub-operations never listed); the
// selection goes.
void CamOpsToPanel();

// The operation of the selected item, -1 without one.
int SelectedPanelOp();

// A click on item k: it becomes the current operation, its sources highlighted when the CAM
// side is shown.
void ListBoxOpsClick(int k);
// The mouse over item k (-1 none): the operation's sources go to the highlight list.
void ListBoxOpsHover(int k);

// The three filter toggles and the CAD/CAM switch, each followed by a rebuild.
void ImChOpKonturyMouseDown();
void ImChOpVyplneMouseDown();
void ImChOpPovrchyMouseDown();
void SbtnCadCamClick();
