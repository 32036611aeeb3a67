// The forms that keep their own font whatever program font the settings apply.
#pragma once

#include <QFontDatabase>
#include <QWidget>

// The platform's general font set on the form itself: the program-wide font then leaves the form
// and its controls alone.
inline void KeepOwnFont(QWidget& form) {
    form.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
