/*
 * Runs an export layer by layer: each shown layer that holds entities gets the family's tool block
 * and clamp zones, then the drawing is walked and its objects are meant to come back through
 * WriteFamilyObject to be checked and cut. The tool's Obrob picks the pass order: with CelyPruchod
 * the layer loop walks the drawing once per pass, otherwise each object runs all its passes
 * itself. CurLayer, CurDepth and PrevDepth in the run carry the position between these steps, so
 * they must be set before an object's moves are written. The file is written only after every
 * layer went through.
 */
#include "output/OutProgram.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "output/UniOutClamp.h"
#include "output/UniOutPline.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr int MsgPointUnderClamp = 37;
constexpr int MsgPlineUnderClamp = 38;
constexpr int MsgWrongToolOrClamp = 39;

std::string La(int la) {
    return "(La:" + std::to_string(la) + ")";
}

bool UnderClamp(const TOutRun& Run, Adresa Adr) {
    if (Adr->Kind == ekPoint) {
        return PointUnderClamp(Run, AsPoint(Adr)->P);
    }
    return Adr->Kind == ekPline ? PlineUnderClamp(Run, Adr) : SpaceUnderClamp(Run, Adr);
}

// CurDepth must hold FirstPassTop before the first call, as it becomes the PrevDepth of pass 1.
// Table depths count downwards and Z upwards, hence the minus: a rapid depth of 1 and passes of 2
// and 5 give the pairs -1/-2 and -2/-5.
void NextDepth(TOutRun& Run, const TTool& t, int k) {
    Run.PrevDepth = Run.CurDepth;
    Run.CurDepth = -t.Pruchod[k].Hloubka;
}

// Passes beyond what the family writes are a loss the user must hear of.
void ReportPassesBeyond(TOutRun& Run, const TTool& t, const TProgramFamily& F) {
    if (PassCount(t) <= F.MaxPasses) {
        return;
    }
    const std::string what = std::string(RefusePassesBeyond) + " " + std::to_string(F.MaxPasses) +
                             " " + La(Run.CurLayer);
    LogAdd("Err:Passes not written, " + what);
    Run.Refused.push_back(what);
}

} // namespace

int FamilyPassCount(const TTool& Tool, const TProgramFamily& F) {
    return std::min(PassCount(Tool), F.MaxPasses);
}

Osy WriteSpaceSegments(TOutRun& Run, const TSpaceRec& S, Extended StartZ) {
    TOutDialect& d = Run.Out;
    return ForEachSpaceSegment(
        Run, S, StartZ,
        [&d](const Osy& From, const Osy& To, Extended Z, Extended Alfa, bool Climbs) {
            // The height test comes first, so an arc that changes height goes as a straight move
            // too. The XY and arc words carry no Z, which is why StartZ must be the height the
            // tool really stands at.
            if (Climbs) {
                d.XYZ(false, {To.x, To.y, Z});
            } else if (IsStraight(Alfa)) {
                d.XY(false, To);
            } else {
                d.Arc(From, To, Alfa);
            }
        });
}

bool LayerToWrite(int Layer) {
    return Glob.TabLayer[static_cast<std::size_t>(Layer)].Show &&
           !LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(Layer));
}

TLayerResult WriteFamilyLayer(TOutRun& Run, bool All, const TProgramFamily& F,
                              const TObjectWriters& W) {
    const int la = Run.CurLayer;
    const TTool& t = Glob.Tool[la];
    F.ToolBlock(Run);
    // Zones depend on the layer's tool, so they are built anew for each layer. Whatever ToolBlock
    // has added by now goes unused after a Stop, because SaveFamilyProgram then writes no file.
    if (!BuildClampZones(Run, Run.CurLayer)) {
        LogAdd("Err:Wrong def. of tool or clamp " + La(la));
        TheUi().ShowMessage(F.WrongToolText != nullptr ? std::string(F.WrongToolText)
                                                       : Msg[MsgWrongToolOrClamp]);
        return TLayerResult::Stop;
    }
    ReportPassesBeyond(Run, t, F);
    if (t.Obrob == CelyPruchod) {
        const int n = FamilyPassCount(t, F);
        if (n == 0) {
            LogAdd("Err:No pass in layer " + La(la));
            Run.Refused.push_back(std::string(RefuseNoPass) + " " + La(la));
            return TLayerResult::Stop;
        }
        Run.CurDepth = FirstPassTop(t);
        for (int k = 1; k <= n; ++k) {
            // PassStart runs before NextDepth, so during the call CurDepth still holds the depth
            // of the pass before, or FirstPassTop at pass 1.
            F.PassStart(Run, k);
            NextDepth(Run, t, k);
            WriteDrawing(Run, All, k, W);
        }
    } else {
        // One walk is enough here: WriteFamilyObject loops over the passes and sets the depths for
        // each object.
        WriteDrawing(Run, All, 1, W);
    }
    F.LayerEnd(Run);
    return TLayerResult::Written;
}

void WriteFamilyObject(TOutRun& Run, Adresa Adr, int Pass, const TProgramFamily& F,
                       TObjectPass PassOf) {
    // The walk is repeated for each layer and goes into groups, whose members may lie on different
    // layers, so the object's own layer decides.
    if (Adr->Layer != Run.CurLayer) {
        return;
    }
    if (UnderClamp(Run, Adr)) {
        // A 3-D polyline shares the message of the flat one.
        TheUi().ShowMessage(Msg[Adr->Kind == ekPoint ? MsgPointUnderClamp : MsgPlineUnderClamp]);
        return;
    }
    if (!ObjectWithin(Adr, F.MaxCoordinate)) {
        RefuseObject(Run, Adr, RefuseBeyondNumbers);
        return;
    }
    if (const char* fault = FeedFault(Run, Adr, Pass)) {
        RefuseObject(Run, Adr, fault);
        return;
    }
    const TTool& t = Run.Tool();
    // Pass by pass, WriteFamilyLayer has already called PassStart and set the depths, so only the
    // moves of this one pass are left to write.
    if (t.Obrob == CelyPruchod) {
        PassOf(Run, Adr, Pass);
        return;
    }
    // Without a pass only this object is refused and the export goes on, whereas WriteFamilyLayer
    // stops the whole export when it works pass by pass.
    const int n = FamilyPassCount(t, F);
    if (n == 0) {
        LogAdd("Err:No pass in layer " + La(Run.CurLayer));
        Run.Refused.push_back(std::string(RefuseNoPass) + " (Adr:" + AdrText(Adr) +
                              ", La:" + std::to_string(Run.CurLayer) + ")");
        return;
    }
    // Set again for each object, because the one before left CurDepth at its last pass.
    Run.CurDepth = FirstPassTop(t);
    for (int k = 1; k <= n; ++k) {
        F.PassStart(Run, k);
        NextDepth(Run, t, k);
        PassOf(Run, Adr, k);
    }
}

bool WriteFamilyFile(const std::string& FileName, const std::string& Text,
                     const TProgramFamily& F) {
    return WriteProgramFile(FileName, Text, F.Name);
}

bool WriteProgramFile(const std::string& FileName, const std::string& Text,
                      const std::string& name) {
    const WriteResult r =
        WriteFileViaTemp(FileName, Utf8ToAnsi(Text), std::filesystem::path(Glob.ProgramDir));
    // A full disk is told apart first, since the plain failure test below would catch it too and
    // show the general message.
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED save " + name + ", not enough free disk space (" + FileName + ")");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save " + name);
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    }
    return static_cast<bool>(r);
}

void SaveFamilyProgram(const std::string& FileName, bool All, TOutRun& Run, std::string& Text,
                       const TProgramFamily& F, const TObjectWriters& W) {
    bool stopped = false;
    for (int la = 1; la <= ToolLayerCount && !stopped; ++la) {
        if (LayerToWrite(la)) {
            Run.CurLayer = static_cast<std::uint8_t>(la);
            stopped = WriteFamilyLayer(Run, All, F, W) == TLayerResult::Stop;
        }
    }
    bool written = false;
    if (!stopped) {
        F.ProgramEnd(Run);
        written = WriteFamilyFile(FileName, Text, F);
    }
    // A stop for want of passes is listed with what was left out before it.
    if (stopped || written) {
        // After a failed write the list is not shown; the user has already had the message of
        // WriteProgramFile.
        ReportRefused(Run);
    }
    if (F.LogsEnd) {
        LogAdd("Sys:Save " + std::string(F.Name) + " End");
    }
}
