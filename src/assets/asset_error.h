// SPDX-License-Identifier: GPL-3.0-or-later
// The asset loaders' error codes and their one failure path: log the bare
// text, then throw it with ": " and the file path appended.
#pragma once

#include "common/error.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace ErrorCode
{
constexpr int32_t ImageOpen = 101;
constexpr int32_t BmpType = 102;
constexpr int32_t BmpUnsupported = 103;
constexpr int32_t ImageCorrupt = 104;
constexpr int32_t ModelOpen = 151;
constexpr int32_t ModelFormat = 152;
constexpr int32_t UnsupportedExtension = 153;
} // namespace ErrorCode

namespace AssetText
{
constexpr const char* CouldNotOpen = "Could not open the file";
constexpr const char* BmpType = "The file does not appear to have a valid bmp format";
constexpr const char* BmpDepth = "Only 24 and 32 bit color bmp formats are supported";
constexpr const char* BmpCompressed = "Compressed bmp formats are not supported";
constexpr const char* Corrupt = "The file appears to be corrupt";
constexpr const char* ModelFormat = "The file does not appear to have a valid 3ds format";
constexpr const char* UnsupportedExtension = "Unsupported file extension";
constexpr const char* FileTooLarge = "The file is too large to be an asset";
constexpr const char* ImageTooLarge = "The image is too large";
constexpr const char* OutOfMemory = "Not enough memory to load the file";
} // namespace AssetText

// The most bytes a loader reads from one file, and the largest pixel block
// it decodes: no texture, picture or model of the game comes near it, and
// a damaged or hostile file cannot make the program ask for more.
constexpr size_t MaxAssetBytes = size_t{64} << 20;

[[noreturn]] void ThrowAssetError(int32_t code, const char* text, const std::string& path);

// The last four characters of `path`, or the whole path when it is shorter
// (which then matches no accepted extension).
std::string PathExtension(const std::string& path);

// Opens a regular file (not a directory, device or pipe) for binary reading
// and gives its size; false when that fails.
bool OpenFile(std::ifstream& stream, const std::string& path, size_t& size);

enum class FileRead
{
    Done,
    CannotOpen, // missing, not a regular file, or unreadable
    TooLarge,   // more than MaxAssetBytes: refused before anything is read
};

// Reads a whole regular file into `bytes`. `stream` is opened on the path
// and closed again before returning. May throw std::bad_alloc; see
// ThrowIfOutOfMemory.
FileRead ReadWholeFile(std::ifstream& stream, const std::string& path, std::vector<uint8_t>& bytes);

// Runs `load`; an allocation failure inside it becomes the loader's
// ordinary error: the log line "Not enough memory to load the file" and
// CERROR `code`, instead of an exception that no caller expects.
template <typename Load> void ThrowIfOutOfMemory(int32_t code, const std::string& path, Load load)
{
    try
    {
        load();
    }
    catch (const std::bad_alloc&)
    {
        ThrowAssetError(code, AssetText::OutOfMemory, path);
    }
}
