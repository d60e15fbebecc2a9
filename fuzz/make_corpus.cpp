// Writes seed inputs for the fuzz targets into <dir>/tga, <dir>/bmp and
// <dir>/3ds: small well-formed files of every kind the readers accept.
#include "support/asset_builder.h"

#include <filesystem>
#include <iostream>

namespace
{
Bytes Gradient(size_t count)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<uint8_t>(i / 5);
    }
    return out;
}

TdsMesh Quad()
{
    TdsMesh m;
    m.name = "quad";
    m.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.faces = {0, 1, 2, 0, 2, 3};
    m.smoothing = {1, 2};
    m.material = "wood";
    return m;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_corpus <dir>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* kind : {"tga", "bmp", "3ds"})
    {
        std::filesystem::create_directories(root / kind);
    }
    const uint8_t types[] = {2, 3, 10, 11};
    for (const uint8_t type : types)
    {
        for (const uint8_t depth : {8, 16, 24, 32})
        {
            const Bytes file =
                BuildTGA(type, 9, 7, depth, Gradient(9 * 7 * (depth / 8)), type == 10 ? "id" : "");
            WriteFile(
                (root / "tga" / ("t" + std::to_string(type) + "_" + std::to_string(depth) + ".tga"))
                    .string(),
                file);
        }
    }
    for (const uint16_t bits : {24, 32})
    {
        for (const uint32_t info : {40u, 124u})
        {
            const Bytes file = BuildBMP(5, 3, bits, Gradient(5 * 3 * (bits / 8)), info);
            WriteFile(
                (root / "bmp" / ("b" + std::to_string(bits) + "_" + std::to_string(info) + ".bmp"))
                    .string(),
                file);
        }
    }
    const Bytes model = Build3DS({{"wood", {200, 150, 90}, "wood.tga", "wood_n.tga"}}, {Quad()});
    WriteFile((root / "3ds" / "quad.3ds").string(), model);
    TdsMesh cube = Quad();
    cube.smoothing.clear();
    cube.uvs.resize(4);
    WriteFile((root / "3ds" / "bare.3ds").string(), Build3DS({}, {cube, Quad()}));
    return 0;
}
