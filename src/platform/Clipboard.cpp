/*
 * Hands out one current clipboard through a plain pointer that is never deleted here, so an
 * installed clipboard must outlive its use.
 */
#include "platform/Clipboard.h"

namespace {

class OwnClipboard : public Clipboard {
public:
    std::string Text() override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

OwnClipboard ownClipboard;
Clipboard* installed = &ownClipboard;

} // namespace

Clipboard& TheClipboard() {
    return *installed;
}

void SetClipboard(Clipboard* clipboard) {
    installed = clipboard != nullptr ? clipboard : &ownClipboard;
}
