/*
 * Splits a leading "T" number and "D" number off a tool's name and stores them in its Tnum and
 * Dnum. The layer overload passes its Glob.Tool record to the TTool one, which runs TakeNumber
 * twice over one shrinking view of the name.
 */
#include "formats/UniMDFToolName.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolSection.h"

#include <charconv>
#include <cstddef>
#include <string_view>

namespace {

constexpr int ToolNumberMin = 1;
constexpr int ToolNumberMax = 64;
constexpr std::size_t NameMaxChars = 24;

bool InToolRange(int n) {
    return n >= ToolNumberMin && n <= ToolNumberMax;
}

// The digits after the letter at s[0]; false when the letter differs or no digit follows (or the
// digits do not fit an integer).
bool TakeNumber(std::string_view& s, char letter, int& n) {
    if (s.empty() || s.front() != letter) {
        return false;
    }
    const char* first = s.data() + 1;
    const char* last = s.data() + s.size();
    // std::from_chars accepts a minus sign, so this digit test is what rejects "T-5".
    if (first == last || *first < '0' || *first > '9') {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{}) {
        return false;
    }
    s.remove_prefix(static_cast<std::size_t>(ptr - s.data()));
    return true;
}

} // namespace

bool SplitToolName(int Layer, std::string& Name) {
    return SplitToolName(Glob.Tool[Layer], Name);
}

bool SplitToolName(TTool& t, std::string& Name) {
    if (InToolRange(t.Tnum) && InToolRange(t.Dnum)) {
        return false;
    }
    LogAdd("Sys:Tool name divide,orig name:" + Name);
    std::string_view s = Name;
    int tnum = 0;
    if (!TakeNumber(s, 'T', tnum)) {
        return false;
    }
    // Stored before the D part is tried, so it stays set when that fails, while Name keeps its
    // full text.
    t.Tnum = tnum;
    int dnum = 0;
    if (!TakeNumber(s, 'D', dnum)) {
        return false;
    }
    t.Dnum = dnum;
    // For "T12D3 Fréza" the view is now " Fréza", so its leading blank stays. The view points into
    // Name, so the text is copied before Name is overwritten.
    Name = Utf8Prefix(std::string(s) + " ", NameMaxChars);
    LogAdd("Sys:Tool name divide,new name:" + Name + " T:" + std::to_string(t.Tnum) +
           " D:" + std::to_string(t.Dnum));
    return true;
}
