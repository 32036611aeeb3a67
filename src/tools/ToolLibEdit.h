// Library tools as the tool dialog opens and saves them: finding the library tool of a layer
// tool, adding and overwriting library entries, and the materials of an entry, which are always
// found by their MID (never by position: a tool may list its materials in any order).
#pragma once

#include "tools/ToolRec.h"

#include <vector>

// Position of the material with MID Mid in the list; -1 when none has it.
int MaterialIndexOfMID(const std::vector<TMaterial>& List, int Mid);
// The job's material (the entry of Glob.Material whose MID is Glob.MID); null when none.
const TMaterial* JobMaterial();

// The first library tool matching the tool of layer La of ToolCopy: by TID (never for TID -1),
// or by name, numbers, type and geometry. Index := its position, -1 when none.
bool FindLibTool(int La, bool ByTID, int& Index);
// The highest TID of the library tools; -1 for an empty library.
int MaxLibTID();
// Layer La's tool of ToolCopy as a new library tool with TID MaxLibTID + 1 (set in ToolCopy too);
// its material list follows library tool Source's materials (their MIDs and names), or holds the
// job's material alone for Source -1.
void SaveAsNewLibTool(int La, int Source);
// Layer La's tool over library tool Index.
void OverwriteLibTool(int La, int Index);
// Library entry N := layer La's tool of ToolCopy, its cutting data into the entry's material of
// the job's MID, which is appended when the entry has none.
void CopyToolToLib(int N, int La);
// Appends a copy of the job's material to library tool Index (nothing when the job's MID names no
// material or the tool has it already).
void AddMaterialToLibTool(int Index);
