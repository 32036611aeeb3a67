#include "mainwin/LayerTable.h"

#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

// Windows colour values, 0x00BBGGRR.
constexpr int ColRed = 0x0000FF;
constexpr int ColYellow = 0x00FFFF;
constexpr int ColLime = 0x00FF00;
constexpr int ColAqua = 0xFFFF00;
constexpr int ColBlue = 0xFF0000;
constexpr int ColFuchsia = 0xFF00FF;
constexpr int ColWhite = 0xFFFFFF;
constexpr int ColSilver = 0xC0C0C0;

// Tool layer n takes entry (n - 1) mod 8.
constexpr std::array<int, 8> DefaultLayerColors = {ColRed,  ColYellow,  ColLime,  ColAqua,
                                                   ColBlue, ColFuchsia, ColWhite, ColSilver};

// Left-turning, right-turning, open, self-crossing, texts.
constexpr std::array<int, 5> DefaultDirectColors = {ColRed, ColLime, ColYellow, ColFuchsia,
                                                    ColAqua};

static_assert(std::tuple_size_v<decltype(TGlobRec::Direct)> == DefaultDirectColors.size());
static_assert(LayerMat + SpecialLayerCount - 1 == LayerOrig);

void InitToolLayers() {
    for (int n = 1; n <= ToolLayerCount; ++n) {
        TLayer& layer = Glob.TabLayer[static_cast<std::size_t>(n)];
        // Formatted into a buffer: g++ 12 warns falsely (-Wrestrict) on "T" + std::to_string.
        char name[8];
        std::snprintf(name, sizeof name, "T%d", n);
        layer.Name = name;
        layer.Show = true;
        layer.Apply = false;
        layer.Color =
            DefaultLayerColors[static_cast<std::size_t>(n - 1) % DefaultLayerColors.size()];
    }
}

// Only the names: visibility and colour of the special rows come from the settings file.
void InitSpecialLayerNames() {
    for (int i = 0; i < SpecialLayerCount; ++i) {
        Glob.TabLayer[static_cast<std::size_t>(LayerMat + i)].Name =
            StrLayerName[static_cast<std::size_t>(i)];
    }
}

void InitDirectStyles() {
    for (std::size_t i = 0; i < Glob.Direct.size(); ++i) {
        Glob.Direct[i].Show = true;
        Glob.Direct[i].Color = DefaultDirectColors[i];
    }
}

// InGroup and Index are working fields of the drawing and are left alone.
void InitSortSettings() {
    TSort& sort = Glob.Sort;
    sort.Prejezdy = false;
    sort.Cisla = true;
    sort.PointColor = ColYellow;
    sort.PlineColor = ColRed;
    sort.TextColor = ColAqua;
    sort.GroupColor = ColLime;
    sort.SpaceColor = ColFuchsia;
}

} // namespace

void InitView() {
    LogAdd("Sys:Init View");
    InitToolLayers();
    InitSpecialLayerNames();
    Glob.LayerDraw = LayerOrig;
    MainForm.Panel_L_D.Caption = StrLayer;
    ShowActiveLayer();
    InitDirectStyles();
    InitSortSettings();
}
