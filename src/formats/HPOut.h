// The HPGL export dialog THPOutputDialog (form in HPOutDg): its check boxes, skew field and the
// file and pen table, which live for the whole run (the scale edits are the settings'
// HPOutputCtl), and its handlers. SaveHPGL reads them when it runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The table's columns and rows, the fixed ones included: files A to H in columns 1 to 8, pens
// SP1 to SP8 in rows 1 to 8.
constexpr int HpGridSize = 9;
constexpr int HpFiles = 8;
constexpr int HpPens = 8;

struct THPOutputState {
    bool ChBoxExplodeArc = false; // arcs as chords
    bool ChBoxInfoToPlt = false;  // the step-information header
    bool ChBoxOnlyOne = true;     // one file under the chosen name
    std::string EditPexlin = "0"; // skew in degrees
    bool PexlinVisible = false;   // LblPexlin and EditPexlin shown
    // Cells[column][row], as the grid numbers its cells.
    std::array<std::array<std::string, HpGridSize>, HpGridSize> Cells{};
};

extern THPOutputState HPOutputDialog;

// The program start's table: "T1" to "T8" for the pens of File_A.
void HPOutDgStartTable();
// EXPORT and EXPORTSEL: no skew, and its field hidden.
void HPOutDgHideSkew();
// The tool layer (1 to 64) that a body cell names as "T" + number, or 0.
std::uint8_t HPOutDgCellLayer(const std::string& Cell);

void HPOutDgShow(); // logs and writes the headers of row 0 and column 0
void HPOutDgDelTab();
void HPOutDgFillTab();
void HPOutDgOk();
void HPOutDgCancel();
void HPOutDgClose();
