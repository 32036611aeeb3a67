// The file readers under fuzzing: whatever a file holds, the reader ends, and what it read is
// written and read back unchanged.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "commands/ComTable.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/ShapeInterp.h"
#include "model/TextParams.h"
#include "platform/RecordingCanvas.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolTypeFile.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace Fuzz {

namespace {

constexpr const char* FuzzFontFile = "FUZZ.SHP";
constexpr std::size_t MaxFuzzShapes = 4;
constexpr std::size_t MaxFuzzShapeBytes = 96;
// Bytes at the front of a font input that place its text.
constexpr std::size_t PlacementBytes = 8;

// A tool file read from the bytes, written, read into a fresh start and written again: both
// writes must be the same but for the lines of WriteOnlyKey, which the reader skips. Read and
// Write are the file's reader and writer.
template <typename TRead, typename TWrite>
void ToolFileRoundTrip(const std::uint8_t* Data, std::size_t Size, TRead Read, TWrite Write,
                       const char* Name, const std::string& WriteOnlyKey = {}) {
    StartCleanFiles();
    WriteScratch("in", Data, Size);
    if (Read(ScratchDir() / "in") != TToolFileRead::Loaded) {
        return;
    }
    Check(Write(ScratchDir() / "first"), "the file read is written");
    const std::string first = ReadScratch("first");
    StartCleanFiles();
    WriteScratch("in", reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    Check(Read(ScratchDir() / "in") == TToolFileRead::Loaded, "a written file reads back");
    Check(Write(ScratchDir() / "second"), "the file read back is written");
    Check(WithoutKey(ReadScratch("second"), WriteOnlyKey) == WithoutKey(first, WriteOnlyKey), Name);
}

// Walks Text in the font FontName through every mode and checks that the strokes are finite.
void WalkText(const std::string& FontName, const std::string& Text, TBytes& In) {
    WorkText = ParText{};
    WorkText.JmFontu = FontName;
    WorkText.Text = Text;
    WorkText.Vyska = ReadDistance(In) * 4;
    WorkText.WidthFactor = In.Bit() ? 1 : ReadDistance(In);
    WorkText.Zkos = In.Bit() ? 0 : static_cast<Extended>(In.Byte() - 128) / 256;
    WorkText.Rotate = static_cast<Extended>(In.Byte()) / 256 * 2 * Pi;
    WorkText.MirrorY = In.Bit();
    Glob.BoduNaMm = ReadDistance(In);
    Glob.ZoomMin = {-1000, -1000};
    Glob.ZoomMax = {1000, 1000};
    Glob.Okno = {800, 600};

    Adresa first = nullptr, last = nullptr;
    TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, 0, first, last);
    if (WorkText.WinMin.x <= WorkText.WinMax.x) {
        Check(Finite(WorkText.WinMin) && Finite(WorkText.WinMax), "a text's envelope is finite");
    }
    switch (In.Byte() % 4) {
    case 0:
        TextWalk(twExplode, {}, {}, nullptr, 1.0f, 1, first, last);
        CheckFiniteList(first, "an exploded text is finite");
        ListFree(first, last);
        break;
    case 1: {
        RecordingCanvas canvas;
        TextWalk(twDraw, {}, {}, &canvas, 1.0f, 0, first, last);
        break;
    }
    case 2:
        TextWalk(twSelect, {-10, -10}, {10, 10}, nullptr, 1.0f, 0, first, last);
        break;
    default: {
        RecordingCanvas canvas;
        PrevTextWalk(canvas, 400, 100);
    }
    }
}

// The SHP source of a font whose header says Above units above the base line and whose shapes
// "A", "B", ... hold the given bytes, each written as a decimal number.
std::string ShapeSource(int Above, const std::vector<std::string>& Shapes) {
    std::string s = "*0,4,FUZZ\r\n" + std::to_string(Above) + ",0,0,0\r\n";
    int code = 'A';
    for (const std::string& shape : Shapes) {
        s += "*" + std::to_string(code++) + "," + std::to_string(shape.size() + 1) + ",s\r\n";
        for (const char c : shape) {
            s += std::to_string(static_cast<unsigned char>(c)) + ",";
        }
        s += "0\r\n";
    }
    return s;
}

} // namespace

int ComSetFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    WriteScratch(ComSetFileName, Data, Size);
    LoadComSet();
    const std::string first = ComSetText();
    SaveComSet();
    LoadComSet();
    Check(ComSetText() == first, "the command table written reads back the same");
    return 0;
}

int ToolLibraryFile(const std::uint8_t* Data, std::size_t Size) {
    // The feed Vf is written for other programs and not read: a record read over a default one
    // keeps the default's.
    ToolFileRoundTrip(Data, Size, FileToToolLib, ToolLibToFile,
                      "the tool library written reads back the same", "Vf");
    return 0;
}

int ToolTypeFile(const std::uint8_t* Data, std::size_t Size) {
    ToolFileRoundTrip(Data, Size, FileToToolType, ToolTypeToFile,
                      "the tool types written read back the same");
    return 0;
}

// The first bytes place the text, the rest is the font source; the text is every code.
int ShpSource(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    TBytes in(Data, Size);
    TBytes place = in.Take(PlacementBytes);
    const std::string source = in.Rest();
    WriteScratch(FuzzFontFile, reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
    LoadFont(ScratchDir().string(), FuzzFontFile);
    if (FindFont(FuzzFontFile) == nullptr) {
        return 0;
    }
    std::string text;
    for (int c = 1; c < ShapeCodeCount; c += 7) {
        text += static_cast<char>(c);
    }
    WalkText(FuzzFontFile, text, place);
    return 0;
}

// The compiled shape bytes straight to the interpreter: a header byte (units above the base
// line and the shape count), the placement, then each shape's length byte and bytes.
int ShapeBytes(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    TBytes in(Data, Size);
    const std::uint8_t head = in.Byte();
    const int above = 1 + head % 128;
    const std::size_t count = 1 + (head >> 7) * (MaxFuzzShapes - 1);
    TBytes place = in.Take(PlacementBytes);
    std::vector<std::string> shapes;
    for (std::size_t k = 0; k < count && !in.Empty(); ++k) {
        const std::size_t n = 1 + in.Byte() % MaxFuzzShapeBytes;
        std::string bytes;
        for (std::size_t i = 0; i < n && !in.Empty(); ++i) {
            bytes += static_cast<char>(in.Byte());
        }
        shapes.push_back(bytes);
    }
    const std::string source = ShapeSource(above, shapes);
    WriteScratch(FuzzFontFile, reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
    LoadFont(ScratchDir().string(), FuzzFontFile);
    Check(FindFont(FuzzFontFile) != nullptr, "a font of whole shapes loads");
    WalkText(FuzzFontFile, "ABCD", place);
    return 0;
}

} // namespace Fuzz
