// The runner's "dxf" line: a written DXF file judged by ezdxf (tests/judges/dxf_judge.py).
#include "e2e/ScriptRunner.h"
#include "support/DxfJudge.h"

#include <cstdio>

namespace fs = std::filesystem;

// dxf judge FILE: ezdxf reads and audits the file ({dir} the program folder); shown are whether
// it was read, the audit's errors and fixes, the entities per type and layer, the extents of
// all but the texts (two decimals) and the texts as read. Skipped when ezdxf cannot be had.
void ScriptRunner::Dxf(int lineNo, const std::string& what) {
    if (what.rfind("judge ", 0) != 0) {
        errors_.push_back("line " + std::to_string(lineNo) + ": cannot run dxf \"" + what + "\"");
        return;
    }
    std::string name = what.substr(6);
    if (const std::size_t at = name.find("{dir}"); at != std::string::npos) {
        name.replace(at, 5, programDir_.string());
    }
    const TDxfVerdict v = JudgeDxf(name);
    if (!v.Available) {
        skip_ = "the DXF judge ezdxf (python3-ezdxf) cannot be had";
        return;
    }
    const std::string shownName = fs::path(name).filename().string();
    if (!v.Read) {
        shown_.push_back("dxf " + shownName + ": not read: " + v.Why);
        return;
    }
    shown_.push_back("dxf " + shownName + ": read, audit errors " + std::to_string(v.Errors) +
                     ", fixes " + std::to_string(v.Fixes));
    for (const auto& [key, n] : v.Counts) {
        shown_.push_back(key.first + " on " + key.second + ": " + std::to_string(n));
    }
    if (v.Extents) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "extents (%.2f, %.2f) (%.2f, %.2f)",
                      static_cast<double>(v.Extents->first.x) + 0.0,
                      static_cast<double>(v.Extents->first.y) + 0.0,
                      static_cast<double>(v.Extents->second.x) + 0.0,
                      static_cast<double>(v.Extents->second.y) + 0.0);
        shown_.push_back(buf);
    }
    for (const TJudgedText& t : v.Texts) {
        shown_.push_back("text on " + t.Layer + " in " + t.Style + ": " + t.Content);
    }
}
