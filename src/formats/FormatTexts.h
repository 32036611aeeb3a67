// The built-in texts of the drawing-file readers that the message table does not hold.
#pragma once

// Shown once at the end of a DXF import that met an entity in a tilted plane: it was taken as
// its own plane shows it.
constexpr const char* MsgDxfTilted =
    "Některé objekty DXF ležely v naklopené rovině, byly načteny naplocho ve své rovině";
// Shown once at the end of a DXF import that stopped at the entity limit; the count follows.
constexpr const char* MsgDxfLimit = "Výkres DXF je příliš velký, načteno jen prvních objektů: ";
