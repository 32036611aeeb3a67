// Drawings, tools and dialect files for the machine-program writers' tests, and a dialect that
// records what the shared object writers ask of it.
#pragma once

#include "model/Entity.h"
#include "model/Global.h"
#include "output/OutRun.h"
#include "support/Fixture.h"
#include "support/Rs274Judge.h"

#include <initializer_list>
#include <string>
#include <vector>

struct TPassDef {
    Extended Depth;
    Extended Zapich;
    Extended Posuv;
    Extended Otacky;
};

class OutTest : public LumenarchTest {
protected:
    void SetUp() override;

    // Layer la gets a cylindrical tool of the diameter, machined object by object, with the
    // passes; no dwells, no coolant, vertical plunges everywhere.
    static TTool& SetTool(int la, Extended diameter, std::initializer_list<TPassDef> passes);
    static Adresa AddPline(int layer, Osy start, std::vector<TVertex> v);
    static Adresa AddSquare(int layer, Osy corner, Extended side);
    static Adresa AddPoint(int layer, Osy p);
    // On layer 1, from (3, -0.001): a counter-clockwise quarter of radius 0.001 about (3, 0) (the
    // corner of a path a thousandth off its outline), a straight run to (3.001, 1) and a
    // clockwise quarter of radius 0.01 about (3.011, 1).
    static Adresa AddTinyArcPath();
    // The N lines that follow the first line equal to After; fewer when the program ends first.
    static std::vector<std::string> LinesAfter(const std::vector<std::string>& Lines,
                                               const std::string& After, std::size_t N);
    static Adresa AddSpace(int layer, Osy3D start, std::vector<TVertex3D> v);
    void WriteCfg(const std::string& text) const;
    // A dialect without line numbers and comments, so that the lines are the words alone.
    void WritePlainCfg(const std::string& more = {}) const;
    // Exports the whole drawing and returns the program's lines (CR LF checked, UTF-8).
    std::vector<std::string> Export() const;
    // The lines of a written program (CR LF checked, UTF-8); none when it is not there.
    static std::vector<std::string> ProgramLines(const std::filesystem::path& File);
    // The lines between "G17 " and "M30 " of a plain-dialect program.
    std::vector<std::string> Body() const;
    std::filesystem::path Target() const { return ProgramDir / "out" / "job.nc"; }
    // On layer 1, machined in two passes (0.5 and 1.25 mm), pass by pass or object by object: a
    // path of lines and arcs of both directions and a circle of four quarter arcs (seven arcs).
    static std::vector<Adresa> AddReadBackJob(bool ByPass);
};

// Moves read back from a program: every arc ends on its circle, there are Arcs of them, and
// every horizontal cut lies on the paths, at each of the depths.
void ExpectCutsOnPaths(const std::vector<TCanonMove>& Moves, const std::vector<Adresa>& Paths,
                       long Arcs, std::initializer_list<Extended> Depths);

// One call of a dialect word, with the points it was given.
struct TRecCall {
    std::string Word; // "Feed", "Z", "XY", "XYZ", "Arc", "Helix", "Line", ...
    bool Flag = false;
    Extended Value = 0;
    Osy3D S, E;
};

class TRecordingDialect final : public TOutDialect {
public:
    void Line(std::string_view T) override { Add("Line:" + std::string(T)); }
    void Spindle(Extended s, Extended) override { Add("Spindle", false, s); }
    void Coolant(TChlaz, Extended) override { Add("Coolant"); }
    void Feed(bool p, Extended f) override { Add("Feed", p, f); }
    void Z(bool r, Extended z) override { Add("Z", r, z, {}, {0, 0, z}); }
    void XY(bool r, const Osy& p) override { Add("XY", r, 0, {}, {p.x, p.y, 0}); }
    void XYZ(bool r, const Osy3D& p) override { Add("XYZ", r, 0, {}, p); }
    void Arc(const Osy& s, const Osy& e, Extended a) override {
        Add("Arc", false, a, {s.x, s.y, 0}, {e.x, e.y, 0});
    }
    void HelixArc(const Osy3D& s, const Osy3D& e, Extended a) override {
        Add("Helix", false, a, s, e);
    }
    void PassStart(const TTool&, int) override { Add("PassStart"); }
    void Approach(const TTool&, const Osy& p, Extended z, bool) override {
        Add("Approach", false, z, {}, {p.x, p.y, z});
    }
    void Retract(const TTool&, Extended z, bool) override { Add("Retract", false, z); }
    void PointPlunge(const TTool&, int, Extended d, Extended) override {
        Add("PointPlunge", false, d);
    }

    std::vector<TRecCall> Calls;
    int Count(const std::string& w) const;

private:
    void Add(std::string w, bool f = false, Extended v = 0, Osy3D s = {}, Osy3D e = {}) {
        TRecCall c;
        c.Word = std::move(w);
        c.Flag = f;
        c.Value = v;
        c.S = s;
        c.E = e;
        Calls.push_back(c);
    }
};
