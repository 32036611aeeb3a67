/*
 * Turns drawing entities into clipboard text and back. Writing walks the drawing's list and
 * appends one block per chosen entity; the base point line is made separately and has to come
 * first, since reading gives up without it. Reading splits the text, takes the base from line one,
 * fills the caller's list from the blocks and then shifts that list.
 */
#include "formats/UniClip.h"

#include "cam/CamOp.h"
#include "formats/UniMDFBlocks.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"

namespace {

constexpr const char* BaseKey = "BasePoint";

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line break adds no empty line: "a\r\nb\r\n" gives "a" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string ClipBaseLine(const Osy& Base) {
    return std::string(BaseKey) + "= x=" + FloatTrimmed(Base.x) + " y=" + FloatTrimmed(Base.y);
}

void ClipWriteObjects(std::string& Memo, bool Cut, bool SelectedOnly) {
    std::vector<Adresa> written;
    Memo += "OBJECTS\r\n";
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (SelectedOnly && !EntityOps::IsSelected(a)) {
            continue;
        }
        WriteEntityBlock(Memo, a, "  ", nullptr);
        // Erasing waits until the walk is over, because the loop still needs each record's Next.
        written.push_back(a);
    }
    Memo += "ENDOBJECTS\r\n";
    if (Cut) {
        CamOpsEraseEntities(written);
        DrawingChanged();
    }
}

void ClipReadObjects(const std::string& Memo, const Osy& PastePoint, Adresa& StartAdr,
                     Adresa& EndAdr) {
    const std::vector<std::string> lines = SplitLines(Memo);
    if (lines.empty() || lines.front().find(BaseKey) == std::string::npos) {
        return;
    }
    // The views point into the strings of lines, which must stay unchanged while r is in use.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    TBlockRead r;
    r.Lines = &views;
    r.TrimBoth = true;
    r.ReadLinks = false;
    std::string up;
    UpperAscii(lines.front(), up);
    const Osy base{ReadBlockCoord(r, up, 'X'), ReadBlockCoord(r, up, 'Y')};
    // Global setting, so it is put back at the end; the early return above precedes the change.
    const Extended saved = Glob.InputFiltr;
    Glob.InputFiltr = Epsilon;
    for (r.Pos = 0; r.Pos < lines.size(); ++r.Pos) {
        std::string l = lines[r.Pos];
        UpperAscii(l, up);
        const std::size_t b = up.find_first_not_of(" \t");
        const std::size_t e = up.find_last_not_of(" \t");
        // A blank line leaves b at npos, where substr would throw, so b is tested first.
        if (b != std::string::npos && up.substr(b, e - b + 1) == "OBJECTS") {
            ++r.Pos;
            ReadEntityBlocks(r, "ENDOBJECTS", StartAdr, EndAdr);
            break;
        }
    }
    // Base (10, 5) pasted at (12, 5) shifts everything by (2, 0).
    const Osy rel{PastePoint.x - base.x, PastePoint.y - base.y};
    for (Adresa a = StartAdr; a != nullptr; a = a->Next) {
        EntityOps::RawMove(a, rel);
    }
    Glob.InputFiltr = saved;
}
