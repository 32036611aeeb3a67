// What a repaint draws is fixed: a varied drawing (lines, arcs of every size, circles, texts,
// nested groups, points with a plunge helix, a selected, a highlighted and a hidden layer's
// entities) is repainted in every display mode and at several zooms, and the primitives, and the
// pixels Qt paints from them, must equal those kept in tests/data/redraw; so must a digest of
// all that is drawn of twenty thousand random polylines at several zooms. The reference files
// were written by the repaint before it was made faster; a change of the repaint's speed must
// leave them as they are. Should the drawing itself be meant to change, run the test with
// LUMENARCH_WRITE_REDRAW_REFERENCE=1 to write them anew, and look at the new images.
#include "ViewFixture.h"
#include "model/IntFont.h"
#include "model/UniText.h"
#include "platform/qt/QtCanvas.h"
#include "tools/ToolRec.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr int ViewW = 800;
constexpr int ViewH = 600;
constexpr int HelixLayer = 5;

const std::filesystem::path ReferenceDir = std::filesystem::path(LUMENARCH_TEST_DATA) / "redraw";

bool Writing() {
    return std::getenv("LUMENARCH_WRITE_REDRAW_REFERENCE") != nullptr;
}

void WriteReference(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void Add(Adresa a) {
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
}

Adresa Pline(std::uint8_t layer, Osy start, std::vector<TVertex> v) {
    return EntNewPline(layer, start, std::move(v));
}

Adresa Text(std::uint8_t layer, const std::string& text, Osy origin, bool trueType) {
    WorkText = ParText{};
    WorkText.Text = text;
    WorkText.Vyska = 8;
    WorkText.WidthFactor = 1;
    WorkText.Origin = origin;
    WorkText.JmFontu = trueType ? "DejaVu Sans" : InternalFontName;
    WorkText.Justify = trueType ? JustifyTrueType : 0;
    return TEnText::Add(layer, TMainVars.DataStart, TMainVars.DataEnd, false);
}

// Zig-zags of lines and arcs whose vertices are not on any pixel grid, so that the mapping's
// rounding is exercised, plus the shapes whose drawing takes the rarer paths.
void MakeDrawing() {
    for (int row = 0; row < 6; ++row) {
        std::vector<TVertex> v;
        const Osy s{3.137L, 10.0L + row * 17.3L};
        for (int k = 1; k <= 40; ++k) {
            const Extended angle = k % 3 == 0 ? 0 : (k % 3 == 1 ? 0.7L : -1.9L) * (1 + row) / 4;
            v.push_back({angle, {s.x + k * 4.71L, s.y + (k % 2) * (3.3L + row)}});
        }
        Add(Pline(static_cast<std::uint8_t>(1 + row % 2), s, std::move(v)));
    }
    // A closed circle of two half arcs, counter-clockwise, and a clockwise square.
    Add(Pline(1, {250, 60}, {{Pi, {190, 60}}, {Pi, {250, 60}}}));
    Add(Pline(2, {20, 150}, {{0, {20, 180}}, {0, {50, 180}}, {0, {50, 150}}, {0, {20, 150}}}));
    // Arcs smaller than half a pixel, a nearly full turn, and a huge arc that leaves the view.
    Add(Pline(2, {100, 140}, {{2.5L, {100.1L, 140.05L}}, {-3.0L, {100.2L, 140.0L}}}));
    Add(Pline(1, {150, 150}, {{-6.2L, {151, 150}}}));
    Add(Pline(2, {-500, 120}, {{-0.6L, {800, 120}}}));
    // Small arcs of more than half a turn, either way round, drawn with a single chord at the
    // whole view and with many when zoomed.
    Add(Pline(1, {120, 20},
              {{4.1L, {121.3L, 20.4L}}, {-5.3L, {122.9L, 20.1L}}, {3.3L, {124, 21}}}));
    // A selected polyline and a group (with a nested group) whose children follow its flags.
    Adresa selected = Pline(1, {60, 200}, {{0, {120, 230}}, {1.2L, {160, 200}}});
    selected->Flags = FlagSelected;
    Add(selected);
    Adresa innerFirst = nullptr, innerLast = nullptr;
    ListAppend(Pline(2, {200, 200}, {{0.9L, {230, 215}}}), innerFirst, innerLast);
    ListAppend(EntNewPoint(2, {240, 210}), innerFirst, innerLast);
    Adresa first = nullptr, last = nullptr;
    ListAppend(Pline(1, {180, 180}, {{0, {260, 190}}}), first, last);
    ListAppend(EntNewGroup(2, innerFirst, innerLast, 2), first, last);
    Add(EntNewGroup(2, first, last, 2));
    // Points: plain, and on a tool layer whose tool plunges points by a helix.
    Add(EntNewPoint(2, {30.3L, 120.7L}));
    Add(EntNewPoint(HelixLayer, {280.2L, 30.9L}));
    // Texts in the built-in font and in a TrueType font.
    Text(2, "AB12", {60, 120}, false);
    Text(1, "Eg", {160, 110}, true);
    // A hidden layer's lines, and an entity of the highlight list.
    Add(Pline(3, {0, 0}, {{0, {300, 250}}, {0.5L, {0, 250}}}));
    // Last in the list: each scene puts it into the highlight list.
    Adresa lit = Pline(2, {270, 150}, {{0, {300, 170}}, {-0.8L, {280, 200}}});
    Add(lit);
}

void SetStyles() {
    LoadInternalFont();
    Glob.TabLayer[1] = {"T1", true, false, 0x0000FF, 0};
    Glob.TabLayer[2] = {"T2", true, false, 0x00FF00, 0};
    Glob.TabLayer[3] = {"T3", false, false, 0xFF0000, 0};
    Glob.TabLayer[HelixLayer] = {"T5", true, false, 0x00FFFF, 0};
    Glob.Direct = {TDirStyle{true, 0x4080FF}, TDirStyle{true, 0xFF8040}, TDirStyle{true, 0x80FF40},
                   TDirStyle{true, 0xC0C0C0}, TDirStyle{true, 0x40FFFF}};
    Glob.Tool[1].SpodniPrumer = 3;
    TToolPlunge& plunge = Glob.Tool[HelixLayer].Material.Zapich[pkPoint];
    plunge.Method = pmHeli;
    plunge.SpiralRad = 7;
    plunge.SpiralRadPercent = false;
    Glob.SelObjWidth = 3;
    Glob.SelObjColor = 0xFF00FF;
    Glob.SelObjOpac = 0.6f;
}

struct TScene {
    const char* Name;
    TView View;
    Osy Min;
    Extended Scale;
    bool Arrows;
    bool Grid;
    int HoveredLayer; // 0: none
};

// The whole drawing; zooms onto the circle (clipped chords), onto the arcs smaller than a pixel
// at the whole view, and onto the helix circle (beyond the ellipse's reach); the direction, tool
// and order views.
const TScene Scenes[] = {
    {"layers", vLayer, {-10, -10}, 2.5L, false, true, 0},
    {"zoomed", vLayer, {180.3L, 35.7L}, 41.3L, false, false, 2},
    {"direction", vDir, {-10, -10}, 2.5L, true, false, 0},
    {"directionZoomed", vDir, {99.7L, 139.8L}, 2000.0L, true, false, 0},
    {"helix", vLayer, {283.5L, 30.2L}, 1000.0L, false, false, 0},
    {"tool", vToolDn, {-10, -10}, 2.5L, false, false, 0},
    {"order", vSort, {-10, -10}, 2.5L, true, false, 0},
};

void ShowScene(const TScene& s) {
    Glob.View = s.View;
    Glob.Arrow = s.Arrows;
    MainForm.GridOnMnu = s.Grid;
    Glob.Sort.Cisla = s.View == vSort;
    Glob.Sort.Prejezdy = s.View == vSort;
    Glob.LayerDraw = 1;
    Glob.DrawHighLight = s.HoveredLayer == 0 ? 0 : 100 + s.HoveredLayer;
}

std::string StateText(const CanvasState& st) {
    std::ostringstream o;
    o << st.PenColor << ' ' << st.PenWidth << ' ' << int(st.Pen) << ' ' << st.BrushColor << ' '
      << int(st.Brush) << ' ' << st.Opacity << ' ' << st.FontColor << ' ' << st.FontSize;
    return o.str();
}

// One line per primitive: kind, points, text, then the pen and brush it was drawn with.
std::string PrimitivesText(const RecordingCanvas& c) {
    std::ostringstream o;
    for (const Primitive& p : c.Drawn) {
        o << int(p.Kind);
        for (const TPoint& q : p.Points) {
            o << ' ' << q.X << ',' << q.Y;
        }
        o << " |" << p.Text << "| " << StateText(p.State) << '\n';
    }
    return o.str();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) {
            return "none";
        }
        if (!ha || !hb || la != lb) {
            return "line " + std::to_string(line) + ": want '" + (ha ? la : "<end>") + "' got '" +
                   (hb ? lb : "<end>") + "'";
        }
    }
}

class RedrawSameTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetStyles();
        MakeDrawing();
    }
    void TearDown() override {
        Glob.HighLightAdrArr.clear();
        ViewTest::TearDown();
    }

    // Each scene twice: the repaint may keep what it learnt from the first.
    static void ForEachScene(const std::function<void(const TScene&, int pass)>& f) {
        for (const TScene& s : Scenes) {
            SetView(ViewW, ViewH, s.Min, s.Scale);
            for (int pass = 0; pass < 2; ++pass) {
                ShowScene(s);
                Glob.HighLightAdrArr = {TMainVars.DataEnd};
                f(s, pass);
            }
        }
    }
};

// A digest of everything drawn: each primitive's kind, points, text and pen.
class TDigestCanvas : public Canvas {
public:
    std::uint64_t Digest = 14695981039346656037ull;

    void MoveTo(int x, int y) override { Add(PrimitiveKind::MoveTo, {{x, y}}); }
    void LineTo(int x, int y) override { Add(PrimitiveKind::LineTo, {{x, y}}); }
    void Ellipse(int x1, int y1, int x2, int y2) override {
        Add(PrimitiveKind::Ellipse, {{x1, y1}, {x2, y2}});
    }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        Add(PrimitiveKind::Rectangle, {{x1, y1}, {x2, y2}});
    }
    void Polygon(const std::vector<TPoint>& points) override {
        Add(PrimitiveKind::Polygon, points);
    }
    void TextOut(int x, int y, const std::string& text) override {
        Add(PrimitiveKind::Text, {{x, y}}, text);
    }
    void FillRect(int x1, int y1, int x2, int y2) override {
        Add(PrimitiveKind::FillRect, {{x1, y1}, {x2, y2}});
    }

private:
    void Mix(std::uint64_t v) { Digest = (Digest ^ v) * 1099511628211ull; }
    void Add(PrimitiveKind kind, const std::vector<TPoint>& points, const std::string& text = {}) {
        Mix(static_cast<std::uint64_t>(kind));
        for (const TPoint& p : points) {
            Mix(static_cast<std::uint32_t>(p.X));
            Mix(static_cast<std::uint32_t>(p.Y));
        }
        for (char c : text) {
            Mix(static_cast<unsigned char>(c));
        }
        for (char c : StateText(State)) {
            Mix(static_cast<unsigned char>(c));
        }
    }
};

// Twenty thousand random polylines of lines and arcs of every size and turn, some selected, on
// two layers, spread over a metre.
void MakeRandomDrawing() {
    std::mt19937_64 rng(12345);
    const auto u = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    for (int i = 0; i < 20000; ++i) {
        const Osy s{u() * 1000 - 100, u() * 800 - 100};
        std::vector<TVertex> v;
        Osy q = s;
        const int n = 1 + static_cast<int>(u() * 8);
        for (int k = 0; k < n; ++k) {
            const double size = u() < 0.05 ? 300 : (u() < 0.3 ? 0.05 : 8);
            q = {q.x + (u() - 0.5) * size, q.y + (u() - 0.5) * size};
            const Extended angle = u() < 0.4 ? 0 : (u() - 0.5) * 12.5;
            v.push_back({angle, q});
        }
        Adresa p = Pline(u() < 0.5 ? 1 : 2, s, std::move(v));
        if (u() < 0.01) {
            p->Flags = FlagSelected;
        }
        Add(p);
    }
}

} // namespace

TEST_F(RedrawSameTest, RandomDrawingIsDrawnAsTheReference) {
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    MakeRandomDrawing();
    MainForm.GridOnMnu = true;
    struct TView1 {
        TView View;
        Osy Min;
        Extended Scale;
        bool Arrows;
    };
    const TView1 views[] = {
        {vLayer, {-100, -100}, 1.7L, false},       {vLayer, {300, 200}, 23.3L, false},
        {vLayer, {410.2L, 333.3L}, 413.0L, false}, {vDir, {-100, -100}, 1.7L, true},
        {vDir, {250, 250}, 37.1L, true},           {vToolDn, {0, 0}, 4.1L, false},
        {vLayer, {-3000, -3000}, 0.2L, false}};
    std::ostringstream got;
    for (const TView1& v : views) {
        SetView(1920, 1080, v.Min, v.Scale);
        Glob.View = v.View;
        Glob.Arrow = v.Arrows;
        TDigestCanvas c;
        ComRedraw(c);
        got << std::hex << c.Digest << '\n';
    }
    const std::filesystem::path file = ReferenceDir / "random.txt";
    if (Writing()) {
        WriteReference(file, got.str());
        return;
    }
    const std::string want = ReadFile(file);
    ASSERT_FALSE(want.empty()) << file;
    EXPECT_EQ(got.str(), want) << "views in the order of the table";
}

TEST_F(RedrawSameTest, PrimitivesAreThoseOfTheReference) {
    ForEachScene([](const TScene& s, int pass) {
        RecordingCanvas c;
        ComRedraw(c);
        const std::string got = PrimitivesText(c);
        const std::filesystem::path file = ReferenceDir / (std::string(s.Name) + ".txt");
        if (Writing()) {
            WriteReference(file, got);
            return;
        }
        const std::string want = ReadFile(file);
        ASSERT_FALSE(want.empty()) << file;
        EXPECT_TRUE(got == want) << s.Name << " pass " << pass << ", first difference at "
                                 << FirstDifference(want, got);
    });
}

TEST_F(RedrawSameTest, PixelsAreThoseOfTheReference) {
    ForEachScene([](const TScene& s, int pass) {
        // The order view's numbers are text in the system's screen font: not part of the check.
        if (s.View == vSort) {
            return;
        }
        QImage image(ViewW, ViewH, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            ComRedraw(canvas);
        }
        const std::filesystem::path file = ReferenceDir / (std::string(s.Name) + ".png");
        if (Writing()) {
            std::filesystem::create_directories(file.parent_path());
            ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
            return;
        }
        QImage want(QString::fromStdString(file.string()));
        ASSERT_FALSE(want.isNull()) << file;
        want = want.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(want.size(), image.size());
        int differing = 0;
        for (int y = 0; y < ViewH; ++y) {
            for (int x = 0; x < ViewW; ++x) {
                differing += want.pixel(x, y) != image.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << s.Name << " pass " << pass;
    });
}
