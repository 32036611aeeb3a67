/*
 * Walks the drawing's top-level entities and hands each one to the function for its kind in the
 * given table, so the same walk serves different writers. Groups come back through WriteObject,
 * which follows nested groups to any depth.
 */
#include "output/OutWalk.h"

#include "model/Global.h"
#include "model/UniText.h"
#include "output/UniOutPline.h"
#include "output/UniOutPoint.h"
#include "output/UniOutSpace.h"

const TObjectWriters SharedObjectWriters = {WritePoint, WritePline, WritePline3D};

namespace {

// Neither the group's layer nor its members' selection is tested: a selected group is written with
// all its members, and the object writers sort out the layers.
void WriteGroup(TOutRun& Run, Adresa Adr, int Pass, const TObjectWriters& W) {
    for (Adresa a = AsGroup(Adr)->First; a != nullptr; a = a->Next) {
        WriteObject(Run, a, Pass, W);
    }
}

// The text's outlines, made for the writing and freed after it; the text stays as it is.
void WriteText(TOutRun& Run, Adresa Adr, int Pass, const TObjectWriters& W) {
    // Tested before the outlines are made, so a text is not exploded for layers it does not lie
    // on.
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnText::Explode(Adr, false, first, last);
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline) {
            W.Pline(Run, a, Pass);
        }
    }
    ListFree(first, last);
}

} // namespace

void WriteObject(TOutRun& Run, Adresa Adr, int Pass, const TObjectWriters& W) {
    switch (Adr->Kind) {
    case ekPoint:
        W.Point(Run, Adr, Pass);
        break;
    case ekPline:
        W.Pline(Run, Adr, Pass);
        break;
    case ekGroup:
        WriteGroup(Run, Adr, Pass, W);
        break;
    case ekText:
        WriteText(Run, Adr, Pass, W);
        break;
    case ekSpace:
        W.Space(Run, Adr, Pass);
        break;
    default:
        break;
    }
}

void WriteDrawing(TOutRun& Run, bool All, int Pass, const TObjectWriters& W) {
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (All || (a->Flags & FlagSelected) != 0) {
            WriteObject(Run, a, Pass, W);
        }
    }
}
