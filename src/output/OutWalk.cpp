#include "output/OutWalk.h"

#include "model/Global.h"
#include "model/UniText.h"
#include "output/UniOutPline.h"
#include "output/UniOutPoint.h"
#include "output/UniOutSpace.h"

namespace {

void WriteGroup(TOutRun& Run, Adresa Adr, int Pass) {
    for (Adresa a = AsGroup(Adr)->First; a != nullptr; a = a->Next) {
        WriteObject(Run, a, Pass);
    }
}

// The text's outlines, made for the writing and freed after it; the text stays as it is.
void WriteText(TOutRun& Run, Adresa Adr, int Pass) {
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnText::Explode(Adr, false, first, last);
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline) {
            WritePline(Run, a, Pass);
        }
    }
    ListFree(first, last);
}

} // namespace

void WriteObject(TOutRun& Run, Adresa Adr, int Pass) {
    switch (Adr->Kind) {
    case ekPoint:
        WritePoint(Run, Adr, Pass);
        break;
    case ekPline:
        WritePline(Run, Adr, Pass);
        break;
    case ekGroup:
        WriteGroup(Run, Adr, Pass);
        break;
    case ekText:
        WriteText(Run, Adr, Pass);
        break;
    case ekSpace:
        WritePline3D(Run, Adr, Pass);
        break;
    default:
        break;
    }
}

void WriteDrawing(TOutRun& Run, bool All, int Pass) {
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (All || (a->Flags & FlagSelected) != 0) {
            WriteObject(Run, a, Pass);
        }
    }
}
