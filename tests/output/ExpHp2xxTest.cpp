#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/OutFixture.h"
#include "output/UniKorvoGraph.h"
#include "platform/SafeFile.h"
#include "support/Hp2xxJudge.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The plotter unit, the picture's two decimals, and the sagitta of hp2xx's 5-degree chords of
// an AA arc of radius 5.
constexpr Extended StrokeTol = 1 / ExpStepsPerMm + 0.01L + 5 * (1 - 0.99905L);

// The stream as plain HP-GL for hp2xx: the "!" commands go (hp2xx knows none, and "!LB" would
// take the rest as a label), and so does "DR 0;" (hp2xx wants a second DR parameter).
std::string PlainHpgl(const std::string& stream) {
    std::string out;
    std::size_t pos = 0;
    while (pos < stream.size()) {
        std::size_t end = stream.find("\r\n", pos);
        end = end == std::string::npos ? stream.size() : end;
        std::string line = stream.substr(pos, end - pos);
        pos = end + 2;
        line = line.substr(0, line.find('!'));
        if (line != "DR 0;" && !line.empty()) {
            out += line + "\r\n";
        }
    }
    return out;
}

Extended StrokeLength(const std::vector<Osy>& p) {
    Extended s = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        s += Dist(p[i - 1], p[i]);
    }
    return s;
}

class ExpHp2xxTest : public OutTest {};

// hp2xx draws the engraver stream's pen-down strokes where the drawing's objects are: a square,
// a circle of four quarter arcs and a clockwise quarter arc with a line, each one stroke of its
// length, every point of it on its object. The dot is no stroke (hp2xx skips a line of no
// length) but counts in the picture's extent, so that it places the strokes.
TEST_F(ExpHp2xxTest, Hp2xxDrawsTheEngraverStreamOnTheObjects) {
    TTool& t = SetTool(1, 0.5L, {{0.2L, 2, 15, 20000}});
    t.JmNastroje = "V60; (test)";
    std::vector<Adresa> objects;
    objects.push_back(AddSquare(1, {30, 20}, 10));
    Adresa f = nullptr;
    Adresa l = nullptr;
    objects.push_back(TEnPline::CircleAdd({20, 10}, 5, 1, f, l));
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, f, l);
    objects.push_back(AddPline(1, {0, 0}, {{-HalfPi, {10, 10}}, {0, {10, 30}}}));
    objects.push_back(AddPoint(1, {45, 5}));
    const std::filesystem::path hp = ProgramDir / "out" / "job.hp";
    ASSERT_TRUE(SaveEXP(hp.string(), true));
    std::string stream;
    ASSERT_TRUE(ReadWholeFile(hp, stream));
    const std::filesystem::path plain = ProgramDir / "out" / "plain.hpgl";
    std::ofstream(plain, std::ios::binary) << PlainHpgl(stream);

    const THp2xxVerdict v = JudgeHpgl(plain, ProgramDir);
    if (!v.Available) {
        GTEST_SKIP() << "hp2xx cannot be had";
    }
    EXPECT_EQ(v.ExitCode, 0);
    for (const std::string& e : v.ErrorLines) {
        ADD_FAILURE() << "hp2xx: " << e;
    }
    // hp2xx puts the lower-left corner of the strokes at (0, 0).
    Osy mn{1e9L, 1e9L};
    for (Adresa a : objects) {
        Osy lo, hi;
        ASSERT_TRUE(EntityOps::Envelope(a, lo, hi));
        mn = {std::min(mn.x, lo.x), std::min(mn.y, lo.y)};
    }
    std::vector<Adresa> lines;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(lines),
                 [](Adresa a) { return a->Kind == ekPline; });
    ASSERT_EQ(v.Strokes.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        const std::vector<Osy>& pts = v.Strokes[i].Points;
        ASSERT_FALSE(pts.empty());
        EXPECT_NEAR(StrokeLength(pts), TEnPline::Length(lines[i]), 4 * StrokeTol);
        for (const Osy& p : pts) {
            TSegRef seg{};
            EXPECT_LE(TEnPline::DistPoint(lines[i], {p.x + mn.x, p.y + mn.y}, seg), StrokeTol)
                << static_cast<double>(p.x) << " " << static_cast<double>(p.y);
        }
    }
}

} // namespace
