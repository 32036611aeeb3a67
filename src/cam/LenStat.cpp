/*
 * Walks the drawing list once for a layer to sum its path lengths and object counts, then turns
 * those sums and the tool's passes into plunge, feed, rapid and dwell seconds. LayerQuantities
 * runs Visit, which carries the tool position in a TWalk from object to object, so list order
 * affects the rapid length. LayerTimes takes that result and reads the tool and common parameters
 * from Glob.
 */
#include "cam/LenStat.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "model/UniText.h"
#include "tools/ToolPasses.h"

#include <cstdio>

TLengthDgTexts LengthTexts;

namespace {

constexpr int SecondsPerMinute = 60;
// The spindle start and stop dwells of a job, counted per tool.
constexpr int SpindleDwells = 4;

struct TWalk {
    int Layer = 0;
    Osy Pos;
    TLayerQuantities Q;
};

// The rapid move is measured from the old Pos before Pos becomes the end. From (0,0), a path from
// (3,4) to (3,10) adds 5 to Lr and 6 to Ls.
void Travel(TWalk& w, const Osy& start, const Osy& end, Extended length, int kind) {
    ++w.Q.N;
    ++w.Q.ByKind[static_cast<std::size_t>(kind)];
    w.Q.Lf += length;
    w.Q.Lr += Dist(w.Pos, start);
    w.Q.Ls += Dist(start, end);
    w.Pos = end;
}

void Visit(TWalk& w, Adresa first) {
    for (Adresa e = first; e != nullptr; e = e->Next) {
        // Tested before the layer, so members count by their own layer even when the group record
        // has another.
        if (e->Kind == ekGroup) {
            Visit(w, AsGroup(e)->First);
            continue;
        }
        if (e->Layer != w.Layer) {
            continue;
        }
        switch (e->Kind) {
        case ekPoint: {
            const Osy p = AsPoint(e)->P;
            ++w.Q.N;
            ++w.Q.ByKind[pkPoint];
            w.Q.Lr += Dist(w.Pos, p);
            w.Pos = p;
            break;
        }
        case ekPline: {
            const bool closed = (AsPline(e)->DirFlags & DirClosed) != 0;
            Travel(w, TEnPline::StartPt(e), TEnPline::EndPt(e), TEnPline::Length(e),
                   closed ? pkCont : pkOpen);
            break;
        }
        case ekSpace: {
            const TSpaceRec& s = *AsSpace(e);
            // Without vertices the path ends where it starts and adds nothing to Ls.
            const Osy3D end = s.V.empty() ? s.Start : s.V.back().P;
            Travel(w, {s.Start.x, s.Start.y}, {end.x, end.y}, TEnSpace::Length(e),
                   (s.DirFlags & DirClosed) != 0 ? pkCont : pkOpen);
            break;
        }
        case ekText: {
            ++w.Q.N;
            ++w.Q.ByKind[pkCont];
            Adresa of = nullptr;
            Adresa ol = nullptr;
            TEnText::Explode(e, false, of, ol);
            // The exploded outlines take the walked layer, or the recursive Visit could skip them.
            // They are temporary and freed right after.
            for (Adresa o = of; o != nullptr; o = o->Next) {
                o->Layer = static_cast<std::uint8_t>(w.Layer);
            }
            Visit(w, of);
            ListFree(of, ol);
            break;
        }
        default:
            break;
        }
    }
}

// A depth of 0 still counts as a used pass; a negative one beyond the tolerance marks it unused.
bool InUse(const TToolPass& p) {
    return p.Hloubka > -Epsilon;
}

std::string Fixed(Extended v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, v);
    return buf;
}

} // namespace

TLayerQuantities LayerQuantities(int Layer) {
    TWalk w;
    w.Layer = Layer;
    Visit(w, TMainVars.DataStart);
    w.Q.Lr += Dist(w.Pos, {0, 0});
    return w.Q;
}

TLayerTimes LayerTimes(int La, const TLayerQuantities& Q) {
    TLayerTimes t;
    // An empty layer costs nothing, not even the spindle dwells.
    if (Q.N == 0) {
        return t;
    }
    const TTool& tool = Glob.Tool[La];
    const TSpolParObr& par = Glob.SpolParObr;
    Extended D = 0;
    for (int k = 1; k <= ToolPassCount; ++k) {
        const TToolPass& p = tool.Pruchod[k];
        if (!InUse(p)) {
            continue;
        }
        for (int kind = pkPoint; kind <= pkCont; ++kind) {
            const Extended fz = PlungeFeed(tool, k, kind);
            if (fz > Epsilon) {
                // Each pass plunges only from the last used depth D: with depths 2 and 5, the
                // second pass is timed over 3. A feed near zero is left out to avoid the division,
                // yet D still moves on.
                t.Plunge += (p.Hloubka - D) * Q.ByKind[static_cast<std::size_t>(kind)] / fz;
            }
        }
        D = p.Hloubka;
    }
    for (int k = 1; k <= ToolPassCount; ++k) {
        const TToolPass& p = tool.Pruchod[k];
        if (InUse(p) && p.Posuv > Epsilon) {
            t.Feed += Q.Lf / p.Posuv;
        }
    }
    const Extended R = par.Rychloposuv;
    if (R > Epsilon && InUse(tool.Pruchod[1])) {
        const bool eachPass = tool.Obrob == CelyPruchod;
        // With CelyPruchod every pass repeats the whole walk Lr. Otherwise Lr is travelled once
        // and each pass adds the end-to-start returns Ls.
        const Extended perPass = eachPass ? Q.Lr : Q.Ls;
        t.Rapid = eachPass ? 0 : Q.Lr / R;
        D = 0;
        for (int k = 1; k <= ToolPassCount; ++k) {
            const TToolPass& p = tool.Pruchod[k];
            if (InUse(p)) {
                // Per object: down over the clearance to the previous depth D, then up from the
                // new depth. Clearance 5 with depths 2 and 4 gives 12 for the first pass and 16
                // for the second.
                t.Rapid += ((2 * par.PrejezdNadMat + p.Hloubka + D) * Q.N + perPass) / R;
                D = p.Hloubka;
            }
        }
    }
    t.Dwell = SpindleDwells * tool.VretTime;
    for (int k = 1; k <= ToolPassCount; ++k) {
        if (InUse(tool.Pruchod[k])) {
            t.Dwell += (tool.LaserTime + tool.ChlazTime + tool.OfukTime) * Q.N;
        }
    }
    return t;
}

std::string LengthText(Extended mm) {
    return Fixed(mm, 3);
}

std::string MinutesText(Extended seconds) {
    return Fixed(seconds / SecondsPerMinute, 2);
}
