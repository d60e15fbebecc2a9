#include "assets/asset_error.h"

#include "ui/log.h"

void ThrowAssetError(int32_t code, const char* text, const std::string& path)
{
    LogLine(text);
    throw CERROR(code, std::string(text) + ": " + path);
}

std::string PathExtension(const std::string& path)
{
    constexpr size_t ExtensionLength = 4;
    if (path.size() < ExtensionLength)
    {
        return path;
    }
    return path.substr(path.size() - ExtensionLength);
}

bool ReadWholeFile(std::ifstream& stream, const std::string& path, std::vector<uint8_t>& bytes)
{
    stream.clear();
    stream.open(path, std::ios::binary | std::ios::ate);
    if (!stream.is_open())
    {
        return false;
    }
    const std::streamoff end = stream.tellg();
    bool ok = end >= 0;
    if (ok)
    {
        bytes.resize(static_cast<size_t>(end));
        stream.seekg(0);
        stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(end));
        ok = stream.gcount() == static_cast<std::streamsize>(end);
    }
    stream.close();
    return ok;
}
