// The first parallel port through Qt: the bytes written to its device, /dev/lp0.
#pragma once

#include "platform/ParallelPort.h"

#include <string>
#include <utility>

constexpr const char* FirstParallelPort = "/dev/lp0";

class QtParallelPort : public ParallelPort {
public:
    explicit QtParallelPort(std::string Device = FirstParallelPort) : device_(std::move(Device)) {}
    bool Send(std::string_view Bytes, std::string& Error) override;

private:
    std::string device_;
};
