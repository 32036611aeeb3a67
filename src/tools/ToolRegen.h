// Making a layer tool out of a tool library entry, for the tool choices of the tool and
// operation dialogs and for the regeneration that follows a tool change.
#pragma once

#include "tools/ToolRec.h"

// T := the tool of library entry N (every field, its pass table included) with the cutting
// data of the job's material (slot Glob.MID of the entry). An entry or material slot that does
// not exist leaves T as it was (logged).
void LibToolToRecord(int N, TTool& T);
