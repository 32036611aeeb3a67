// The undo ring: a snapshot of the drawing and the operation list at the start of every undoable
// command, and the UNDO command that puts the newest one back.
#pragma once

#include "cam/OpSnapshot.h"

#include <array>
#include <string>

// Slots 0..100; Glob.MaxUndo of them are in use.
constexpr int UndoSlotCount = 101;

// The ring, kept beside TMainVars (which holds its UndoIndex and UndoCount) because a slot holds
// a whole operation list.
extern std::array<UndoRec, UndoSlotCount> UndoTab;

// The slots in use: Glob.MaxUndo kept to 1..UndoSlotCount, so that no setting reaches outside
// the ring.
int UndoSlotsInUse();

// Empties every slot, sets UndoIndex and UndoCount to 0 and disables the undo menu item.
void ClearUndoTab();
// Run by the dispatcher before the first step of an undoable command, Command[0] already set.
void TakeUndoSnapshot();
// UNDO: restores the newest snapshot; finishes in one call.
void ComUndo();

// The undo menu caption for a command keyword: the undo word and the user name of the command
// among the table's slots 1..lastSlot; a keyword not among them is shown as it is.
std::string UndoCaption(const std::string& keyword, int lastSlot);
