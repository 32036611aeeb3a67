/*
 * Turns the library in Glob into the pick dialog's rows: a tool passes the type filter first, then
 * gives a row for each of its materials with the job's MID.
 */
#include "tools/ToolLibPick.h"

#include "model/Global.h"
#include "model/TypedInput.h"

// Starts with the flags false, so before ResetLibPick runs no tool of type 0 to 25 is listed.
std::array<bool, PickTypeCount> PickTypeFilter{};
int PickedLibTool = -1;

namespace {

bool TypeListed(int type) {
    return type < 0 || type >= PickTypeCount || PickTypeFilter[static_cast<std::size_t>(type)];
}

} // namespace

std::vector<TPickRow> LibPickRows() {
    std::vector<TPickRow> rows;
    for (std::size_t i = 0; i < Glob.ToolLib.size(); ++i) {
        const TToolLib& lib = Glob.ToolLib[i];
        const TTool& t = lib.Tool;
        if (!TypeListed(t.ToolType)) {
            continue;
        }
        for (const TMaterial& m : lib.Material) {
            // The search goes on after a match: a tool holding the MID twice gives two rows with
            // the same LibTool.
            if (m.MID != Glob.MID) {
                continue;
            }
            rows.push_back({static_cast<int>(i), t.JmNastroje + " T#=" + std::to_string(t.Tnum) +
                                                     " D#=" + std::to_string(t.Dnum) +
                                                     " Dia=" + FloatTrimmed(t.SpodniPrumer) +
                                                     " L=" + FloatTrimmed(t.DelkaBritu)});
        }
    }
    return rows;
}

void ResetLibPick() {
    PickTypeFilter.fill(true);
    PickedLibTool = -1;
}
