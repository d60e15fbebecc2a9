// SPDX-License-Identifier: GPL-3.0-or-later
// The ways to give a texture its mipmap levels, on the textures a game loads
// (the models' maps and the sky box, read from Assets/) in the same run:
//   method 0: gluBuild2DMipmaps (GLU scales the levels on the CPU),
//   method 1: GL_GENERATE_MIPMAP set before the upload,
//   method 2: glGenerateMipmap after it,
//   method 3: the loader's own chain (BuildMipChain, then one upload a level),
// and the loader chain's two halves apart: building the levels (no GL) and
// uploading built levels. One iteration gives every texture of a game its
// levels and ends with glFinish, so the driver's work is counted. The
// decoding of the files, the same for every method, is measured apart.
// Run from the build folder under a display, for example Xvfb.
#include "app/window_proc.h"
#include "assets/image.h"
#include "assets/model.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "render/placed_model.h"
#include "platform/sys_window.h"
#include "render/environment_box.h"
#include "render/placed_model.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
PFNGLGENERATEMIPMAPPROC generateMipmap = nullptr;
std::vector<std::string> files;
std::vector<CImage> images;
std::vector<CMipChain> chains;
int64_t baseBytes = 0;

enum Method
{
    Glu,
    GenerateMipmapParameter,
    GenerateMipmapCall,
    LoaderChain,
};

// Every texture file a game loads: the maps the scene's and the pieces'
// models name, and the sky box's faces; each once.
std::vector<std::string> GameTextureFiles()
{
    std::vector<std::string> models = {BoardModelFile, BoardTopModelFile, SelectorModelFile};
    for (int side = 0; side < 2; ++side)
    {
        models.push_back(DieModelFiles[side]);
        models.push_back(KeyModelFiles[side]);
    }
    std::set<std::string> found;
    std::vector<std::string> list;
    const auto add = [&](const std::string& path)
    {
        if (found.insert(path).second)
        {
            list.push_back(path);
        }
    };
    for (const std::string& path : models)
    {
        CModel model;
        model.Load3DS(path);
        const std::string directory = path.substr(0, path.rfind('/') + 1);
        for (const CMaterial& material : model.materials)
        {
            for (const char* map : {material.textureFile, material.normalMapFile})
            {
                if (map[0] != '\0')
                {
                    add(directory + map);
                }
            }
        }
        model.Clear();
    }
    for (const char* face : EnvironmentFaceFiles)
    {
        add(face);
    }
    return list;
}

void UploadWith(Method method, const CImage& image, const CMipChain& chain)
{
    switch (method)
    {
    case Glu:
        gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, image.width, image.height,
                          image.format, image.type, image.pixels);
        break;
    case GenerateMipmapParameter:
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0,
                     image.format, image.type, image.pixels);
        break;
    case GenerateMipmapCall:
        glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0,
                     image.format, image.type, image.pixels);
        generateMipmap(GL_TEXTURE_2D);
        break;
    case LoaderChain:
        UploadImage(0, image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, KeepWrap, &chain);
        break;
    }
}

// One texture object per image, made afresh each iteration as a game start
// makes them.
void Mipmaps(benchmark::State& state)
{
    const Method method = static_cast<Method>(state.range(0));
    if (method == GenerateMipmapCall && generateMipmap == nullptr)
    {
        state.SkipWithError("no glGenerateMipmap");
        return;
    }
    std::vector<GLuint> names(images.size());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        glGenTextures(static_cast<GLsizei>(names.size()), names.data());
        for (size_t i = 0; i < images.size(); ++i)
        {
            glBindTexture(GL_TEXTURE_2D, names[i]);
            if (method == LoaderChain)
            {
                CMipChain chain;
                BuildMipChain(images[i], chain);
                UploadImage(names[i], images[i], GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, KeepWrap,
                            &chain);
            }
            else
            {
                UploadWith(method, images[i], chains[i]);
            }
        }
        glFinish();
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    }
    state.SetBytesProcessed(state.iterations() * baseBytes);
}

// The loader chain's CPU half: building every image's levels.
void BuildChains(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const CImage& image : images)
        {
            CMipChain chain;
            BuildMipChain(image, chain);
            benchmark::DoNotOptimize(chain.bytes.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * baseBytes);
}

// The loader chain's GL half: uploading levels built beforehand (what the
// main thread does when another thread built them).
void UploadBuiltChains(benchmark::State& state)
{
    std::vector<GLuint> names(images.size());
    for (auto _ : state)
    {
        glGenTextures(static_cast<GLsizei>(names.size()), names.data());
        for (size_t i = 0; i < images.size(); ++i)
        {
            UploadImage(names[i], images[i], GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, KeepWrap,
                        &chains[i]);
        }
        glFinish();
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    }
    state.SetBytesProcessed(state.iterations() * baseBytes);
}

// Reading and decoding the files, the same work whichever method follows.
void ReadAndDecode(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const std::string& path : files)
        {
            CImage image;
            image.Load(path);
            image.ReleasePixels();
        }
    }
    state.SetBytesProcessed(state.iterations() * baseBytes);
}

BENCHMARK(Mipmaps)
    ->Arg(Glu)
    ->Arg(GenerateMipmapParameter)
    ->Arg(GenerateMipmapCall)
    ->Arg(LoaderChain)
    ->ArgName("glu0_parameter1_call2_loader3")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildChains)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadBuiltChains)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndDecode)->Unit(benchmark::kMillisecond);

bool LoadImages()
{
    try
    {
        files = GameTextureFiles();
        for (const std::string& path : files)
        {
            images.emplace_back();
            images.back().Load(path);
            chains.emplace_back();
            if (LoaderBuildsLevels(images.back()))
            {
                BuildMipChain(images.back(), chains.back());
            }
            baseBytes += static_cast<int64_t>(images.back().width) * images.back().height *
                         images.back().bytesPerPixel;
        }
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "%s: run from the build folder, beside Assets/\n",
                     error.message.c_str());
        return false;
    }
    std::printf("%zu textures of a game, %.1f MB of base levels\n", images.size(),
                static_cast<double>(baseBytes) / (1 << 20));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    CGLWindow window("Valdoran3D", 800, 600, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        window.Create();
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "no GL window (%s): run under a display\n", error.message.c_str());
        return 1;
    }
    mainWindow = &window;
    generateMipmap =
        reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(SysGetProcAddress("glGenerateMipmap"));
    const bool loaded = LoadImages();
    if (loaded)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    for (CImage& image : images)
    {
        image.ReleasePixels();
    }
    mainWindow = nullptr;
    window.Destroy();
    return loaded ? 0 : 1;
}
