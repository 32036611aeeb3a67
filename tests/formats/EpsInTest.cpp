// The EPS and AI import: the operator lines and their numbers, line ends and markers, curves,
// damaged files that must neither crash nor hang, the dialog, and pstoedit's files against
// Ghostscript's extents.
#include "formats/EpsIn.h"

#include "MdfFixture.h"
#include "formats/UniEPS.h"
#include "mainwin/FormState.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/RecordingCanvas.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr Extended MmPerPoint = 25.4L / 72;
constexpr double Tol = 1e-9;

void ExpectNear(const Osy& a, const Osy& b, double tol = Tol) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), tol);
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), tol);
}

class EpsInTest : public MdfTest {
protected:
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    std::vector<Adresa> Read(const std::string& file) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        Min = {-7, -7};
        Max = {7, 7};
        LoadEPS(file, Min, Max);
        return Drawing();
    }
    // The body after a setup end, with LF line ends.
    std::vector<Adresa> Import(const std::string& body) {
        std::ofstream(File("in.eps"), std::ios::binary) << "%!PS\n%%EndSetup\n" << body;
        return Read(File("in.eps"));
    }
    static std::vector<Osy> Points(Adresa a) {
        std::vector<Osy> out{AsPline(a)->Start};
        for (const TVertex& v : AsPline(a)->V) {
            out.push_back(v.P);
        }
        return out;
    }
    static Osy Mm(Extended x, Extended y) { return {x * MmPerPoint, y * MmPerPoint}; }
    Osy Min, Max;
};

// Each body gives polylines whose points are listed, in file units converted as the default
// translation and scale do, unless a case says otherwise.
TEST_F(EpsInTest, OperatorLinesAndTheirEdgeCases) {
    const Extended big = 56693; // above 20000 mm
    const struct {
        const char* Name;
        std::string Body;
        std::vector<std::vector<Osy>> Plines;
    } cases[] = {
        {"72 144 m", "72 144 m\n144 144 l\n", {{{25.4L, 50.8L}, Mm(144, 144)}}},
        {"10 0 T moves", "10 0 T\n72 144 m\n144 144 l\n", {{Mm(82, 144), Mm(154, 144)}}},
        {"2 2 S doubles", "10 0 T\n2 2 S\n72 144 m\n144 144 l\n", {{Mm(164, 288), Mm(308, 288)}}},
        {"first comma only", "0 0 m\n1,5 2,5 L\n", {{Mm(0, 0), Mm(1.5L, 2)}}},
        {"4 M is no operator", "0 0 m\n4 M\n10 0 l\n", {{Mm(0, 0), Mm(10, 0)}}},
        {"4 4 M starts a path", "4 4 M\n10 4 l\n", {{Mm(4, 4), Mm(10, 4)}}},
        {"a lone point is dropped",
         "100 200 M\n300 200 M\n300 400 L\n",
         {{Mm(300, 200), Mm(300, 400)}}},
        {"M ends a path", "100 200 M\n300 200 L\n300 400 M\n", {{Mm(100, 200), Mm(300, 200)}}},
        {"only the last operator of a line", "10 20 M 30 40 L\n", {}},
        {"a curve before any M", "0 0 10 10 20 0 C\n30 0 L\n", {}},
        {"leading text is passed over", "0 0 m\nX 10 0 L\n", {{Mm(0, 0), Mm(10, 0)}}},
        {"a letter among the numbers", "0 0 m\n10 X 0 L\n", {{Mm(0, 0)}}},
        {"no blank before the letter", "0 0 m\n10 0L\n", {{Mm(0, 0)}}},
        {"too few numbers", "0 0 m\n10 L\n20 0 l\n", {{Mm(0, 0), Mm(20, 0)}}},
        {"lower-case markers and text", "0 0 m\n10 0 l\n%%Eof\n20 0 l\n", {{Mm(0, 0), Mm(10, 0)}}},
        {"beyond 20000 mm", "0 0 m\n56693 0 l\n10 0 l\n", {{Mm(0, 0), Mm(10, 0)}}},
        {"far negative is refused too",
         "0 0 m\n-" + std::to_string(static_cast<long>(big)) + " 0 l\n" + "-1" +
             std::string(400, '0') + " 0 l\n10 0 l\n",
         {{Mm(0, 0), Mm(10, 0)}}},
        {"near negative is kept", "0 0 m\n-56000 0 l\n", {{Mm(0, 0), Mm(-56000, 0)}}},
        {"5000 digits",
         "0 0 m\n" + std::string(5000, '9') + " 0 l\n10 0 l\n",
         {{Mm(0, 0), Mm(10, 0)}}},
        {"a malformed number refuses its line",
         "0 0 m\n1.2.3 0 l\n--1 0 l\n10 0 l\n",
         {{Mm(0, 0), Mm(10, 0)}}},
        {"a malformed S keeps that factor", "3 1..2 S\n1 1 m\n2 1 l\n", {{Mm(3, 1), Mm(6, 1)}}},
        {"a malformed T keeps that offset",
         "5 5 T\n1.2.3 1 T\n0 0 m\n1 0 l\n",
         {{Mm(5, 1), Mm(6, 1)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto d = Import(c.Body);
        std::vector<std::vector<Osy>> got;
        for (Adresa a : d) {
            ASSERT_EQ(a->Kind, ekPline);
            EXPECT_EQ(a->Layer, 68);
            got.push_back(Points(a));
        }
        // A path that never got a segment is dropped, so a one-point list stands for nothing.
        std::vector<std::vector<Osy>> want;
        for (const auto& p : c.Plines) {
            if (p.size() > 1) {
                want.push_back(p);
            }
        }
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), want[i].size());
            for (std::size_t k = 0; k < got[i].size(); ++k) {
                ExpectNear(got[i][k], want[i][k]);
            }
        }
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

TEST_F(EpsInTest, BoxOfWhatWasRead) {
    Import("");
    EXPECT_TRUE(Drawing().empty());
    ExpectNear(Min, {1e6L, 1e6L});
    ExpectNear(Max, {-1e6L, -1e6L});
    Import("0 0 m\n72 0 l\n");
    ExpectNear(Min, {0, 0});
    ExpectNear(Max, {25.4L, 1}); // a flat box gets a height of 1
    // The box holds the curve's bulge, not only its ends.
    Import("0 0 m\n0 72 72 72 72 0 c\n");
    EXPECT_NEAR(static_cast<double>(Max.y), 0.75 * 25.4, 0.011);
    // Without a setup end nothing is read.
    std::ofstream(File("nosetup.eps"), std::ios::binary) << "%!PS\n0 0 m\n72 0 l\n";
    EXPECT_TRUE(Read(File("nosetup.eps")).empty());
    ExpectNear(Min, {1e6L, 1e6L});
}

// A quarter-like Bezier as arcs or as lines: its ends exact, every vertex within the error of
// the curve, arcs only when asked for.
TEST_F(EpsInTest, CurvesAsArcsOrLines) {
    Glob.ErrorConv = 0.01L;
    const std::string body = "0 0 m\n0 40 32 72 72 72 c\n72 72 144 72 v\n144 0 216 0 y\n";
    for (const bool arcs : {true, false}) {
        SCOPED_TRACE(arcs ? "arcs" : "lines");
        EpsInputDialog.RBtnToArc = arcs;
        const auto d = Import(body);
        ASSERT_EQ(d.size(), 1u);
        const TPlineRec& p = *AsPline(d[0]);
        ExpectNear(p.Start, {0, 0});
        ExpectNear(p.V.back().P, Mm(216, 0), 1e-6);
        const bool anyArc = std::any_of(p.V.begin(), p.V.end(),
                                        [](const TVertex& v) { return !IsStraight(v.Angle); });
        EXPECT_EQ(anyArc, arcs);
        // The V curve ends at (144, 72): some vertex lies there.
        EXPECT_TRUE(std::any_of(p.V.begin(), p.V.end(), [&](const TVertex& v) {
            return SamePoint(v.P, Mm(144, 72)) || Dist(v.P, Mm(144, 72)) < 1e-6;
        }));
    }
}

TEST_F(EpsInTest, LineEndsAndMarkers) {
    const std::string lines[] = {"%!PS-Adobe", "%%EndSetup", "72 144 m",
                                 "144 144 l",  "%%EOF",      "0 0 l"};
    const auto file = [&](const std::string& end) {
        std::string t;
        for (const std::string& l : lines) {
            t += l + end;
        }
        return t;
    };
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"LF", file("\n")},
             {"CR LF", file("\r\n")},
             {"CR", file("\r")},
             {"no end on the last line", file("\n").substr(0, file("\n").size() - 1)}}) {
        SCOPED_TRACE(name);
        std::ofstream(File("ends.eps"), std::ios::binary) << text;
        const auto d = Read(File("ends.eps"));
        ASSERT_EQ(d.size(), 1u);
        const auto p = Points(d[0]);
        ASSERT_EQ(p.size(), 2u);
        ExpectNear(p[1], Mm(144, 144));
    }
    // A CR inside a first line that an LF ends: mixed line ends, nothing read.
    std::ofstream(File("mixed.eps"), std::ios::binary) << "%!PS\r%%EndSetup\n0 0 m\n10 0 l\n";
    EXPECT_TRUE(Read(File("mixed.eps")).empty());
    ExpectNear(Min, {-7, -7});
    ExpectNear(Max, {7, 7});
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:FAILED Load EPS, Wrong line end char"),
              log.end());
    EXPECT_EQ(log.back(), "Sys:Load EPS End");
}

TEST_F(EpsInTest, DamagedAndMissingFiles) {
    // A 1 MB line of numbers and letters, a million numbers on one operator line, curves with
    // huge control points: each read without a hang, what stands before kept.
    std::string longLine;
    for (int i = 0; i < 100000; ++i) {
        longLine += "1 2 X3 ";
    }
    std::string manyNumbers;
    for (int i = 0; i < 200000; ++i) {
        manyNumbers += "1 2 ";
    }
    const auto d =
        Import("0 0 m\n10 0 l\n" + longLine + "\n" + manyNumbers + "L\n0 0 1e300 1 2 2 c\n0 0 " +
               std::string(4000, '9') + " 1 2 2 c\n" + "20 0 l\n");
    ASSERT_EQ(d.size(), 1u);
    const auto p = Points(d[0]);
    ExpectNear(p.back(), Mm(20, 0));
    LoadEPS(File("none.eps"), Min, Max);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[29]});
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:FAILED Load EPS, file not read"), log.end());
}

// The last path is stored at the file's end without being drawn; a path that M ends is drawn
// at once.
TEST_F(EpsInTest, FinishedPathsAreDrawnWhileReading) {
    RecordingCanvas canvas;
    MainForm.ViewCanvas = &canvas;
    Glob.TabLayer[68].Show = true;
    Glob.Okno = {0, 0};
    Glob.BoduNaMm = 4;
    Import("0 0 m\n72 0 l\n");
    const std::size_t afterOne = canvas.Drawn.size();
    Import("0 0 m\n72 0 l\n0 72 m\n72 72 l\n");
    EXPECT_GT(canvas.Drawn.size(), afterOne);
    EXPECT_EQ(afterOne, 0u);
    MainForm.ViewCanvas = nullptr;
}

TEST_F(EpsInTest, DialogHandlers) {
    Glob.ErrorConv = 0.05L;
    Glob.Dest = {10, -2.5L};
    EpsInDgShow();
    EXPECT_EQ(EpsInputDialog.EditError, "0.05");
    EXPECT_EQ(EpsInputDialog.EditXdest, "10");
    EXPECT_EQ(EpsInputDialog.EditYdest, "-2.5");
    const struct {
        const char* Error;
        const char* X;
        const char* Y;
        std::optional<Extended> Stored; // the error stored, or nothing stored
        const char* Log;
    } cases[] = {
        {"0.2", "1", "2", 0.2L, nullptr},
        {"0", "1", "2", 0.000001L, nullptr},
        {"5", "1", "2", 1, nullptr},
        {"x", "1", "2", std::nullopt, "Err:Wrong number Error (x)"},
        {"0.2", "", "2", std::nullopt, "Err:Wrong number X pos ()"},
        {"0.2", "1", "2y", std::nullopt, "Err:Wrong number Y pos (2y)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error + std::string(" ") + c.X + " " + c.Y);
        Glob.ErrorConv = 0.05L;
        Glob.Dest = {10, -2.5L};
        EpsInputDialog.EditError = c.Error;
        EpsInputDialog.EditXdest = c.X;
        EpsInputDialog.EditYdest = c.Y;
        EpsInDgOk();
        if (c.Stored) {
            EXPECT_NEAR(static_cast<double>(Glob.ErrorConv), static_cast<double>(*c.Stored), 1e-15);
            ExpectNear(Glob.Dest, {1, 2});
        } else {
            EXPECT_NEAR(static_cast<double>(Glob.ErrorConv), 0.05, 1e-15);
            ExpectNear(Glob.Dest, {10, -2.5L});
            EXPECT_EQ(LogMessages().back(), c.Log);
        }
    }
    EpsInputDialog.RBtnToArc = false;
    EpsInDgClose();
    EXPECT_EQ(LogMessages().back(), "Sys:EpsInDg Close (Xpos:1, Ypos:2y, Err;0.2, Curves:Lines");
}

// pstoedit's AI files of known shapes land on Ghostscript's extents of their programs, within
// the conversion's error and the stroke width (0.2 pt) that the extents include.
TEST_F(EpsInTest, PstoeditFilesLandOnTheirManifestExtents) {
    Glob.ErrorConv = 0.01L;
    const Extended tol = 0.01L + 0.2L * MmPerPoint;
    std::ifstream manifest(std::string(LUMENARCH_TEST_DATA) + "/eps/manifest.txt");
    int files = 0;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream in(line);
        std::string name;
        double x0, y0, x1, y1;
        in >> name >> x0 >> y0 >> x1 >> y1;
        for (const bool arcs : {true, false}) {
            SCOPED_TRACE(name + (arcs ? " as arcs" : " as lines"));
            EpsInputDialog.RBtnToArc = arcs;
            const auto d = Read(std::string(LUMENARCH_TEST_DATA) + "/eps/" + name);
            EXPECT_FALSE(d.empty());
            EXPECT_TRUE(Ui.Messages.empty());
            // The entities' box; the box returned holds it, and the lone points that a
            // moveto without a path leaves (pstoedit ends its lettering with one) as well.
            Osy lo{1e9L, 1e9L}, hi{-1e9L, -1e9L};
            for (Adresa a : d) {
                Osy l, h;
                ASSERT_TRUE(EntityOps::Envelope(a, l, h));
                lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
                hi = {std::max(hi.x, h.x), std::max(hi.y, h.y)};
            }
            ExpectNear(lo, {x0, y0}, static_cast<double>(tol));
            ExpectNear(hi, {x1, y1}, static_cast<double>(tol));
            // An arc may bulge past the fine approximation by the error.
            EXPECT_LE(Min.x, lo.x + 0.011);
            EXPECT_LE(Min.y, lo.y + 0.011);
            EXPECT_GE(Max.x, hi.x - 0.011);
            EXPECT_GE(Max.y, hi.y - 0.011);
            EXPECT_LT(Max.x - hi.x, 0.5);
        }
        ++files;
    }
    EXPECT_EQ(files, 3);
    // The square is four sides and the circle one closed path of curves.
    const auto sq = Read(std::string(LUMENARCH_TEST_DATA) + "/eps/square.ai");
    ASSERT_EQ(sq.size(), 1u);
    EXPECT_NEAR(static_cast<double>(TEnPline::Length(sq[0])), 200, 0.01);
}

// pstoedit's plain PostScript reads its colour and page-size lines as S: nothing breaks.
TEST_F(EpsInTest, PlainPostScriptOfPstoeditReadsWithoutHarm) {
    Read(std::string(LUMENARCH_TEST_DATA) + "/eps/lettering-plain.eps");
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_EQ(LogMessages().back(), "Sys:Load EPS End");
}

} // namespace
