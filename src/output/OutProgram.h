// The frame of the stand-alone program writers (Isel NCP, Datron MCR): the layer walk with a
// tool block at every written layer, both pass orders, the refusals of objects under clamps or
// beyond the format's numbers, and the writing of the finished text through the writer helper.
// Each writer adds only its words.
#pragma once

#include "model/Geom.h"
#include "output/OutRun.h"
#include "output/OutWalk.h"

#include <cmath>
#include <string>

// The moves of one pass of an object, CurDepth and PrevDepth already set.
using TObjectPass = void (*)(TOutRun& Run, Adresa Adr, int Pass);

struct TProgramFamily {
    const char* Name;                // in the log lines: "NCP", "MCR"
    Extended MaxCoordinate;          // the largest coordinate its numbers hold, in mm
    void (*ToolBlock)(TOutRun& Run); // at the start of every written layer
    void (*PassStart)(TOutRun& Run, int Pass);
    void (*LayerEnd)(TOutRun& Run);
    TObjectPass PointPass;
    TObjectPass PlinePass;
    TObjectPass SpacePass;
};

// An object of the current layer: refused under a clamp (message 37 or 38) or beyond the
// numbers; else pass Pass (pass by pass) or all its passes, each after the family's pass start.
void WriteFamilyObject(TOutRun& Run, Adresa Adr, int Pass, const TProgramFamily& F,
                       TObjectPass PassOf);

// The segments of a 3-D polyline by its Z rule: a vertex off the surface goes to the pass depth,
// one on it stays at 0. Step(From, To, Z, Alfa, Climbs) for each, Climbs when the height changes
// from the point before (the start keeps its stored Z); returns the last point.
template <class TStep>
Osy ForEachSpaceSegment(const TOutRun& Run, const TSpaceRec& S, TStep Step) {
    Osy prev{S.Start.x, S.Start.y};
    Extended z = S.Start.z;
    for (const TVertex3D& v : S.V) {
        const Extended vz = std::fabs(v.P.z) > Epsilon ? Run.CurDepth : v.P.z;
        const Osy p{v.P.x, v.P.y};
        Step(prev, p, vz, v.Angle, std::fabs(vz - z) > Epsilon);
        prev = p;
        z = vz;
    }
    return prev;
}

// The object writers of a family, for the walk over groups and texts.
template <const TProgramFamily& F>
inline constexpr TObjectWriters FamilyWriters = {
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.PointPass); },
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.PlinePass); },
    [](TOutRun& Run, Adresa Adr, int Pass) { WriteFamilyObject(Run, Adr, Pass, F, F.SpacePass); }};

// The layers, Footer and the file: Text holds the header and gets the rest. Stops with the log
// line and no file when a layer's tool cannot be used.
void SaveFamilyProgram(const std::string& FileName, bool All, TOutRun& Run, std::string& Text,
                       const TProgramFamily& F, const TObjectWriters& W, const char* Footer);
