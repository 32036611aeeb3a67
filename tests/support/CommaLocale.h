// A locale that writes numbers with a decimal comma (German), for what the program writes with
// the C library while it runs in such a user's locale.
#pragma once

#include <string>

// The name setlocale takes for it: an installed one, or one made once by localedef in the judges'
// cache (LOCPATH then names it); empty, with why, when it cannot be had.
std::string CommaLocale(std::string& why);

// LC_NUMERIC set to the locale for the guard's life, put back afterwards.
class TNumericLocale {
public:
    explicit TNumericLocale(const std::string& Name);
    ~TNumericLocale();
    TNumericLocale(const TNumericLocale&) = delete;
    TNumericLocale& operator=(const TNumericLocale&) = delete;

private:
    std::string old_;
};
