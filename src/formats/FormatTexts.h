// The built-in texts of the drawing-file readers that the message table does not hold.
#pragma once

// Shown once at the end of a DXF import that met an entity in a tilted plane: it was taken as
// its own plane shows it.
constexpr const char* MsgDxfTilted =
    "Některé objekty DXF ležely v naklopené rovině, byly načteny naplocho ve své rovině";
// Shown once at the end of a DXF import that stopped at the entity limit; the count follows.
constexpr const char* MsgDxfLimit = "Výkres DXF je příliš velký, načteno jen prvních objektů: ";
// Shown once at the end of a DXF import that passed over entity types it does not read (a
// SPLINE, an ELLIPSE, a HATCH ...); their names follow.
constexpr const char* MsgDxfSkipped = "Tyto objekty DXF se nenačítají a ve výkresu chybí: ";
// Shown at the end of a DXF import of a drawing whose declared units are not millimetres: its
// numbers are taken as millimetres all the same; the unit follows.
constexpr const char* MsgDxfUnits =
    "Souřadnice výkresu DXF byly načteny jako milimetry, výkres je v jednotkách ";
// Shown when a DXF file to import is in the binary form, which the import does not read.
constexpr const char* MsgDxfBinary =
    "Binární DXF se nenačítá, výkres je třeba uložit jako textové DXF (ASCII)";
// Shown once at the end of an HPGL import that passed over drawing commands it does not read
// (circles, rectangles, wedges, labels ...); their mnemonics follow.
constexpr const char* MsgHpglNotRead = "Tyto příkazy HPGL se nenačítají a ve výkresu chybí: ";
