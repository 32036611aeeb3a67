// The first parallel port, where an engraving machine takes its program. The program installs
// the Qt port (the device /dev/lp0); until then a port that refuses every send stands in, and
// tests install one that records what reaches it.
#pragma once

#include <string>
#include <string_view>

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // Sends the bytes as they are; false, with the system's reason in Error, when they did not
    // all reach the port.
    virtual bool Send(std::string_view Bytes, std::string& Error) = 0;
};

ParallelPort& ThePort();
// Null puts the refusing port back.
void SetParallelPort(ParallelPort* port);
