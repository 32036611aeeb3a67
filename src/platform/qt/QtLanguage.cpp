#include "platform/qt/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

// Qt's translation of its base module (widgets, dialogs) into Czech.
constexpr const char* QtBaseCzech = "qtbase_cs";

} // namespace

bool InstallQtTranslation(QCoreApplication& App) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QtBaseCzech, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    // The application owns it: it lives as long as the texts it translates.
    translator.release()->setParent(&App);
    return true;
}
