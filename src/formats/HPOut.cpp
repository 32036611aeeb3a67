/*
 * Keeps the HPGL export dialog's state and the handlers that work on it without touching widgets.
 * The table handlers change HPOutputDialog.Cells, so a form has to copy its cells in before a call
 * and out after it.
 */
#include "formats/HPOut.h"

#include "model/UniLog.h"
#include "services/SetDgCfg.h"

#include <charconv>

THPOutputState HPOutputDialog;

namespace {

// Equals 8 files of 8 pens, the highest number that HPOutDgFillTab writes.
constexpr int ToolLayers = 64;

// Visits the body file by file and skips the headers in row 0 and column 0; f gets the cell with
// its column and row, both counted from 1.
template <typename F>
void ForBodyCells(F f) {
    for (int c = 1; c <= HpFiles; ++c) {
        for (int r = 1; r <= HpPens; ++r) {
            f(HPOutputDialog.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], c, r);
        }
    }
}

} // namespace

void HPOutDgStartTable() {
    for (int r = 1; r <= HpPens; ++r) {
        HPOutputDialog.Cells[1][static_cast<std::size_t>(r)] = "T" + std::to_string(r);
    }
}

void HPOutDgHideSkew() {
    // A fresh state supplies the default, "0", so the default is written in one place.
    HPOutputDialog.EditPexlin = THPOutputState{}.EditPexlin;
    HPOutputDialog.PexlinVisible = false;
}

// Exactly "T" and the number without leading zeros: "T01" or "t1" names nothing.
std::uint8_t HPOutDgCellLayer(const std::string& Cell) {
    if (Cell.size() < 2 || Cell.size() > 3 || Cell[0] != 'T' || Cell[1] == '0') {
        return 0;
    }
    int n = 0;
    const char* end = Cell.data() + Cell.size();
    const auto [p, ec] = std::from_chars(Cell.data() + 1, end, n);
    // The end test refuses "T1x", n < 1 refuses "T-5", which from_chars reads as -5, and the upper
    // bound refuses "T65".
    if (ec != std::errc() || p != end || n < 1 || n > ToolLayers) {
        return 0;
    }
    return static_cast<std::uint8_t>(n);
}

void HPOutDgShow() {
    LogAdd("Sys:HpglOutDg Open");
    for (int c = 1; c <= HpFiles; ++c) {
        HPOutputDialog.Cells[static_cast<std::size_t>(c)][0] =
            std::string("File_") + static_cast<char>('A' + c - 1);
    }
    for (int r = 1; r <= HpPens; ++r) {
        HPOutputDialog.Cells[0][static_cast<std::size_t>(r)] = "SP" + std::to_string(r);
    }
}

void HPOutDgDelTab() {
    LogAdd("Usr:Delete table");
    ForBodyCells([](std::string& cell, int, int) { cell.clear(); });
}

void HPOutDgFillTab() {
    LogAdd("Usr:AutoFill table");
    // Numbers run down each file's column: File_A gets T1 to T8, and column 3, row 2 gets (3 - 1)
    // * 8 + 2, so "T18".
    ForBodyCells(
        [](std::string& cell, int c, int r) { cell = "T" + std::to_string((c - 1) * HpPens + r); });
}

void HPOutDgOk() {
    LogAdd("Usr:ok");
}

void HPOutDgCancel() {
    LogAdd("Usr:cancel");
}

// The line has no closing parenthesis: the log's readers know it in this form.
void HPOutDgClose() {
    const THPOutputState& s = HPOutputDialog;
    LogAdd(std::string("Sys:HpglOutDg Close (") +
           (s.ChBoxInfoToPlt ? "StepInfo:true" : "StepInfo:false") +
           (s.ChBoxExplodeArc ? " Arcs:lines" : " Arcs:Arc") +
           (s.ChBoxOnlyOne ? " OneFile:true" : " OneFile:false") +
           " Steps/mm X:" + HPOutputCtl.EditXscale + " Steps/mm Y:" + HPOutputCtl.EditYscale);
}
