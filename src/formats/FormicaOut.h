// The Formica PCB export: the drawing (or its selection) as a layout text file of straight
// lines, pads and quarter arcs in whole steps. Also the grids and choices of the export dialog
// TFormicaOutDg (form in FormicaOutDg), which live for the whole run, and its handlers.
#pragma once

#include "model/Types.h"

#include <array>
#include <cstddef>
#include <string>

constexpr Extended FormicaInchStep = 0.0254L;
constexpr Extended FormicaMetricStep = 0.025L;
constexpr int FormicaLayers = 16;    // Formica layers 0..15
constexpr int FormicaLineTypes = 16; // line types 0..15
constexpr int FormicaPadTypes = 12;  // pad types 0..11
constexpr int FormicaLayerColumns = 2;
constexpr int FormicaTypeColumns = 3; // type, Min., Max.

template <int Columns, int Rows>
using TFormicaGrid = std::array<std::array<std::string, Rows + 1>, Columns>;

struct TFormicaOutState {
    // Cells[column][row], as the grids number their cells; row 0 holds the headers. The cells
    // start empty without a "{}", which makes clang 14 (the fuzz build) crash.
    TFormicaGrid<FormicaLayerColumns, FormicaLayers> StrGridLayer;
    TFormicaGrid<FormicaTypeColumns, FormicaLineTypes> StrGridLineType;
    TFormicaGrid<FormicaTypeColumns, FormicaPadTypes> StrGridPadType;
    bool RBtnInch = true;     // else RBtnMetric
    std::string EditPadLayer; // names of the layers whose circles are pads
    Extended FormicaStep = FormicaInchStep;
};

extern TFormicaOutState FormicaOutDialog;

// The grids' header texts, which the language file may replace.
struct TFormicaOutTexts {
    std::string StrFormicaLayer = "Hladina Formicy";
    std::string StrLumenLayer = "Hladiny Lumenarchu";
    std::string StrLineType = "Line Type";
    std::string StrPadType = "Pad Type";
    std::string StrMin = "Min.";
    std::string StrMax = "Max.";
};

extern TFormicaOutTexts FormicaOutTexts;

// On show: the step by the radio buttons, the headers, the layer numbers and the type tables
// with their default ranges for that step (the layer names are left as they are).
void FormicaOutDgShow();
// A radio button clicked: the step taken again, the type names rebuilt and every range that
// holds a number converted, so that the ranges keep their values in steps.
void FormicaOutDgAktualizace();
void FormicaOutDgOk();
void FormicaOutDgCancel();

// Writes the drawing (All) or its selected entities to FileName through the writer helper;
// failures are shown as messages 24 and 25.
void SaveFormica(const std::string& FileName, bool All);
