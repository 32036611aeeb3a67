// Undo snapshots of the operation list beside their copy of the drawing, with the operations'
// links moved to the copies, and the list of operations to regenerate after an edit.
#pragma once

#include "cam/CamOp.h"
#include "model/FileState.h"
#include "model/Global.h"

#include <functional>
#include <string>

// One slot of the undo ring: a copy of the drawing list, the command's name (empty: slot not
// used) and the operation list whose links point at the entities of that copy.
struct UndoRec {
    Adresa StartUndo = nullptr;
    Adresa EndUndo = nullptr;
    std::string Jmeno;
    TOpListRec Ops;
    // Set for the commands that open a file: the file identity and sections before them.
    std::shared_ptr<const TFileState> File;
};

// Prepares the slot's snapshot: full-sized link lists, every record cleared, counts 0.
void InitUndoCamOps(UndoRec& slot);
// Copy the counts and all records with their link lists between the live list and the slot;
// Index, LastLa, LastTID, LastHintIndex and the Cad records stay where they are.
void CamOpsToUndo(UndoRec& slot);
void UndoToCamOps(const UndoRec& slot);
// Empties the slot's snapshot and releases its link lists.
void ClearUndoCamOps(UndoRec& slot);
// Frees the slot's drawing copy and empties its name and snapshot counts.
void ClearUndoSlot(UndoRec& slot);

void AdrInUndoCamOps(Adresa adr, const UndoRec& slot, TOpMarks& marks);
// First position of adr in the snapshot's parents (children) of operation opNum; 0 when absent.
int UndoCamOpParentIndex(Adresa adr, int opNum, const UndoRec& slot);
int UndoCamOpChildIndex(Adresa adr, int opNum, const UndoRec& slot);

// The snapshot at the start of an undoable command: the slot gets the operation list and a copy
// of the drawing, every link (group members' included) moved to the copied entity; the copy is
// made of the records of the slot's old one where they fit, the rest of the old one is freed.
// slotId is the slot's number in the ring, for the log.
void DrawingToUndo(UndoRec& slot, int slotId);
// UNDO's restore: frees the drawing, puts back the slot's operation list and appends a copy of
// the slot's drawing, every link moved to the new entities. The slot keeps its own copy.
void UndoToDrawing(const UndoRec& slot, int slotId);

// Appends opNum unless it is queued already or names a sub-operation.
void AddCamOpToRegen(int opNum, TOpsArray& list);
bool IsInIntArray(int value, const TOpsArray& list);

// Regenerates one operation, or deletes it when it has no sources left.
using TRegenOp = std::function<void(int opNum)>;
// After an edit of their sources: marks the listed operations not current, or with AutoRegen
// regenerates them through regenOpByNum. Nothing happens while a new operation is generated.
void SolveCamOpRegen(const TOpsArray& list, const TRegenOp& regenOpByNum);
