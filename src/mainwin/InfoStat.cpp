/*
 * Counts the selected entities, formats the figures of the selection box and passes a request for
 * the dialog on through a hook, all without touching a widget. The dialog places its row labels
 * with the same row mapping that the counting uses, so labels and counts stay in step.
 */
#include "mainwin/InfoStat.h"

#include "model/TypedInput.h"

namespace {
constexpr int FirstSpecialLayer = 65;
constexpr int LastLayer = 68;
constexpr int SpecialRows = 4;
constexpr int OrigRow = 4;
} // namespace

int InfoRowIndex(int Layer) {
    if (Layer == 0) {
        return OrigRow;
    }
    if (Layer >= FirstSpecialLayer && Layer <= LastLayer) {
        return Layer - FirstSpecialLayer + 1;
    }
    if (Layer >= 1 && Layer < FirstSpecialLayer) {
        return Layer + SpecialRows;
    }
    return 0;
}

TInfoCounts CountSelected(Adresa First) {
    TInfoCounts c;
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if ((a->Flags & FlagSelected) == 0) {
            continue;
        }
        // Groups are taken before the layer is looked at, so one on a layer without a row still
        // counts.
        if (a->Kind == ekGroup) {
            ++c.Groups;
            continue;
        }
        const int row = InfoRowIndex(a->Layer);
        if (a->Kind < ekPoint || a->Kind > ekSpace || row == 0) {
            continue; // the sort's placeholders and unknown layers have no cell
        }
        ++c.PerLayer[static_cast<std::size_t>(a->Kind - 1)][static_cast<std::size_t>(row - 1)];
    }
    return c;
}

// A box from 10 to 30 in x gives 10, 20, 30 and 20 down the X column.
std::array<std::array<std::string, 2>, 4> SelectionBoxTexts(const Osy& Min, const Osy& Max) {
    const auto text = [](Extended v) {
        std::string s;
        FloatToTrimText(v, s);
        return s;
    };
    return {{{text(Min.x), text(Min.y)},
             {text((Min.x + Max.x) / 2), text((Min.y + Max.y) / 2)},
             {text(Max.x), text(Max.y)},
             {text(Max.x - Min.x), text(Max.y - Min.y)}}};
}

TInfoDialogForm& InfoDialogForm() {
    static TInfoDialogForm form;
    return form;
}

void ShowSelectionInfo() {
    // Calling an empty std::function would throw.
    if (InfoDialogForm().Show) {
        InfoDialogForm().Show();
    }
}
