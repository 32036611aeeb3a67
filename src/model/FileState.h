// What a drawing file brings with it besides its entities and operations: the file's identity
// (name and folder) and the sections a load takes over (settings, layers, tools, text styles).
// The undo snapshot of a command that opens a file keeps it, so that UNDO brings back the
// previous drawing whole.
#pragma once

#include "model/Global.h"
#include "model/TextParams.h"

#include <memory>

struct TFileState {
    TGlobRec Glob;
    ParText TextStyle;
    ParText DimTextStyle;
};

std::shared_ptr<const TFileState> CaptureFileState();
// Puts the state back; the run's own state (program folder, view window, tool library and tool
// types, highlight and edit tables) stays as it is now.
void RestoreFileState(const TFileState& State);
