// What the pocket and the surfacing drivers share: the check of the selected geometry with the
// join and close questions, the orientation of the island groups, the operation's
// sub-operations, and the end of a run.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The geometry check of a fill run on the working list. With CheckOpen: open polylines are
// offered a join (and then a close, which closes the working copies and the sources alike);
// self-crossing and mutually crossing polylines fill the error list. False when the run stops
// (a refused join frees the working list; the error list, when it holds lines, is shown at the
// run's end).
bool CheckFillGeometry(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                       Adresa& DataEnd);

// Nests the working list into island groups on La and orients each: the outer contour counter-
// clockwise for climb milling, clockwise otherwise, the islands the other way.
void NestAndOrient(Adresa& First, Adresa& Last, std::uint8_t La, bool Climb);

// Slot Master + Offset as the sub-operation of Master of that type, name and layer, its child
// list emptied; a slot held by another operation gets one inserted before it. -1 when the list
// has no room.
int PrepareSubOp(int Master, int Offset, int OpType, const std::string& Name, int La);

// Deletes the toolpaths of Master's sub-operations (highest number first), then its own.
void DeleteOpPaths(int Master);

// A new operation needs Slots free slots from CamCnt on; false after the full-list message.
bool SlotsFree(int Slots);

// Links the selected entities of the drawing as sources of operation OpNum (a text's outline
// as the text it was exploded from).
void LinkSelectedSources(int OpNum);

// The end of a fill run: the error list shown (status 2) or, after a completed run, status 0;
// the non-group entities of layer 68 moved to the end of the drawing; a completed new operation
// counted.
void FinishFillRun(bool Result, bool Stop, bool NewOp);

struct TFillCounters;
// Adds the counters the last thin-error or rest fill left to the run's totals.
void AddFillCounters(TFillCounters& Totals);
// The pocket report with the failed groups and the totals of a run.
void ShowFillReport(int Failed, const TFillCounters& Totals);

// The layer of a new operation's tool, 1..64.
int NewOpLayer();

// The steps in which a pocket and a surfacing run differ. Params reads the run's parameters
// (from the stored operation in regeneration, else from the dialog) and checks them against the
// tools, adding every failure to Errors; Generate records the operation and fills the groups of
// the working list, returning the layer they go to and the climb setting through Prepare.
struct TFillRunSteps {
    const char* What = "";      // "pocket" or "surface", for the log lines
    const char* NoObjects = ""; // the log line of an empty working list
    int Slots = 1;              // slots a new operation takes with its sub-operations
    std::function<void()> ChooseLayers;
    std::function<int()> ShowDialog;
    std::function<void(std::vector<std::string>& Errors)> Params;
    std::function<void(std::uint8_t& La, bool& Climb)> Prepare;
    std::function<void(Adresa Groups)> Generate;
};

// The frame of a pocket or surfacing run: the operation slot, the geometry check, the dialog,
// the parameters, the nesting and orientation, the sources or the old paths, the generation
// and the end. The result as CreatePocketToolpath has it.
bool RunFillOperation(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                      Adresa& DataEnd, const TFillRunSteps& Steps);
