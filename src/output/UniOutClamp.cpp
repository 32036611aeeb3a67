/*
 * Keeps the tool clear of clamps by testing paths against zones, which are the clamp outlines
 * grown by the tool's distance. BuildClampZones fills the list in Run for one layer's tool and
 * must run again when the layer changes; the other functions only read that list. With an empty
 * list they all answer false.
 */
#include "output/UniOutClamp.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineOffset.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "tools/ToolPasses.h"

bool BuildClampZones(TOutRun& Run, std::uint8_t Layer) {
    // The old zones go first, so a failure below leaves an empty list rather than the zones of
    // another tool.
    ListFree(Run.ClampFirst, Run.ClampLast);
    Extended dist = 0;
    if (!ToolDistLa(Layer, dist, DeepestPassDepth, false)) {
        return false;
    }
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind != ekPline || a->Layer != LayerUpin) {
            continue;
        }
        Adresa first = nullptr;
        Adresa last = nullptr;
        if (dist > 0) {
            TEnPline::GenOffsetClose(a, dist, false, true, LayerUpin, first, last);
        } else if (!TEnPline::OpenPline(a)) {
            // A tool of no radius (a diameter of 0 or below, a pointed tool cutting at the
            // surface) still must not touch the clamp: an offset by nothing, or inwards, would
            // leave no zone or one smaller than the clamp, so the outline itself is the zone.
            ListAppend(EntClone(a), first, last);
        }
        // The zones now belong to the run and are freed at the next build. That is why an
        // unchanged outline is cloned above: the drawing's own entity must not be relinked or
        // freed with them.
        ListConcat(Run.ClampFirst, Run.ClampLast, first, last);
    }
    return true;
}

bool CrossesClamp(const TOutRun& Run, const Osy& From, const Osy& To) {
    if (SamePoint(From, To) || Run.ClampFirst == nullptr) {
        return false;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    // The move becomes a temporary polyline so that CrossTest can compare it with each zone. The
    // loop ends through its condition, not by a return, so the polyline is freed on every path.
    TEnPline::LineAdd(From, To, 1, first, last);
    bool crosses = false;
    for (Adresa z = Run.ClampFirst; z != nullptr && first != nullptr && !crosses; z = z->Next) {
        Osy cross;
        crosses = TEnPline::CrossTest(first, z, cross);
    }
    ListFree(first, last);
    return crosses;
}

void TestClampCrossing(TOutRun& Run, const Osy& From, const Osy& To) {
    // Set on every call, so a move that crosses nothing clears the mark of the one before.
    Run.Out.TravelOverClamp = CrossesClamp(Run, From, To);
    if (Run.Out.TravelOverClamp) {
        Run.Out.Z(true, Glob.SpolParObr.PrejezdNadUpin);
    }
}

// The zones already include the tool's distance, so testing the centre point is enough.
bool PointUnderClamp(const TOutRun& Run, const Osy& Pt) {
    for (Adresa z = Run.ClampFirst; z != nullptr; z = z->Next) {
        if (TEnPline::PointInside(z, Pt)) {
            return true;
        }
    }
    return false;
}

bool PlineUnderClamp(const TOutRun& Run, Adresa Pline) {
    const Osy start = AsPline(Pline)->Start;
    for (Adresa z = Run.ClampFirst; z != nullptr; z = z->Next) {
        Osy cross;
        // Two tests suffice: a path that touches a zone's inside either starts there or has to
        // cross its outline to get in.
        if (TEnPline::PointInside(z, start) || TEnPline::CrossTest(Pline, z, cross)) {
            return true;
        }
    }
    return false;
}

bool SpaceUnderClamp(const TOutRun& Run, Adresa Adr) {
    if (Run.ClampFirst == nullptr) {
        return false;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(TEnSpace::To2D(Adr), first, last);
    // The flat copy may be a polyline or a single point, and each needs its own test. The answer
    // is taken before the copy is freed.
    const bool under = first->Kind == ekPline ? PlineUnderClamp(Run, first)
                                              : PointUnderClamp(Run, AsPoint(first)->P);
    ListFree(first, last);
    return under;
}
