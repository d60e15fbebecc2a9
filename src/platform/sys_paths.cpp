#include "platform/sys_paths.h"

#include <climits>
#include <unistd.h>

std::string SysProgramDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        return std::string();
    }
    std::string full(path, static_cast<size_t>(length));
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

bool SysChangeDirectory(const std::string& directory)
{
    return !directory.empty() && chdir(directory.c_str()) == 0;
}
