// The layer panel's rows as the main form shows them, recomputed from the layer table, the
// drawing and the active layer; and the panel's clicks, which change the table.
#pragma once

#include "model/Entity.h"
#include "model/Global.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int LayPanelRowCount = 32;    // tool-layer rows shown at a time
constexpr int LayPanelSpecialCount = 4; // Mat, Upin, Koty, Orig

struct TLayRowView {
    int Layer = 0;
    std::string Label;
    int Color = 0;          // 0x00BBGGRR of the row rectangle and the label's background
    bool Shown = false;     // the check image is visible
    std::uint8_t Image = 0; // 0 grey check (no entities), 1 black check (used)
};

struct TLayPanelView {
    std::array<TLayRowView, LayPanelRowCount> Rows{};
    std::array<TLayRowView, LayPanelSpecialCount> Special{};
    // The active-layer marks: ShDraw2 on a scroll-box row (1..32), ShDraw1 on a special row
    // (0..3); a hidden mark has no row.
    bool Draw1Visible = false;
    bool Draw2Visible = false;
    int Draw1Special = -1;
    int Draw2Row = 0;
    // The next press of SpBtnAll shows all layers (else it hides all).
    bool ShowAllNext = false;
    // The hover hint of a tool row.
    bool HintVisible = false;
    std::string HintTDnum, HintTname, HintNote, HintMaxDepth;
    bool HintMaxDepthVisible = false;
};

enum class TLayButton : std::uint8_t { Left, Right, Middle };

// The word of a display mode, as Panel_L_D shows it.
const std::string& ViewModeWord(TView view);

// Use := 1 for the layer of every entity of the list that is not a group; groups are walked
// instead, so a group's own layer byte does not count. Never clears Use.
void MarkUsedLayers(Adresa first);
// Recomputes the panel, the active-layer status panel, and repaints the view.
void UpdateLayPanel();

// The layer a row stands for: rows 1..32 follow the Lo/Hi page, 65..68 are the special rows.
int LayerOfRow(int row);

void LayerRowClick(TLayButton button, int row);
void ToggleLayerVisible(int row);
void SpBtnAllClick();
void SpBtnInvertClick();
void SpBtnStyleClick();
void SpBtnLoHiClick();
// The mouse enters or leaves a tool row.
void LayerRowHintShow(int row);
void LayerRowHintHide();
