/*
 * Keeps the state behind the operation panel in one static object and turns clicks, hovers and
 * filter toggles into changes of it and of the global data. CamOpsToPanel rebuilds the items from
 * TOpList, and each item carries its operation number, by which the handlers get from a list
 * position back to the operation. A rebuild drops the panel's selection but leaves TOpList.Index
 * alone.
 */
#include "cam/CamOpsPanelState.h"

#include "cam/CamOp.h"
#include "model/Global.h"
#include "model/UniLog.h"

namespace {

constexpr std::uint32_t Green = 0x008000;
constexpr std::uint32_t Orange = 0xFFA500;
constexpr std::uint32_t Red = 0xFF0000;

bool Listed(const TCamOp& op) {
    switch (op.OpType) {
    case OpTypeContour:
        return Glob.OpShowContours;
    case OpTypePocket:
        return Glob.OpShowPockets;
    case OpTypeSurface:
        return Glob.OpShowSurfaces;
    default:
        return false;
    }
}

} // namespace

TOpsPanelState& OpsPanel() {
    static TOpsPanelState state;
    return state;
}

void ResetOpsPanel() {
    OpsPanel() = TOpsPanelState{};
}

std::uint32_t OpStatusColour(std::uint8_t Status) {
    switch (Status) {
    case OpStatusOk:
        return Green;
    case OpStatusFailed:
        return Red;
    default:
        return Orange;
    }
}

void CamOpsToPanel() {
    TOpsPanelState& s = OpsPanel();
    s.Items.clear();
    s.ItemIndex = -1;
    for (int k = 0; k < TOpList.CamCnt && k < CamOpCapacity; ++k) {
        const TCamOp& op = TOpList.Cam[k];
        if (Listed(op)) {
            s.Items.push_back({k, op.Name, OpStatusColour(op.Status)});
        }
    }
}

int SelectedPanelOp() {
    const TOpsPanelState& s = OpsPanel();
    if (s.ItemIndex < 0 || s.ItemIndex >= static_cast<int>(s.Items.size())) {
        return -1;
    }
    // Positions and operation numbers differ once an operation is filtered out: with operations 0,
    // 3 and 5 listed, ItemIndex 1 gives 3.
    return s.Items[static_cast<std::size_t>(s.ItemIndex)].OpNum;
}

void ListBoxOpsClick(int k) {
    TOpsPanelState& s = OpsPanel();
    if (k < 0 || k >= static_cast<int>(s.Items.size())) {
        return;
    }
    s.ItemIndex = k;
    const int op = s.Items[static_cast<std::size_t>(k)].OpNum;
    TOpList.Index = op;
    LogAdd("Usr:Select Op (OpNum:" + std::to_string(op) + " OpName:" + TOpList.Cam[op].Name +
           ", ItemIndex:" + std::to_string(k) + ", SubOpsCnt:" + std::to_string(CountSubOps(op)) +
           ")");
    if (Glob.OpCamOp) {
        CamOpParentsToHighlight(op);
    }
}

void ListBoxOpsHover(int k) {
    TOpsPanelState& s = OpsPanel();
    if (k < 0 || k >= static_cast<int>(s.Items.size())) {
        s.LastHintIndex = -1;
        Glob.DrawHighLight = 0;
        return;
    }
    const int op = s.Items[static_cast<std::size_t>(k)].OpNum;
    // Compares operation numbers, so moving the mouse within one item does not build the highlight
    // again. Leaving the list resets the number to -1, and coming back to the same item highlights
    // it anew.
    if (op != s.LastHintIndex) {
        CamOpParentsToHighlight(op);
        s.LastHintIndex = op;
    }
}

void ImChOpKonturyMouseDown() {
    Glob.OpShowContours = !Glob.OpShowContours;
    CamOpsToPanel();
}

void ImChOpVyplneMouseDown() {
    Glob.OpShowPockets = !Glob.OpShowPockets;
    CamOpsToPanel();
}

void ImChOpPovrchyMouseDown() {
    Glob.OpShowSurfaces = !Glob.OpShowSurfaces;
    CamOpsToPanel();
}

void SbtnCadCamClick() {
    Glob.OpCamOp = !Glob.OpCamOp;
    CamOpsToPanel();
}
