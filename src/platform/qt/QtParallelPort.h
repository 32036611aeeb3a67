// The first parallel port through Qt: the bytes written to the device /dev/lp0.
#pragma once

#include "platform/ParallelPort.h"

class QtParallelPort : public ParallelPort {
public:
    bool Send(std::string_view Bytes, std::string& Error) override;
};
