// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data folders (Assets/, Shaders/, Avatars/, Sounds/)
// are: beside the program in the build tree, or in the installed prefix's
// share/valdoran3d/, found relative to the program so that an installed tree
// can be moved anywhere.
#pragma once

#include <string>

// The data folder, with a trailing '/', for a program in `programDirectory`
// (with its trailing '/'): the program's own folder when it holds Assets/,
// else the installed data folder relative to it when that holds Assets/;
// empty when neither does.
std::string FindDataDirectory(const std::string& programDirectory);

// The message catalogues' folder (<lang>/LC_MESSAGES/valdoran3d.mo), with a
// trailing '/': locale/ beside the program in the build tree, else the
// installed one (share/locale) relative to it.
std::string FindLocaleDirectory(const std::string& programDirectory);
