// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_paths.h"

#include <climits>
#include <cstdlib>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Finds folders through /proc, the environment and GLib, reporting failure as an empty string or
// false. Folders handed back end in '/', so a file name can be appended directly.
std::string WithSlash(std::string path)
{
    // An empty path stays empty: adding the slash would turn "unknown" into the root directory.
    if (!path.empty() && path.back() != '/')
    {
        path += '/';
    }
    return path;
}

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}
} // namespace

std::string SysProgramDirectory()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        return std::string();
    }
    std::string full(path, static_cast<size_t>(length));
    const size_t slash = full.rfind('/');
    // Keeps the slash itself: "/opt/game/run" has its last one at 9, giving "/opt/game/".
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

std::string SysCurrentDirectory()
{
    char path[PATH_MAX];
    return getcwd(path, sizeof(path)) == nullptr ? std::string() : WithSlash(path);
}

bool SysChangeDirectory(const std::string& directory)
{
    return !directory.empty() && chdir(directory.c_str()) == 0;
}

bool SysIsDirectory(const std::string& path)
{
    struct stat status;
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SysIsWritableDirectory(const std::string& path)
{
    // Creating a file in a directory takes search permission (X_OK) as well as write permission.
    return SysIsDirectory(path) && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string SysUserConfigDirectory()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over just like an unset one, and HOME decides.
    if (IsAbsolute(config))
    {
        return WithSlash(config);
    }
    const char* home = std::getenv("HOME");
    return IsAbsolute(home) ? WithSlash(home) + ".config/" : std::string();
}

std::string SysUserDataDirectory()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(data))
    {
        return WithSlash(data);
    }
    const char* home = std::getenv("HOME");
    return IsAbsolute(home) ? WithSlash(home) + ".local/share/" : std::string();
}

std::string SysPicturesDirectory()
{
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    // The configured folder may not exist on disk, so it is checked before use.
    if (IsAbsolute(pictures) && SysIsDirectory(pictures))
    {
        return WithSlash(pictures);
    }
    const char* home = std::getenv("HOME");
    return IsAbsolute(home) ? WithSlash(home) : std::string();
}
