// What the generators, writers and dialogs ask of a layer tool: its radius at a depth, its
// deepest pass, its pass table built for a depth, and whether two tools differ in what shapes a
// toolpath. The tool dialog forwards its methods of these names here.
#pragma once

#include "tools/ToolRec.h"

#include <cstdint>

// Hloubka value of ToolDistLa that means "at the deepest pass".
constexpr Extended DeepestPassDepth = -1.0L;

// Dist := distance of the tool axis from the cut outline at depth Hloubka (the deepest pass for
// exactly -1.0) for the tool of layer Num. False for a layer outside 1..64, a tool without a pass
// in use when asked for the deepest one, or a ToolType that names no mill type.
bool ToolDistLa(int Num, Extended& Dist, Extended Hloubka, bool TmpCopy);

// MaxDepth := depth of the deepest pass in use (0 when none); false when there is none.
bool MaxDepth(std::uint8_t La, Extended& MaxDepth, bool TmpCopy);

// Rebuilds the pass table of layer La for the total depth Depth from the material's Ap; leaves
// it as it was when the depth needs more than 255 passes.
void DepthToTool(Extended Depth, std::uint8_t La, bool TmpCopy);

// False (after its log line and message) when a pass of ToolCopy[La] cuts deeper than the
// cutting edge is long.
bool CheckToolPasses(int La);

// The feed a plunge of pass Pass (1..255) of an object of kind Kind (TPlungeKind) is written with,
// in the stored feed unit: the pass's Zapich, or for exactly -1 the plunge settings of the kind,
// either FeedPct percent of the pass's Posuv (FeedPercent) or FeedTime.
Extended PlungeFeed(const TTool& Tool, int Pass, int Kind);

bool CompareTool(const TTool& La1, const TTool& La2);
bool ComparePlunge(const TPlungeObjects& Pl1, const TPlungeObjects& Pl2);
bool CompareDepth(const TTool& Dp1, const TTool& Dp2);
