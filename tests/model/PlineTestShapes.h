// Shapes, measures and the fixture the polyline tests share: outlines given by their points and
// segment angles, the signed area worked out independently of the code under test, and a list
// with a recording view.
#pragma once

#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineDir.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace PlineTest {

struct Shape {
    Osy start;
    std::vector<TVertex> v;
};

inline Shape Straight(const std::vector<Osy>& pts) {
    Shape s{pts.front(), {}};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        s.v.push_back({0, pts[i]});
    }
    return s;
}

// The same outline walked the other way: arcs change their sign.
inline Shape Reversed(const Shape& s) {
    Shape r{s.v.back().P, {}};
    for (std::size_t k = s.v.size(); k-- > 0;) {
        r.v.push_back({-s.v[k].Angle, k == 0 ? s.start : s.v[k - 1].P});
    }
    return r;
}

// The axis-parallel rectangle Min..Max, counter-clockwise from Min.
inline Shape BoxShape(Osy Min, Osy Max) {
    return Straight({Min, {Max.x, Min.y}, Max, {Min.x, Max.y}, Min});
}

// The circle about C of radius R: four counter-clockwise quarter arcs from (C.x + R, C.y).
inline Shape CircleAbout(Osy C, Extended R) {
    return Shape{{C.x + R, C.y},
                 {{HalfPi, {C.x, C.y + R}},
                  {HalfPi, {C.x - R, C.y}},
                  {HalfPi, {C.x, C.y - R}},
                  {HalfPi, {C.x + R, C.y}}}};
}

// The same closed outline walked from the end of its segment j round to it.
inline Shape RestartedAt(const Shape& s, std::size_t j) {
    Shape r{s.v[j].P, {}};
    for (std::size_t k = 1; k <= s.v.size(); ++k) {
        r.v.push_back(s.v[(j + k) % s.v.size()]);
    }
    return r;
}

// Shoelace over the chords, closed back to the start by a chord, plus each arc's circular
// segment, R^2 / 2 (a - sin a) with the sign of a: positive for a counter-clockwise outline.
inline Extended SignedArea(const Osy& start, const std::vector<TVertex>& v) {
    Extended a = 0;
    Osy q = start;
    for (const TVertex& s : v) {
        a += (q.x * s.P.y - s.P.x * q.y) / 2;
        if (!IsStraight(s.Angle)) {
            const Extended chord = Dist(q, s.P);
            const Extended r = chord / (2 * std::sin(std::fabs(s.Angle) / 2));
            a += r * r / 2 * (s.Angle - std::sin(s.Angle));
        }
        q = s.P;
    }
    return a + (q.x * start.y - start.x * q.y) / 2;
}

inline Extended SignedArea(Adresa p) {
    return SignedArea(AsPline(p)->Start, AsPline(p)->V);
}

inline std::uint8_t State(Adresa p) {
    return AsPline(p)->DirFlags & (DirClosed | DirClockwise);
}

// The same polylines in the same order, bit for bit, with the same layers and direction states.
inline void ExpectIdenticalLists(Adresa a, Adresa b) {
    std::size_t i = 0;
    for (; a != nullptr && b != nullptr; a = a->Next, b = b->Next, ++i) {
        const TPlineRec& pa = *AsPline(a);
        const TPlineRec& pb = *AsPline(b);
        EXPECT_EQ(pa.Layer, pb.Layer) << "piece " << i;
        EXPECT_EQ(pa.DirFlags, pb.DirFlags) << "piece " << i;
        EXPECT_EQ(pa.Start, pb.Start) << "piece " << i;
        ASSERT_EQ(pa.V.size(), pb.V.size()) << "piece " << i;
        for (std::size_t k = 0; k < pa.V.size(); ++k) {
            EXPECT_EQ(pa.V[k].P, pb.V[k].P) << "piece " << i << " vertex " << k;
            EXPECT_EQ(pa.V[k].Angle, pb.V[k].Angle) << "piece " << i << " vertex " << k;
        }
    }
    EXPECT_TRUE(a == nullptr && b == nullptr) << "lists of different lengths, " << i << " alike";
}

// The view shows world (0, 0)..(W, H) mm at Px pixels per mm, every layer shown in its own
// colour (0x010101 times the layer number).
inline void ShowWorld(Extended W, Extended H, Extended Px) {
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {W, H};
    Glob.BoduNaMm = Px;
    Glob.Okno = {W * Px, H * Px};
    Glob.OknoStart = {0, 0};
    for (int l = 0; l < LayerCount; ++l) {
        Glob.TabLayer[static_cast<std::size_t>(l)].Show = true;
        Glob.TabLayer[static_cast<std::size_t>(l)].Color = 0x010101 * l;
    }
}

// A drawing list freed after each test, the view of ShowWorld(100, 100, 1) and a recording
// canvas installed as the view's canvas.
class ListTest : public DrawingListTest {
protected:
    RecordingCanvas View;

    void SetUp() override {
        LumenarchTest::SetUp();
        ShowWorld(100, 100, 1);
        MainForm.ViewCanvas = &View;
    }

    // A polyline of the shape appended to the list, with its direction found.
    static Adresa MakePline(const Shape& s, Adresa& first, Adresa& last, std::uint8_t layer) {
        Adresa a = EntNewPline(layer, s.start, s.v);
        ListAppend(a, first, last);
        TEnPline::FindDir(a);
        return a;
    }
};

} // namespace PlineTest
