// The runner's lines about the drawing and the operation list: `show ops`, `show drawing`, and
// the leading `config KEY=VALUE` lines that set Default.cfg before the window starts.
#include "cam/CamOp.h"
#include "e2e/DrawingText.h"
#include "e2e/ScriptRunner.h"
#include "model/Global.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string()
                                  : s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

} // namespace

// One line per operation: number, name, type, layer, status, parent and path counts.
void ScriptRunner::ShowOps() {
    shown_.push_back("ops: " + std::to_string(TOpList.CamCnt));
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        const TCamOp& op = TOpList.Cam[static_cast<std::size_t>(k)];
        shown_.push_back("op " + std::to_string(k) + " \"" + op.Name + "\" type " +
                         std::to_string(op.OpType) + " La " + std::to_string(op.La1) + " status " +
                         std::to_string(op.Status) + " parents " + std::to_string(op.ParCnt) +
                         " paths " + std::to_string(op.ChilCnt));
    }
}

void ScriptRunner::ShowDrawing() {
    shown_.push_back("drawing:");
    for (const std::string& line : DrawingLines(TMainVars.DataStart)) {
        shown_.push_back("  " + line);
    }
}

// The leading config lines of the script, each KEY=VALUE replacing that key's line of the
// program folder's Default.cfg; the window then starts again so that it reads them. True when
// the script had any.
bool ScriptRunner::ApplyConfig(const std::string& script) {
    std::vector<std::pair<std::string, std::string>> settings;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        const std::string t = Trimmed(line);
        if (t.empty() || t.front() == '#') {
            continue;
        }
        if (t.rfind("config ", 0) != 0) {
            break;
        }
        const std::string pair = Trimmed(t.substr(7));
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            errors_.push_back("config needs KEY=VALUE: " + t);
            continue;
        }
        settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
    if (settings.empty()) {
        return false;
    }
    const fs::path cfg = programDir_ / "Default.cfg";
    std::vector<std::string> lines;
    {
        std::ifstream file(cfg, std::ios::binary);
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
    }
    for (const auto& [key, value] : settings) {
        bool found = false;
        for (std::string& line : lines) {
            const std::string t = Trimmed(line);
            if (Upper(t).rfind(Upper(key) + "=", 0) == 0) {
                line = line.substr(0, line.find_first_not_of(" \t")) + key + "=" + value;
                found = true;
            }
        }
        if (!found) {
            errors_.push_back("config: Default.cfg has no key " + key);
        }
    }
    {
        std::ofstream file(cfg, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            file << line << "\n";
        }
    }
    StartForm({});
    return true;
}
