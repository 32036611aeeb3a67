// What the tool and material library dialog does beside its controls: the working copies and
// their commit, the tree of the library in its two views, where each page's record lives, and
// the adding and deleting of tools and materials.
#pragma once

#include "tools/ToolRec.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The library dialog's working copy of Glob.Material (LibCopy, of Glob.ToolLib, is in ToolData).
extern std::vector<TMaterial> MatCopy;

constexpr int LibTypeFilterCount = 26;
using TLibTypeFilter = std::array<bool, LibTypeFilterCount>;

enum TLibView : std::uint8_t { lvToolMat, lvMatTool };

// Page kinds of the tree's nodes.
enum TLibPage : int {
    lpNone = -1,
    lpTool,   // a library tool: geometry
    lpGeo,    // "Geometrie"
    lpTech,   // a material, "Řezné pod.", "Výchozí hodnoty": cutting data
    lpPlunge, // "Zápich"
    lpOuts,   // "Výstupy"
    lpNewTool,
    lpAddMat,
    lpNewMat,
};

// One node of the tree, parents before their children.
struct TLibNode {
    std::string Caption;
    int Depth = 0; // 0 for a root
    int Tool = -1; // index into LibCopy
    int Mat = -1;  // the tool's material (tool view), the entry of MatCopy (material view)
    int Page = lpNone;
    int Image = 0;
    int SelImage = 0;
};

// The nodes of FillLibList for a view, over LibCopy and MatCopy; a tool is listed when the
// filter flag of its type is set (a type beyond the filter is always listed).
void BuildLibNodes(int View, const TLibTypeFilter& Filter, std::vector<TLibNode>& Nodes);

struct TLibSelection {
    int Tool = -1;
    int Mat = -1;
    int Page = lpNone;
    int Plunge = -1;
};

// "Tool-Mat Par:Geo TID:0 MID:0 PID:0" and the like, for the log lines.
std::string LibStateText(int View, const TLibSelection& Sel);

// The highest TID in LibCopy and the highest MID in MatCopy; -1 for an empty list.
int MaxLibToolTID();
int MaxLibMatMID();

// FormShow: the working copies made from Glob; OK: Glob takes them.
void MakeLibCopies();
void CommitLibCopies();

// The material record a page shows for (Tool, Mat, View): in the tool view material Mat of tool
// Tool; in the material view entry Mat of MatCopy, or with a tool, that tool's material of the
// same MID (so that a tool's own cutting data are what its nodes show). Null when none.
TMaterial* LibPageMaterial(int Tool, int Mat, int View);
// The index of that record in the tool's material list; -1 without a tool or when none.
int LibToolMaterialIndex(int Tool, int Mat, int View);

enum class TLibMatPick { Added, NotChosen, AlreadyThere };
// The material picker's choice Choice (index into MatCopy) for library tool Tool: a copy of it
// is appended unless the tool has a material of that name already (compared after UpperAscii).
TLibMatPick AddLibMaterialToTool(int Tool, int Choice);

enum class TLibNameCheck { Ok, Empty, Taken };
// A new material's name: not empty and not that of an entry of MatCopy (after UpperAscii).
TLibNameCheck CheckNewMaterialName(const std::string& Name);
// The MID of a new material: MaxLibMatMID + 1, at least 1.
int NewLibMaterialMID();

// A new library tool appended to LibCopy from the geometry Geo, with Materials and the TID
// highest + 1 (the new entry's own 0 counting); its index.
int AppendLibTool(const TTool& Geo, const std::vector<TMaterial>& Materials);

// The name an export writes: Chosen with Ext ("plun") appended when it has no extension; false
// when it has another one (compared in lower case).
bool LibExportFileName(const std::string& Chosen, const std::string& Ext, std::string& File);

// Deleting: a tool with its materials; one material of a tool; a material of MatCopy with
// every tool material of its name (after UpperAscii).
void DeleteLibTool(int Tool);
void DeleteLibToolMaterial(int Tool, int Mat);
void DeleteLibMaterialEverywhere(int Mat);
