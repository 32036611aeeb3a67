// The repair of tool names of old drawing files, whose tool name may begin with its tool and
// correction numbers ("T12D3 Fréza"); the TOOLS reader calls it for every packed tool line.
#pragma once

#include "tools/ToolRec.h"

#include <string>

// For the tool Tool (read from a TOOLS section into whichever table it fills): when its Tnum and
// Dnum both lie in 1..64 nothing changes. Otherwise a name "T" digits "D" digits rest sets Tnum and
// Dnum from the digits and becomes rest plus one blank, at most 24 characters; true then. A name
// "T" digits without the D part sets only Tnum and returns false.
bool SplitToolName(TTool& Tool, std::string& Name);
// The same for tool layer Layer (1..64) of Glob.Tool.
bool SplitToolName(int Layer, std::string& Name);
