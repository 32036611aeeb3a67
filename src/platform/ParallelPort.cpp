/*
 * Routes sends through one replaceable pointer; the installed port stays owned by its caller and
 * must outlive its use here.
 */
#include "platform/ParallelPort.h"

namespace {

class NoPort : public ParallelPort {
public:
    bool Send(std::string_view, std::string& Error) override {
        Error = "no parallel port";
        return false;
    }
};

NoPort noPort;
ParallelPort* installed = &noPort;

} // namespace

ParallelPort& ThePort() {
    return *installed;
}

void SetParallelPort(ParallelPort* port) {
    installed = port != nullptr ? port : &noPort;
}
