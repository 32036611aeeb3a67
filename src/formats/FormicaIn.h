// The Formica PCB import: a layout text file (".pcb") becomes the outlines of its pads, its traces
// outlined at their width for isolation milling, and its texts. Also the choices of the import
// dialog TFormicaInDg (form in FormicaInDg), which live for the whole run, and its handlers.
#pragma once

#include "model/Types.h"

#include <array>
#include <cstdint>
#include <string>

// Lengths in the file are whole steps of a thousandth of an inch.
constexpr Extended PcbStep = 0.0254L;
constexpr int PcbLayerCount = 24;      // PCB layers 0..23
constexpr int PcbPadTypeCount = 128;   // pad types 0..127
constexpr int PcbWidthClassCount = 16; // width classes 0..15
constexpr int PcbMaxByte = 255;        // the largest shape, size, width and pad code

struct TPcbPadShape {
    std::uint8_t Shape = 0; // 0 none, 1 circular or oblong, 2 rectangle
    int A = 0;              // sizes in steps, 0..255
    int B = 0;
};

struct TPcbPadType {
    std::array<TPcbPadShape, PcbLayerCount> Layers{};
    int Drill = 0; // diameter in steps
    int Extra = 0; // read and not used
};

// The pad types and line widths of the DIMENSIONS section. They live for the run: a file
// without the section uses those of the previous import.
struct TPcbTables {
    std::array<TPcbPadType, PcbPadTypeCount> PcbPadTypes{};
    // PcbLineWidths[class][PCB layer], in steps
    std::array<std::array<int, PcbLayerCount>, PcbWidthClassCount> PcbLineWidths{};
};

extern TPcbTables FormicaTables;

struct TFormicaInState {
    std::array<bool, PcbLayerCount> CheckListBox = AllTicked(); // the PCB layers imported
    bool ChBoxSingle = false;                                   // traces stay centre lines

    static constexpr std::array<bool, PcbLayerCount> AllTicked() {
        std::array<bool, PcbLayerCount> a{};
        a.fill(true);
        return a;
    }
};

extern TFormicaInState FormicaInDialog;

// The tool layer a PCB layer goes to: 1..23 to T1..T23, 0 to T24.
std::uint8_t PcbTargetLayer(int PcbLayer);

// Imports the file into the drawing list and gives the box of its traces; a board without
// traces gives the box of its pads and texts. Min and Max stay as they were when the file is
// missing.
void LoadFormica(const std::string& FileName, Osy& Min, Osy& Max);

void FormicaInDgShow();
void FormicaInDgOk();
void FormicaInDgCancel();
void FormicaInDgClose();
