// The fuzz entry points, one per reader and per kernel routine; each takes any bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Readers: "ComSet.cfg", "ToolLib.mlf", "TTypeDef.mtf", an SHP font's source, and compiled
// shape bytes run by the shape interpreter.
int ComSetFile(const std::uint8_t* Data, std::size_t Size);
int ToolLibraryFile(const std::uint8_t* Data, std::size_t Size);
int ToolTypeFile(const std::uint8_t* Data, std::size_t Size);
int ShpSource(const std::uint8_t* Data, std::size_t Size);
int ShapeBytes(const std::uint8_t* Data, std::size_t Size);

// Files imported into an empty drawing (the plotter and PostScript readers take their options
// from the first byte), the drawing file written and read back, and the language file.
int DxfFile(const std::uint8_t* Data, std::size_t Size);
// A Formica PCB layout, its traces outlined.
int FormicaFile(const std::uint8_t* Data, std::size_t Size);
int HpglFile(const std::uint8_t* Data, std::size_t Size);
int EpsFile(const std::uint8_t* Data, std::size_t Size);
int GcodeFile(const std::uint8_t* Data, std::size_t Size);
int DrillFile(const std::uint8_t* Data, std::size_t Size);
int MdfFile(const std::uint8_t* Data, std::size_t Size);
// The clipboard's text pasted into a list of its own.
int ClipText(const std::uint8_t* Data, std::size_t Size);
int LanguageFile(const std::uint8_t* Data, std::size_t Size);

// Typed numbers and points, and the number text of the files.
int TypedNumbers(const std::uint8_t* Data, std::size_t Size);

// Geometry on segments and polylines decoded from the bytes.
int SegmentIntersections(const std::uint8_t* Data, std::size_t Size);
int PlineClosure(const std::uint8_t* Data, std::size_t Size);
int PlineOffset(const std::uint8_t* Data, std::size_t Size);
int PlineFillet(const std::uint8_t* Data, std::size_t Size);
int PlineDivide(const std::uint8_t* Data, std::size_t Size);
int PlineTrunc(const std::uint8_t* Data, std::size_t Size);
int PlineTrim(const std::uint8_t* Data, std::size_t Size);

} // namespace Fuzz
