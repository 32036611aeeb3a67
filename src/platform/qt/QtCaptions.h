// The language file's captions on the forms: each window, when it is first shown, takes the
// captions, menu titles and hints the file gave its object name, and the sort and filter dialogs
// their help texts.
#pragma once

#include <QObject>

class QWidget;

// Puts the captions of the form's section onto the form and its controls, as plain text.
void ApplyLanguageCaptions(QWidget& Form);

// Watches every window of the application as it is shown.
class TLanguageCaptions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
