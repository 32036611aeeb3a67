// What the library pick dialog lists: the library tools with cutting data for the job's
// material, filtered by tool type, and the tool picked last; kept for the whole run.
#pragma once

#include <array>
#include <string>
#include <vector>

constexpr int PickTypeCount = 26;
// A library tool is listed when the flag of its ToolType is set (a type outside the filter is
// always listed: no box can hide it).
extern std::array<bool, PickTypeCount> PickTypeFilter;
// The library tool of the row picked last (index into Glob.ToolLib); -1 before any pick.
extern int PickedLibTool;

struct TPickRow {
    int LibTool = -1;
    std::string Text;
};
// One row per library tool material of the job's MID that passes the filter, in library order.
std::vector<TPickRow> LibPickRows();

// All flags set and no tool picked: the start of a run.
void ResetLibPick();
