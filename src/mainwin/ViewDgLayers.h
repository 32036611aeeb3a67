// The layer dialog's three buttons that restructure the tool layers at once: delete a layer,
// insert an empty one, swap two. Entities, tools and the operations that use them move together;
// the undo ring is emptied, as its snapshots hold the old layers.
#pragma once

#include <string>

// The tool layer an answer names: "T1".."T64" in either case, exactly; 0 for anything else
// (blanks, a leading zero, no letter, out of range, empty).
int LayerOfAnswer(const std::string& answer);

void DeleteToolLayer();
void InsertToolLayer();
void SwapToolLayers();
