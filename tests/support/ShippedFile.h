// The files a new installation ships (data/), for the tests that keep each equal to what the
// program's own writer makes of its defaults, so that they cannot drift apart.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path ShippedFile(const std::string& Name);

// A failure when the shipped file is missing or differs from Written; Written is then saved as
// NAME.expected in the tests' temporary folder, ready to replace the shipped one.
void ExpectShipped(const std::string& Name, const std::string& Written);
