// Starting another program: an argument vector, never a shell line, so that no text of a file
// or a setting can change what runs beyond the program's own name.
#pragma once

#include <string>
#include <vector>

// Starts Program with Args in the folder WorkDir and does not wait for it; false (with the
// reason in Error) when it could not be started. Pid, when given, receives the process id.
bool StartProgram(const std::string& Program, const std::vector<std::string>& Args,
                  const std::string& WorkDir, std::string& Error, int* Pid = nullptr);
