// The walk of a writer over the drawing: dispatch of an entity to the object writer of its
// kind, groups recursively and texts as their outlines.
#pragma once

#include "output/OutRun.h"

// The object writers of one writer family, by entity kind.
struct TObjectWriters {
    void (*Point)(TOutRun& Run, Adresa Adr, int Pass);
    void (*Pline)(TOutRun& Run, Adresa Adr, int Pass);
    void (*Space)(TOutRun& Run, Adresa Adr, int Pass);
};
// The writers shared by the G-code and the Sinumerik dialects.
extern const TObjectWriters SharedObjectWriters;

// Writes the entity by its kind (points, polylines, groups, texts, 3-D polylines); other kinds
// are passed over. Each object writer writes only entities of the current layer.
void WriteObject(TOutRun& Run, Adresa Adr, int Pass, const TObjectWriters& W = SharedObjectWriters);
// Every top-level entity of the drawing (only the selected ones unless All).
void WriteDrawing(TOutRun& Run, bool All, int Pass, const TObjectWriters& W = SharedObjectWriters);
