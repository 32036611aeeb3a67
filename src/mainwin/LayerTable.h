// Layer rows, direction styles and order-view settings, with their start-up defaults.
#pragma once

#include <cstdint>
#include <string>

struct TLayer {
    std::string Name;
    bool Show = false;
    bool Apply = false;
    int Color = 0; // 0x00BBGGRR
    std::uint8_t Use = 0;
};

struct TDirStyle {
    bool Show = false;
    int Color = 0;
};

struct TSort {
    bool Prejezdy = false;
    bool Cisla = false;
    int PointColor = 0;
    int PlineColor = 0;
    int TextColor = 0;
    int GroupColor = 0;
    int SpaceColor = 0;
    bool InGroup = false;
    int Index = 0;
};

// The start-up defaults of the layer table, the direction styles and the order-view settings in
// Glob, and the status-line panels that show the display mode and the active layer. Runs after
// the texts are set and before the settings file, which overrides the defaults.
void InitView();
