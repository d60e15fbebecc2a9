// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program, its data and the user's folders are.
#pragma once

#include <string>

// The directory that holds the running program, with a trailing '/'. Empty if
// unknown.
std::string SysProgramDirectory();

// The current directory, with a trailing '/'; empty if unknown.
std::string SysCurrentDirectory();

// Makes `directory` the current directory; false if that fails.
bool SysChangeDirectory(const std::string& directory);

// Whether `path` names an existing directory.
bool SysIsDirectory(const std::string& path);

// Whether `path` names a directory this process may create files in.
bool SysIsWritableDirectory(const std::string& path);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, otherwise $HOME/.config. Empty when neither is known.
std::string SysUserConfigDirectory();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path,
// otherwise $HOME/.local/share, with a trailing '/'. Empty when neither is known.
std::string SysUserDataDirectory();

// The user's pictures folder (the desktop's XDG user directory, usually
// ~/Pictures); the home folder when there is none, empty if that is unknown.
std::string SysPicturesDirectory();
