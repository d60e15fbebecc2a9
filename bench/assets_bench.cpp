// SPDX-License-Identifier: GPL-3.0-or-later
// Asset loading beside stb_image (TGA, BMP) and lib3ds (3DS), each reading the
// same file in the same run. The inputs are generated at start into a
// temporary directory: a 2048 x 2048 run-length TGA and a 2048 x 2048 BMP of
// a picture with both flat areas and noise, and a 3DS model of four grid
// meshes, 129,032 triangles in all.
#include "assets/image.h"
#include "assets/model.h"
#include "support/asset_builder.h"

#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

namespace
{
// Writes its three input files once, times the project's loaders and the two libraries on them,
// and deletes the directory at the end. The paths are globals that WriteInputs fills before the
// benchmarks run. Each timed loop loads a file, hands the result to DoNotOptimize so that the work
// is not dropped, and frees it, so release counts on both sides of a comparison.
constexpr int ImageSize = 2048;
// One mesh has 127 x 127 cells of two triangles, 32,258 in all, and 128 x 128 = 16,384 vertices,
// which fit the 16-bit indices of the faces.
constexpr int GridSide = 128; // vertices per side of one mesh
constexpr int MeshCount = 4;

std::filesystem::path inputDir;
// The image benchmarks are registered before main runs, while these are still empty, so they take
// pointers and read the text only when run.
std::string tgaPath, bmpPath, modelPath;

// Bands of flat colour (long runs) between stretches of noise (raw packets).
Bytes Picture(size_t bpp)
{
    Bytes pixels(static_cast<size_t>(ImageSize) * ImageSize * bpp);
    uint32_t seed = 12345;
    for (size_t y = 0; y < ImageSize; ++y)
    {
        for (size_t x = 0; x < ImageSize; ++x)
        {
            uint8_t* p = &pixels[(y * ImageSize + x) * bpp];
            // Cells are 96 pixels wide and 64 high, and in each row one noisy cell is followed by
            // two flat ones. The flat colour depends on y alone, so such a pair forms a run of 192
            // equal pixels.
            const bool flat = ((x / 96) + (y / 64)) % 3 != 0;
            for (size_t c = 0; c < bpp; ++c)
            {
                // Advances in flat cells too, wrapping at 32 bits. The noise takes the top byte,
                // as the low bits of such a generator repeat quickly. Flat values wrap at 256: row
                // 2047, channel 2 gives 31 * 23 + 140 = 853, stored as 85.
                seed = seed * 1664525u + 1013904223u;
                p[c] = flat ? static_cast<uint8_t>((y / 64) * 23 + c * 70)
                            : static_cast<uint8_t>(seed >> 24);
            }
        }
    }
    return pixels;
}

TdsMesh Grid(int index)
{
    TdsMesh m;
    m.name = "grid" + std::to_string(index);
    m.material = "stone";
    for (int j = 0; j < GridSide; ++j)
    {
        for (int i = 0; i < GridSide; ++i)
        {
            const float x = static_cast<float>(i), y = static_cast<float>(j);
            // Vertices go in row by row, so column i of row j has index j * GridSide + i, which
            // the faces below rely on. Adding `index` lifts each mesh one unit above the one
            // before.
            m.vertices.insert(m.vertices.end(),
                              {x, y, std::sin(x * 0.2f) * std::cos(y * 0.3f) + index});
            m.uvs.insert(m.uvs.end(), {x / GridSide, y / GridSide});
        }
    }
    for (int j = 0; j + 1 < GridSide; ++j)
    {
        for (int i = 0; i + 1 < GridSide; ++i)
        {
            const auto v = static_cast<uint16_t>(j * GridSide + i);
            const auto up = static_cast<uint16_t>(v + GridSide);
            // Two triangles share the cell's diagonal and wind the same way: cell 0 gives 0, 1,
            // 129 and 0, 129, 128.
            m.faces.insert(m.faces.end(),
                           {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(up + 1), v,
                            static_cast<uint16_t>(up + 1), up});
            // Smoothing groups are bit masks, so 1 and 2 share no bit and the shading breaks at
            // every 32nd column. Each triangle needs its own entry, hence two per cell.
            const uint32_t group = (i / 32) % 2 == 0 ? 1u : 2u;
            m.smoothing.insert(m.smoothing.end(), {group, group});
        }
    }
    return m;
}

void WriteInputs()
{
    // The process id keeps runs at the same time out of each other's files.
    inputDir =
        std::filesystem::temp_directory_path() / ("valdoran_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(inputDir);
    tgaPath = (inputDir / "picture.tga").string();
    bmpPath = (inputDir / "picture.bmp").string();
    modelPath = (inputDir / "grid.3ds").string();
    WriteFile(tgaPath, BuildTGA(10, ImageSize, ImageSize, 24, Picture(3)));
    WriteFile(bmpPath, BuildBMP(ImageSize, ImageSize, 24, Picture(3)));
    std::vector<TdsMesh> meshes;
    for (int i = 0; i < MeshCount; ++i)
    {
        meshes.push_back(Grid(i));
    }
    // The material names no maps, so a full load needs no GL context.
    WriteFile(modelPath, Build3DS({{"stone", {128, 128, 128}, "", ""}}, meshes));
}

void OursImage(benchmark::State& state, const std::string* path)
{
    for (auto _ : state)
    {
        CImage image;
        image.Load(*path);
        benchmark::DoNotOptimize(image.pixels);
        image.ReleasePixels();
    }
}

void StbImage(benchmark::State& state, const std::string* path)
{
    for (auto _ : state)
    {
        int width = 0, height = 0, channels = 0;
        // The final 0 asks for the file's own channel count, so no conversion is timed.
        stbi_uc* pixels = stbi_load(path->c_str(), &width, &height, &channels, 0);
        if (pixels == nullptr)
        {
            state.SkipWithError("stb_image could not read the file");
            return;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void OursRead3DS(benchmark::State& state)
{
    for (auto _ : state)
    {
        CModel model;
        // Only reads the file, as the counterpart of Lib3dsRead; OursLoadModel times the full
        // load, whose normals it then looks at.
        model.Load3DS(modelPath);
        benchmark::DoNotOptimize(model.meshes.front().rawFaces);
    }
}

void OursLoadModel(benchmark::State& state)
{
    for (auto _ : state)
    {
        CModel model;
        model.Load(modelPath);
        benchmark::DoNotOptimize(model.meshes.front().normals.data());
    }
}

void Lib3dsRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        Lib3dsFile* file = lib3ds_file_load(modelPath.c_str());
        if (file == nullptr)
        {
            state.SkipWithError("lib3ds could not read the file");
            return;
        }
        benchmark::DoNotOptimize(file);
        lib3ds_file_free(file);
    }
}
} // namespace

BENCHMARK_CAPTURE(OursImage, tga_rle_2048, &tgaPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StbImage, tga_rle_2048, &tgaPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursImage, bmp_2048, &bmpPath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StbImage, bmp_2048, &bmpPath)->Unit(benchmark::kMillisecond);
BENCHMARK(OursRead3DS)->Unit(benchmark::kMillisecond);
BENCHMARK(Lib3dsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OursLoadModel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to come before the benchmarks run, and stays outside their timing.
    WriteInputs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(inputDir);
    return 0;
}
