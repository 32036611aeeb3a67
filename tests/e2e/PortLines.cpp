// The runner's "port" lines: the parallel port of the tests (tests/support/RecordingPort.h),
// made to refuse sends or shown with what reached it.
#include "e2e/ScriptRunner.h"
#include "support/RecordingPort.h"
#include "tools/ToolFileText.h"

// port fail REASON: every send from now on fails with REASON. port show: each send that reached
// the port, its size and its lines (CR LF cut, the 8-bit code page read as the program writes
// it) in [shown].
void ScriptRunner::Port(int lineNo, const std::string& what) {
    auto* port = dynamic_cast<RecordingPort*>(&ThePort());
    if (port == nullptr) {
        errors_.push_back("line " + std::to_string(lineNo) + ": no recording parallel port");
        return;
    }
    if (what.rfind("fail ", 0) == 0) {
        port->FailWith = what.substr(5);
        return;
    }
    if (what != "show") {
        errors_.push_back("line " + std::to_string(lineNo) + ": cannot run port \"" + what + "\"");
        return;
    }
    for (const std::string& bytes : port->Sent) {
        shown_.push_back("port: " + std::to_string(bytes.size()) + " bytes");
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find("\r\n", pos);
            end = end == std::string::npos ? bytes.size() : end;
            shown_.push_back("port:   " + AnsiToUtf8(bytes.substr(pos, end - pos)));
            pos = end + 2;
        }
    }
}
