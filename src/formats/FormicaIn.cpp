#include "formats/FormicaIn.h"

#include "cam/UniCAM.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/PlineDir.h"
#include "model/PlineJoin.h"
#include "model/Selection.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniText.h"
#include "output/UniDRL.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

TPcbTables FormicaTables;
TFormicaInState FormicaInDialog;

namespace {

// The outlines run this far inside the copper's edge.
constexpr Extended OutlineInset = 0.005L;
// Digits beyond this value saturate: such a number lies past every table and every board.
constexpr long long PcbIntCap = 999'999'999;
// The trace box before anything widened it.
constexpr Extended BoxStart = 1'000'000;
// A rejected line is quoted in its log line up to this many characters.
constexpr std::size_t QuotedLineMax = 80;
// A text's size number counts in six steps of height.
constexpr Extended TextHeightPerSize = 6 * PcbStep;
constexpr Extended StartTextHeight = 1;
constexpr std::uint8_t MiddleCentre = 4;
constexpr const char* PcbFont = "MF01.shp";
constexpr int QuarterCount = 4;
constexpr int TurnedBit = 64;
constexpr int UpperHalfBit = 128;
constexpr int PadIndexModulo = 64;
constexpr int LastQuarter = 3;
constexpr int RotationCodes = 8;

// Where a quarter circle starts, seen from its centre: quarter q runs counter-clockwise from
// direction q to direction q + 1.
constexpr std::array<Osy, QuarterCount> QuarterDir = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
// Rotation and mirroring of the texts by their rotation code 0..7.
constexpr std::array<Extended, RotationCodes> CodeRotate = {0,  HalfPi, Pi, ThreeHalfPi,
                                                            Pi, HalfPi, 0,  ThreeHalfPi};
constexpr int FirstMirroredCode = 4;

struct TList {
    Adresa First = nullptr;
    Adresa Last = nullptr;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& S) {
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') {
        S.remove_prefix(1);
    }
}

// The decimal digits at the front of S (blanks around them skipped), 0 when there are none: a
// field that does not begin with a digit consumes nothing, so a minus sign makes it and every
// later field of its line 0.
int ReadPcbInt(std::string_view& S) {
    SkipBlanks(S);
    long long v = 0;
    while (!S.empty() && IsDigit(S.front())) {
        v = std::min(v * 10 + (S.front() - '0'), PcbIntCap);
        S.remove_prefix(1);
    }
    SkipBlanks(S);
    return static_cast<int>(v);
}

// An optional item is read only when the next character is not ")"; the end of the line counts
// as ")".
bool NextIsItem(std::string_view S) {
    return !S.empty() && S.front() != ')';
}

void ReadOptional(std::string_view& S, int& Value) {
    if (NextIsItem(S)) {
        Value = ReadPcbInt(S);
    }
}

// "(" numbers ")" at the front of S; false (Why said) for more than 24 numbers or anything but
// numbers in it.
bool ReadPcbLayerList(std::string_view& S, std::vector<int>& Layers, std::string& Why) {
    S.remove_prefix(1);
    SkipBlanks(S);
    while (!S.empty() && S.front() != ')') {
        if (!IsDigit(S.front())) {
            Why = "a layer list holds something else than numbers";
            return false;
        }
        if (Layers.size() == PcbLayerCount) {
            Why = "more than 24 layers in a list";
            return false;
        }
        Layers.push_back(ReadPcbInt(S));
    }
    if (!S.empty()) {
        S.remove_prefix(1);
    }
    SkipBlanks(S);
    return true;
}

// A group "(" layers v1 [v2 [v3]] ")" of a DIMENSIONS line, at the front of S: layers is one
// number or a list; the first value is always read, the others when present.
struct TPcbGroup {
    std::vector<int> Layers;
    std::array<int, 3> Values{};
    std::size_t Count = 0;
};

bool ReadPcbGroup(std::string_view& S, std::size_t MaxValues, TPcbGroup& G, std::string& Why) {
    S.remove_prefix(1);
    SkipBlanks(S);
    if (!S.empty() && S.front() == '(') {
        if (!ReadPcbLayerList(S, G.Layers, Why)) {
            return false;
        }
    } else {
        G.Layers.push_back(ReadPcbInt(S));
    }
    for (std::size_t k = 0; k < MaxValues && (k == 0 || NextIsItem(S)); ++k) {
        G.Values[k] = ReadPcbInt(S);
        G.Count = k + 1;
    }
    // Whatever else the group holds up to its ")" is not read.
    const std::size_t close = S.find(')');
    S.remove_prefix(close == std::string_view::npos ? S.size() : close + 1);
    SkipBlanks(S);
    if (std::any_of(G.Layers.begin(), G.Layers.end(), [](int p) { return p >= PcbLayerCount; })) {
        Why = "a layer above 23";
        return false;
    }
    return true;
}

Osy Scaled(int X, int Y) {
    return {X * PcbStep, Y * PcbStep};
}

Osy Plus(const Osy& C, Extended Dx, Extended Dy) {
    return {C.x + Dx, C.y + Dy};
}

// One import: its three lists, the trace box and the line under reading.
class TPcbReader {
public:
    explicit TPcbReader(std::string_view Text) : lines_(Text) {}
    TPcbReader(const TPcbReader&) = delete;
    TPcbReader& operator=(const TPcbReader&) = delete;
    ~TPcbReader() {
        ListFree(result_.First, result_.Last);
        ListFree(traces_.First, traces_.Last);
        ListFree(texts_.First, texts_.Last);
    }

    void Read();
    void OutlineTraces();
    // The result (pads, traces, texts) appended to the drawing, with its box.
    void Finish(Osy& Min, Osy& Max);

private:
    bool Next();
    bool Has(const char* Key) const { return upper_.find(Key) != std::string::npos; }
    bool AtEnd() const { return upper_ == ")"; }
    bool ListLine() const { return !line_.empty() && line_.front() == '('; }
    void Reject(const std::string& Why) const;

    // A block the keyword of a line starts.
    struct TPcbBlock {
        const char* Key;
        void (TPcbReader::*Read)();
    };
    // Each block whose keyword the current line holds, in the order given.
    void RunBlocks(std::initializer_list<TPcbBlock> Blocks);
    // The lines of a section up to its line ")", each running the blocks it names.
    void ReadPcbSection(std::initializer_list<TPcbBlock> Blocks);
    void ReadPcbDimensions();
    void ReadPcbPadTypes();
    void ReadPcbLineWidths();
    void SkipPcbBlock();
    void ReadPcbLayout();
    void ReadPcbComponents();
    void ReadPcbComponent();
    void ReadPcbPads();
    void ReadPcbPins();
    void ReadPcbLines();
    void ReadPcbArcs();
    void ReadPcbTexts();
    // The list lines of a block up to the first line that is none, which the block consumes;
    // OnLine gets each line after its "(" and returns false to end the block there.
    template <typename F>
    void ForListLines(F OnLine);
    void PadTypeLine();
    void LineWidthLine();
    void PadLine(std::string_view S, int& T);
    void PlacePcbPad(int Type, int X, int Y);
    void AddPadShape(const Osy& C, const TPcbPadShape& Shape, bool Turned, std::uint8_t Layer);
    void AddOblong(const Osy& C, const std::array<Osy, 4>& Corners, bool Turned,
                   std::uint8_t Layer);
    void AddTrace(Adresa Rec, int Class);
    void WidenPcbBox(const Osy& P);
    void OutlineClass(std::uint8_t Layer, int Class, TList& Work);

    TMachineLines lines_;
    std::string line_;  // trimmed
    std::string upper_; // trimmed and upper-cased
    TList result_, traces_, texts_;
    Osy boxMin_{BoxStart, BoxStart};
    Osy boxMax_{-BoxStart, -BoxStart};
    bool widened_ = false;
};

bool TPcbReader::Next() {
    std::string_view raw;
    if (!lines_.Next(raw)) {
        return false;
    }
    line_ = TrimBlanksAndControls(std::string(raw));
    UpperAscii(line_, upper_);
    return true;
}

void TPcbReader::Reject(const std::string& Why) const {
    const std::string quoted =
        line_.size() > QuotedLineMax ? line_.substr(0, QuotedLineMax) + "..." : line_;
    LogAdd("Err:Formica line skipped, " + Why + ": " + quoted);
}

void TPcbReader::RunBlocks(std::initializer_list<TPcbBlock> Blocks) {
    for (const TPcbBlock& b : Blocks) {
        if (Has(b.Key)) {
            (this->*b.Read)();
        }
    }
}

void TPcbReader::ReadPcbSection(std::initializer_list<TPcbBlock> Blocks) {
    while (Next() && !AtEnd()) {
        RunBlocks(Blocks);
    }
}

void TPcbReader::Read() {
    while (Next()) {
        RunBlocks({{"DIMENSIONS", &TPcbReader::ReadPcbDimensions},
                   {"LAYOUT", &TPcbReader::ReadPcbLayout},
                   {"COMPONENTS", &TPcbReader::ReadPcbComponents}});
    }
}

void TPcbReader::ReadPcbDimensions() {
    ReadPcbSection({{"PADS", &TPcbReader::ReadPcbPadTypes},
                    {"LINES", &TPcbReader::ReadPcbLineWidths},
                    {"GAPS", &TPcbReader::SkipPcbBlock}});
}

void TPcbReader::ReadPcbPadTypes() {
    FormicaTables.PcbPadTypes.fill(TPcbPadType{});
    while (Next() && !AtEnd()) {
        if (ListLine()) {
            PadTypeLine();
        }
    }
}

void TPcbReader::ReadPcbLineWidths() {
    for (auto& widths : FormicaTables.PcbLineWidths) {
        widths.fill(0);
    }
    while (Next() && !AtEnd()) {
        if (ListLine()) {
            LineWidthLine();
        }
    }
}

// The definition line without its first and last character.
std::string_view Inner(const std::string& Line) {
    return Line.size() < 2 ? std::string_view() : std::string_view(Line).substr(1, Line.size() - 2);
}

void TPcbReader::PadTypeLine() {
    std::string_view s = Inner(line_);
    const int t = ReadPcbInt(s);
    if (t >= PcbPadTypeCount) {
        Reject("a pad type above 127");
        return;
    }
    TPcbPadType type = FormicaTables.PcbPadTypes[static_cast<std::size_t>(t)];
    type.Layers.fill(TPcbPadShape{});
    std::string why;
    while (!s.empty() && s.front() == '(') {
        TPcbGroup g;
        if (!ReadPcbGroup(s, 3, g, why)) {
            Reject(why);
            return;
        }
        const int shape = g.Values[0];
        const int a = g.Count > 1 ? g.Values[1] : 0;
        const int b = g.Count > 2 ? g.Values[2] : a;
        if (shape > PcbMaxByte) {
            Reject("a pad shape above 255");
            return;
        }
        if (a > PcbMaxByte || b > PcbMaxByte) {
            Reject("a pad size above 255");
            return;
        }
        for (const int p : g.Layers) {
            type.Layers[static_cast<std::size_t>(p)] = {static_cast<std::uint8_t>(shape), a, b};
        }
    }
    if (!s.empty() && IsDigit(s.front())) {
        type.Drill = ReadPcbInt(s);
        if (!s.empty() && IsDigit(s.front())) {
            type.Extra = ReadPcbInt(s);
        }
    }
    FormicaTables.PcbPadTypes[static_cast<std::size_t>(t)] = type;
}

void TPcbReader::LineWidthLine() {
    std::string_view s = Inner(line_);
    const int c = ReadPcbInt(s);
    if (c >= PcbWidthClassCount) {
        Reject("a width class above 15");
        return;
    }
    std::array<int, PcbLayerCount> widths =
        FormicaTables.PcbLineWidths[static_cast<std::size_t>(c)];
    std::string why;
    while (!s.empty() && s.front() == '(') {
        TPcbGroup g;
        if (!ReadPcbGroup(s, 1, g, why)) {
            Reject(why);
            return;
        }
        if (g.Values[0] > PcbMaxByte) {
            Reject("a width above 255");
            return;
        }
        for (const int p : g.Layers) {
            widths[static_cast<std::size_t>(p)] = g.Values[0];
        }
    }
    FormicaTables.PcbLineWidths[static_cast<std::size_t>(c)] = widths;
}

void TPcbReader::SkipPcbBlock() {
    while (Next() && !AtEnd()) {
    }
}

void TPcbReader::ReadPcbLayout() {
    ReadPcbSection({{"PADS", &TPcbReader::ReadPcbPads},
                    {"LINES", &TPcbReader::ReadPcbLines},
                    {"ARCS", &TPcbReader::ReadPcbArcs},
                    {"TEXT", &TPcbReader::ReadPcbTexts}});
}

void TPcbReader::ReadPcbComponents() {
    // The line that starts a component is not interpreted.
    while (Next() && !AtEnd()) {
        ReadPcbComponent();
    }
}

void TPcbReader::ReadPcbComponent() {
    ReadPcbSection({{"PINS", &TPcbReader::ReadPcbPins},
                    {"PADS", &TPcbReader::ReadPcbPads},
                    {"LINES", &TPcbReader::ReadPcbLines},
                    {"ARCS", &TPcbReader::ReadPcbArcs},
                    {"TEXT", &TPcbReader::SkipPcbBlock}});
}

template <typename F>
void TPcbReader::ForListLines(F OnLine) {
    while (Next() && ListLine()) {
        if (!OnLine(std::string_view(line_).substr(1))) {
            return;
        }
    }
}

void TPcbReader::PadLine(std::string_view S, int& T) {
    const int x = ReadPcbInt(S);
    const int y = ReadPcbInt(S);
    int t = T;
    ReadOptional(S, t);
    if (t > PcbMaxByte) {
        Reject("a pad code above 255");
        return;
    }
    T = t;
    PlacePcbPad(t, x, y);
}

void TPcbReader::ReadPcbPads() {
    int t = 0;
    ForListLines([&](std::string_view s) {
        PadLine(s, t);
        return true;
    });
}

void TPcbReader::ReadPcbPins() {
    int t = 0;
    ForListLines([&](std::string_view s) {
        ReadPcbInt(s); // the pin number is not used
        PadLine(s, t);
        return true;
    });
}

void TPcbReader::AddTrace(Adresa Rec, int Class) {
    // The class rides in the second flags byte until the trace is outlined.
    if (Rec != nullptr) {
        Rec->SavedFlags = static_cast<std::uint8_t>(Class);
    }
}

void TPcbReader::ReadPcbLines() {
    int c = 0;
    int p = 0;
    ForListLines([&](std::string_view s) {
        const int x1 = ReadPcbInt(s);
        const int y1 = ReadPcbInt(s);
        const int x2 = ReadPcbInt(s);
        const int y2 = ReadPcbInt(s);
        int cl = c;
        int la = p;
        ReadOptional(s, cl);
        ReadOptional(s, la);
        if (cl >= PcbWidthClassCount) {
            Reject("a width class above 15");
            return true;
        }
        if (la >= PcbLayerCount) {
            Reject("a layer above 23");
            return true;
        }
        c = cl;
        p = la;
        const Osy p1 = Scaled(x1, y1);
        const Osy p2 = Scaled(x2, y2);
        WidenPcbBox(p1);
        WidenPcbBox(p2);
        if (FormicaInDialog.CheckListBox[static_cast<std::size_t>(p)]) {
            AddTrace(TEnPline::LineAdd(p1, p2, PcbTargetLayer(p), traces_.First, traces_.Last), c);
        }
        return true;
    });
}

void TPcbReader::ReadPcbArcs() {
    int cx = 0;
    int cy = 0;
    int r = 0;
    int c = 0;
    int p = 0;
    ForListLines([&](std::string_view s) {
        const int q = ReadPcbInt(s);
        if (q > LastQuarter) {
            return false;
        }
        std::array<int, 5> f = {cx, cy, r, c, p};
        for (int& v : f) {
            ReadOptional(s, v);
        }
        if (f[3] >= PcbWidthClassCount) {
            Reject("a width class above 15");
            return true;
        }
        if (f[4] >= PcbLayerCount) {
            Reject("a layer above 23");
            return true;
        }
        cx = f[0];
        cy = f[1];
        r = f[2];
        c = f[3];
        p = f[4];
        const Extended radius = r * PcbStep;
        if (radius < Epsilon) {
            return true;
        }
        const Osy centre = Scaled(cx, cy);
        const Osy& ds = QuarterDir[static_cast<std::size_t>(q)];
        const Osy& de = QuarterDir[static_cast<std::size_t>((q + 1) % QuarterCount)];
        const Osy st = Plus(centre, radius * ds.x, radius * ds.y);
        const Osy en = Plus(centre, radius * de.x, radius * de.y);
        WidenPcbBox(st);
        WidenPcbBox(en);
        if (FormicaInDialog.CheckListBox[static_cast<std::size_t>(p)]) {
            AddTrace(
                TEnPline::ArcAdd(st, en, HalfPi, PcbTargetLayer(p), traces_.First, traces_.Last),
                c);
        }
        return true;
    });
}

void TPcbReader::ReadPcbTexts() {
    std::string text;
    int x = 0;
    int y = 0;
    int layer = 0;
    int code = 0;
    Extended height = StartTextHeight;
    Extended rotate = 0;
    bool mirror = false;
    ForListLines([&](std::string_view s) {
        SkipBlanks(s);
        std::string t = text;
        if (!s.empty() && s.front() == '"') {
            const std::size_t close = s.find('"', 1);
            if (close == std::string_view::npos) {
                Reject("a text without its closing quote");
                return true;
            }
            t = std::string(s.substr(1, close - 1));
            s.remove_prefix(close + 1);
            SkipBlanks(s);
        }
        std::array<int, 6> f = {x, y, -1, code, 0, layer};
        for (int& v : f) {
            ReadOptional(s, v);
        }
        if (f[5] >= PcbLayerCount) {
            Reject("a layer above 23");
            return true;
        }
        text = t;
        x = f[0];
        y = f[1];
        if (f[2] >= 0) {
            height = f[2] * TextHeightPerSize;
        }
        code = f[3];
        layer = f[5];
        if (code >= 0 && code < RotationCodes) {
            rotate = CodeRotate[static_cast<std::size_t>(code)];
            mirror = code >= FirstMirroredCode;
        }
        WorkText.Origin = Scaled(x, y);
        WorkText.Vyska = height;
        WorkText.Justify = MiddleCentre;
        WorkText.WidthFactor = 1;
        WorkText.Zkos = 0;
        WorkText.JmFontu = PcbFont;
        WorkText.Text = Utf8Prefix(AnsiToUtf8(text), MaxTextChars);
        WorkText.Rotate = rotate;
        WorkText.MirrorY = mirror;
        TEnText::Add(PcbTargetLayer(layer), texts_.First, texts_.Last, false);
        return true;
    });
}

void TPcbReader::WidenPcbBox(const Osy& P) {
    widened_ = true;
    boxMin_ = {std::min(boxMin_.x, P.x), std::min(boxMin_.y, P.y)};
    boxMax_ = {std::max(boxMax_.x, P.x), std::max(boxMax_.y, P.y)};
}

void TPcbReader::PlacePcbPad(int Type, int X, int Y) {
    const std::size_t index = static_cast<std::size_t>(
        Type % PadIndexModulo + ((Type & UpperHalfBit) != 0 ? PadIndexModulo : 0));
    const bool turned = (Type & TurnedBit) != 0;
    const TPcbPadType& type = FormicaTables.PcbPadTypes[index];
    const Osy c = Scaled(X, Y);
    bool ticked = false;
    for (int p = 0; p < PcbLayerCount; ++p) {
        if (FormicaInDialog.CheckListBox[static_cast<std::size_t>(p)]) {
            ticked = true;
            AddPadShape(c, type.Layers[static_cast<std::size_t>(p)], turned, PcbTargetLayer(p));
        }
    }
    const bool copper = std::any_of(type.Layers.begin(), type.Layers.end(), [](const auto& l) {
        return l.Shape > 0 && l.A >= 1 && l.B >= 1;
    });
    if (ticked && !copper && type.Drill > 0) {
        TEnPline::CircleAdd(c, type.Drill * PcbStep / 2, LayerOrig, result_.First, result_.Last);
    }
}

void TPcbReader::AddPadShape(const Osy& C, const TPcbPadShape& Shape, bool Turned,
                             std::uint8_t Layer) {
    // A shape without both sizes has no copper to outline.
    if (Shape.A <= 0 || Shape.B <= 0) {
        return;
    }
    const Extended a = Shape.A * PcbStep;
    const Extended b = Shape.B * PcbStep;
    if (Shape.Shape == 2) {
        Adresa r = TEnPline::RectangleAdd(Plus(C, -a / 2, -b / 2), Plus(C, a / 2, b / 2), Layer,
                                          result_.First, result_.Last);
        if (r != nullptr && Turned) {
            TEnPline::Rotate(r, C, HalfPi);
        }
        return;
    }
    if (Shape.Shape != 1) {
        return;
    }
    if (Shape.A == Shape.B) {
        TEnPline::CircleAdd(C, a / 2, Layer, result_.First, result_.Last);
    } else if (Shape.A < Shape.B) {
        const Extended h = (b - a) / 2;
        const Extended r = a / 2;
        AddOblong(C, {{{r, -h}, {r, h}, {-r, h}, {-r, -h}}}, Turned, Layer);
    } else {
        const Extended h = (a - b) / 2;
        const Extended r = b / 2;
        AddOblong(C, {{{-h, -r}, {h, -r}, {h, r}, {-h, r}}}, Turned, Layer);
    }
}

// The oblong through the four corners (offsets from C) of its straight sides: straight from the
// first to the second, a half circle to the third, straight to the fourth, a half circle back.
void TPcbReader::AddOblong(const Osy& C, const std::array<Osy, 4>& Corners, bool Turned,
                           std::uint8_t Layer) {
    const auto at = [&](std::size_t k) { return Plus(C, Corners[k].x, Corners[k].y); };
    PlineBegin(at(0));
    PlineAddVertex(at(1), Epsilon, 0);
    PlineAddVertex(at(2), Epsilon, Pi);
    PlineAddVertex(at(3), Epsilon, 0);
    PlineAddVertex(at(0), Epsilon, Pi);
    Adresa o = PlineEnd(Layer, result_.First, result_.Last);
    if (o != nullptr && Turned) {
        TEnPline::Rotate(o, C, HalfPi);
    }
}

void TPcbReader::OutlineTraces() {
    // The traces by target layer 1..24 and class 0..15, each in the order it was read.
    std::array<std::array<TList, PcbWidthClassCount>, PcbLayerCount + 1> work{};
    for (Adresa a = traces_.First; a != nullptr;) {
        Adresa next = a->Next;
        const std::size_t c = a->SavedFlags;
        if (c < PcbWidthClassCount && a->Layer >= 1 && a->Layer <= PcbLayerCount) {
            ListRemove(a, traces_.First, traces_.Last);
            a->SavedFlags = 0;
            TList& w = work[a->Layer][c];
            ListAppend(a, w.First, w.Last);
        }
        a = next;
    }
    for (std::uint8_t la = 1; la <= PcbLayerCount; ++la) {
        for (int c = 0; c < PcbWidthClassCount; ++c) {
            TList& w = work[la][static_cast<std::size_t>(c)];
            if (w.First != nullptr) {
                OutlineClass(la, c, w);
            }
        }
    }
}

// The traces of one layer and class: joined end to end, then outlined at half their width, or
// kept as centre lines when the import asks for them or the class has no width.
void TPcbReader::OutlineClass(std::uint8_t Layer, int Class, TList& Work) {
    const std::size_t p = Layer == PcbLayerCount ? 0 : Layer;
    const int w = FormicaTables.PcbLineWidths[static_cast<std::size_t>(Class)][p];
    const Extended half = w * PcbStep / 2 - OutlineInset;
    MarkSelectedRec(Work.First);
    TEnPline::Join(0, Work.First, Work.Last);
    UnmarkSelectedRec(Work.First);
    if (FormicaInDialog.ChBoxSingle || w == 0) {
        ListConcat(result_.First, result_.Last, Work.First, Work.Last);
        return;
    }
    while (Adresa a = Work.First) {
        if (!TEnPline::OpenPline(a)) {
            TEnPline::Explode(a, Work.First, Work.Last);
            continue;
        }
        // Isolation needs the copper's outline on both sides, closed round the ends.
        Adresa outline =
            CreateOpenContour(a, TOpenSide::Both, false, false, false, half, 1, 1, Layer);
        if (outline != nullptr) {
            outline->Layer = Layer;
            ListAppend(outline, result_.First, result_.Last);
            EntDelete(a, Work.First, Work.Last);
        } else if (AsPline(a)->V.size() > 1) {
            TEnPline::Explode(a, Work.First, Work.Last);
        } else {
            // A single segment that cannot be outlined would be split into itself for ever.
            const Osy s = TEnPline::StartPt(a);
            LogAdd("Err:FAILED outline of a Formica trace, kept as its centre line (La:" +
                   std::to_string(Layer) + " X:" + FloatTrimmed(s.x) + " Y:" + FloatTrimmed(s.y) +
                   ")");
            ListRemove(a, Work.First, Work.Last);
            ListAppend(a, result_.First, result_.Last);
        }
    }
}

void TPcbReader::Finish(Osy& Min, Osy& Max) {
    ListConcat(result_.First, result_.Last, texts_.First, texts_.Last);
    Min = boxMin_;
    Max = boxMax_;
    if (!widened_) {
        // Without traces the board is placed by its pads and texts.
        EntityOps::ListEnvelope(result_.First, Min, Max);
    }
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, result_.First, result_.Last);
}

} // namespace

std::uint8_t PcbTargetLayer(int PcbLayer) {
    return static_cast<std::uint8_t>(PcbLayer == 0 ? PcbLayerCount : PcbLayer);
}

void LoadFormica(const std::string& FileName, Osy& Min, Osy& Max) {
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(FileName, ec) || !ReadWholeFile(FileName, text)) {
        LogAdd("Err:FAILEd Load formica file, file not found:" + FileName);
        return;
    }
    LogAdd("Sys:Load Formica file:" + FileName);
    TPcbReader reader(text);
    reader.Read();
    reader.OutlineTraces();
    reader.Finish(Min, Max);
}

void FormicaInDgShow() {
    LogAdd("Sys:FormicaInDg Open");
}

void FormicaInDgOk() {
    LogAdd("Usr:ok");
}

void FormicaInDgCancel() {
    LogAdd("Usr:cancel");
}

void FormicaInDgClose() {
    LogAdd("Sys:FormicaInDg Close");
}
