#include "formats/UniEPS.h"

#include "formats/EpsIn.h"
#include "formats/InputFile.h"
#include "formats/UniBezier.h"
#include "mainwin/Texts.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint8_t OrigLayer = 68;
constexpr Extended MmPerPoint = 25.4L / 72;
// A converted point farther out on either axis is no drawing's: its line is ignored.
constexpr Extended PointLimit = 20000;
constexpr Extended BoxStart = 1'000'000;
// The flatness of the curves' fine approximation, an area in square millimetres.
constexpr Extended FineTol = 1e-9L;
constexpr std::string_view OperatorLetters = "MLCYVTS";
constexpr std::string_view NeverAnOperator = "4 M";
constexpr std::string_view SetupEnd = "%%ENDSETUP";
constexpr std::string_view FileEnd = "%%EOF";
constexpr std::size_t MaxOperands = 6;

enum class TLineEnds { Standard, Cr, Mixed };

// The first line as the platform's line reader gives it: up to an LF, a CR just before it
// dropped. A CR left inside it means CR line ends, unless an LF follows as well.
TLineEnds LineEndsOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    std::string_view first = text.substr(0, lf);
    if (lf != std::string_view::npos && !first.empty() && first.back() == '\r') {
        first.remove_suffix(1);
    }
    if (first.find('\r') == std::string_view::npos) {
        return TLineEnds::Standard;
    }
    return lf == std::string_view::npos ? TLineEnds::Cr : TLineEnds::Mixed;
}

// The file's lines, each trimmed of blanks and control characters, upper-cased, its first
// comma made a decimal point.
class TEpsLines {
public:
    TEpsLines(std::string_view text, TLineEnds ends) : T_(text), Ends_(ends) {}

    bool Next(std::string& line) {
        if (Pos_ >= T_.size()) {
            return false;
        }
        const char end = Ends_ == TLineEnds::Cr ? '\r' : '\n';
        std::size_t stop = T_.find(end, Pos_);
        if (stop == std::string_view::npos) {
            stop = T_.size();
        }
        std::string_view raw = T_.substr(Pos_, stop - Pos_);
        Pos_ = stop + 1;
        while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= ' ') {
            raw.remove_prefix(1);
        }
        while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= ' ') {
            raw.remove_suffix(1);
        }
        line.assign(raw);
        for (char& c : line) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos) {
            line[comma] = '.';
        }
        return true;
    }

private:
    std::string_view T_;
    TLineEnds Ends_;
    std::size_t Pos_ = 0;
};

bool IsNumberChar(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// An operator letter and the text of its numbers.
struct TEpsOp {
    char Letter = 0;
    std::string_view Operands;
};

// The last chunk of the line that ends in an operator letter decides: it counts when a blank
// stands before its letter and nothing before that blank is above '9' (no letters).
bool FindEpsOperator(std::string_view line, TEpsOp& op) {
    if (line == NeverAnOperator) {
        return false;
    }
    std::optional<TEpsOp> last;
    bool wellFormed = false;
    std::string_view rest = line;
    for (;;) {
        std::size_t from = 0;
        while (from < rest.size() && !IsNumberChar(rest[from])) {
            ++from;
        }
        rest.remove_prefix(from);
        if (rest.empty()) {
            break;
        }
        const std::size_t at = rest.find_first_of(OperatorLetters);
        if (at == std::string_view::npos) {
            break;
        }
        const std::string_view before = rest.substr(0, at);
        wellFormed = at > 0 && before.back() == ' ';
        for (std::size_t i = 0; wellFormed && i + 1 < before.size(); ++i) {
            wellFormed = before[i] <= '9';
        }
        last = TEpsOp{rest[at], before};
        rest.remove_prefix(at + 1);
    }
    if (!last || !wellFormed) {
        return false;
    }
    op = *last;
    return true;
}

// A run of number characters as a decimal number: an optional sign, digits and at most one
// point, with a digit somewhere.
std::optional<Extended> DecimalValue(std::string_view run) {
    if (!run.empty() && (run.front() == '+' || run.front() == '-')) {
        const bool negative = run.front() == '-';
        const std::optional<Extended> v = DecimalValue(run.substr(1));
        if (!v || run.substr(1).front() == '+' || run.substr(1).front() == '-') {
            return std::nullopt;
        }
        return negative ? -*v : *v;
    }
    bool digit = false;
    int points = 0;
    for (const char c : run) {
        digit = digit || (c >= '0' && c <= '9');
        points += c == '.' ? 1 : 0;
        if (c == '+' || c == '-') {
            return std::nullopt;
        }
    }
    if (!digit || points > 1) {
        return std::nullopt;
    }
    Extended v = 0;
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), v);
    if (end != run.data() + run.size()) {
        return std::nullopt;
    }
    // A run beyond the type's range: infinite when a digit other than 0 stands before the point
    // (the point's range test then refuses it), else too small to be anything but 0.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view whole = run.substr(0, run.find('.'));
        return whole.find_first_not_of('0') != std::string_view::npos
                   ? std::numeric_limits<Extended>::infinity()
                   : 0;
    }
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return v;
}

// The first Count numbers of the operands; false when there are fewer runs than that. A
// malformed run gives an empty slot.
bool Numbers(std::string_view text, std::size_t count,
             std::array<std::optional<Extended>, MaxOperands>& out) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (n < count) {
        while (i < text.size() && !IsNumberChar(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            return false;
        }
        const std::size_t start = i;
        while (i < text.size() && IsNumberChar(text[i])) {
            ++i;
        }
        out[n++] = DecimalValue(text.substr(start, i - start));
    }
    return true;
}

std::size_t OperandCount(char letter) {
    switch (letter) {
    case 'C':
        return 6;
    case 'V':
    case 'Y':
        return 4;
    default:
        return 2;
    }
}

// One LoadEPS call: the translation, the scale and the current point while the file is read,
// then the paths built from what was read. The curves are converted all at once in between,
// on several threads, so the paths are built (and drawn) only after the whole file is read.
class TEpsReader {
public:
    void Execute(const TEpsOp& op) {
        std::array<std::optional<Extended>, MaxOperands> v;
        if (!Numbers(op.Operands, OperandCount(op.Letter), v)) {
            return;
        }
        if (op.Letter == 'S' || op.Letter == 'T') {
            Osy& target = op.Letter == 'S' ? Scale_ : Origin_;
            // A malformed number keeps what the factor or offset was.
            target = {v[0].value_or(target.x), v[1].value_or(target.y)};
            return;
        }
        std::array<Osy, 3> p;
        for (std::size_t k = 0; k < OperandCount(op.Letter) / 2; ++k) {
            if (!Converted(v[2 * k], v[2 * k + 1], p[k])) {
                return;
            }
        }
        switch (op.Letter) {
        case 'M':
            MoveTo(p[0]);
            break;
        case 'L':
            LineTo(p[0]);
            break;
        case 'C':
            CurveTo(p[0], p[1], p[2]);
            break;
        case 'V':
            CurveTo(Current_, p[0], p[1]);
            break;
        case 'Y':
            CurveTo(p[0], p[1], p[1]);
            break;
        default:
            break;
        }
    }

    // Builds the paths in the file's order; the last is stored but not drawn.
    void Finish() {
        UniBezier::ConvertBeziers(Curves_, EpsInputDialog.RBtnToArc, Glob.ErrorConv, FineTol);
        bool open = false;
        for (const TStep& step : Steps_) {
            switch (step.Kind) {
            case TStep::MoveStep:
                FinishPath(open, true);
                UniBezier::UpdateEpsBox(step.P);
                PlineBegin(step.P);
                open = true;
                break;
            case TStep::LineStep:
                UniBezier::UpdateEpsBox(step.P);
                PlineAddVertex(step.P, Glob.InputFiltr, 0);
                TMainVars.EpsLastPoint = step.P;
                break;
            case TStep::CurveStep:
                UniBezier::JoinBezier(Curves_[step.Curve]);
                break;
            }
        }
        FinishPath(open, false);
    }

private:
    // Valid only when finite and within the limit on both axes: a damaged file's -1e300 would
    // otherwise reach the curve halving, which then never ends.
    bool Converted(const std::optional<Extended>& x, const std::optional<Extended>& y, Osy& p) {
        if (!x || !y) {
            return false;
        }
        p = {(*x + Origin_.x) * MmPerPoint * Scale_.x, (*y + Origin_.y) * MmPerPoint * Scale_.y};
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= PointLimit &&
               std::fabs(p.y) <= PointLimit;
    }

    static void FinishPath(bool open, bool draw) {
        if (!open || PlineBuildCount() == 0) {
            return;
        }
        PlineAddPointFiltered(TMainVars.EpsLastPoint);
        const Adresa a = PlineEnd(OrigLayer, TMainVars.DataStart, TMainVars.DataEnd);
        if (draw && a != nullptr && a->Kind == ekPline) {
            TEnPline::Draw(a, EntityStyle::FormCanvas());
        }
    }

    void MoveTo(const Osy& p) {
        Steps_.push_back({TStep::MoveStep, p, 0});
        Current_ = p;
        Open_ = true;
    }

    void LineTo(const Osy& p) {
        if (!Open_) {
            return;
        }
        Steps_.push_back({TStep::LineStep, p, 0});
        Current_ = p;
    }

    void CurveTo(const Osy& p1, const Osy& p2, const Osy& p3) {
        if (!Open_) {
            return;
        }
        Steps_.push_back({TStep::CurveStep, p3, Curves_.size()});
        Curves_.emplace_back(Current_, p1, p2, p3);
        Current_ = p3;
    }

    // One drawing operator as read: a move or line to P, or the curve Curves_[Curve].
    struct TStep {
        enum TKind { MoveStep, LineStep, CurveStep } Kind;
        Osy P;
        std::size_t Curve = 0;
    };

    Osy Origin_{0, 0};
    Osy Scale_{1, 1};
    Osy Current_{0, 0};
    bool Open_ = false;
    std::vector<TStep> Steps_;
    std::vector<UniBezier::TBezierJob> Curves_;
};

} // namespace

void LoadEPS(const std::string& FileName, Osy& Min, Osy& Max) {
    LogAdd("Sys:Load EPS Start (" + FileName + ")");
    std::string text;
    if (!ReadInputFile(FileName, "EPS", "file not read", text)) {
        return;
    }
    const TLineEnds ends = LineEndsOf(text);
    if (ends == TLineEnds::Mixed) {
        LogAdd("Err:FAILED Load EPS, Wrong line end char");
        LogAdd("Sys:Load EPS End");
        return;
    }
    TEpsLines lines(text, ends);
    std::string line;
    while (lines.Next(line) && line.find(SetupEnd) == std::string::npos) {
    }
    TMainVars.EpsBox.Min = {BoxStart, BoxStart};
    TMainVars.EpsBox.Max = {-BoxStart, -BoxStart};
    TEpsReader reader;
    while (lines.Next(line) && line.find(FileEnd) == std::string::npos) {
        TEpsOp op;
        if (FindEpsOperator(line, op)) {
            reader.Execute(op);
        }
    }
    reader.Finish();
    Min = TMainVars.EpsBox.Min;
    Max = TMainVars.EpsBox.Max;
    if (std::fabs(Max.x - Min.x) < Epsilon) {
        Max.x = Min.x + 1;
    }
    if (std::fabs(Max.y - Min.y) < Epsilon) {
        Max.y = Min.y + 1;
    }
    LogAdd("Sys:Load EPS End");
}
