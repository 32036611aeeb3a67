// The accents of a keyboard's dead keys (the Czech layout's háček and čárka for ň, ť, ď, ó) for a
// window that takes typed keys itself: the system composes a dead key with the next letter only
// for a field that edits text.
#pragma once

#include <QKeyEvent>
#include <QString>
#include <optional>

class TDeadKeys {
public:
    // What a key types, composed with the dead key pressed before it: the accented letter, or
    // the accent and the key's text where they do not combine, the accent alone after a blank. A
    // dead key types nothing and waits for the next key that types something.
    QString Typed(const QKeyEvent& Event);
    // A key that ends the line (Enter, Escape, Backspace) drops a waiting dead key.
    void Drop() { pending_.reset(); }

    struct TAccent {
        char16_t Combining; // the mark that follows the letter it is put on
        char16_t Spacing;   // the accent on its own
    };

private:
    std::optional<TAccent> pending_;
};
