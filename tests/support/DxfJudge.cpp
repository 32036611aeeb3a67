/*
 * Runs a Python script on a DXF file and turns its tab-separated report into a verdict. JudgeDxf
 * gathers the child's whole output, then passes it line by line to TakeLine, which picks a record
 * by its first field and fills the matching part of the verdict. Lines of no known shape, such as
 * error text merged in by 2>&1, are passed over.
 */
#include "support/DxfJudge.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, so the count runs past the end and substr takes the
        // rest; an empty line still gives one empty field, which keeps f[0] valid in TakeLine.
        f.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return f;
        }
        start = tab + 1;
    }
}

Extended Num(const std::string& s) {
    return std::strtold(s.c_str(), nullptr);
}

void TakeLine(const std::string& line, TDxfVerdict& v) {
    const std::vector<std::string> f = Fields(line);
    const std::string& k = f[0];
    if (k == "read ok") {
        v.Available = v.Read = true;
    } else if (k == "read failed") {
        // The judge ran but rejected the file: Available with Read still false tells this from a
        // missing judge.
        v.Available = true;
        v.Why = f.size() > 1 ? f[1] : "";
    } else if (k == "audit" && f.size() == 3) {
        v.Errors = std::atoi(f[1].c_str());
        v.Fixes = std::atoi(f[2].c_str());
    } else if (k == "problem" && f.size() == 2) {
        v.Problems.push_back(f[1]);
    } else if (k == "count" && f.size() == 4) {
        v.Counts[{f[1], f[2]}] = std::atoi(f[3].c_str());
    } else if (k == "extents" && f.size() == 5) {
        v.Extents = std::pair{Osy{Num(f[1]), Num(f[2])}, Osy{Num(f[3]), Num(f[4])}};
    } else if (k == "text" && f.size() >= 7) {
        TJudgedText t{f[1], f[2], f[6], {Num(f[3]), Num(f[4])}, Num(f[5])};
        // Fields also split the text at its own tabs: "A\tB" arrives as f[6] "A" and f[7] "B" and
        // is joined again here.
        for (std::size_t i = 7; i < f.size(); ++i) {
            t.Content += "\t" + f[i];
        }
        v.Texts.push_back(t);
    } else if (k == "vertices" && f.size() == 5) {
        TJudgedPline p{f[1], f[2] == "1", std::atoi(f[3].c_str()), {}};
        std::istringstream bulges(f[4]);
        for (std::string b; bulges >> b;) {
            p.Bulges.push_back(Num(b));
        }
        v.Plines.push_back(p);
    }
}

} // namespace

TDxfVerdict JudgeDxf(const std::filesystem::path& File) {
    TDxfVerdict v;
    // Debian's own interpreter, where python3-ezdxf installs: a python3 earlier on the PATH may
    // lack the module.
    const std::string cmd = "/usr/bin/python3 '" LUMENARCH_SOURCE_DIR
                            "/tests/judges/dxf_judge.py' '" +
                            File.string() + "' 2>&1";
    // A stream from popen must be closed by pclose, which also waits for the child.
    struct TCloser {
        void operator()(FILE* f) const { pclose(f); }
    };
    std::unique_ptr<FILE, TCloser> pipe(popen(cmd.c_str(), "r"));
    if (!pipe) {
        return v;
    }
    std::string all;
    std::array<char, 4096> buf{};
    // A line over 4095 characters comes in pieces, so lines are split only after everything is
    // joined.
    while (std::fgets(buf.data(), buf.size(), pipe.get()) != nullptr) {
        all += buf.data();
    }
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        TakeLine(line, v);
    }
    // Without a "read" line (ezdxf or the interpreter missing) the verdict stays unavailable.
    return v;
}
