/*
 * Carries the links between drawing entities and CAM operations through an edit. A command fills
 * the shared table in Glob with ClearEditTable and AddEditEntry, RelinkEditedOps rewrites the
 * operations from it and collects a queue, and SolveEditedOps settles that queue at the end.
 * QueueMovedEntity needs no table, as its entity keeps its address.
 */
#include "commands/EditRelink.h"

#include "commands/CamCmds.h"
#include "commands/Dispatcher.h"
#include "model/Global.h"

#include <utility>

namespace {

void MarkPathsEdited(int opNum, const TOpsArray& queue) {
    // The status is withheld only when both hold: the operation is already in the queue at this
    // moment and AutoRegen is on.
    if (!(IsInIntArray(opNum, queue) && Glob.AutoRegen)) {
        TOpList.Cam[opNum].Status = OpStatusPathsEdited;
    }
}

} // namespace

void ClearEditTable() {
    Glob.OpEditAdr.clear();
    Glob.OpEditAdrCnt = 0;
}

TEditAdr& AddEditEntry(Adresa orig, Adresa temp, std::vector<Adresa> news) {
    // The table's length follows its count; entries a cancelled command left beyond it go.
    Glob.OpEditAdr.resize(static_cast<std::size_t>(std::max(Glob.OpEditAdrCnt, 0)));
    Glob.OpEditAdr.push_back({orig, temp, std::move(news)});
    Glob.OpEditAdrCnt = static_cast<int>(Glob.OpEditAdr.size());
    return Glob.OpEditAdr.back();
}

void RelinkEditedOps(TRelinkMode mode, bool markPaths, TOpsArray& queue, const TQueueOp& enqueue) {
    // The smaller of the two numbers bounds the walk, so a count and a table that disagree cannot
    // lead past the table's end.
    const int count = std::min<int>(Glob.OpEditAdrCnt, static_cast<int>(Glob.OpEditAdr.size()));
    const TCamLinkIndex index;
    TOpMarks marks{};
    for (int i = 0; i < count; ++i) {
        const TEditAdr& e = Glob.OpEditAdr[static_cast<std::size_t>(i)];
        AdrInCamOps(e.Orig, marks);
        for (int j = 0; j < TOpList.CamCnt; ++j) {
            if (marks[j] == MarkParent) {
                if (mode != TRelinkMode::Add) {
                    // Removing comes before adding: RelinkMovedRecords names a record as its own
                    // replacement, and this order puts it last.
                    CamOpRemoveParent(e.Orig, j);
                }
                for (Adresa n : e.New) {
                    CamOpAddParent(n, j);
                }
                enqueue(j, queue);
            } else if (marks[j] == MarkChild) {
                if (mode == TRelinkMode::Replace) {
                    CamOpRemoveChild(e.Orig, j);
                }
                for (Adresa n : e.New) {
                    CamOpAddChild(n, j);
                }
                if (markPaths) {
                    MarkPathsEdited(j, queue);
                }
            }
        }
    }
}

void RelinkMovedRecords() {
    TOpsArray none;
    RelinkEditedOps(TRelinkMode::Replace, false, none, [](int, TOpsArray&) {});
}

void QueueMovedEntity(Adresa adr, bool markPaths, TOpsArray& queue) {
    TOpMarks marks{};
    AdrInCamOps(adr, marks);
    for (int j = 0; j < TOpList.CamCnt; ++j) {
        if (marks[j] == MarkParent) {
            AddCamOpToRegen(j, queue);
        } else if (marks[j] == MarkChild && markPaths) {
            MarkPathsEdited(j, queue);
        }
    }
}

TRegenOp& EditRegenHook() {
    static TRegenOp hook = RegenOpByNum;
    return hook;
}

void SolveEditedOps(const TOpsArray& queue) {
    SolveCamOpRegen(queue, EditRegenHook());
    RefreshPanel(PanelHooks().CamOpsToPanel);
}
