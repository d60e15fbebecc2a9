// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_error.h"

#include "common/log.h"

#include <filesystem>

// Logging comes before the throw, so the reason is recorded even if a caller discards the
// exception. Only the exception carries the path.
void ThrowAssetError(int32_t code, const char* text, const std::string& path)
{
    LogLine(text);
    throw CERROR(code, std::string(text) + ": " + path);
}

std::string PathExtension(const std::string& path)
{
    // A dot and three letters: "a/b.tga" gives ".tga", while "x.jpeg" gives "jpeg" without its
    // dot.
    constexpr size_t ExtensionLength = 4;
    if (path.size() < ExtensionLength)
    {
        return path;
    }
    return path.substr(path.size() - ExtensionLength);
}

bool OpenFile(std::ifstream& stream, const std::string& path, size_t& size)
{
    // With an error code passed in, the filesystem calls report failure through it instead of
    // throwing.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t length = regular ? std::filesystem::file_size(path, error) : 0;
    if (!regular || error)
    {
        return false;
    }
    stream.clear();
    stream.open(path, std::ios::binary);
    size = static_cast<size_t>(length);
    return stream.is_open();
}

FileRead ReadWholeFile(std::ifstream& stream, const std::string& path, std::vector<uint8_t>& bytes)
{
    size_t size = 0;
    if (!OpenFile(stream, path, size))
    {
        return FileRead::CannotOpen;
    }
    if (size > MaxAssetBytes)
    {
        stream.close();
        return FileRead::TooLarge;
    }
    bytes.resize(size);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A short read is reported as CannotOpen; an empty file reads zero of zero bytes and counts as
    // Done.
    const bool complete = stream.gcount() == static_cast<std::streamsize>(size);
    stream.close();
    return complete ? FileRead::Done : FileRead::CannotOpen;
}
