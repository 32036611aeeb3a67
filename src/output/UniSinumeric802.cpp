/*
 * Builds the whole part program in memory and hands it to the disk only at the end. SaveMPF runs
 * the layer checks, sets up the dialect from the dialog and settings, then writes the header, a
 * section for each written layer and the program end. The dialect holds the text and the machine
 * state, while the run carries the layer and depths into WriteDrawing. The last tool key passes
 * from layer to layer, so a tool is changed only when the key differs. A failed check, a stopped
 * layer or a block that does not fit leaves the target file as it was.
 */
#include "output/UniSinumeric802.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "output/OutWalk.h"
#include "output/SinumericDgState.h"
#include "output/UniGcodeCfg.h"
#include "output/UniOutClamp.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <filesystem>

namespace {

// Indices into Msg; the tapping head and tail enclose the layer number.
constexpr int MsgWrongToolOrClamp = 39;
constexpr int MsgTappingHead = 62;
constexpr int MsgTappingTail = 63;
constexpr int Ver802S = 0;
constexpr int ManualToolChange = 0;
// The smallest chord error that the numbers can show (three decimals).
constexpr Extended MinArcErr = 0.001L;
// 4 MiB taken in advance, so that a long program grows without repeated copying; a longer one
// still works.
constexpr std::size_t ProgramReserve = std::size_t{1} << 22;
constexpr const char* RefPointBlock = "G75 X0 Y0 Z0";
// The order matches the dialog's radio buttons, whose position is stored as ZeroPoint: 0 is G54, 3
// is G57.
constexpr const char* ZeroPointWords[SinumZeroPointCount] = {"G54", "G55", "G56", "G57"};
constexpr const char* ProgStopWords[SinumProgStopTypeCount] = {"M0", "M1"};

std::string La(int la) {
    return "(La:" + std::to_string(la) + ")";
}

// Strips blanks only, at both ends; a text of nothing but blanks gives an empty one.
std::string Trimmed(std::string s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The layers the walk writes: shown and holding an entity.
bool Written(int la) {
    return Glob.TabLayer[static_cast<std::size_t>(la)].Show &&
           !LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(la));
}

// A tapping tool machines only holes: the first shown tapping layer with anything else.
int TappingLayerWithPaths() {
    // Layers count from 1, so 0 can mean that none was found and the result serves as a condition.
    // Hidden layers are passed over.
    for (int la = 1; la <= ToolLayerCount; ++la) {
        const TVyjezd v = Glob.Tool[la].VyjezdZapichem;
        if ((v != Revers && v != CyklG63) || !Glob.TabLayer[static_cast<std::size_t>(la)].Show) {
            continue;
        }
        const auto layer = static_cast<std::uint8_t>(la);
        for (const std::uint8_t kind : {ekPline, ekText, ekSpace}) {
            if (HasKindOnLayerRec(kind, layer, TMainVars.DataStart)) {
                return la;
            }
        }
    }
    return 0;
}

// T0 is no tool and D0 no offset on these controls: the first written layer with either.
int LayerWithoutToolNumber() {
    // Looks only at written layers, so an unused tool left at T0 does not block the export.
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (Written(la) && (Glob.Tool[la].Tnum < 1 || Glob.Tool[la].Dnum < 1)) {
            return la;
        }
    }
    return 0;
}

// The checks before anything is written; false when the export is refused.
bool CheckLayers() {
    // Stops at the first fault found, so the user sees one message per attempt.
    if (const int la = TappingLayerWithPaths()) {
        LogAdd("Err:Thread cuting layer must be only points " + La(la));
        TheUi().ShowMessage(Msg[MsgTappingHead] + std::to_string(la) + Msg[MsgTappingTail]);
        return false;
    }
    if (const int la = LayerWithoutToolNumber()) {
        LogAdd("Err:Tool or correction number 0 " + La(la));
        TheUi().ShowMessage(MsgMpfNoToolNumberHead + std::to_string(la) + MsgMpfNoToolNumberTail);
        return false;
    }
    return true;
}

// The lines written raw carry no block number and are not cut, so a long program name stays whole.
// Numbering begins with the program comment.
void WriteHeader(TMpfDialect& mpf, const std::string& FileName, int ver) {
    std::string name = std::filesystem::path(FileName).filename().string();
    // Dots become underscores, the extension's too: "part.mpf" is named "part_mpf".
    std::replace(name.begin(), name.end(), '.', '_');
    if (ver == Ver802S) {
        mpf.RawLine("%_N_" + name);
    }
    mpf.RawLine(";$PATH=/_N_MPF_DIR");
    mpf.Block(std::string(";Lumenarch ") + ProgramVersion);
    mpf.Block(";Dne: " + OneLineText(TodayShortDate()));
    mpf.Block("G90");
    mpf.Block("G17");
    mpf.Block(ZeroPointWords[SinumItem(SinumericDialog.ZeroPoint, SinumZeroPointCount)]);
    mpf.ClearLastCoords();
}

// The spindle stops before anything else. On the 802S, T and D share a block and M6 follows;
// otherwise T and M6 share one and D comes after it.
void WriteToolChange(TMpfDialect& mpf, const TTool& t, int ver) {
    if (mpf.SpindleOn) {
        mpf.Spindle(0, 0);
    }
    if (ver == Ver802S) {
        mpf.Block(RefPointBlock);
    }
    // Where the tool stands after the change is not known: the next move is written whole.
    mpf.ClearLastCoords();
    if (SinumItem(Glob.SinumTChange, SinumTChangeCount) == ManualToolChange) {
        mpf.Block("M0");
    }
    // Must stand last in its block, because Block shortens from the end and only behind the
    // semicolon. With numbering off, "T3 D1" leaves 34 characters for it.
    const std::string comment =
        " ;" + Trimmed(OneLineText(t.JmNastroje)) + "," + Trimmed(OneLineText(t.Poznamka));
    const std::string T = "T" + std::to_string(t.Tnum);
    const std::string D = "D" + std::to_string(t.Dnum);
    if (ver == Ver802S) {
        mpf.Block(T + " " + D + comment);
        mpf.Block("M6");
        mpf.ForceCoords = true;
    } else {
        mpf.Block(T + " M6" + comment);
        mpf.Block(D);
    }
}

enum class TLayerResult { Written, Stop };

// Writes one layer's section. lastToolKey is both read and updated, so calls must follow the order
// of the program. Stop means the text so far is to be dropped.
TLayerResult WriteLayer(TOutRun& run, TMpfDialect& mpf, bool All, int ver,
                        std::string& lastToolKey) {
    const int la = run.CurLayer;
    const TTool& tool = Glob.Tool[la];
    if (!BuildClampZones(run, run.CurLayer)) {
        LogAdd("Err:Wrong def. of tool or clamp " + La(la));
        TheUi().ShowMessage(Msg[MsgWrongToolOrClamp]);
        return TLayerResult::Stop;
    }
    const std::string key = SinumToolKey(la);
    // A layer with the same key as the written layer before it gets no tool change, only the
    // optional stop.
    if (key != lastToolKey) {
        WriteToolChange(mpf, tool, ver);
        lastToolKey = key;
    } else if (SinumericDialog.ChBoxProgStop) {
        mpf.Block(ProgStopWords[SinumItem(Glob.SinumProgStopType, SinumProgStopTypeCount)]);
    }
    // Coolant that stays on during travel is switched here for the whole layer; the dialect's
    // approach and retract leave it alone when this flag is set.
    if (tool.ChlazPrejezd) {
        mpf.Coolant(tool.Chlaz, tool.ChlazTime);
    }
    // Here each pass covers the whole drawing before the next goes deeper; otherwise a single call
    // is made for the layer.
    if (tool.Obrob == CelyPruchod) {
        const int n = PassCount(tool);
        if (n == 0) {
            LogAdd("Err:No pass in layer " + La(la));
            return TLayerResult::Stop;
        }
        run.CurDepth = FirstPassTop(tool);
        for (int k = 1; k <= n; ++k) {
            mpf.Spindle(tool.Pruchod[k].Otacky, tool.VretTime);
            // Each pass starts at the depth the one before reached. With Hloubka 2 and 5 the first
            // runs from FirstPassTop to -2, the second from -2 to -5.
            run.PrevDepth = run.CurDepth;
            run.CurDepth = -tool.Pruchod[k].Hloubka;
            WriteDrawing(run, All, k);
        }
    } else {
        WriteDrawing(run, All, 1);
    }
    if (tool.ChlazPrejezd) {
        mpf.Coolant(Zadne, 0);
    }
    return TLayerResult::Written;
}

void WriteEnd(TMpfDialect& mpf, int ver) {
    if (mpf.SpindleOn) {
        mpf.Spindle(0, 0);
    }
    if (ver == Ver802S) {
        mpf.Block(RefPointBlock);
    }
    mpf.Block("M2");
}

// The text is UTF-8 up to this point and converted once. Lack of disk space has its own message
// and logs the temporary file's path; other failures share one.
void WriteTarget(const std::string& FileName, const TMpfDialect& mpf) {
    const WriteResult r =
        WriteFileViaTemp(FileName, Utf8ToAnsi(mpf.Text), std::filesystem::path(Glob.ProgramDir));
    if (r.Failure == WriteFailure::NoSpace) {
        const std::string temp = (std::filesystem::path(Glob.ProgramDir) / "TEMP.$$$").string();
        LogAdd("Err:FAILED save MPF, not enough free disk space (" + temp + ")");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save MPF");
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    }
}

} // namespace

void SaveMPF(const std::string& FileName, bool All) {
    LogAdd("Sys:Save MPF Start (" + FileName + ")");
    if (!CheckLayers()) {
        LogAdd("Sys:Save MPF End");
        return;
    }
    TMpfDialect mpf;
    mpf.Text.reserve(ProgramReserve);
    if (SinumericDialog.ChBoxLineCount) {
        // Without the check box the increment stays 0, which turns numbering off; a negative entry
        // is raised to 0 for the same effect.
        mpf.BlockIncr = std::max<std::int64_t>(MpfBlockIncrement(SinumericDialog.EditInkrement), 0);
    }
    mpf.StopMode = SinumItem(Glob.SinumStopMode, SinumStopModeCount);
    mpf.ArcToLines = Glob.SinumArcToLines;
    // A smaller chord error would ask for points that round to the same three decimals.
    mpf.ArcErr = std::max(Glob.SinumArcErr, MinArcErr);
    const int ver = SinumItem(Glob.SinumVer, SinumVerCount);
    TOutRun run(mpf);
    run.Debug = MainForm.Debug;
    WriteHeader(mpf, FileName, ver);
    std::string lastToolKey;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        if (!Written(la)) {
            continue;
        }
        run.CurLayer = static_cast<std::uint8_t>(la);
        // Returning here discards the text, since nothing has gone to disk yet.
        if (WriteLayer(run, mpf, All, ver, lastToolKey) == TLayerResult::Stop) {
            LogAdd("Sys:Save MPF End");
            return;
        }
    }
    WriteEnd(mpf, ver);
    // Tested after WriteEnd, because the closing blocks can fail too. A program with a block
    // missing must not reach the machine.
    if (!mpf.Failed.empty()) {
        LogAdd("Err:Block longer than 39 characters (" + mpf.Failed + ")");
        TheUi().ShowMessage(MsgMpfBlockTooLong + mpf.Failed);
    } else {
        WriteTarget(FileName, mpf);
        ReportRefused(run);
    }
    LogAdd("Sys:Save MPF End");
}
