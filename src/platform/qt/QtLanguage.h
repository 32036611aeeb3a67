// Qt's own texts (the buttons of message boxes, the file, colour and print dialogs) in the
// program's language, Czech, from Qt's translations.
#pragma once

class QCoreApplication;

// Loads Qt's Czech translation into App for the whole run; false when it is not installed
// (Qt's texts then stay English).
bool InstallQtTranslation(QCoreApplication& App);
