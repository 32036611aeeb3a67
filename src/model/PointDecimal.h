// The decimal point of the numbers the program writes with the C library's printf, which uses
// the decimal separator of the user's locale: the program runs in that locale (Qt sets it from
// the environment), and a decimal comma must not go into machine programs or exchange files.
#pragma once

#include <string>

// Text formatted by printf with the locale's decimal separator replaced by a point.
std::string WithPointDecimal(std::string Text);
