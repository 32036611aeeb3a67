// The Bezier conversion reuses one fine approximation for all the pieces it halves a curve
// into. Here it is held against its plain form, which flattens every piece it tests afresh:
// both must build bitwise the same vertices, box and last point.
#include "formats/UniBezier.h"
#include "formats/UniBezierParts.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using UniBezierParts::TCubic;

// ---- The plain form: a fresh fine approximation for every piece tested.
namespace plain {

using namespace UniBezierParts;

class TFineApprox {
public:
    TFineApprox(const TCubic& c, Extended FineTol)
        : Rec(UniBezier::BezierToTempPline(c.P0, c.P1, c.P2, c.P3, FineTol)) {}
    ~TFineApprox() {
        Adresa first = Rec;
        Adresa last = Rec;
        ListFree(first, last);
    }
    TFineApprox(const TFineApprox&) = delete;
    TFineApprox& operator=(const TFineApprox&) = delete;

    bool Empty() const { return Rec->Kind != ekPline; }
    template <class D>
    bool AllWithin(Extended Tol, D distance) const {
        const TPlineRec& p = *AsPline(Rec);
        if (distance(p.Start) > Tol) {
            return false;
        }
        return std::all_of(p.V.begin(), p.V.end(),
                           [&](const TVertex& v) { return distance(v.P) <= Tol; });
    }

    Adresa Rec;
};

void ToLines(const TCubic& c, Extended FitTol, Extended FineTol, int Depth) {
    bool fits = false;
    {
        const TFineApprox t(c, FineTol);
        if (t.Empty()) {
            return;
        }
        fits = t.AllWithin(FitTol, TChordDistance(c.P0, c.P3));
    }
    if (fits || Depth >= MaxFitHalvings) {
        AcceptPiece(c.P3, 0);
        return;
    }
    const std::array<TCubic, 2> h = Halve(c);
    ToLines(h[0], FitTol, FineTol, Depth + 1);
    ToLines(h[1], FitTol, FineTol, Depth + 1);
}

void ToArcs(const TCubic& c, Extended FitTol, Extended FineTol, int Depth) {
    Extended theta = 0;
    bool arc = false;
    bool fits = false;
    {
        const TFineApprox t(c, FineTol);
        if (t.Empty()) {
            return;
        }
        arc = FittedArcAngle(c.P0, TEnPline::HalfPoint(t.Rec), c.P3, theta);
        fits = arc && t.AllWithin(FitTol, TCircleDistance(c.P0, c.P3, theta));
    }
    if (!arc) {
        UniBezier::UpdateEpsBox(c.P3);
        ToLines(c, FitTol, FineTol, Depth);
        TMainVars.EpsLastPoint = c.P3;
        return;
    }
    if (fits) {
        AcceptPiece(c.P3, theta);
        return;
    }
    if (Depth >= MaxFitHalvings) {
        AcceptPiece(c.P3, 0);
        return;
    }
    const std::array<TCubic, 2> h = Halve(c);
    ToArcs(h[0], FitTol, FineTol, Depth + 1);
    ToArcs(h[1], FitTol, FineTol, Depth + 1);
}

} // namespace plain

// ---- Comparing the two

struct TOutcome {
    Osy Start;
    std::vector<TVertex> V;
    TEpsBox Box;
    Osy Last;
};

enum class THow { Arcs, Lines, PlainArcs, PlainLines };

// A build from P0, the box and the last point, as a conversion starts them.
void StartBuild(const Osy& P0) {
    TMainVars.EpsBox = TEpsBox{};
    TMainVars.EpsLastPoint = {-1, -1};
    PlineBegin(P0);
}

// What the conversion made of them.
TOutcome BuildOutcome() {
    TOutcome o{PlineBuildStart(), {}, TMainVars.EpsBox, TMainVars.EpsLastPoint};
    for (std::size_t i = 0; i < PlineBuildCount(); ++i) {
        o.V.push_back(PlineBuildVertex(i));
    }
    return o;
}

TOutcome Outcome(const TCubic& c, Extended FitTol, Extended FineTol, THow how) {
    StartBuild(c.P0);
    switch (how) {
    case THow::Arcs:
        UniBezier::BezierToArcs(c.P0, c.P1, c.P2, c.P3, FitTol, FineTol);
        break;
    case THow::Lines:
        UniBezier::BezierToLines(c.P0, c.P1, c.P2, c.P3, FitTol, FineTol);
        break;
    case THow::PlainArcs:
        plain::ToArcs(c, FitTol, FineTol, 0);
        break;
    case THow::PlainLines:
        plain::ToLines(c, FitTol, FineTol, 0);
        break;
    }
    return BuildOutcome();
}

// Equal to the bit: the sign of a zero counts.
bool Same(Extended a, Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool Same(const Osy& a, const Osy& b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}

bool Same(const TOutcome& a, const TOutcome& b) {
    if (a.V.size() != b.V.size() || !Same(a.Start, b.Start) || !Same(a.Last, b.Last) ||
        !Same(a.Box.Min, b.Box.Min) || !Same(a.Box.Max, b.Box.Max)) {
        return false;
    }
    return std::equal(a.V.begin(), a.V.end(), b.V.begin(), [](const TVertex& p, const TVertex& q) {
        return Same(p.Angle, q.Angle) && Same(p.P, q.P);
    });
}

struct TTolerances {
    Extended Fit;
    Extended Fine;
};

// Returns how many of the curves came out as more than one segment (a check that the cases
// reach the halving at all).
int ExpectSameAsPlain(const std::vector<TCubic>& curves, const std::vector<TTolerances>& tols) {
    int halved = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const TCubic& c = curves[i];
        const TTolerances& t = tols[i % tols.size()];
        SCOPED_TRACE("curve " + std::to_string(i));
        const TOutcome arcs = Outcome(c, t.Fit, t.Fine, THow::Arcs);
        EXPECT_TRUE(Same(arcs, Outcome(c, t.Fit, t.Fine, THow::PlainArcs)));
        const TOutcome lines = Outcome(c, t.Fit, t.Fine, THow::Lines);
        EXPECT_TRUE(Same(lines, Outcome(c, t.Fit, t.Fine, THow::PlainLines)));
        halved += arcs.V.size() > 1 ? 1 : 0;
    }
    return halved;
}

class BezierPlainTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        // A fine point filter keeps nearly every produced vertex for the comparison.
        Glob.InputFiltr = 1e-6L;
    }
};

// Curves of many kinds: general ones from tiny to page size far from the origin, circular
// pieces, straight ones running past their ends, the degenerate forms of the "v" and "y"
// operators, loops, S shapes and curves that all but collapse onto their start.
std::vector<TCubic> RandomCurves() {
    std::mt19937_64 gen(20261227);
    auto uni = [&](Extended lo, Extended hi) {
        return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(gen);
    };
    const std::array<Extended, 6> sizes = {1e-6L, 0.05L, 1, 4, 30, 300};
    std::vector<TCubic> curves;
    for (int i = 0; i < 480; ++i) {
        const Extended s = sizes[i / 8 % sizes.size()];
        const Osy o{uni(-20000, 20000), uni(-20000, 20000)};
        auto pt = [&] { return Osy{o.x + uni(0, s), o.y + uni(0, s)}; };
        const Extended a = uni(0, TwoPi);
        const Osy dir{std::cos(a), std::sin(a)};
        auto along = [&](Extended t) { return Osy{o.x + t * s * dir.x, o.y + t * s * dir.y}; };
        TCubic c{pt(), pt(), pt(), pt()};
        switch (i % 8) {
        case 1: { // a quarter circle, a little off its ideal control points
            const Extended k = 4 * (std::sqrt(2.0L) - 1) / 3 * uni(0.8L, 1.2L);
            auto on = [&](Extended x, Extended y) {
                return Osy{o.x + s * (x * dir.x - y * dir.y), o.y + s * (x * dir.y + y * dir.x)};
            };
            c = {on(1, 0), on(1, k), on(k, 1), on(0, 1)};
            break;
        }
        case 2: // on one line, the inner points anywhere along it
            c = {along(0), along(uni(-1, 2)), along(uni(-1, 2)), along(1)};
            break;
        case 3:
            c.P1 = c.P0;
            break;
        case 4:
            c.P2 = c.P3;
            break;
        case 5:
            c.P3 = c.P0;
            break;
        case 6: // a symmetric S about the middle of the chord
            c.P2 = {c.P0.x + c.P3.x - c.P1.x, c.P0.y + c.P3.y - c.P1.y};
            break;
        case 7: // within a few Epsilon of the start
            c = {o, {o.x + 1e-9L, o.y}, {o.x, o.y - 2e-9L}, {o.x + 3e-9L, o.y + 1e-9L}};
            break;
        default:
            break;
        }
        curves.push_back(c);
    }
    return curves;
}

TEST_F(BezierPlainTest, RandomCurvesComeOutAsInThePlainForm) {
    // The import's tolerances and the text outlines', a coarse and a very fine fit, and none:
    // a zero fit tolerance halves down past the fine pieces to the depth limit.
    const std::vector<TTolerances> tols = {
        {0.01L, 1e-9L}, {0.001L, 1e-9L}, {0.5L, 0.005L}, {0.1L, 1e-7L}, {1e-5L, 1e-9L},
        {0, 1e-9L},     {0.01L, 1e-9L},  {0.2L, 1e-9L},  {0, 1e-5L},
    };
    const std::vector<TCubic> curves = RandomCurves();
    EXPECT_GT(ExpectSameAsPlain(curves, tols), static_cast<int>(curves.size()) / 3);
}

// The curves of the EPS fixtures, in millimetres, each from the current point its path has
// reached; the lettering's are those of real glyph outlines.
std::vector<TCubic> FixtureCurves() {
    const Extended mm = 25.4L / 72;
    std::vector<TCubic> curves;
    const std::filesystem::path dir = std::filesystem::path(LUMENARCH_TEST_DATA) / "eps";
    for (const char* name : {"circle.ai", "lettering.ai", "square.ai"}) {
        std::ifstream in(dir / name);
        std::string line;
        Osy cur;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<Extended> n;
            std::string w;
            while (words >> w) {
                if (w.size() == 1 && std::isalpha(static_cast<unsigned char>(w[0]))) {
                    break;
                }
                n.push_back(std::strtold(w.c_str(), nullptr) * mm);
            }
            if (w.empty()) {
                continue;
            }
            auto at = [&](std::size_t k) { return Osy{n[k], n[k + 1]}; };
            const char op = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
            if ((op == 'm' || op == 'l') && n.size() == 2) {
                cur = at(0);
                continue;
            }
            if (op == 'c' && n.size() == 6) {
                curves.push_back({cur, at(0), at(2), at(4)});
            } else if (op == 'v' && n.size() == 4) {
                curves.push_back({cur, cur, at(0), at(2)});
            } else if (op == 'y' && n.size() == 4) {
                curves.push_back({cur, at(0), at(2), at(2)});
            } else {
                continue;
            }
            cur = curves.back().P3;
        }
    }
    return curves;
}

// Converted all at once on several threads, then joined one by one, every curve gives what
// the plain form gives for it alone.
TEST_F(BezierPlainTest, CurvesConvertedTogetherJoinAsThePlainForm) {
    const std::vector<TCubic> curves = RandomCurves();
    for (const bool arcs : {true, false}) {
        SCOPED_TRACE(arcs ? "arcs" : "lines");
        std::vector<UniBezier::TBezierJob> jobs;
        for (const TCubic& c : curves) {
            jobs.emplace_back(c.P0, c.P1, c.P2, c.P3);
        }
        UniBezier::ConvertBeziers(jobs, arcs, 0.01L, 1e-9L);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            SCOPED_TRACE("curve " + std::to_string(i));
            StartBuild(curves[i].P0);
            UniBezier::JoinBezier(jobs[i]);
            const TOutcome joined = BuildOutcome();
            EXPECT_TRUE(Same(joined, Outcome(curves[i], 0.01L, 1e-9L,
                                             arcs ? THow::PlainArcs : THow::PlainLines)));
        }
    }
}

TEST_F(BezierPlainTest, FixtureCurvesComeOutAsInThePlainForm) {
    const std::vector<TCubic> curves = FixtureCurves();
    ASSERT_GT(curves.size(), 80u);
    ExpectSameAsPlain(curves, {{0.01L, 1e-9L}, {0.001L, 1e-9L}, {0.05L, 1e-9L}});
}

} // namespace
