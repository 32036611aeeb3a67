#include "support/CommaLocale.h"

#include "support/Rs274Judge.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* Made = "de_DE.UTF-8";

bool WritesComma(const char* name) {
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, name) != nullptr &&
                       std::string_view(std::localeconv()->decimal_point) == ",";
    std::setlocale(LC_NUMERIC, old.c_str());
    return comma;
}

} // namespace

std::string CommaLocale(std::string& why) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "cs_CZ.UTF-8", "cs_CZ.utf8"}) {
        if (WritesComma(name)) {
            return name;
        }
    }
    const fs::path dir = JudgeCacheDir() / "locale";
    std::error_code ec;
    // Made before the first try: a locale not found is not looked for again in this process.
    if (!fs::exists(dir / Made / "LC_NUMERIC", ec)) {
        fs::create_directories(dir, ec);
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / Made).string() +
                                "' > /dev/null 2>&1 < /dev/null";
        // localedef warns with a non-zero status and still makes the locale: the test is the use.
        (void)std::system(cmd.c_str());
    }
    ::setenv("LOCPATH", dir.c_str(), 1);
    if (WritesComma(Made)) {
        return Made;
    }
    why = "no locale with a decimal comma is installed and localedef could not make " +
          std::string(Made) + " in " + dir.string();
    return {};
}

TNumericLocale::TNumericLocale(const std::string& Name)
    : old_(std::setlocale(LC_NUMERIC, nullptr)) {
    std::setlocale(LC_NUMERIC, Name.c_str());
}

TNumericLocale::~TNumericLocale() {
    std::setlocale(LC_NUMERIC, old_.c_str());
}
