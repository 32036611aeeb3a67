/*
 * Turns the first locale decimal separator in a text into a point, so each number needs its own
 * call.
 */
#include "model/PointDecimal.h"

#include <clocale>
#include <cstring>

std::string WithPointDecimal(std::string Text) {
    const char* separator = std::localeconv()->decimal_point;
    if (separator == nullptr || *separator == '\0' || std::strcmp(separator, ".") == 0) {
        return Text;
    }
    const std::size_t at = Text.find(separator);
    if (at == std::string::npos) {
        return Text;
    }
    // A separator may span several bytes; with a comma, "3,14" gives "3" + "." + "14".
    return Text.substr(0, at) + "." + Text.substr(at + std::strlen(separator));
}
