/*
 * Replaces a piece of text in the selected texts of the drawing, and reads the table files that
 * can supply the replacements. ChangeTextsOk works in passes: CountIn counts, TReplacer checks the
 * numbers, ForSelectedTexts walks the texts and edits them, and only then are emptied texts
 * deleted and the queued operations solved. All refusals come before the first edit, so a refused
 * input leaves the drawing and its selection marks as they were. Each text passes through the
 * shared WorkText while it is edited.
 */
#include "commands/ChTextDgState.h"

#include "commands/EditRelink.h"
#include "commands/TextCmds.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <cstdint>
#include <limits>

const char* const ChTextCaption = "Záměna textu";

namespace {

constexpr int MsgBadNumber = 47;
constexpr int MsgSelectedTexts = 48;
constexpr int MsgTableRows = 49;
constexpr int MsgRowsRepeat = 50;
constexpr int MsgRowsLeft = 51;
constexpr int MsgNoInput = 29;
constexpr const char* TableFilter = "Textové soubory (*.txt)|*.txt|Všechny soubory (*.*)|*.*";

// Walks the selected entities of a list (all of a selected group's members) in order: f gets
// each text with the groups that hold it, from the top level down. Every visited entity loses
// its selection mark.
template <typename F>
void ForSelectedTexts(Adresa First, bool All, std::vector<Adresa>& Owners, F&& f) {
    // All is true inside a selected group, where the members' own marks no longer matter. Owners
    // is a stack around the recursion: a text in group B inside group A is handed over with {A,
    // B}, and the list is empty again at top level.
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (!All && !EntityOps::IsSelected(a)) {
            continue;
        }
        EntityOps::ClearSelected(a);
        if (a->Kind == ekGroup) {
            Owners.push_back(a);
            ForSelectedTexts(AsGroup(a)->First, true, Owners, f);
            Owners.pop_back();
        } else if (a->Kind == ekText) {
            f(a, Owners);
        }
    }
}

// Counts by the same rule as ForSelectedTexts but leaves the marks alone, since the walk that
// edits still needs them. The two must choose the same texts, or the range check in Prepare would
// cover the wrong number of replacements.
void CountIn(Adresa First, bool All, const std::string& Replaced, int& Texts, int& Holding) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (!All && !EntityOps::IsSelected(a)) {
            continue;
        }
        if (a->Kind == ekGroup) {
            CountIn(AsGroup(a)->First, true, Replaced, Texts, Holding);
        } else if (a->Kind == ekText) {
            ++Texts;
            // An empty piece counts as held by no text; without the test, find would report a
            // match at position 0 in every text.
            if (!Replaced.empty() && AsText(a)->Par.Text.find(Replaced) != std::string::npos) {
                ++Holding;
            }
        }
    }
}

// The next replacement of one OK: the counter of the series or the row of the table.
class TReplacer {
public:
    explicit TReplacer(const TChangeTextParams& P) : p_(P) {}
    bool Prepare(int Holding);
    std::string Replace(const std::string& S);

private:
    // A reference, so the parameters must outlive the replacer.
    const TChangeTextParams& p_;
    // The next number of a series, or the index of the next row in TableRow mode, where it starts
    // at 0 because Prepare leaves it alone.
    std::int64_t counter_ = 0;
    std::int64_t increment_ = 0;
};

// The series must stay in the integer range over every text that holds the piece.
bool TReplacer::Prepare(int Holding) {
    if (p_.Mode != TChangeMode::NumSeries) {
        return true;
    }
    std::int32_t start = 0;
    std::int32_t inc = 0;
    if (!ReadInteger(p_.Start, start) || !ReadInteger(p_.Increment, inc)) {
        return false;
    }
    // The series runs in one direction, so checking its last number is enough. Start 2147483600
    // with increment 10 ends at 2147483640 for 5 texts and is accepted; with 6 texts it would end
    // at 2147483650 and is refused. The sum is done in 64 bits so that it cannot overflow before
    // the comparison; with no holding text the last number is the start itself.
    const std::int64_t lastNumber = static_cast<std::int64_t>(start) +
                                    static_cast<std::int64_t>(inc) * std::max(Holding - 1, 0);
    if (lastNumber < std::numeric_limits<std::int32_t>::min() ||
        lastNumber > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    counter_ = start;
    increment_ = inc;
    return true;
}

std::string TReplacer::Replace(const std::string& S) {
    // Only the first occurrence is exchanged: replacing "A" by "7" turns "A1A1" into "71A1". A
    // text without the piece returns before the counter moves.
    const std::size_t k = p_.Replaced.empty() ? std::string::npos : S.find(p_.Replaced);
    if (k == std::string::npos) {
        return S;
    }
    std::string piece;
    switch (p_.Mode) {
    case TChangeMode::ConstText:
        piece = p_.ConstText;
        break;
    case TChangeMode::NumSeries:
        piece = std::to_string(counter_);
        counter_ += increment_;
        break;
    case TChangeMode::TableRow:
        piece = p_.Rows[static_cast<std::size_t>(counter_)];
        // Rows start again from the first when they run out: 2 rows over 5 texts give rows 0, 1,
        // 0, 1, 0. The remainder needs at least one row, which ChangeTextsOk makes sure of.
        counter_ = (counter_ + 1) % static_cast<std::int64_t>(p_.Rows.size());
        break;
    }
    std::string out = S;
    out.replace(k, p_.Replaced.size(), piece);
    return out;
}

// Compares the rows with all selected texts, not just those holding the piece, and is information
// only: 5 texts with 3 rows report repeating, 3 texts with 5 rows report rows left over, equal
// counts say nothing.
void ShowRowsMessage(int Texts, std::size_t Rows) {
    const auto m = static_cast<std::size_t>(Texts);
    if (Rows == m) {
        return;
    }
    TheUi().ShowMessage(Msg[MsgSelectedTexts] + std::to_string(Texts) + "\n" + Msg[MsgTableRows] +
                        std::to_string(Rows) + "\n" +
                        (Rows < m ? Msg[MsgRowsRepeat] : Msg[MsgRowsLeft]));
}

std::function<int()>& ShowHook() {
    static std::function<int()> hook;
    return hook;
}

} // namespace

int CountSelectedTexts(Adresa First) {
    int texts = 0;
    int holding = 0;
    CountIn(First, false, {}, texts, holding);
    return texts;
}

void ChangeTextsOk(const TChangeTextParams& P) {
    int texts = 0;
    int holding = 0;
    CountIn(TMainVars.DataStart, false, P.Replaced, texts, holding);
    if (texts == 0) {
        return;
    }
    TReplacer replacer(P);
    if (!replacer.Prepare(holding)) {
        TheUi().ShowMessage(Msg[MsgBadNumber]);
        return;
    }
    if (P.Mode == TChangeMode::TableRow) {
        if (P.Rows.empty()) {
            return;
        }
        ShowRowsMessage(texts, P.Rows.size());
    }
    ClearEditTable();
    // Emptied texts are collected and deleted after the walk, because the walk still reads Next
    // from the text it has just handed over.
    std::vector<Adresa> emptied;
    TOpsArray queue;
    {
        const TCamLinkIndex index;
        std::vector<Adresa> owners;
        ForSelectedTexts(TMainVars.DataStart, false, owners,
                         [&](Adresa t, const std::vector<Adresa>& groups) {
                             TEnText::ReadParamText(t, WorkText);
                             const std::string changed = replacer.Replace(WorkText.Text);
                             if (changed == WorkText.Text) {
                                 return;
                             }
                             // The length limit is applied after the replacement, so a long piece
                             // can push the end of the text off.
                             WorkText.Text = Utf8Prefix(changed, MaxTextChars);
                             if (WorkText.Text.empty()) {
                                 emptied.push_back(t);
                                 return;
                             }
                             TEnText::EditTextParam(t);
                             QueueTextOps(t, groups, queue);
                         });
    }
    DeleteEmptiedTexts(emptied);
    SolveEditedOps(queue);
    ClearEditTable();
}

std::vector<std::string> TableRows(const std::string& Text) {
    std::vector<std::string> rows;
    std::size_t b = 0;
    while (b < Text.size()) {
        std::size_t e = Text.find('\n', b);
        if (e == std::string::npos) {
            e = Text.size();
        }
        std::string line = Text.substr(b, e - b);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // An empty line in the middle stays a row, so the later rows keep their places:
        // "a\r\n\r\nb\n" gives "a", "" and "b".
        rows.push_back(std::move(line));
        b = e + 1;
    }
    return rows;
}

bool ReadTableFile(const std::string& FileName, std::vector<std::string>& Rows) {
    std::string contents;
    if (!ReadWholeFile(FileName, contents)) {
        return false;
    }
    for (const char c : contents) {
        // Text has no control characters but the line ends and tabs.
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, as they may belong to UTF-8 or Windows-1250 letters. A zero
        // byte is refused, and with it UTF-16 text in plain Latin letters.
        if (u < ' ' && c != '\n' && c != '\r' && c != '\t') {
            return false;
        }
    }
    contents = std::string(WithoutUtf8Bom(contents));
    Rows = TableRows(IsUtf8(contents) ? contents : AnsiToUtf8(contents));
    return true;
}

bool ChangeTextLoadFile(std::vector<std::string>& Rows) {
    LogAdd("Usr:Load file");
    std::string name;
    if (!TheUi().OpenFileDialog(TableFilter, Glob.ProgramDir, name)) {
        // Cancelling the file dialog returns without a message, unlike a file that cannot be read.
        return false;
    }
    LogAdd("Sys:Load file:" + name);
    if (!ReadTableFile(name, Rows)) {
        TheUi().ShowMessage(Msg[MsgNoInput]);
        return false;
    }
    return true;
}

void SetChangeTextDgShow(std::function<int()> show) {
    ShowHook() = std::move(show);
}

int ShowChangeTextDialog() {
    return ShowHook() ? ShowHook()() : mrCancel;
}
