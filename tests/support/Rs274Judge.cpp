/*
 * Runs the rs274 interpreter on a G-code program and judges the moves it reports against drawn
 * paths and machine limits. Rs274Program supplies the binary, fetching it into the cache when it
 * is absent. RunRs274 turns the canonical calls into moves, each stamped with the tool, feed and
 * spindle state that TMachineState holds at that moment; RunRs274Mpf does the same after rewriting
 * the program's dialect. The judging functions work on the finished run and launch nothing
 * themselves.
 */
#include "support/Rs274Judge.h"

#include "model/Geom.h"
#include "model/UniPline.h"
#include "platform/SafeFile.h"
#include "support/ShippedFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string LinuxCncGcodeCfg() {
    std::string text;
    ReadWholeFile(ShippedFile("Gcode.cfg"), text);
    return text;
}

fs::path JudgeCacheDir() {
    if (const char* env = std::getenv("LUMENARCH_JUDGE_CACHE"); env != nullptr && *env != 0) {
        return fs::path(env);
    }
    // As tests/judges/judge_cache_dir.sh chooses it.
    if (geteuid() == 0) {
        return fs::path("/var/cache/lumenarch-judges");
    }
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CACHE_HOME counts as unset. HOME=/home/u then gives
    // /home/u/.cache/lumenarch-judges, and without HOME the cache goes under /tmp/.cache.
    const fs::path base = xdg != nullptr && *xdg != 0
                              ? fs::path(xdg)
                              : fs::path(home != nullptr ? home : "/tmp") / ".cache";
    return base / "lumenarch-judges";
}

namespace {

fs::path CacheDir() {
    return JudgeCacheDir() / "rs274";
}

fs::path Rs274In(const fs::path& cache) {
    return cache / "root" / "usr" / "bin" / "rs274";
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The numbers between the parentheses of a canonical call.
std::vector<Extended> Args(const std::string& line, std::size_t open) {
    std::vector<Extended> v;
    std::string inner = line.substr(open + 1, line.rfind(')') - open - 1);
    std::stringstream ss(inner);
    std::string item;
    while (std::getline(ss, item, ',')) {
        // An argument that is no number becomes 0 but keeps its place, so the indexes of those
        // after it still hold.
        v.push_back(std::strtold(item.c_str(), nullptr));
    }
    return v;
}

// A feed that does not move at all passes too, so a caller that needs real travel must test XY
// itself.
bool Horizontal(const TCanonMove& m, Extended tol) {
    return m.Kind != TCanonMove::Traverse && std::fabs(m.From.z - m.To.z) <= tol;
}

// The arc's included angle, positive counter-clockwise, its extra full turns included.
Extended ArcSweep(const TCanonMove& m) {
    const Osy s{m.From.x, m.From.y};
    const Osy e{m.To.x, m.To.y};
    const Extended as = DirAngle(m.Centre, s);
    const Extended ae = DirAngle(m.Centre, e);
    Extended sweep = 0;
    const int turns = std::abs(m.Rotation);
    if (m.Rotation > 0) {
        sweep = ae - as;
        // From 350 to 10 degrees counter-clockwise the difference is -340, and one turn added
        // gives 20; clockwise the same ends give -340. Equal angles give 0, which the loop lifts
        // to a full turn, so an arc that ends where it starts is a circle.
        while (sweep <= 0) {
            sweep += TwoPi;
        }
        sweep += TwoPi * (turns - 1);
    } else {
        sweep = as - ae;
        while (sweep <= 0) {
            sweep += TwoPi;
        }
        sweep = -(sweep + TwoPi * (turns - 1));
    }
    return sweep;
}

// The machine's state between the moves of rs274's canonical calls.
struct TMachineState {
    // The tool announced by SELECT_TOOL; it becomes Tool at CHANGE_TOOL, so moves in between still
    // belong to the old one.
    int Selected = 0;
    // Stays 0 until the first change, which JudgeMachine reads as no tool.
    int Tool = 0;
    Extended FeedRate = 0;
    bool SpindleOn = false;
    bool Flood = false;
    bool Mist = false;
    // Set once a move has changed z; until then the height that moves start from is just an
    // assumed one.
    bool ZKnown = false;
    bool SpindleAtMark = false;
    bool CoolantAtMark = false;

    // Takes a call that is no move; false for a move (or a call that changes nothing here).
    bool Read(const std::string& line, TRs274Run& run) {
        const auto has = [&](const char* call) { return line.find(call) != std::string::npos; };
        const auto arg = [&](std::size_t i) {
            const std::vector<Extended> a = Args(line, line.find('('));
            return i < a.size() ? a[i] : Extended(0);
        };
        if (has("STRAIGHT_TRAVERSE(") || has("STRAIGHT_FEED(") || has("ARC_FEED(")) {
            return false;
        }
        if (has("SELECT_TOOL(")) {
            Selected = static_cast<int>(arg(0));
        } else if (has("CHANGE_TOOL(")) {
            Tool = Selected;
        } else if (has("SET_FEED_RATE(")) {
            FeedRate = arg(0);
        } else if (has("START_SPINDLE_")) {
            SpindleOn = true;
        } else if (has("STOP_SPINDLE_TURNING(")) {
            SpindleOn = false;
        } else if (has("FLOOD_ON(") || has("FLOOD_OFF(")) {
            // Either call of the pair leads here, and which of them it is gives the new state.
            Flood = has("FLOOD_ON(");
        } else if (has("MIST_ON(") || has("MIST_OFF(")) {
            Mist = has("MIST_ON(");
        } else if (has("SET_G5X_OFFSET(")) {
            // M2 and M30 begin with it: the state as the end's line finds it.
            SpindleAtMark = SpindleOn;
            CoolantAtMark = Flood || Mist;
        } else if (has("PROGRAM_END(")) {
            run.Ended = true;
            // The marks are reported and not the live flags, which the calls between the offset
            // and the end may already have cleared. A later offset call overwrites the marks, so
            // the last one before the end counts.
            run.SpindleOnAtEnd = SpindleAtMark;
            run.CoolantOnAtEnd = CoolantAtMark;
        }
        return true;
    }
};

Osy ArcMid(const TCanonMove& m) {
    const Osy s{m.From.x, m.From.y};
    // Half the signed sweep is added to the start angle: from 0 degrees with a sweep of -180 the
    // middle lies at -90, on the clockwise side.
    return PolarOsy(m.Centre, Dist(m.Centre, s), DirAngle(m.Centre, s) + ArcSweep(m) / 2);
}

} // namespace

Extended DistToPaths(const Osy& p, const std::vector<Adresa>& paths) {
    // With no paths this value is returned, so a point is then off the paths for any ordinary
    // tolerance.
    Extended best = 1e30L;
    for (Adresa a : paths) {
        TSegRef seg{};
        best = std::fmin(best, TEnPline::DistPoint(a, p, seg));
    }
    return best;
}

// The vector points to the same entities that are linked into First and Last, so it is of use just
// as long as that list lives. Rapids and plain plunges add nothing.
std::vector<Adresa> FeedPathsXY(const TRs274Run& Run, Adresa& First, Adresa& Last) {
    std::vector<Adresa> paths;
    for (const TCanonMove& m : Run.Moves) {
        const Osy s{m.From.x, m.From.y};
        const Osy e{m.To.x, m.To.y};
        if (m.Kind == TCanonMove::Feed && !SamePoint(s, e)) {
            paths.push_back(TEnPline::LineAdd(s, e, 1, First, Last));
        } else if (m.Kind == TCanonMove::Arc) {
            // Rounding can leave a full turn slightly short of TwoPi, hence the small allowance in
            // the test below.
            const Extended sweep = ArcSweep(m);
            // A whole turn or more covers the circle.
            paths.push_back(std::fabs(sweep) >= TwoPi - 1e-9L
                                ? TEnPline::CircleAdd(m.Centre, Dist(m.Centre, s), 1, First, Last)
                                : TEnPline::ArcAdd(s, e, sweep, 1, First, Last));
        }
    }
    return paths;
}

fs::path Rs274Program(std::string& why) {
    const fs::path cache = CacheDir();
    if (!fs::exists(Rs274In(cache))) {
        const std::string cmd =
            Quoted(fs::path(LUMENARCH_SOURCE_DIR) / "tests" / "judges" / "fetch_rs274.sh") + " " +
            Quoted(cache) + " >/dev/null 2>&1";
        // The binary is looked for again after the script, since its exit code alone does not
        // prove that the file is in place. On failure the path is empty and why tells the reason.
        if (std::system(cmd.c_str()) != 0 || !fs::exists(Rs274In(cache))) {
            why = "linuxcnc-uspace could not be fetched and unpacked into " + cache.string();
            return {};
        }
    }
    return Rs274In(cache);
}

TRs274Run RunRs274(const fs::path& Rs274, const fs::path& Program, const std::vector<int>& Tools,
                   const fs::path& Scratch) {
    fs::create_directories(Scratch);
    const fs::path table = Scratch / "tools.tbl";
    {
        // The block closes the stream, so the table is complete on disk before rs274 opens it.
        std::ofstream t(table);
        for (int n : Tools) {
            t << "T" << n << " P" << n << " D2 Z0\n";
        }
    }
    // Three steps up from root/usr/bin/rs274 lead to root. Rs274 must therefore lie in a tree laid
    // out as Rs274In builds it, or the library path below points nowhere.
    const fs::path root = Rs274.parent_path().parent_path().parent_path();
    const fs::path out = Scratch / "canon.txt";
    const fs::path err = Scratch / "errors.txt";
    // The libraries come from the unpacked tree, and HOME is the scratch folder, so what the
    // program keeps in its home lands there. A run that hangs is ended after 60 seconds and shows
    // as exit code 124.
    const std::string cmd = "HOME=" + Quoted(Scratch) + " LD_LIBRARY_PATH=" +
                            Quoted((root / "usr" / "lib").string() + ":" +
                                   (root / "usr" / "lib" / "x86_64-linux-gnu").string()) +
                            " timeout 60 " + Quoted(Rs274) + " -g " + Quoted(Program) + " -t " +
                            Quoted(table) + " > " + Quoted(out) + " 2> " + Quoted(err) +
                            " < /dev/null";
    TRs274Run run;
    const int status = std::system(cmd.c_str());
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadWholeFile(err, run.Errors);
    std::ifstream canon(out);
    std::string line;
    Osy3D pos;
    bool inches = false;
    TMachineState state;
    while (std::getline(canon, line)) {
        TCanonMove m;
        std::size_t at = 0;
        if (line.find("USE_LENGTH_UNITS(") != std::string::npos) {
            inches = line.find("CANON_UNITS_INCHES") != std::string::npos;
            continue;
        }
        // True for each line without one of the three move calls, so what goes on from here is a
        // move, stamped with the state before it.
        if (state.Read(line, run)) {
            continue;
        }
        m.Inches = inches;
        m.Tool = state.Tool;
        m.FeedRate = state.FeedRate;
        m.SpindleOn = state.SpindleOn;
        m.FromZKnown = state.ZKnown;
        if ((at = line.find("STRAIGHT_TRAVERSE(")) != std::string::npos) {
            m.Kind = TCanonMove::Traverse;
        } else if ((at = line.find("STRAIGHT_FEED(")) != std::string::npos) {
            m.Kind = TCanonMove::Feed;
        } else if ((at = line.find("ARC_FEED(")) != std::string::npos) {
            m.Kind = TCanonMove::Arc;
        } else {
            continue;
        }
        const std::vector<Extended> a = Args(line, line.find('(', at));
        m.From = pos;
        // The call lists end x and y, centre x and y, rotation and then end z: 10, 0, 5, 0, -1, -2
        // ends at (10, 0, -2), clockwise about (5, 0).
        if (m.Kind == TCanonMove::Arc && a.size() >= 6) {
            m.To = {a[0], a[1], a[5]};
            m.Centre = {a[2], a[3]};
            m.Rotation = static_cast<int>(a[4]);
        } else if (a.size() >= 3) {
            m.To = {a[0], a[1], a[2]};
        }
        pos = m.To;
        // Updated after FromZKnown was copied, so the move that first changes z still counts as
        // starting from an unknown height.
        state.ZKnown = state.ZKnown || std::fabs(m.From.z - m.To.z) > 1e-9L;
        run.Moves.push_back(m);
    }
    return run;
}

// Works word by word with the comment set aside: "N10 G60 D1 X5 ; note" becomes "N10 G61 X5 ;
// note". Blank and comment-only lines are kept, while a line with G75 goes as a whole, its comment
// included.
std::string MpfToRs274(const std::string& Mpf) {
    std::string out;
    std::istringstream in(Mpf);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("%_N_", 0) == 0) {
            continue;
        }
        const std::size_t semi = line.find(';');
        const std::string comment = semi == std::string::npos ? "" : line.substr(semi);
        std::istringstream words(line.substr(0, semi));
        std::vector<std::string> kept;
        std::string w;
        bool drop = false;
        while (words >> w) {
            if (w == "G75") {
                // The digit is required so that a longer word beginning with D is not taken for an
                // offset number and lost.
                drop = true;
            } else if (w.size() > 1 && w[0] == 'D' &&
                       std::isdigit(static_cast<unsigned char>(w[1]))) {
                continue;
            } else if (w == "G60") {
                kept.push_back("G61");
            } else if (w == "G63") {
                kept.push_back("G1");
            } else if (w[0] == 'F' && !kept.empty() && kept.back() == "G4") {
                // Directly after G4 the F word is a dwell time and no feed rate: "G4 F2.5" becomes
                // "G4 P2.5". With a word between the two, F is kept as it stands.
                kept.push_back("P" + w.substr(1));
            } else {
                kept.push_back(w);
            }
        }
        if (drop) {
            continue;
        }
        std::string t;
        for (const std::string& k : kept) {
            t += (t.empty() ? "" : " ") + k;
        }
        out += t + (t.empty() || comment.empty() ? "" : " ") + comment + "\n";
    }
    return out;
}

TRs274Run RunRs274Mpf(const fs::path& Rs274, const fs::path& Program, const std::vector<int>& Tools,
                      const fs::path& Scratch) {
    std::string mpf;
    ReadWholeFile(Program, mpf);
    fs::create_directories(Scratch);
    const fs::path ngc = Scratch / (Program.stem().string() + ".ngc");
    // The unnamed stream closes at the end of this statement, so the file is complete when
    // RunRs274 starts the interpreter on it.
    std::ofstream(ngc, std::ios::binary) << MpfToRs274(mpf);
    return RunRs274(Rs274, ngc, Tools, Scratch);
}

std::vector<std::string> OffPathFeeds(const TRs274Run& Run, const std::vector<Adresa>& Paths,
                                      Extended Tol) {
    std::vector<std::string> off;
    for (const TCanonMove& m : Run.Moves) {
        if (!Horizontal(m, Tol)) {
            continue;
        }
        const Osy e{m.To.x, m.To.y};
        // The end alone would let a shortcut pass: from (0, 0) to (10, 10) on the outline of a
        // square of side 10 both ends lie on it, but the middle (5, 5) is 5 away.
        const Osy mid = m.Kind == TCanonMove::Arc
                            ? ArcMid(m)
                            : Osy{(m.From.x + m.To.x) / 2, (m.From.y + m.To.y) / 2};
        // The two points are reported apart, so one move can give two lines.
        for (const Osy& p : {e, mid}) {
            const Extended d = DistToPaths(p, Paths);
            if (d > Tol) {
                std::ostringstream s;
                s << (m.Kind == TCanonMove::Arc ? "arc" : "line") << " to ("
                  << static_cast<double>(m.To.x) << ", " << static_cast<double>(m.To.y) << ", "
                  << static_cast<double>(m.To.z) << "): (" << static_cast<double>(p.x) << ", "
                  << static_cast<double>(p.y) << ") is " << static_cast<double>(d)
                  << " off the paths";
                off.push_back(s.str());
            }
        }
    }
    return off;
}

bool HasHorizontalFeedAt(const TRs274Run& Run, Extended Z, Extended Tol) {
    for (const TCanonMove& m : Run.Moves) {
        // An arc counts even when it ends where it starts, being then a full circle; a line must
        // travel in XY.
        if (Horizontal(m, Tol) && std::fabs(m.To.z - Z) <= Tol &&
            (m.Kind == TCanonMove::Arc || !SamePoint({m.From.x, m.From.y}, {m.To.x, m.To.y}))) {
            return true;
        }
    }
    return false;
}

namespace {

std::string MoveText(const TCanonMove& m) {
    std::ostringstream s;
    // Adding 0.0 turns a negative zero into a plain one, so that it is not printed as -0.000.
    s << std::fixed << std::setprecision(3)
      << (m.Kind == TCanonMove::Traverse ? "rapid"
          : m.Kind == TCanonMove::Arc    ? "arc"
                                         : "line")
      << " " << static_cast<double>(m.From.x) + 0.0 << " " << static_cast<double>(m.From.y) + 0.0
      << " " << static_cast<double>(m.From.z) + 0.0 << " -> " << static_cast<double>(m.To.x) + 0.0
      << " " << static_cast<double>(m.To.y) + 0.0 << " " << static_cast<double>(m.To.z) + 0.0;
    return s.str();
}

bool MovesInXY(const TCanonMove& m) {
    return m.Kind == TCanonMove::Arc || !SamePoint({m.From.x, m.From.y}, {m.To.x, m.To.y});
}

// A sloped move lies on the paths when its end and middle do, or, for a helix, when it
// revolves about a point of a path or a hole: an arc about it, or a chord of a circle about a
// hole or a path's start (where a helical entry turns).
bool SlopedOnPaths(const TCanonMove& m, const std::vector<Adresa>& Paths,
                   const std::vector<Osy>& Holes, Extended Tol) {
    const Osy s{m.From.x, m.From.y};
    const Osy e{m.To.x, m.To.y};
    const Osy mid = m.Kind == TCanonMove::Arc ? ArcMid(m) : Osy{(s.x + e.x) / 2, (s.y + e.y) / 2};
    if (DistToPaths(e, Paths) <= Tol && DistToPaths(mid, Paths) <= Tol) {
        return true;
    }
    if (m.Kind == TCanonMove::Arc) {
        return DistToPaths(m.Centre, Paths) <= Tol ||
               std::any_of(Holes.begin(), Holes.end(),
                           [&](const Osy& h) { return Dist(h, m.Centre) <= Tol; });
    }
    // A copy, since the starts of the polylines are added to the holes as possible centres.
    std::vector<Osy> centres = Holes;
    for (Adresa a : Paths) {
        if (a->Kind == ekPline) {
            centres.push_back(AsPline(a)->Start);
        }
    }
    return std::any_of(centres.begin(), centres.end(), [&](const Osy& c) {
        // About (0, 0) a move from (3, 0) to (0, 3) is a chord, both ends being 3 away. The second
        // condition refuses a move that stays at the centre itself.
        return std::fabs(Dist(c, s) - Dist(c, e)) <= Tol && Dist(c, e) > Tol;
    });
}

// Whether the rapid's line in XY enters a clamp: crosses its outline or ends inside it.
bool OverClamp(const TCanonMove& m, const std::vector<Adresa>& Clamps) {
    const Osy s{m.From.x, m.From.y};
    const Osy e{m.To.x, m.To.y};
    Adresa first = nullptr;
    Adresa last = nullptr;
    // CrossTest takes list entities, so the rapid becomes a temporary line, freed again below; the
    // clamps stay the caller's.
    TEnPline::LineAdd(s, e, 1, first, last);
    bool over = false;
    for (Adresa c : Clamps) {
        Osy cross;
        // The two end tests catch a rapid that runs wholly inside a clamp and so crosses no
        // outline.
        over = over || TEnPline::CrossTest(first, c, cross) || TEnPline::PointInside(c, s) ||
               TEnPline::PointInside(c, e);
    }
    ListFree(first, last);
    return over;
}

} // namespace

TMachineFaults JudgeMachine(const TRs274Run& Run, const TMachineLimits& Limits,
                            const std::vector<Adresa>& Paths, const std::vector<Osy>& Holes,
                            Extended Tol) {
    TMachineFaults f;
    for (const TCanonMove& m : Run.Moves) {
        const auto final = Limits.FinalZ.find(m.Tool);
        // A tool without a final depth of its own is held to the deepest one.
        const Extended finalZ = final != Limits.FinalZ.end() ? final->second : Limits.DeepestZ;
        if (m.To.z < finalZ - Tol) {
            f.BelowFinal.push_back(MoveText(m));
        }
        // The chain stops at the first reason, so a cut is listed once here even when tool,
        // spindle and feed are all wrong. The other lists are filled independently, and one move
        // can appear in several.
        if (m.Kind != TCanonMove::Traverse && m.Tool == 0) {
            f.BadCuts.push_back(MoveText(m) + " with no tool changed in");
        } else if (m.Kind != TCanonMove::Traverse && Limits.SpindleWords && !m.SpindleOn) {
            f.BadCuts.push_back(MoveText(m) + " with the spindle stopped");
        } else if (m.Kind != TCanonMove::Traverse && m.FeedRate <= 0) {
            f.BadCuts.push_back(MoveText(m) + " at no feed");
        }
        if (!MovesInXY(m)) {
            continue;
        }
        const Extended low = std::fmin(m.From.z, m.To.z);
        if (m.Kind == TCanonMove::Traverse) {
            // A machine's first move in XY starts from a height the program does not know. A
            // dialect may descend while it travels (one XYZ rapid to the plunge start): from
            // the travel height to a height above the stock.
            const bool descends = m.From.z >= Limits.TravelZ - Tol && m.To.z < m.From.z;
            // With TravelZ 5 and Tol 0.01, a rapid that descends from 5 to 1 passes, as 1 is not
            // below -0.01, while a level one at 1 is a fault, being below 4.99. Clamps are tested
            // just for rapids that pass this and still run lower than ClampZ.
            if (m.FromZKnown && low < (descends ? -Tol : Limits.TravelZ - Tol)) {
                f.LowRapids.push_back(MoveText(m));
            } else if (m.FromZKnown && low < Limits.ClampZ - Tol && OverClamp(m, Limits.Clamps)) {
                f.LowRapids.push_back(MoveText(m) + " over a clamp");
            }
            continue;
        }
        // Level cuts end here; whether they follow the paths is for OffPathFeeds to tell.
        if (std::fabs(m.From.z - m.To.z) <= Tol) {
            continue;
        }
        if (!SlopedOnPaths(m, Paths, Holes, Tol)) {
            f.SlopedOffPath.push_back(MoveText(m));
        }
        // The higher end counts, so a ramp may begin at the travel height but not above it.
        if (std::fmax(m.From.z, m.To.z) > Limits.TravelZ + Tol) {
            f.SlopedAboveTravel.push_back(MoveText(m));
        }
    }
    return f;
}

// Returns "ok" or the first fault found. The run is asked before the text, so the last line is
// looked at just when the interpreter did reach an end.
std::string ProgramEndText(const TRs274Run& Run, const std::string& Text, bool SpindleWords) {
    if (!Run.Ended) {
        return "no program end";
    }
    if (SpindleWords && Run.SpindleOnAtEnd) {
        return "the spindle turns at the end";
    }
    if (SpindleWords && Run.CoolantOnAtEnd) {
        return "the coolant runs at the end";
    }
    // The last line that is not blank holds the end word (M2 or M30), outside its comments.
    std::istringstream in(Text);
    std::string line;
    std::string lastLine;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            lastLine = line;
        }
    }
    std::string words;
    int depth = 0;
    for (const char c : lastLine) {
        if (c == ';') {
            break;
        }
        // An opening parenthesis counts before the test and a closing one after it, so both stay
        // out of the words: "m30 (end)" leaves "M30 ". A semicolon ends the line at any depth.
        depth += c == '(' ? 1 : 0;
        if (depth == 0) {
            words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        depth -= c == ')' && depth > 0 ? 1 : 0;
    }
    // Accepts M2, M02 and M30. The lookahead refuses a further digit or point, so M20, M300 and
    // M30.1 do not pass as an end.
    static const std::regex endWord("M0*(2|30)(?![0-9.])");
    return std::regex_search(words, endWord) ? "ok" : "lines after the end: " + lastLine;
}
