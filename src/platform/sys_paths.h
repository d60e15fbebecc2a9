// Where the program's data folders are.
#pragma once

#include <string>

// The directory that holds the running program, with a trailing '/'; the
// data folders Assets/, Shaders/ and Avatars/ lie there. Empty if unknown.
std::string SysProgramDirectory();

// Makes `directory` the current directory; false if that fails.
bool SysChangeDirectory(const std::string& directory);
