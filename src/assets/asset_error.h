// The asset loaders' error codes and their one failure path: log the bare
// text, then throw it with ": " and the file path appended.
#pragma once

#include "common/error.h"

#include <cstdint>
#include <fstream>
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
} // namespace AssetText

[[noreturn]] void ThrowAssetError(int32_t code, const char* text, const std::string& path);

// The last four characters of `path`, or the whole path when it is shorter
// (which then matches no accepted extension).
std::string PathExtension(const std::string& path);

// Opens a regular file (not a directory, device or pipe) for binary reading
// and gives its size; false when that fails.
bool OpenFile(std::ifstream& stream, const std::string& path, size_t& size);

// Reads a whole regular file into `bytes`; false when it cannot be opened or read.
// `stream` is opened on the path and closed again before returning.
bool ReadWholeFile(std::ifstream& stream, const std::string& path, std::vector<uint8_t>& bytes);
