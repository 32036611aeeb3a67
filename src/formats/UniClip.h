// The clipboard text of drawing entities: the base point line, then the entity blocks of the
// drawing file between "OBJECTS" and "ENDOBJECTS", without operation links.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <string>
#include <vector>

// Appends "OBJECTS", the blocks of the drawing's (selected) top-level entities and "ENDOBJECTS"
// to Memo, lines ending in CR LF. With Cut the written entities are then erased from the drawing
// as DELETE erases them, so that no operation keeps a link to them.
void ClipWriteObjects(std::string& Memo, bool Cut, bool SelectedOnly);
// Reads the text's entities into StartAdr/EndAdr (which the caller gives empty) and moves them
// by PastePoint minus the text's base point. A text whose first line holds no "BasePoint" gives
// nothing.
void ClipReadObjects(const std::string& Memo, const Osy& PastePoint, Adresa& StartAdr,
                     Adresa& EndAdr);

// The first line of the clipboard text.
std::string ClipBaseLine(const Osy& Base);
