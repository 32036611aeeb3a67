// The frame of the stand-alone program writers (Isel NCP, Datron MCR and SimPL, the per-tool
// CNC files): the layer walk with a tool block at every written layer, both pass orders, the
// refusals of objects under clamps or beyond the format's numbers, and the writing of the
// finished text through the writer helper. Each writer adds only its words.
#pragma once

#include "model/Geom.h"
#include "output/OutRun.h"
#include "output/OutWalk.h"

#include <cmath>
#include <string>

// The moves of one pass of an object, CurDepth and PrevDepth already set.
using TObjectPass = void (*)(TOutRun& Run, Adresa Adr, int Pass);

struct TProgramFamily {
    const char* Name;                // in the log lines: "NCP", "MCR", ...
    Extended MaxCoordinate;          // the largest coordinate its numbers hold, in mm
    int MaxPasses;                   // the passes it writes of a tool; those beyond are reported
    void (*ToolBlock)(TOutRun& Run); // at the start of every written layer
    void (*PassStart)(TOutRun& Run, int Pass);
    void (*LayerEnd)(TOutRun& Run);
    void (*ProgramEnd)(TOutRun& Run); // after the last layer, before the file is written
    TObjectPass PointPass;
    TObjectPass PlinePass;
    TObjectPass SpacePass;
    bool LogsEnd = true;                 // "Sys:Save <Name> End" ends the export
    const char* WrongToolText = nullptr; // shown for a tool without clamp zones; else message 39
};

// The passes the family writes of the tool: the pass-count rule, at most MaxPasses.
int FamilyPassCount(const TTool& Tool, const TProgramFamily& F);

// An object of the current layer: refused under a clamp (message 37 or 38) or beyond the
// numbers; else pass Pass (pass by pass) or all its passes, each after the family's pass start.
void WriteFamilyObject(TOutRun& Run, Adresa Adr, int Pass, const TProgramFamily& F,
                       TObjectPass PassOf);

// The height a point of a 3-D polyline is cut at by the Z rule: off the surface the pass depth,
// on it 0.
inline Extended SpaceCutZ(const TOutRun& Run, Extended Z) {
    return std::fabs(Z) > Epsilon ? Run.CurDepth : Z;
}

// The segments of a 3-D polyline by its Z rule (SpaceCutZ). Step(From, To, Z, Alfa, Climbs) for
// each, Climbs when the height changes from the point before (at first StartZ); returns the last
// point.
template <class TStep>
Osy ForEachSpaceSegment(const TOutRun& Run, const TSpaceRec& S, Extended StartZ, TStep Step) {
    Osy prev{S.Start.x, S.Start.y};
    Extended z = StartZ;
    for (const TVertex3D& v : S.V) {
        const Extended vz = SpaceCutZ(Run, v.P.z);
        const Osy p{v.P.x, v.P.y};
        Step(prev, p, vz, v.Angle, std::fabs(vz - z) > Epsilon);
        prev = p;
        z = vz;
    }
    return prev;
}
// The same from the start point's height by the same rule: a start in the material stands at
// the pass depth, where the plunge has left the tool, so a first arc at that depth stays an arc
// (taken from the stored Z, it became a straight move whenever the pass depth differed, a chord
// across the part).
template <class TStep>
Osy ForEachSpaceSegment(const TOutRun& Run, const TSpaceRec& S, TStep Step) {
    return ForEachSpaceSegment(Run, S, SpaceCutZ(Run, S.Start.z), Step);
}

// The segments of a 3-D polyline by its Z rule through the dialect's words: a segment that
// changes height as a straight 3-D feed move, the others in XY at the height the tool stands at;
// returns the last point.
Osy WriteSpaceSegments(TOutRun& Run, const TSpaceRec& S, Extended StartZ);

// The object writers of a family, for the walk over groups and texts.
template <const TProgramFamily& F>
inline constexpr TObjectWriters FamilyWriters = {
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.PointPass); },
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.PlinePass); },
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.SpacePass); }};

// Whether the tool layer is written: shown and holding an entity.
bool LayerToWrite(int Layer);

enum class TLayerResult { Written, Stop };
// The current layer: tool block, clamp zones, its objects in the tool's pass order, layer end.
// Stop, after its log line (and message), when the layer's tool cannot be used.
TLayerResult WriteFamilyLayer(TOutRun& Run, bool All, const TProgramFamily& F,
                              const TObjectWriters& W);

// Text (UTF-8) in the 8-bit code page to FileName through the writer helper; false after the
// log line and message of the failure.
bool WriteFamilyFile(const std::string& FileName, const std::string& Text, const TProgramFamily& F);
// The same for a writer outside the family that names itself Name in those lines.
bool WriteProgramFile(const std::string& FileName, const std::string& Text,
                      const std::string& Name);

// The layers, the program end and the file: Text holds the header and gets the rest. Stops with
// the log line and no file when a layer's tool cannot be used.
void SaveFamilyProgram(const std::string& FileName, bool All, TOutRun& Run, std::string& Text,
                       const TProgramFamily& F, const TObjectWriters& W);
