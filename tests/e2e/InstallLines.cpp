// The runner's "install" lines: the build's own installation step run on the program folder, and
// the log's failures since the script began.
#include "e2e/ScriptRunner.h"
#include "model/UniLog.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

} // namespace

// install [new]: src/app/ShipDefaults.cmake run on the program folder as a build runs it beside
// the program; with "new" the folder is emptied first, as a first build finds it.
void ScriptRunner::Install(int lineNo, const std::string& what) {
    const std::string fail = "line " + std::to_string(lineNo) + ": cannot install";
    if (what == "new") {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(programDir_, ec)) {
            fs::remove_all(e.path(), ec);
        }
        if (ec) {
            errors_.push_back(fail + ": the program folder not emptied: " + ec.message());
            return;
        }
    } else if (!what.empty()) {
        errors_.push_back(fail + " \"" + what + "\"");
        return;
    }
    const fs::path source = LUMENARCH_SOURCE_DIR;
    const std::string cmd = Quoted(LUMENARCH_CMAKE) + " -DDATA=" + Quoted(source / "data") +
                            " -DDST=" + Quoted(programDir_) + " -P " +
                            Quoted(source / "src" / "app" / "ShipDefaults.cmake");
    if (std::system(cmd.c_str()) != 0) {
        errors_.push_back(fail + ": " + cmd + " failed");
    }
}

// show errors: the "Err:" lines the log got since the script began, restarts included.
void ScriptRunner::ShowErrors() {
    const std::vector<std::string> lines = LogLines();
    std::size_t count = 0;
    for (std::size_t i = logStart_; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find("] Err:");
        if (at != std::string::npos) {
            std::string line = lines[i].substr(at + 2);
            const std::string dir = programDir_.string();
            for (std::size_t d = line.find(dir); d != std::string::npos; d = line.find(dir, d)) {
                line.replace(d, dir.size(), "{dir}");
            }
            shown_.push_back("error: " + line);
            ++count;
        }
    }
    if (count == 0) {
        shown_.push_back("errors: none");
    }
}
