/*
 * Writes a numbered series of files by changing one text of the drawing in place, saving the
 * drawing and putting the text back, once per value. PexlinOutput finds the text, gets the plotter
 * settings if needed and reads all values before the first change, then calls WriteSeriesFile for
 * each. The steps share the global WorkText: it is loaded from the text, altered, built back into
 * the text, and finally reset by TTextRestore.
 */
#include "commands/TextSeries.h"

#include "commands/ChTextDgState.h"
#include "commands/FileCmds.h"
#include "formats/HPOut.h"
#include "formats/UniHPGL.h"
#include "formats/UniMDF.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "platform/Ui.h"
#include "tools/ToolSection.h"

#include <vector>

const char* const PexlinCaption = "Záměna textu s exportem do MDF";
const char* const PexlinGroupReplaced = " Co nahradit ";
const char* const PexlinNumberCaption = "číselná řada";
const char* const PexlinStartLabel = "První číslo";
const char* const PexlinIncrementLabel = "Přírůstek";
const char* const PexlinEndLabel = "Poslední číslo";
const char* const PexlinTableCaption = "řádek z tabulky";
const char* const PexlinFromFileCaption = "Načíst soubor";
const char* const PexlinClearCaption = "Vymazat";
const char* const PexlinNameNote = "Vyplivne MDF soubory (*.mdf), ktere budou mít jméno začínající";
const char* const PexlinFirstNote = "pak podtržítko, a pokračovat budou pořadovým číslem od";
const char* const PexlinExampleNote =
    "Např: AA_1, AA_2, AA_3, atd....    Pozor na místo na disku !";
const char* const PexlinCountNote =
    "Kolik je nahrazovaných stringů, tolik bude souborů. (max.9999)";
const char* const PexlinPadNote =
    "U číselné řady bude bude číslo (v souboru) zleva doplněno nulami ";
const char* const PexlinPadNote2 = "na stejnou délku jako je první číslo.";

namespace {

constexpr int MsgRowsLeft = 51;
constexpr int MsgNothingToReplace = 57;
constexpr int MsgBadFileNumber = 58;
constexpr int MsgBadFirst = 59;
constexpr int MsgBadIncrement = 60;
constexpr int MsgBadLast = 61;
constexpr int MsgNoName = 101;
constexpr const char* HpglSuffix = ".PLT";
constexpr const char* MdfSuffix = ".MDF";

// The hook is a local static, so it exists at its first use, whatever the order in which other
// globals are set up.
std::function<void()>& ShowHook() {
    static std::function<void()> hook;
    return hook;
}

// The replacements of one run, in order, and the number of the first file.
struct TSeries {
    // 64 bits, so counting up from the largest 32-bit start number does not overflow. The file
    // number is independent of the values: values 0001 to 0003 can go to files 5 to 7.
    std::int64_t Counter = 0;
    std::vector<std::string> Values;
};

void Refuse(int Message) {
    TheUi().ShowMessage(Msg[Message]);
}

// A series longer than the label promises is refused before its first file: a mistyped last
// number would otherwise fill the disk.
bool WithinLimit(std::int64_t Count, int Message) {
    if (Count <= MaxSeriesFiles) {
        return true;
    }
    LogAdd("Err:Text series of " + std::to_string(Count) + " files, more than " +
           std::to_string(MaxSeriesFiles));
    Refuse(Message);
    return false;
}

bool NumberValues(const TPexlinParams& P, std::vector<std::string>& Values) {
    std::int32_t first = 0;
    std::int32_t increment = 0;
    std::int32_t last = 0;
    if (!ReadInteger(P.EditStart, first)) {
        Refuse(MsgBadFirst);
        return false;
    }
    // The increment divides the range below, so zero must not pass, and a negative one would never
    // climb to the last number.
    if (!ReadInteger(P.EditInkrement, increment) || increment <= 0) {
        Refuse(MsgBadIncrement);
        return false;
    }
    if (!ReadInteger(P.EditEnd, last)) {
        Refuse(MsgBadLast);
        return false;
    }
    // Computed in 64 bits because the distance between two 32-bit numbers may not fit in 32. First
    // 1, increment 4, last 10 gives 9 / 4 + 1 = 3 values: 1, 5, 9; the last number need not be
    // hit. A last number below the first gives no values and no message.
    const std::int64_t count = last < first ? 0 : (std::int64_t{last} - first) / increment + 1;
    if (!WithinLimit(count, MsgBadLast)) {
        return false;
    }
    // The width is that of the typed text, not of the number: "0001" gives 4, hence 0001, 0002,
    // 0003.
    const std::size_t width = TrimBlanksAndControls(P.EditStart).size();
    for (std::int64_t i = 0; i < count; ++i) {
        Values.push_back(SeriesNumber(first + i * increment, width));
    }
    return true;
}

// The fields in the order the dialog names them; false after the message of the first bad one.
bool ReadSeries(const TPexlinParams& P, TSeries& S) {
    if (TrimBlanksAndControls(P.EditName).empty()) {
        Refuse(MsgNoName);
        return false;
    }
    std::int32_t counter = 0;
    if (!ReadInteger(P.EditFirst, counter)) {
        Refuse(MsgBadFileNumber);
        return false;
    }
    S.Counter = counter;
    if (P.RBtnNumber) {
        return NumberValues(P, S.Values);
    }
    S.Values = TableRows(P.Table);
    return WithinLimit(static_cast<std::int64_t>(S.Values.size()), MsgRowsLeft);
}

// The plotter files take the settings of the export dialog, with the skew shown.
bool AskHpglSettings() {
    HPOutputDialog.PexlinVisible = true;
    // Without an installed form the answer is false, and the run ends before any file.
    const auto& form = FileForms().HpglOutput;
    return form && form() == mrOk;
}

// Puts the text back as it was when it goes out of scope, so that no way out of a file's
// writing leaves the drawing with a series value in it.
class TTextRestore {
public:
    // Copies WorkText as it stands, so the text's parameters must have been read into it before
    // this object is made.
    explicit TTextRestore(Adresa Text) : text_(Text), saved_(WorkText) {}
    TTextRestore(const TTextRestore&) = delete;
    TTextRestore& operator=(const TTextRestore&) = delete;
    ~TTextRestore() {
        // EditTextParam builds from WorkText, so the saved record has to be back in it first.
        WorkText = saved_;
        TEnText::EditTextParam(text_);
    }

private:
    Adresa text_;
    ParText saved_;
};

// NoText skips one value and the series goes on; NotWritten ends the series.
enum class TFileResult { Written, NoText, NotWritten };

TFileResult WriteSeriesFile(Adresa Text, const std::string& Replaced, const std::string& By,
                            const std::filesystem::path& File, bool Hpgl) {
    TEnText::ReadParamText(Text, WorkText);
    const TTextRestore restore(Text);
    // The previous file's restore brought the placeholder back, so it is found again here for each
    // value.
    WorkText.Text = MakeSeriesText(WorkText.Text, Replaced, By);
    TEnText::EditTextParam(Text);
    // A text that cannot be built (empty, blanks at both ends) keeps its old one: writing the
    // placeholder under this value's name would pass for a good file.
    if (AsText(Text)->Par.Text != WorkText.Text) {
        LogAdd("Err:Text series, no text \"" + WorkText.Text + "\" for " + File.string());
        return TFileResult::NoText;
    }
    // The writer must run while restore is still in scope, since the drawing holds the series
    // value only until then.
    const bool written = Hpgl ? SaveHPGL(File.string(), true) : SaveMDF(File.string(), true, false);
    return written ? TFileResult::Written : TFileResult::NotWritten;
}

} // namespace

Adresa FindSeriesText(const std::string& Replaced) {
    if (Replaced.empty()) {
        return nullptr;
    }
    // Walks the top-level list only, so a text inside a group is not found. The comparison is
    // case-sensitive.
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind == ekText && AsText(a)->Par.Text.find(Replaced) != std::string::npos) {
            return a;
        }
    }
    return nullptr;
}

std::string MakeSeriesText(const std::string& Text, const std::string& Replaced,
                           const std::string& By) {
    std::string out = Text;
    // An empty Replaced would be found at position 0 and put By in front of the text, so it counts
    // as not found. Only the first match changes: "A#-#" with "7" becomes "A7-#".
    if (const std::size_t k = Replaced.empty() ? std::string::npos : out.find(Replaced);
        k != std::string::npos) {
        out.replace(k, Replaced.size(), By);
    }
    return Utf8Prefix(out, MaxTextChars);
}

std::string SeriesNumber(std::int64_t Value, std::size_t Width) {
    const std::string digits = std::to_string(Value < 0 ? -Value : Value);
    const std::string sign = Value < 0 ? "-" : "";
    const std::size_t used = sign.size() + digits.size();
    // The sign counts towards the width: -7 at width 4 has two characters used and becomes "-007".
    // The comparison comes first because the unsigned difference would wrap for a number longer
    // than Width.
    return sign + std::string(Width > used ? Width - used : 0, '0') + digits;
}

std::filesystem::path SeriesFileName(const std::string& Name, std::int64_t Counter, bool Hpgl) {
    const std::string chosen = ChosenFileFolder();
    const std::filesystem::path folder = chosen.empty() ? Glob.ProgramDir : chosen;
    return folder / (Name + "_" + std::to_string(Counter) + (Hpgl ? HpglSuffix : MdfSuffix));
}

int PexlinOutput(const TPexlinParams& P, bool OutputHpgl) {
    const Adresa text = FindSeriesText(P.EditReplaced);
    if (text == nullptr) {
        Refuse(MsgNothingToReplace);
        return 0;
    }
    // The settings are asked for only once a text is known to hold the placeholder. Cancelling
    // returns before anything has changed, so no redraw is needed.
    if (OutputHpgl && !AskHpglSettings()) {
        return 0;
    }
    TSeries series;
    if (!ReadSeries(P, series)) {
        return 0;
    }
    int written = 0;
    std::int64_t counter = series.Counter;
    for (const std::string& value : series.Values) {
        // The counter advances even when the value then yields no text, which leaves a gap in the
        // file numbers but keeps each number tied to its value's position.
        const std::filesystem::path file = SeriesFileName(P.EditName, counter++, OutputHpgl);
        const TFileResult r = WriteSeriesFile(text, P.EditReplaced, value, file, OutputHpgl);
        if (r == TFileResult::NotWritten) {
            // Every further file would fail the same way, each with its message.
            LogAdd("Err:Text series ended, " + file.string() + " not written");
            break;
        }
        written += r == TFileResult::Written ? 1 : 0;
    }
    LogAdd("Sys:Text series End (" + std::to_string(written) + " files)");
    // Reached after a broken-off series as well, so the screen shows the restored text.
    ComRedraw();
    return written;
}

void SetPexlinShow(std::function<void()> Show) {
    ShowHook() = std::move(Show);
}

void ShowPexlinDialog() {
    // Calling an empty std::function would throw, hence the test.
    if (ShowHook()) {
        ShowHook()();
    }
}
