// The runner's "gcode" lines: a LinuxCNC dialect file for the exports that follow, and the
// judgement of a written program by LinuxCNC's rs274.
#include "e2e/ScriptRunner.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniSpace.h"
#include "output/UniGcode.h"
#include "platform/SafeFile.h"
#include "support/Rs274Judge.h"

#include <QStringList>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The program's rounding (three decimals) and rs274's canonical output (four).
constexpr Extended OnPathTol = 0.002L;
// A per-tool ".cnc" file writes its arcs as chords up to this far from the arc.
constexpr Extended CncChordError = 0.01L;

std::string DepthText(Extended z) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(z) + 0.0);
    return buf;
}

// The Z of the deepest of the tool's passes (the leading entries with a depth), 0 without one.
Extended FinalZ(const TTool& t) {
    Extended deepest = 0;
    for (int k = 1; k <= ToolPassCount && t.Pruchod[k].Hloubka > -Epsilon; ++k) {
        deepest = std::fmax(deepest, t.Pruchod[k].Hloubka);
    }
    return -deepest;
}

// The tool number a program names the layer's tool by: a per-tool ".cnc" file by its layer,
// the others by Tnum, else by the digits of a "T" label of its name, else by the layer.
int ProgramToolNumber(const TTool& t, int layer, bool perTool) {
    if (perTool) {
        return layer;
    }
    if (t.Tnum > 0) {
        return t.Tnum;
    }
    const std::string label = ParseToolLabel(t.JmNastroje);
    return label.empty() ? layer : std::stoi(label);
}

// The heights the settings give, the clamps and, for the tool of every layer that holds
// something, the depth no move may pass.
TMachineLimits MachineLimits(const std::set<int>& layers, bool perTool) {
    TMachineLimits l;
    l.TravelZ = Glob.SpolParObr.PrejezdNadMat;
    l.ClampZ = Glob.SpolParObr.PrejezdNadUpin;
    l.SpindleWords = !perTool;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline && a->Layer == LayerUpin) {
            l.Clamps.push_back(a);
        }
    }
    for (const int la : layers) {
        const TTool& t = Glob.Tool[la];
        const Extended z = FinalZ(t);
        const int n = ProgramToolNumber(t, la, perTool);
        const auto at = l.FinalZ.find(n);
        l.FinalZ[n] = at == l.FinalZ.end() ? z : std::fmin(at->second, z);
        l.DeepestZ = std::fmin(l.DeepestZ, z);
    }
    return l;
}

// A count of faults and the first few of them.
void ShowFaults(std::vector<std::string>& shown, const std::string& what,
                const std::vector<std::string>& faults) {
    constexpr std::size_t Listed = 5;
    shown.push_back(what + ": " + std::to_string(faults.size()));
    for (std::size_t i = 0; i < faults.size() && i < Listed; ++i) {
        shown.push_back("  " + faults[i]);
    }
}

} // namespace

// The program FILE of a "gcode" line, {dir} the program folder.
std::string ScriptRunner::ProgramPath(const std::string& file) const {
    std::string name = file;
    if (const std::size_t at = name.find("{dir}"); at != std::string::npos) {
        name.replace(at, 5, programDir_.string());
    }
    return name;
}

// The program FILE of a "gcode" line ({dir} the program folder) as rs274 reads it; false, with
// the case skipped or the refusal shown, when it has no moves to judge.
bool ScriptRunner::GcodeRun(const std::string& file, TRs274Run& run, std::string& shownName) {
    const std::string name = ProgramPath(file);
    std::string why;
    const fs::path rs274 = Rs274Program(why);
    if (rs274.empty()) {
        skip_ = "the G-code judge rs274 cannot be had: " + why;
        return false;
    }
    std::vector<int> tools;
    for (int t = 1; t <= 64; ++t) {
        tools.push_back(t);
    }
    // A Sinumerik program is read after the translation of its own words.
    run = fs::path(name).extension() == ".mpf"
              ? RunRs274Mpf(rs274, name, tools, programDir_ / "rs274home")
              : RunRs274(rs274, name, tools, programDir_ / "rs274home");
    shownName = fs::path(name).filename().string();
    if (run.ExitCode != 0) {
        shown_.push_back("gcode " + shownName + ": refused: " + run.Errors);
        return false;
    }
    return true;
}

// gcode rapids FILE: the rapid moves that travel in XY with an end below the stock's top (Z 0),
// where a rapid would run through material: their number, then each from and to.
void ScriptRunner::GcodeRapids(const std::string& file) {
    TRs274Run run;
    std::string shownName;
    if (!GcodeRun(file, run, shownName)) {
        return;
    }
    std::vector<std::string> low;
    for (const TCanonMove& m : run.Moves) {
        if (m.Kind == TCanonMove::Traverse && !SamePoint({m.From.x, m.From.y}, {m.To.x, m.To.y}) &&
            std::min(m.From.z, m.To.z) < -OnPathTol) {
            low.push_back("  " + DepthText(m.From.x) + " " + DepthText(m.From.y) + " " +
                          DepthText(m.From.z) + " -> " + DepthText(m.To.x) + " " +
                          DepthText(m.To.y) + " " + DepthText(m.To.z));
        }
    }
    shown_.push_back("gcode " + shownName + ": rapids in the stock: " + std::to_string(low.size()));
    shown_.insert(shown_.end(), low.begin(), low.end());
}

// gcode dialect linuxcnc [KEY='VALUE']...: Gcode.cfg in the program folder, with those lines.
// gcode judge FILE: rs274 runs the program; shown are whether it was accepted, how many
// horizontal feed moves leave the polylines of the tool layers, and the heights of the
// horizontal feed moves, and the number of feed moves that descend (or rise) while they move in
// XY: ramps and helices.
void ScriptRunner::Gcode(int lineNo, const std::string& what) {
    const std::string fail =
        "line " + std::to_string(lineNo) + ": cannot run gcode \"" + what + "\"";
    if (what.rfind("dialect linuxcnc", 0) == 0) {
        // Key='Value' words after it are further lines, which win over the shipped ones.
        std::string cfg = LinuxCncGcodeCfg();
        std::istringstream words(what.substr(16));
        for (std::string w; words >> w;) {
            cfg += w + "\r\n";
        }
        std::ofstream(programDir_ / "Gcode.cfg", std::ios::binary) << cfg;
        return;
    }
    if (what.rfind("rapids ", 0) == 0) {
        GcodeRapids(what.substr(7));
        return;
    }
    if (what.rfind("judge ", 0) != 0) {
        errors_.push_back(fail);
        return;
    }
    TRs274Run run;
    std::string shownName;
    if (!GcodeRun(what.substr(6), run, shownName)) {
        return;
    }
    shown_.push_back("gcode " + shownName + ": accepted");
    // A 3-D polyline is cut at depth along its plan view; a group's members (a pocket's paths)
    // are cut as they stand, on their own layers whatever the group's (a group read from a
    // drawing file stands on the drawing layer).
    std::vector<Adresa> paths;
    std::vector<Osy> holes;
    std::set<int> layers;
    Adresa plans = nullptr;
    Adresa plansLast = nullptr;
    const auto collect = [&](const auto& self, Adresa first) -> void {
        for (Adresa a = first; a != nullptr; a = a->Next) {
            if (a->Kind == ekGroup) {
                self(self, AsGroup(a)->First);
                continue;
            } else if (a->Layer < 1 || a->Layer > 64) {
                continue;
            }
            layers.insert(a->Layer);
            if (a->Kind == ekPoint) {
                holes.push_back(AsPoint(a)->P);
            } else if (a->Kind == ekPline) {
                paths.push_back(a);
            } else if (a->Kind == ekSpace) {
                ListAppend(TEnSpace::To2D(a), plans, plansLast);
                if (plansLast->Kind == ekPline) {
                    paths.push_back(plansLast);
                }
            }
        }
    };
    collect(collect, TMainVars.DataStart);
    const bool perTool = fs::path(shownName).extension() == ".cnc";
    const Extended tol = OnPathTol + (perTool ? CncChordError : 0);
    shown_.push_back("off-path feed moves: " +
                     std::to_string(OffPathFeeds(run, paths, tol).size()));
    const TMachineFaults faults =
        JudgeMachine(run, MachineLimits(layers, perTool), paths, holes, tol);
    ListFree(plans, plansLast);
    std::set<std::string> depths;
    int sloped = 0;
    for (const TCanonMove& m : run.Moves) {
        const bool moves =
            m.Kind == TCanonMove::Arc || !SamePoint({m.From.x, m.From.y}, {m.To.x, m.To.y});
        sloped +=
            m.Kind != TCanonMove::Traverse && moves && std::fabs(m.From.z - m.To.z) > OnPathTol ? 1
                                                                                                : 0;
        if (m.Kind != TCanonMove::Traverse && std::fabs(m.From.z - m.To.z) <= OnPathTol &&
            (m.Kind == TCanonMove::Arc || !SamePoint({m.From.x, m.From.y}, {m.To.x, m.To.y}))) {
            depths.insert(DepthText(m.To.z));
        }
    }
    std::string d = "cut at:";
    for (const std::string& z : depths) {
        d += " " + z;
    }
    shown_.push_back(d);
    shown_.push_back("sloped feed moves: " + std::to_string(sloped));
    ShowFaults(shown_, "sloped off the paths", faults.SlopedOffPath);
    ShowFaults(shown_, "sloped above the travel height", faults.SlopedAboveTravel);
    ShowFaults(shown_, "below the final depth", faults.BelowFinal);
    ShowFaults(shown_, "rapids below the travel height", faults.LowRapids);
    ShowFaults(shown_, "cuts without tool, spindle or feed", faults.BadCuts);
    std::string text;
    ReadWholeFile(ProgramPath(what.substr(6)), text);
    shown_.push_back("program end: " + ProgramEndText(run, text, !perTool));
}

QString TableText(const QTableWidget& table) {
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            QString cell = item != nullptr ? item->text() : QString();
            if (item != nullptr && item->data(Qt::UserRole).isValid()) {
                cell += " [0x" +
                        QString("%1")
                            .arg(item->data(Qt::UserRole).toInt(), 6, 16, QChar('0'))
                            .toUpper() +
                        "]";
            }
            cells << cell;
        }
        rows << cells.join(" | ");
    }
    return rows.join('\n');
}
