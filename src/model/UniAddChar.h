// Adding a character drawn in the drawing to the user font: the polylines of the Orig layer
// become a shape definition appended to FONT/Font.shp, which is then reloaded.
#pragma once

namespace UniAddChar {

constexpr const char* UserFontFolder = "FONT";
constexpr const char* UserFontFile = "Font.shp";

// Appends the definition of character Code (1..255) built from the polylines of layer 68 of
// the drawing list (the drawing's origin is the character's start, 1 mm one shape unit, 0.1 mm
// the resolution; the last point on layer 68 is where the pen stops, else the origin) to the
// user font, creating the file with its font header when it does not exist, and reloads the
// font. A code outside 1..255 or a character too large for one shape is refused with a
// message, as is a file that cannot be read or written; the file is then left as it was.
bool AddCharToFont(int Code);

} // namespace UniAddChar
