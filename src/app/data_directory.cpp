// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_directory.h"

#include "platform/sys_paths.h"

#ifndef VALDORAN_LOCALE_FROM_PROGRAM
#error "the build defines VALDORAN_LOCALE_FROM_PROGRAM, the locale folder relative to bin/"
#endif
#ifndef VALDORAN_DATA_FROM_PROGRAM
#error "the build defines VALDORAN_DATA_FROM_PROGRAM, the data folder relative to bin/"
#endif

namespace
{
// Only this folder is looked for; the other data folders beside it are not checked.
constexpr const char* MarkerFolder = "Assets";
} // namespace

std::string FindDataDirectory(const std::string& programDirectory)
{
    // Without this return the first candidate would be empty and the test would look for Assets in
    // the current directory, whatever that happens to be.
    if (programDirectory.empty())
    {
        return std::string();
    }
    const std::string candidates[] = {
        programDirectory,
        programDirectory + VALDORAN_DATA_FROM_PROGRAM + "/",
    };
    for (const std::string& candidate : candidates)
    {
        if (SysIsDirectory(candidate + MarkerFolder))
        {
            return candidate;
        }
    }
    return std::string();
}

std::string FindLocaleDirectory(const std::string& programDirectory)
{
    const std::string beside = programDirectory + "locale/";
    if (SysIsDirectory(beside))
    {
        return beside;
    }
    // Returned without a look at the disk, so a result is no proof that the folder exists.
    return programDirectory + VALDORAN_LOCALE_FROM_PROGRAM + "/";
}
