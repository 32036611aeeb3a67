// The system clipboard as plain text. The program installs the Qt clipboard; until then (and in
// tests) a clipboard of the process's own holds the text.
#pragma once

#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

Clipboard& TheClipboard();
// Null puts the process's own clipboard back.
void SetClipboard(Clipboard* clipboard);
