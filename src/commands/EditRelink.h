// The edit address table and the re-linking of CAM operations after an editing command: every
// command that moves, replaces or copies linked entities keeps the operations' sources and
// toolpaths true through here and tells the operation list which operations are out of date.
#pragma once

#include "cam/CamOp.h"
#include "cam/OpSnapshot.h"

#include <functional>
#include <vector>

enum class TRelinkMode {
    Replace, // Orig leaves the operation and its replacements join it
    Add,     // Orig stays and its replacements join it
    // As a source Orig leaves and its replacements join; as a toolpath it stays beside them
    // (OFFSET: the offset is a further path, the operation keeps its status).
    ReplaceSources,
};

// How an operation is queued for regeneration; AddCamOpToRegen unless a command keeps a queue of
// its own rules (COPY).
using TQueueOp = std::function<void(int opNum, TOpsArray& queue)>;

// Empties the edit address table before a step fills it.
void ClearEditTable();
// Appends the entry (orig, temp, news) and returns it.
TEditAdr& AddEditEntry(Adresa orig, Adresa temp, std::vector<Adresa> news);

// Walks entries 0..OpEditAdrCnt-1 of the table in order: each operation holding the entry's
// Orig as a source gets its New addresses as sources (Orig removed first in Replace mode) and is
// queued; each holding it as a toolpath gets them as toolpaths and, with markPaths, the status
// "paths edited" unless it is queued and AutoRegen will regenerate it.
void RelinkEditedOps(TRelinkMode mode, bool markPaths, TOpsArray& queue,
                     const TQueueOp& enqueue = AddCamOpToRegen);

// The table's entries are records that only moved within the drawing list, each as (record,
// [record]): each now stands last among the sources or toolpaths of its operations; nothing is
// queued and no status changes.
void RelinkMovedRecords();

// The rules of the commands that move entities in place: the operations that hold adr as a
// source are queued; with markPaths those that hold it as a toolpath get "paths edited" unless
// queued under AutoRegen.
void QueueMovedEntity(Adresa adr, bool markPaths, TOpsArray& queue);

// The end of an editing step: the queued operations are marked or regenerated (through
// EditRegenHook) and the operations panel is refreshed.
void SolveEditedOps(const TOpsArray& queue);

// What regenerating one operation means after an edit under AutoRegen: RegenOpByNum, unless a
// test puts its own here.
TRegenOp& EditRegenHook();
