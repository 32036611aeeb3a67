// The system clipboard through Qt, as plain text.
#pragma once

#include "platform/Clipboard.h"

class QtClipboard : public Clipboard {
public:
    std::string Text() override;
    void SetText(const std::string& text) override;
};
