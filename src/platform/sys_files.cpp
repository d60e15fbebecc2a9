// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr mode_t PrivateFolder = 0700;
constexpr mode_t PrivateFile = 0600;

bool WriteAll(int descriptor, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t put = write(descriptor, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
        {
            continue;
        }
        if (put <= 0)
        {
            return false;
        }
        written += static_cast<size_t>(put);
    }
    return true;
}
} // namespace

SysReadResult SysReadFile(const std::string& path, size_t maxBytes, std::string* text)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        return errno == ENOENT ? SysReadResult::Missing : SysReadResult::Unreadable;
    }
    struct stat status;
    SysReadResult result = SysReadResult::Read;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        result = SysReadResult::Unreadable;
    }
    text->clear();
    char buffer[4096];
    while (result == SysReadResult::Read)
    {
        const ssize_t got = read(descriptor, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            result = SysReadResult::Unreadable;
        }
        else if (got == 0)
        {
            break;
        }
        else if (text->size() + static_cast<size_t>(got) > maxBytes)
        {
            result = SysReadResult::TooLarge;
        }
        else
        {
            text->append(buffer, static_cast<size_t>(got));
        }
    }
    close(descriptor);
    if (result != SysReadResult::Read)
    {
        text->clear();
    }
    return result;
}

bool SysMakeDirectories(const std::string& directory)
{
    for (size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1))
    {
        mkdir(directory.substr(0, slash).c_str(), PrivateFolder);
    }
    mkdir(directory.c_str(), PrivateFolder);
    struct stat status;
    return stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string SysWriteTemporaryFile(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
    {
        return std::string();
    }
    const bool written = fchmod(descriptor, PrivateFile) == 0 && WriteAll(descriptor, text) &&
                         fsync(descriptor) == 0;
    if (close(descriptor) != 0 || !written)
    {
        unlink(temporary.c_str());
        return std::string();
    }
    return temporary;
}

bool SysCommitFile(const std::string& temporary, const std::string& path)
{
    if (rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool SysReplaceFile(const std::string& path, const std::string& text)
{
    const std::string temporary = SysWriteTemporaryFile(path, text);
    return !temporary.empty() && SysCommitFile(temporary, path);
}

bool SysRemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

SysLineFile SysOpenLineFile(const std::string& path)
{
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, PrivateFile);
    if (descriptor < 0)
    {
        return nullptr;
    }
    FILE* file = fdopen(descriptor, "a");
    if (file == nullptr)
    {
        close(descriptor);
    }
    return file;
}

void SysAppendLine(SysLineFile file, const std::string& line)
{
    if (file != nullptr)
    {
        FILE* stream = static_cast<FILE*>(file);
        std::fwrite(line.data(), 1, line.size(), stream);
        std::fputc('\n', stream);
        std::fflush(stream);
    }
}

void SysCloseLineFile(SysLineFile file)
{
    if (file != nullptr)
    {
        std::fclose(static_cast<FILE*>(file));
    }
}
