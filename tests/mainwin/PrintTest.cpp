// PRINT onto a PDF file, judged by poppler's pdfinfo and pdftoppm: the page size, true scale,
// fitting the page at equal scale, hidden and white layers; and the bad cases.
#include "ViewFixture.h"
#include "commands/FileCmds.h"
#include "mainwin/PrintDg.h"

#include <QRadioButton>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int RenderDpi = 100;
constexpr Extended MmPerInch = 25.4L;
constexpr int DarkLevel = 128; // a grey below this is ink

struct TGrey {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Px;
    bool Dark(int x, int y) const {
        return Px[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)] < DarkLevel;
    }
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p) != nullptr) {
            out += buf;
        }
        pclose(p);
    }
    return out;
}

bool HavePoppler() {
    return Shell("command -v pdfinfo && command -v pdftoppm").find("pdftoppm") != std::string::npos;
}

// The first page rendered at RenderDpi as 8-bit grey (binary PGM).
TGrey Render(const fs::path& pdf, const fs::path& dir) {
    const fs::path stem = dir / "page";
    Shell("pdftoppm -gray -r " + std::to_string(RenderDpi) + " -singlefile '" + pdf.string() +
          "' '" + stem.string() + "'");
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    TGrey g;
    std::string magic;
    int maxv = 0;
    in >> magic >> g.Width >> g.Height >> maxv;
    in.get();
    g.Px.resize(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Height));
    in.read(reinterpret_cast<char*>(g.Px.data()), static_cast<std::streamsize>(g.Px.size()));
    if (!in) {
        g = {};
    }
    return g;
}

// The longest horizontal run of ink, in pixels, and the ink's bounding box.
struct TInk {
    int LongestRow = 0;
    int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
    int Count = 0;
};

TInk Ink(const TGrey& g) {
    TInk ink;
    for (int y = 0; y < g.Height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < g.Width; ++x) {
            if (g.Dark(x, y)) {
                first = first < 0 ? x : first;
                last = x;
                ++ink.Count;
                ink.MinX = std::min(ink.MinX, x);
                ink.MaxX = std::max(ink.MaxX, x);
                ink.MinY = std::min(ink.MinY, y);
                ink.MaxY = std::max(ink.MaxY, y);
            }
        }
        if (first >= 0) {
            ink.LongestRow = std::max(ink.LongestRow, last - first + 1);
        }
    }
    return ink;
}

Extended Mm(int px) {
    return px * MmPerInch / RenderDpi;
}

class PrintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetView(800, 600, {0, 0}, 2);
        Pdf = ProgramDir / "out.pdf";
        printing = std::make_unique<TPrinting>(nullptr);
        printing->Printer().setOutputFormat(QPrinter::PdfFormat);
        printing->Printer().setOutputFileName(QString::fromStdString(Pdf.string()));
        printing->Printer().setPageSize(QPageSize(QPageSize::A4));
        Choose({TPrintWhat::Objects, true});
    }
    void TearDown() override {
        printing.reset();
        ViewTest::TearDown();
    }

    // The dialog's answer for the next PRINT.
    void Choose(TPrintChoice c) {
        PrintJob().Dialog = [c](TPrintChoice& out) {
            out = c;
            return true;
        };
    }

    static Adresa Line(std::uint8_t layer, Osy a, Osy b) {
        Adresa e = EntNewPline(layer, a, {{0, b}});
        ListAppend(e, TMainVars.DataStart, TMainVars.DataEnd);
        return e;
    }

    fs::path Pdf;
    std::unique_ptr<TPrinting> printing;
};

// The cases whose page poppler reads.
class PrintPdfTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        if (!HavePoppler()) {
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) not installed";
        }
    }
};

TEST_F(PrintPdfTest, AtTrueScaleAHundredMillimetreLineMeasuresAHundredMillimetres) {
    Glob.TabLayer[1].Show = true;
    Glob.TabLayer[1].Color = 0x0000FF;
    Line(1, {0, 0}, {0, 30}); // the box's lower-left corner at the origin
    Line(1, {0, 50}, {100, 50});
    const Osy zoomMin = Glob.ZoomMin;
    const Extended scale = Glob.BoduNaMm;
    ComPrint();
    EXPECT_EQ(Glob.ZoomMin, zoomMin); // the view is as before
    EXPECT_EQ(Glob.BoduNaMm, scale);
    EXPECT_EQ(Glob.TabLayer[1].Color, 0x0000FF);
    const std::string info = Shell("pdfinfo '" + Pdf.string() + "'");
    // A4 is 595.28 x 841.89 points.
    double w = 0;
    double h = 0;
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
    EXPECT_NEAR(w, 595.28, 0.5);
    EXPECT_NEAR(h, 841.89, 0.5);
    const TInk ink = Ink(Render(Pdf, ProgramDir));
    EXPECT_NEAR(Mm(ink.LongestRow), 100.0L, 0.5L);
}

// All objects of a drawing lying wholly beyond 10 m from the origin: the box is theirs alone, so
// the line still starts the page.
TEST_F(PrintPdfTest, AFarAwayDrawingPrintsFromItsOwnCorner) {
    Glob.TabLayer[1].Show = true;
    Line(1, {20000, 20000}, {20000, 20030});
    Line(1, {20000, 20050}, {20100, 20050});
    ComPrint();
    const TInk ink = Ink(Render(Pdf, ProgramDir));
    EXPECT_NEAR(Mm(ink.LongestRow), 100.0L, 0.5L);
    const Extended margin =
        printing->Printer().pageLayout().paintRect(QPageLayout::Millimeter).left();
    EXPECT_LT(Mm(ink.MinX), margin + 1);
}

TEST_F(PrintPdfTest, FillingThePageKeepsEqualScale) {
    // A white layer prints black, so the frame is seen on white paper.
    Glob.TabLayer[LayerOrig].Show = true;
    Glob.TabLayer[LayerOrig].Color = 0xFFFFFF;
    // A 100 x 50 frame: fitted to the width of a portrait page, it is half as high as wide.
    Line(LayerOrig, {0, 0}, {100, 0});
    Line(LayerOrig, {100, 0}, {100, 50});
    Line(LayerOrig, {100, 50}, {0, 50});
    Line(LayerOrig, {0, 50}, {0, 0});
    // A hidden layer's line in the middle of the frame is not printed.
    Glob.TabLayer[7].Show = false;
    Line(7, {20, 25}, {80, 25});
    Choose({TPrintWhat::Objects, false});
    ComPrint();
    EXPECT_EQ(Glob.TabLayer[LayerOrig].Color, 0xFFFFFF);
    const TGrey page = Render(Pdf, ProgramDir);
    ASSERT_GT(page.Width, 0);
    const TInk ink = Ink(page);
    const int w = ink.MaxX - ink.MinX + 1;
    const int h = ink.MaxY - ink.MinY + 1;
    // The printable width of A4 less the printer's margins: at least 190 mm of its 210.
    EXPECT_GT(Mm(w), 190.0L);
    EXPECT_NEAR(static_cast<double>(h) / w, 0.5, 0.01);
    int inside = 0;
    for (int y = ink.MinY + 3; y < ink.MaxY - 3; ++y) {
        for (int x = ink.MinX + 3; x < ink.MaxX - 3; ++x) {
            inside += page.Dark(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(inside, 0);
}

TEST_F(PrintTest, NothingToPrintOrNoPrinterChangesNothing) {
    const Osy zoomMin = Glob.ZoomMin;
    ComPrint(); // an empty drawing
    EXPECT_EQ(Glob.ZoomMin, zoomMin);
    EXPECT_EQ(Ui.Messages.size(), 0U);

    Line(LayerOrig, {5, 5}, {5, 5}); // a region of no width or height
    Choose({TPrintWhat::Objects, false});
    ComPrint();
    EXPECT_EQ(Glob.ZoomMin, zoomMin);

    printing->Printer().setOutputFileName(
        QString::fromStdString((ProgramDir / "no-such-folder" / "x.pdf").string()));
    ComPrint();
    EXPECT_EQ(Ui.Messages.size(), 1U);
    EXPECT_FALSE(fs::exists(ProgramDir / "no-such-folder"));
    EXPECT_EQ(Glob.ZoomMin, zoomMin);
}

TEST_F(PrintTest, TheDialogTellsItsChoicesAndKeepsThem) {
    TTiskDialog& dg = printing->Dialog();
    EXPECT_EQ(dg.Choice().What, TPrintWhat::Display);
    EXPECT_FALSE(dg.Choice().Scale1);
    dg.findChild<QRadioButton*>("RBtnLimits")->click();
    dg.findChild<QRadioButton*>("RBtnScale1")->click();
    EXPECT_EQ(dg.Choice().What, TPrintWhat::Limits);
    EXPECT_TRUE(dg.Choice().Scale1);
    const auto log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Usr:Select view:Limits"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Usr:Select scale:1:1"), log.end());
}

} // namespace
