// The parallel port of the tests: it keeps every send's bytes, or refuses sends on demand.
#pragma once

#include "platform/ParallelPort.h"

#include <string>
#include <vector>

class RecordingPort : public ParallelPort {
public:
    bool Send(std::string_view Bytes, std::string& Error) override {
        if (!FailWith.empty()) {
            Error = FailWith;
            return false;
        }
        Sent.emplace_back(Bytes);
        return true;
    }

    std::vector<std::string> Sent;
    // Set: every send fails with this reason.
    std::string FailWith;
};
