// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr mode_t PrivateFolder = 0700;
constexpr mode_t PrivateFile = 0600;
// What mkstemp puts in place of the template's six X.
constexpr const char* TemporarySuffix = ".XXXXXX";
constexpr size_t TemporaryCharacters = 6;

// A single write may take fewer bytes than asked, so the loop resumes at the count already
// written. A return of 0 counts as failure, which keeps the loop from spinning; empty text
// succeeds without a write.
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
        // ENOENT also covers a missing parent folder, not just the file itself.
        return errno == ENOENT ? SysReadResult::Missing : SysReadResult::Unreadable;
    }
    struct stat status;
    SysReadResult result = SysReadResult::Read;
    // Opening a folder read-only succeeds, so the type is checked here, on the descriptor rather
    // than the path, which could name something else by now.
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
            // The size is tested before appending, so a file of exactly maxBytes passes. With
            // maxBytes 5000, a 6000-byte file read in full blocks keeps 4096 bytes, then 4096 +
            // 1904 exceeds the limit.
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
    // Starting at 1 skips the root's slash: "/a/b/c" makes "/a" and "/a/b" here, and the full path
    // after the loop.
    for (size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1))
    {
        // The result is ignored because mkdir also fails on a folder that exists; the stat at the
        // end decides.
        mkdir(directory.substr(0, slash).c_str(), PrivateFolder);
    }
    mkdir(directory.c_str(), PrivateFolder);
    struct stat status;
    return stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The temporary sits beside its target, so the later rename stays within one folder. The caller
// must commit or remove the file returned; an empty name means failure, with nothing left behind.
std::string SysWriteTemporaryFile(const std::string& path, const std::string& text)
{
    std::string temporary = path + TemporarySuffix;
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        return std::string();
    }
    // The data is synced before the name is handed back, so a rename cannot put a file in place
    // whose contents were not yet flushed.
    const bool written = fchmod(descriptor, PrivateFile) == 0 && WriteAll(descriptor, text) &&
                         fsync(descriptor) == 0;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    if (close(descriptor) != 0 || !written)
    {
        unlink(temporary.c_str());
        return std::string();
    }
    return temporary;
}

bool SysCommitFile(const std::string& temporary, const std::string& path)
{
    // rename swaps the file in one step: a reader opening the path finds the old contents or the
    // new, not a mixture.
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

int SysRemoveStaleTemporaryFiles(const std::string& path, int minimumAgeSeconds)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // For "dir/a.cfg" the folder is "dir/" and the prefix "a.cfg.", so "a.cfg.Xy12Z9" matches with
    // 6 + 6 characters.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* const directory = opendir(folder.c_str());
    if (directory == nullptr)
    {
        return 0;
    }
    // The names are gathered first: a folder changed while it is read may
    // hand out some of its entries twice or not at all.
    const time_t now = time(nullptr);
    std::vector<std::string> stale;
    for (const dirent* entry = readdir(directory); entry != nullptr; entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        struct stat status;
        // The age limit spares a temporary that another process may still be writing; symbolic
        // links fail the regular-file test because they are not followed.
        if (name.size() == prefix.size() + TemporaryCharacters &&
            name.compare(0, prefix.size(), prefix) == 0 &&
            fstatat(dirfd(directory), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && now - status.st_mtime > minimumAgeSeconds)
        {
            stale.push_back(name);
        }
    }
    int removed = 0;
    for (const std::string& name : stale)
    {
        removed += unlinkat(dirfd(directory), name.c_str(), 0) == 0 ? 1 : 0;
    }
    closedir(directory);
    return removed;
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
        // Until fdopen succeeds the descriptor is still ours to close; afterwards the stream owns
        // it.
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
        // Flushing hands each line to the system at once, so it outlives a crash of the program.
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
