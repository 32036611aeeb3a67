// The whole text of a file a reader imports, with the readers' one way of failing.
#pragma once

#include <string>

// Reads FileName whole into Text. When it is not a regular file or cannot be read: logs
// "Err:FAILED Load <Format>, <Failure>", shows message 29 ("Vstupní soubor není dostupný !"),
// logs the reader's closing "Sys:Load <Format> End" and returns false.
bool ReadInputFile(const std::string& FileName, const std::string& Format,
                   const std::string& Failure, std::string& Text);
