/*
 * Runs the external converter on a plotter file through the shell and turns what it leaves behind
 * into a verdict. JudgeHpgl deletes the old picture, runs the command, sifts the report with
 * IsErrorLine and hands the EPS to ReadStrokes, so nothing is parsed before the process has ended.
 * When no picture was written, the stroke list stays empty.
 */
#include "support/Hp2xxJudge.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Hp2xx = "/usr/bin/hp2xx";
// Pen n drawn n tenths of a millimetre wide, so that the picture's line widths tell the pens
// apart (its colours repeat: pens 1 and 8 are both black).
constexpr const char* PenWidths = "12345678";
constexpr double TenthsPerMm = 10;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

bool IsErrorLine(const std::string& line) {
    if (line.find("rror") != std::string::npos) {
        return true;
    }
    // The count behind the label decides: "Unexpected event(s): 0" is no error, "Unexpected
    // event(s): 3" is one.
    const std::string unexpected = "Unexpected event(s):";
    const auto at = line.find(unexpected);
    return at != std::string::npos && std::atoi(line.c_str() + at + unexpected.size()) != 0;
}

// The picture's page: numbers, then the one-letter operators hp2xx defines (M moveto, D lineto,
// S stroke, W line width, C colour) and the line cap and join.
std::vector<THpglStroke> ReadStrokes(std::istream& eps) {
    std::vector<THpglStroke> out;
    std::string line;
    while (std::getline(eps, line) && line.rfind("%%EndPageSetup", 0) != 0) {
    }
    std::vector<double> stack;
    int pen = 1;
    THpglStroke current;
    bool open = false;
    std::string word;
    while (eps >> word && word != "eop") {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') {
            stack.push_back(v);
            continue;
        }
        const auto pop = [&] {
            const double x = stack.empty() ? 0 : stack.back();
            if (!stack.empty()) {
                stack.pop_back();
            }
            return x;
        };
        const auto point = [&] {
            // The last operand pushed comes off first, so y is taken before x.
            const double y = pop();
            const double x = pop();
            return Osy{x, y};
        };
        if (word == "M") {
            current = {pen, {point()}};
            open = false;
        } else if (word == "D") {
            const Osy p = point();
            if (current.Points.empty() || !(current.Points.back() == p)) {
                current.Points.push_back(p);
            }
            // Set even when the point repeats the last one, so a pen-down dot is kept as a stroke
            // of one point.
            open = true;
        } else if (word == "S") {
            if (open) {
                out.push_back(current);
            }
            open = false;
        } else if (word == "W") {
            // A width of 0.3 gives 0.3 * 10 = 3, pen 3; rounding absorbs the binary fraction's
            // error. The open stroke takes the pen too, since the width may follow its moveto.
            pen = static_cast<int>(std::lround(pop() * TenthsPerMm));
            current.Pen = pen;
        } else if (word == "C") {
            pop();
            pop();
            pop();
        } else {
            // Any other operator drops its operands, or a later moveto could take them for
            // coordinates.
            stack.clear();
        }
    }
    return out;
}

} // namespace

THp2xxVerdict JudgeHpgl(const fs::path& File, const fs::path& Scratch) {
    THp2xxVerdict v;
    std::error_code ec;
    if (!fs::exists(Hp2xx, ec)) {
        return v;
    }
    v.Available = true;
    const fs::path eps = Scratch / "judge.eps";
    const fs::path report = Scratch / "judge.log";
    // Without this, a picture left by an earlier run would be read as the result of this one.
    fs::remove(eps, ec);
    const std::string cmd = std::string(Hp2xx) + " -m eps -t -p " + PenWidths + " -f " +
                            Quoted(eps) + " " + Quoted(File) + " > " + Quoted(report) + " 2>&1";
    const int status = std::system(cmd.c_str());
    v.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(report);
    for (std::string line; std::getline(log, line);) {
        if (IsErrorLine(line)) {
            v.ErrorLines.push_back(line);
        }
    }
    std::ifstream picture(eps);
    v.Strokes = ReadStrokes(picture);
    return v;
}
