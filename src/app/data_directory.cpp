// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_directory.h"

#include "platform/sys_paths.h"

#ifndef VALDORAN_DATA_FROM_PROGRAM
#error "the build defines VALDORAN_DATA_FROM_PROGRAM, the data folder relative to bin/"
#endif

namespace
{
constexpr const char* MarkerFolder = "Assets";
} // namespace

std::string FindDataDirectory(const std::string& programDirectory)
{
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
