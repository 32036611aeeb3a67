// LinuxCNC's stand-alone interpreter rs274 as the judge of written G-code programs: it is
// unpacked from Debian's linuxcnc-uspace into a cache folder (tests/judges/fetch_rs274.sh) and
// run on a program; its canonical moves are read back for geometric checks.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The Gcode.cfg a new installation ships (data/Gcode.cfg), the dialect LinuxCNC reads: relative
// arc centres, feeds in mm/min, no A word, "(" ")" comments, dwell "G4 P". Empty when it cannot
// be read.
std::string LinuxCncGcodeCfg();

struct TCanonMove {
    enum TKind { Traverse, Feed, Arc } Kind = Feed;
    Osy3D From, To;
    Osy Centre;
    int Rotation = 0;    // arcs: > 0 counter-clockwise, < 0 clockwise
    bool Inches = false; // the numbers are in inches (G20 in force), else in millimetres
    // The machine as the move finds it: the tool in the spindle (0 before the first change),
    // the feed rate in force, whether the spindle turns, and whether the height it starts from
    // is known (the program has moved in Z before; a machine starts at a height of its own).
    int Tool = 0;
    Extended FeedRate = 0;
    bool SpindleOn = false;
    bool FromZKnown = false;
};

struct TRs274Run {
    int ExitCode = -1;
    std::string Errors; // what rs274 wrote to stderr
    std::vector<TCanonMove> Moves;
    // The program end (M2, M30) was reached; whether the spindle still turned and a coolant
    // still ran when its line came (before the end's own stop).
    bool Ended = false;
    bool SpindleOnAtEnd = false;
    bool CoolantOnAtEnd = false;
};

// The folder the judges are kept in between runs (tests/judges/judge_cache_dir.sh).
std::filesystem::path JudgeCacheDir();

// The rs274 program, unpacked when it is not yet; empty, with why, when it cannot be had.
std::filesystem::path Rs274Program(std::string& why);

// Runs rs274 on the program with a tool table holding the tools; Scratch is its own HOME.
TRs274Run RunRs274(const std::filesystem::path& Rs274, const std::filesystem::path& Program,
                   const std::vector<int>& Tools, const std::filesystem::path& Scratch);

// A Sinumerik part program in the words LinuxCNC reads: the "%_N_" line, the G75 blocks and
// the D words dropped, "G4 F" as "G4 P", G60 as G61 and G63 as G1; the rest as it stands.
std::string MpfToRs274(const std::string& Mpf);
// RunRs274 on a Sinumerik program, translated into Scratch first.
TRs274Run RunRs274Mpf(const std::filesystem::path& Rs274, const std::filesystem::path& Program,
                      const std::vector<int>& Tools, const std::filesystem::path& Scratch);

// Horizontal feed moves (lines and arcs at one height) with an end or midpoint farther than Tol
// from every polyline of Paths, as texts; empty when all lie on them.
std::vector<std::string> OffPathFeeds(const TRs274Run& Run, const std::vector<Adresa>& Paths,
                                      Extended Tol);
// The feed moves (lines that move in XY, arcs) as 2-D polylines appended to First/Last, which
// the caller frees.
std::vector<Adresa> FeedPathsXY(const TRs274Run& Run, Adresa& First, Adresa& Last);
// The distance of the point from the nearest of the polylines.
Extended DistToPaths(const Osy& P, const std::vector<Adresa>& Paths);
// Whether some horizontal feed move runs at height Z (within Tol).
bool HasHorizontalFeedAt(const TRs274Run& Run, Extended Z, Extended Tol);

// What a machine needs of a program beyond its path: heights and the words before a cut.
struct TMachineLimits {
    Extended TravelZ = 0;           // rapids in XY run at least this high
    Extended ClampZ = 0;            // and this high over a clamp
    std::vector<Adresa> Clamps;     // clamp outlines
    std::map<int, Extended> FinalZ; // by tool number: the Z of its deepest pass
    Extended DeepestZ = 0;          // a tool number not in FinalZ goes no deeper than this
    bool SpindleWords = true;       // the format switches the spindle
};

// The moves a machine must not make, each as a text: feed moves that change height while they
// move in XY (ramps, helices) off the paths in XY (a helix revolves about a point of a path or
// a hole; written as chords, about a hole or a path's start), or above the travel height; moves
// below their tool's final depth; rapids in XY below the travel height (one that descends from it
// to a height above the stock aside), or below the clamp height over a clamp; cuts with no tool
// changed in, no spindle turning (when the format has spindle words) or no feed.
struct TMachineFaults {
    std::vector<std::string> SlopedOffPath, SlopedAboveTravel, BelowFinal, LowRapids, BadCuts;
};
TMachineFaults JudgeMachine(const TRs274Run& Run, const TMachineLimits& Limits,
                            const std::vector<Adresa>& Paths, const std::vector<Osy>& Holes,
                            Extended Tol);
// How the program ends: "ok" when it reaches its end with spindle and coolant switched off
// first (a format without spindle words: the end only) and no line but blank ones follows the
// end's line in Text; otherwise what is wrong.
std::string ProgramEndText(const TRs274Run& Run, const std::string& Text, bool SpindleWords);
