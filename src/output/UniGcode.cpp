/*
 * Builds a G-code program in memory and writes it to the file as the last step. The tool layers
 * are taken in ascending order, hidden and empty ones left out, and each tool is compared with
 * that of the layer written before to decide on a tool change. The run carries the current and
 * previous layer and depth, the dialect carries the text and the spindle state, and the steps
 * depend on both. A layer that cannot be written ends the export before the file step, so no
 * partial program is saved.
 */
#include "output/UniGcode.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "output/OutWalk.h"
#include "output/UniOutClamp.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr int MsgWrongToolOrClamp = 39;
// 2^22 = 4194304 characters, that is 4 MiB.
constexpr std::size_t ProgramReserve = std::size_t{1} << 22;

// The nine fields that make two layers' tools one tool: no tool change between them.
bool SameNcTool(const TTool& a, const TTool& b) {
    return a.JmNastroje == b.JmNastroje && a.MatNastroje == b.MatNastroje &&
           a.SpodniPrumer == b.SpodniPrumer && a.Radius == b.Radius &&
           a.UhelSpicky == b.UhelSpicky && a.VyskaKuzele == b.VyskaKuzele &&
           a.HorniPrumer == b.HorniPrumer && a.DelkaBritu == b.DelkaBritu && a.Tnum == b.Tnum;
}

// Copies the lines of a template file of the program folder, unchanged; a missing one is none.
void CopyTemplate(TNcDialect& nc, const std::string& name) {
    TKeyLines lines;
    // The name is tested first, since an empty one would leave just the program folder as the
    // path.
    if (name.empty() ||
        LoadKeyLines(std::filesystem::path(Glob.ProgramDir) / name, lines) != TFileLoad::Loaded) {
        return;
    }
    for (const std::string& line : lines.Lines) {
        nc.RawLine(line);
    }
}

void WriteHeader(TNcDialect& nc) {
    const TGcodeConfig& cfg = nc.Cfg;
    // These lines consist of nothing but a comment, so a dialect without comments drops them; G90
    // and G17 below are written in either case.
    if (!cfg.OddelovacKomentare.empty()) {
        nc.Line(nc.Comment(std::string("Vytvoreno programem Lumenarch ") + ProgramVersion));
        nc.Line(nc.Comment("Datum " + CommentSafeText(TodayShortDate(), cfg)));
        nc.Line(nc.Comment("Cas " + CommentSafeText(NowLongTimeText(), cfg)));
        nc.Line(nc.Comment("Zdrojovy soubor " + CommentSafeText(Glob.JmSouboru, cfg)));
    }
    nc.SpindleOn = false;
    CopyTemplate(nc, cfg.Hlavicka);
    nc.Line("G90 " + nc.Comment("Absolutni souradnice"));
    nc.Line("G17 " + nc.Comment("Pracovni rovina XY"));
    // Comes after the template, whose raw lines may hold moves of their own.
    nc.ClearLastCoords();
}

void StopSpindleAndCoolant(TNcDialect& nc) {
    nc.Coolant(Zadne, 0);
    nc.Spindle(0, 0);
}

// The tool and correction numbers: from Tnum and Dnum, else from a name "T" + digits, else the
// layer number.
void ToolNumbers(const TTool& t, int layer, std::string& T, std::string& D) {
    // With Tnum and Dnum 0, the name "T12" gives 12 for both. With Tnum 5 and Dnum 0 on layer 3
    // the result is T 5 and D 3: once Tnum is set, the label no longer counts for D. Leading zeros
    // of a label stay, so "T07" gives "07".
    const std::string label = ParseToolLabel(t.JmNastroje);
    T = t.Tnum > 0 ? std::to_string(t.Tnum) : !label.empty() ? label : std::to_string(layer);
    D = t.Dnum > 0                      ? std::to_string(t.Dnum)
        : t.Tnum <= 0 && !label.empty() ? label
                                        : std::to_string(layer);
}

// The tool-change lines of the dialect's style for the current layer.
void WriteToolChange(TNcDialect& nc, const TTool& t, int layer) {
    const TGcodeConfig& cfg = nc.Cfg;
    std::string Tn;
    std::string Dn;
    ToolNumbers(t, layer, Tn, Dn);
    const std::string T = cfg.VymenaNastroje + Tn;
    const std::string name = nc.Comment(CommentSafeText(t.JmNastroje, cfg));
    const std::string mount = nc.Comment("Nasadit nastroj");
    const auto dLine = [&] {
        if (!cfg.KorekceNastroje.empty()) {
            nc.Line(cfg.KorekceNastroje + Dn);
        }
    };
    const std::filesystem::path tmpl = std::filesystem::path(Glob.ProgramDir) / cfg.Vymena;
    std::error_code ec;
    // Only style 0 has to know this in advance: there the template replaces the M6 and correction
    // lines, so a missing file must bring them back. The other styles write their own lines and
    // add the template after them.
    const bool hasTemplate = !cfg.Vymena.empty() && std::filesystem::is_regular_file(tmpl, ec);
    switch (cfg.StylVymeny) {
    case 0:
        nc.Line(T + name);
        if (hasTemplate) {
            CopyTemplate(nc, cfg.Vymena);
        } else {
            nc.Line("M6" + mount);
            dLine();
        }
        break;
    case 1:
        nc.Line(T + cfg.OddelovacPrikazu + "M6" + name);
        dLine();
        CopyTemplate(nc, cfg.Vymena);
        break;
    case 2:
        nc.Line("M6" + mount);
        nc.Line(T + name);
        dLine();
        CopyTemplate(nc, cfg.Vymena);
        break;
    case 3:
        nc.Line("M6" + cfg.OddelovacPrikazu + T);
        dLine();
        CopyTemplate(nc, cfg.Vymena);
        break;
    default:
        // An unknown style writes no change lines and leaves ForceCoords as it was.
        return;
    }
    nc.ForceCoords = true;
}

enum class TLayerResult { Written, Stop };

TLayerResult WriteLayer(TOutRun& run, TNcDialect& nc, bool All, bool& zonesBuilt) {
    const int la = run.CurLayer;
    const TTool& tool = Glob.Tool[la];
    const bool sameTool = SameNcTool(tool, Glob.Tool[run.PrevLayer]);
    if (!sameTool) {
        // The spindle still turns with the old tool, so it stops before any line of the change.
        if (nc.SpindleOn) {
            StopSpindleAndCoolant(nc);
        }
    }
    // Every written layer has its zones, also the first one without a tool change.
    if (!sameTool || !zonesBuilt) {
        // Done before the change lines are written. A layer with the same tool as the one before
        // goes on with the zones already built.
        if (!BuildClampZones(run, run.CurLayer)) {
            LogAdd("Err:Wrong def. of tool or clamp (La:" + std::to_string(la) + ")");
            TheUi().ShowMessage(Msg[MsgWrongToolOrClamp]);
            return TLayerResult::Stop;
        }
        zonesBuilt = true;
    }
    if (!sameTool) {
        WriteToolChange(nc, tool, la);
    }
    if (tool.Obrob == CelyPruchod) {
        const int n = PassCount(tool);
        if (n == 0) {
            LogAdd("Err:No pass in layer (La:" + std::to_string(la) + ")");
            return TLayerResult::Stop;
        }
        // Here the whole drawing is walked once per pass, and each pass starts at the depth where
        // the last one ended. With Hloubka 2 and 5 the first goes from the top to -2, the second
        // from -2 to -5.
        run.CurDepth = FirstPassTop(tool);
        for (int k = 1; k <= n; ++k) {
            // Set inside the loop because each pass has its own speed.
            nc.Spindle(tool.Pruchod[k].Otacky, tool.VretTime);
            nc.Coolant(tool.Chlaz, tool.ChlazTime);
            run.PrevDepth = run.CurDepth;
            run.CurDepth = -tool.Pruchod[k].Hloubka;
            WriteDrawing(run, All, k);
        }
    } else {
        WriteDrawing(run, All, 1);
    }
    return TLayerResult::Written;
}

// The template comes after the spindle stop, and M30 closes the program whatever the template
// holds.
void WriteFooter(TNcDialect& nc) {
    if (nc.SpindleOn) {
        StopSpindleAndCoolant(nc);
    }
    CopyTemplate(nc, nc.Cfg.Paticka);
    nc.Line("M30 " + nc.Comment("Konec programu"));
}

void WriteTarget(const std::string& FileName, const TNcDialect& nc) {
    // Programs are mostly ASCII: only a text with other characters needs the code page.
    const bool ascii = std::all_of(nc.Text.begin(), nc.Text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const WriteResult r = WriteFileViaTemp(FileName, ascii ? nc.Text : Utf8ToAnsi(nc.Text),
                                           std::filesystem::path(Glob.ProgramDir));
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED save NC, not enough free disk space (" + FileName + ")");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save NC");
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    }
}

} // namespace

// "T12 drill" gives "12", while "Tool" and "t12" give an empty text. The digits come back
// unconverted, so their number is not limited by an integer type.
std::string ParseToolLabel(const std::string& Name) {
    if (Name.size() < 2 || Name[0] != 'T') {
        return {};
    }
    std::size_t n = 1;
    while (n < Name.size() && std::isdigit(static_cast<unsigned char>(Name[n])) != 0) {
        ++n;
    }
    return Name.substr(1, n - 1);
}

void SaveNC(const std::string& FileName, bool All) {
    LogAdd("Sys:Save NC Start (" + FileName + ")");
    TGcodeConfig cfg;
    LoadGcodeCfg(cfg);
    // The dialect keeps only a reference to cfg, which must therefore be declared first and
    // outlive it.
    TNcDialect nc(cfg);
    // Room for a typical job at once: growing a large program step by step copies it often.
    nc.Text.reserve(ProgramReserve);
    TOutRun run(nc);
    run.Debug = MainForm.Debug;
    WriteHeader(nc);
    bool zonesBuilt = false;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        nc.AWordPending = true;
        if (!Glob.TabLayer[static_cast<std::size_t>(la)].Show ||
            LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(la))) {
            continue;
        }
        run.CurLayer = static_cast<std::uint8_t>(la);
        nc.AngleA = Glob.Tool[la].AngleA;
        if (WriteLayer(run, nc, All, zonesBuilt) == TLayerResult::Stop) {
            LogAdd("Sys:Save NC End");
            return;
        }
        // Set only for written layers: if layer 2 is hidden, layer 3 is compared with layer 1 and
        // needs no change when their tools match.
        run.PrevLayer = run.CurLayer;
    }
    WriteFooter(nc);
    WriteTarget(FileName, nc);
    ReportRefused(run);
    LogAdd("Sys:Save NC End");
}
