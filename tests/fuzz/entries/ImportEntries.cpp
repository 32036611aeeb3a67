// The import readers, the drawing file and the language file under fuzzing: whatever a file
// holds, the reader ends with finite entities; a drawing file read is written and read back to
// the same text.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "formats/EpsIn.h"
#include "formats/FormicaIn.h"
#include "formats/HPIn.h"
#include "formats/UniClip.h"
#include "formats/UniDXF.h"
#include "formats/UniEPS.h"
#include "formats/UniHPGL.h"
#include "formats/UniMDF.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "output/UniDRL.h"
#include "output/UniGcodeRead.h"
#include "services/UniLang.h"
#include "tools/ToolFileText.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>

namespace Fuzz {

namespace {

using TLoader = void (*)(const std::string& FileName, Osy& Min, Osy& Max);
using TInspect = void (*)(Adresa First);

// The bytes as the file Name of the program folder, imported into the empty drawing by Load;
// the entities are finite and pass Inspect, when given.
void ImportScratch(const std::string& Name, const std::string& Bytes, TLoader Load,
                   TInspect Inspect = nullptr) {
    WriteScratch(Name, reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
    Osy mn, mx;
    Load((ScratchDir() / Name).string(), mn, mx);
    CheckFiniteList(TMainVars.DataStart, "the imported entities are finite");
    if (Inspect != nullptr) {
        Inspect(TMainVars.DataStart);
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
}

void OnPcbLayers(Adresa First) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        Check((a->Layer >= 1 && a->Layer <= PcbLayerCount) || a->Layer == LayerOrig,
              "an imported entity lies on T1 to T24 or on Orig");
    }
}

std::string AsText(const std::uint8_t* Data, std::size_t Size) {
    return {reinterpret_cast<const char*>(Data), Size};
}

// The conversion errors a PostScript file's curves are tried with: coarse to fine.
constexpr std::array<Extended, 4> EpsErrors = {1.0, 0.1, 0.01, 0.001};

// The file In of the program folder read and taken over; the bytes the drawing file writer
// would save then (without the round through the disk), empty when the file was not read.
std::string MdfSavedAfterReading(const std::string& In) {
    TMdfFile file;
    if (!ReadMdf((ScratchDir() / In).string(), file)) {
        return {};
    }
    Osy mn, mx;
    TakeMdf(file, TMdfSections{}, mn, mx);
    CheckFiniteList(TMainVars.DataStart, "the entities read are finite");
    std::string saved = Utf8ToAnsi(MdfText(true, false));
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    return saved;
}

} // namespace

int DxfFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    ImportScratch("fuzz.dxf", AsText(Data, Size), LoadDXF);
    return 0;
}

int FormicaFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    // The tables of one input must not reach the next; the texts need a font.
    FormicaTables = TPcbTables{};
    FormicaInDialog = TFormicaInState{};
    LoadInternalFont();
    ImportScratch("fuzz.pcb", AsText(Data, Size), LoadFormica, OnPcbLayers);
    return 0;
}

// The first byte chooses where the plotter's origin lands, the rest is the file.
int HpglFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    TBytes in(Data, Size);
    HPInputDialog = THPInputState{};
    HPInputDialog.RBtnZeroHpCoord = in.Bit();
    ImportScratch("fuzz.plt", in.Rest(), LoadHPGL);
    return 0;
}

// The first byte chooses arcs or lines and the conversion error, the rest is the file.
int EpsFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    TBytes in(Data, Size);
    const std::uint8_t mode = in.Byte();
    EpsInputDialog = TEpsInputState{};
    EpsInputDialog.RBtnToArc = (mode & 1) != 0;
    Glob.ErrorConv = EpsErrors[(mode >> 1) % EpsErrors.size()];
    ImportScratch("fuzz.eps", in.Rest(), LoadEPS);
    return 0;
}

int GcodeFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    ImportScratch("fuzz.nc", AsText(Data, Size), LoadNC);
    return 0;
}

int DrillFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    ImportScratch("fuzz.drl", AsText(Data, Size), LoadDRL);
    return 0;
}

// The bytes as the clipboard's text, pasted at a point: what is pasted is finite.
int ClipText(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    LoadInternalFont();
    Adresa first = nullptr;
    Adresa last = nullptr;
    ClipReadObjects(AsText(Data, Size), {10, -20}, first, last);
    CheckFiniteList(first, "the pasted entities are finite");
    ListFree(first, last);
    return 0;
}

// A dialog's number field is saved as its text and read back in one form ("0,03" as "0.03"), so
// the file the program saved from a file it read is the one compared.
int MdfFile(const std::uint8_t* Data, std::size_t Size) {
    std::string saved = AsText(Data, Size);
    std::string before;
    for (int pass = 0; pass < 3; ++pass) {
        StartCleanFiles();
        WriteScratch("in.mdf", reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
        before = std::exchange(saved, MdfSavedAfterReading("in.mdf"));
        if (saved.empty()) {
            Check(pass == 0, "a drawing file saved is read");
            return 0;
        }
    }
    // The file's head holds the day and time it was saved.
    const auto unstamped = [](const std::string& s) {
        return WithoutKey(WithoutKey(s, "Date"), "Time");
    };
    Check(unstamped(saved) == unstamped(before), "a drawing file saved reads back the same");
    return 0;
}

// The bytes as the language file; every caption it gives a form is UTF-8.
int LanguageFile(const std::uint8_t* Data, std::size_t Size) {
    StartCleanFiles();
    ResetLanguage();
    std::filesystem::create_directories(ScratchDir() / LanguageFolder);
    WriteScratch(std::string(LanguageFolder) + "/" + LanguageFileName, Data, Size);
    LoadLanguageFile();
    for (const auto& [section, key] : LangControlKeys()) {
        const std::string form = section.substr(1, section.size() - 2);
        for (const TLangCaption& c : LangCaptionsOfForm(form)) {
            Check(IsUtf8(c.Text), "a caption is UTF-8");
        }
    }
    ResetLanguage();
    return 0;
}

} // namespace Fuzz
