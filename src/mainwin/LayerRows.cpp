/*
 * Works out what the layer panel shows and carries out its clicks on the global layer table, the
 * active layer and the view settings. Most handlers change that state and then call
 * UpdateLayPanel, which finds the used layers again, rebuilds MainForm.LayRows and repaints; the
 * widgets are not touched here. Rows and layers are different numbers: a tool row depends on the
 * current Lo/Hi page, so handlers convert it before they index the table. The hover hint keeps its
 * own state in the same view and highlights its layer in the drawing.
 */
#include "mainwin/LayerRows.h"

#include "commands/ClipCmds.h"
#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

namespace {

constexpr int ViewModeCount = 5;
constexpr std::uint8_t HighlightLayerBase = 100; // DrawHighLight = 100 + k highlights layer k

// On the high page row 1 is layer 33 and row 32 is layer 64. Special rows must not come through
// here, as they would be shifted too.
int RowLayer(int row) {
    return Glob.ViewHighLayer ? row + LayPanelRowCount : row;
}

TLayRowView RowView(int layer, std::string label) {
    const TLayer& l = Glob.TabLayer[static_cast<std::size_t>(layer)];
    return {layer, std::move(label), l.Color, l.Show,
            l.Use != 0 ? std::uint8_t{1} : std::uint8_t{0}};
}

// Both marks are cleared first, so at most one is set. With layer 40 active, the high page starts
// at 33 and marks row 8, while the low page shows no mark; layer 66 marks special row 1.
void PlaceActiveMarks(TLayPanelView& v) {
    const int active = Glob.LayerDraw;
    v.Draw1Visible = false;
    v.Draw2Visible = false;
    v.Draw1Special = -1;
    v.Draw2Row = 0;
    if (active >= LayerMat) {
        v.Draw1Visible = true;
        v.Draw1Special = active - LayerMat;
        return;
    }
    const int first = RowLayer(1);
    if (active >= first && active < first + LayPanelRowCount) {
        v.Draw2Visible = true;
        v.Draw2Row = active - first + 1;
    }
}

void ShowLayer(int layer) {
    Glob.TabLayer[static_cast<std::size_t>(layer)].Show = true;
    UpdateLayPanel();
    ShowActiveLayer();
}

} // namespace

const std::string& ViewModeWord(TView view) {
    // In the order of TView.
    static const std::array<std::string*, ViewModeCount> words = {&StrLayer, &StrDir, &StrToolUp,
                                                                  &StrToolDn, &StrSort};
    // The remainder keeps the index inside the table for any non-negative value.
    return *words[static_cast<std::size_t>(view) % ViewModeCount];
}

void MarkUsedLayers(Adresa first) {
    for (Adresa e = first; e != nullptr; e = e->Next) {
        if (e->Kind == ekGroup) {
            MarkUsedLayers(AsGroup(e)->First);
        } else if (e->Layer < LayerCount) {
            Glob.TabLayer[e->Layer].Use = 1;
        }
    }
}

int LayerOfRow(int row) {
    return row <= LayPanelRowCount ? RowLayer(row) : row;
}

void UpdateLayPanel() {
    // MarkUsedLayers can only set the flags, so they are cleared before it runs; otherwise a layer
    // whose last entity was deleted would still count as used. Layer 0 is left alone.
    for (int n = 1; n < LayerCount; ++n) {
        Glob.TabLayer[static_cast<std::size_t>(n)].Use = 0;
    }
    MarkUsedLayers(TMainVars.DataStart);
    TLayPanelView& v = MainForm.LayRows;
    for (int i = 1; i <= LayPanelRowCount; ++i) {
        const int layer = RowLayer(i);
        v.Rows[static_cast<std::size_t>(i - 1)] = RowView(layer, std::to_string(layer));
    }
    for (int s = 0; s < LayPanelSpecialCount; ++s) {
        v.Special[static_cast<std::size_t>(s)] =
            RowView(LayerMat + s, StrLayerName[static_cast<std::size_t>(s)]);
    }
    PlaceActiveMarks(v);
    ShowActiveLayer();
    ComRedraw();
}

namespace {

constexpr const char* ChangeLayerKeyword = "CHANGELAYER";

// While CHANGELAYER waits for its target layer, a row's name is its answer, entered as if typed
// at the prompt, so that the command ends as the dispatcher ends it; the active layer stays.
bool AnswersChangeLayer(int layer) {
    if (TMainVars.Command[0] != ChangeLayerKeyword || TMainVars.ComCnt != 1) {
        return false;
    }
    std::string& line = MainForm.ComLine2;
    // The prompt is kept up to its first '>' and what was typed after it is replaced by the name.
    // Without a '>' find gives npos, npos + 1 wraps to 0, and the line becomes the name alone.
    line = line.substr(0, line.find('>') + 1) + Glob.TabLayer[static_cast<std::size_t>(layer)].Name;
    FormKeyPress(KeyEnter);
    return true;
}

} // namespace

void LayerRowClick(TLayButton button, int row) {
    const int layer = LayerOfRow(row);
    const bool toolLayer = layer >= 1 && layer <= ToolLayerCount;
    // A right click on a special row passes this test by and matches no branch below, so it merely
    // makes the layer visible.
    if (button == TLayButton::Right && toolLayer) {
        LogAdd("Usr:Set layer param (T" + std::to_string(layer) + ")");
        if (DialogForms().ToolOnLayer) {
            DialogForms().ToolOnLayer(layer);
        }
        return;
    }
    if (button == TLayButton::Middle) {
        int color = Glob.TabLayer[static_cast<std::size_t>(layer)].Color;
        // If no colour is picked the old one stays, but the layer is still made visible at the
        // end.
        if (TheUi().PickColor(color)) {
            Glob.TabLayer[static_cast<std::size_t>(layer)].Color = color;
        }
    } else if (button == TLayButton::Left) {
        // This comes before the active layer is set, since a click that answers the command must
        // not change it.
        if (AnswersChangeLayer(layer)) {
            return;
        }
        LogAdd("Usr:Set active Layer (T" + std::to_string(layer) + ")");
        Glob.LayerDraw = static_cast<std::uint8_t>(layer);
    }
    ShowLayer(layer);
}

void ToggleLayerVisible(int row) {
    TLayer& l = Glob.TabLayer[static_cast<std::size_t>(LayerOfRow(row))];
    l.Show = !l.Show;
    UpdateLayPanel();
}

void SpBtnAllClick() {
    TLayPanelView& v = MainForm.LayRows;
    for (int n = 1; n < LayerCount; ++n) {
        Glob.TabLayer[static_cast<std::size_t>(n)].Show = v.ShowAllNext;
    }
    // The flag turns with each press and ignores single toggles. It starts false, so the first
    // press hides all layers.
    v.ShowAllNext = !v.ShowAllNext;
    UpdateLayPanel();
}

void SpBtnInvertClick() {
    for (int n = 1; n < LayerCount; ++n) {
        TLayer& l = Glob.TabLayer[static_cast<std::size_t>(n)];
        l.Show = !l.Show;
    }
    UpdateLayPanel();
}

void SpBtnStyleClick() {
    // The last mode wraps to the first: (4 + 1) % 5 = 0.
    Glob.View = static_cast<TView>((Glob.View + 1) % ViewModeCount);
    MainForm.Panel_L_D.Caption = ViewModeWord(Glob.View);
    ComRedraw();
}

void SpBtnLoHiClick() {
    // The active layer is unchanged, so its mark vanishes when its row is on the other page and
    // returns with it.
    Glob.ViewHighLayer = !Glob.ViewHighLayer;
    UpdateLayPanel();
}

void LayerRowHintShow(int row) {
    TLayPanelView& v = MainForm.LayRows;
    // Entering another widget of the row while the hint is up changes nothing.
    if (v.HintVisible) {
        return;
    }
    const int layer = RowLayer(row);
    // A layer without entities gets no hint. Use is as fresh as the last UpdateLayPanel.
    if (Glob.TabLayer[static_cast<std::size_t>(layer)].Use == 0) {
        ComRedraw();
        return;
    }
    const TTool& tool = Glob.Tool[static_cast<std::size_t>(layer)];
    v.HintTDnum = "T" + std::to_string(tool.Tnum) + "D" + std::to_string(tool.Dnum);
    // The depth comes from the machining-parameters dialog, which does not exist yet.
    v.HintMaxDepthVisible = false;
    v.HintTname = StrTool + ":" + tool.JmNastroje;
    v.HintNote = tool.Poznamka;
    v.HintVisible = true;
    // Layer 33 becomes 133 and the highest, 64, becomes 164, which still fits the byte.
    Glob.DrawHighLight = static_cast<std::uint8_t>(HighlightLayerBase + layer);
    ComRedraw();
}

void LayerRowHintHide() {
    TLayPanelView& v = MainForm.LayRows;
    if (!v.HintVisible) {
        return;
    }
    v.HintVisible = false;
    // Zero ends the highlight, and the repaint must follow to remove it from the view.
    Glob.DrawHighLight = 0;
    ComRedraw();
}
