/*
 * Keeps undo snapshots in a ring: TakeUndoSnapshot writes at UndoIndex and steps forward, ComUndo
 * steps back and restores. UndoIndex is the slot written next, UndoCount the number of snapshots
 * that can still be undone. Once the ring is full, a new snapshot overwrites the oldest. Both
 * functions first pull the counters into range, as the setting may have changed in between.
 */
#include "commands/UndoRing.h"

#include "commands/ComTable.h"
#include "commands/Dispatcher.h"
#include "commands/FileCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"

#include <algorithm>

std::array<UndoRec, UndoSlotCount> UndoTab;

namespace {

// The ring's counters as the next step may use them: a MaxUndo lowered without clearing the
// ring must not leave UndoIndex beyond the slots in use.
void KeepCountersInRing() {
    // With 5 slots in use, index 7 becomes 0 and count 8 becomes 5.
    const int slots = UndoSlotsInUse();
    if (TMainVars.UndoIndex < 0 || TMainVars.UndoIndex >= slots) {
        TMainVars.UndoIndex = 0;
    }
    TMainVars.UndoCount = std::clamp(TMainVars.UndoCount, 0, slots);
}

// Commands whose work replaces the drawing's file identity and sections, not only its entities.
bool OpensFile(const std::string& keyword) {
    return keyword == "NEW" || keyword == "OPEN" || keyword == "IMPORT";
}

int PreviousSlot(int slot) {
    return slot == 0 ? UndoSlotsInUse() - 1 : slot - 1;
}

} // namespace

int UndoSlotsInUse() {
    // The lower bound of 1 also keeps PreviousSlot from returning -1.
    return std::clamp(Glob.MaxUndo, 1, UndoSlotCount);
}

std::string UndoCaption(const std::string& keyword, int lastSlot) {
    const int slot = FindComKeyword(keyword);
    if (slot == 0 || slot > lastSlot) {
        return StrUndo + keyword;
    }
    return StrUndo + Prikaz[static_cast<std::size_t>(slot)].User;
}

void ClearUndoTab() {
    // Goes through all slots, so those beyond a lowered MaxUndo are emptied too.
    for (UndoRec& slot : UndoTab) {
        ClearUndoSlot(slot);
        ClearUndoCamOps(slot);
    }
    TMainVars.UndoCount = 0;
    TMainVars.UndoIndex = 0;
    MainForm.UndoMnuEnabled = false;
}

void TakeUndoSnapshot() {
    KeepCountersInRing();
    const int s = TMainVars.UndoIndex;
    UndoRec& slot = UndoTab[static_cast<std::size_t>(s)];
    DrawingToUndo(slot, s);
    slot.Jmeno = TMainVars.Command[0];
    // Slots are reused: without the null, an older command's file state would be restored with
    // this drawing.
    slot.File = OpensFile(slot.Jmeno) ? CaptureFileState() : nullptr;
    TMainVars.UndoIndex = s + 1 == UndoSlotsInUse() ? 0 : s + 1;
    TMainVars.UndoCount = std::min(TMainVars.UndoCount + 1, UndoSlotsInUse());
    MainForm.UndoMnuEnabled = true;
    MainForm.UndoMnuCaption = UndoCaption(TMainVars.Command[0], ComSlotCount);
}

void ComUndo() {
    LogAdd("Sys:ComUndo Start");
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    KeepCountersInRing();
    if (TMainVars.UndoCount == 0) {
        LogAdd("Err:nothing to undo");
        LogAdd("Sys:ComUndo End");
        return;
    }
    // With index 3 and count 3, slot 2 is restored and both become 2; the caption then comes from
    // slot 1. The next snapshot overwrites slot 2.
    const int s = PreviousSlot(TMainVars.UndoIndex);
    TMainVars.UndoIndex = s;
    --TMainVars.UndoCount;
    const UndoRec& slot = UndoTab[static_cast<std::size_t>(s)];
    UndoToDrawing(slot, s);
    // The drawing's records were freed and replaced: a pick highlight must not name them.
    Glob.HighLightAdrArr.clear();
    if (slot.File) {
        RestoreFileState(*slot.File);
        FileIdentityChanged();
    }

    if (TMainVars.UndoCount > 0) {
        MainForm.UndoMnuEnabled = true;
        MainForm.UndoMnuCaption =
            UndoCaption(UndoTab[static_cast<std::size_t>(PreviousSlot(s))].Jmeno, ComBuiltInCount);
    } else {
        MainForm.UndoMnuEnabled = false;
        MainForm.UndoMnuCaption = StrUndo;
    }
    UnmarkSelectedRec(TMainVars.DataStart);
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd("Sys:ComUndo End");
}
