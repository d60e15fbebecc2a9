// The ways to give a texture its mipmap levels, on the same 1024 x 1024 RGB
// picture (the size of a sky-box face) in the same run: gluBuild2DMipmaps
// (levels scaled on the CPU), GL_GENERATE_MIPMAP set before the upload, and
// glGenerateMipmap after it. Each upload ends with glFinish, so the driver's
// work is counted. Run under a display, for example Xvfb.
#include "app/window_proc.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "platform/sys_window.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr int Side = 1024;
std::vector<uint8_t> pixels;
PFNGLGENERATEMIPMAPPROC generateMipmap = nullptr;

enum Path
{
    Glu,
    GenerateMipmapParameter,
    GenerateMipmapCall,
};

void Upload(benchmark::State& state)
{
    const Path path = static_cast<Path>(state.range(0));
    if (path == GenerateMipmapCall && generateMipmap == nullptr)
    {
        state.SkipWithError("no glGenerateMipmap");
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        switch (path)
        {
        case Glu:
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, Side, Side, GL_RGB, GL_UNSIGNED_BYTE,
                              pixels.data());
            break;
        case GenerateMipmapParameter:
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            glTexImage2D(GL_TEXTURE_2D, 0, 3, Side, Side, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels.data());
            break;
        case GenerateMipmapCall:
            glTexImage2D(GL_TEXTURE_2D, 0, 3, Side, Side, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels.data());
            generateMipmap(GL_TEXTURE_2D);
            break;
        }
        glFinish();
    }
    glDeleteTextures(1, &texture);
}

BENCHMARK(Upload)
    ->Arg(Glu)
    ->Arg(GenerateMipmapParameter)
    ->Arg(GenerateMipmapCall)
    ->ArgName("glu0_parameter1_call2")
    ->Unit(benchmark::kMillisecond);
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
    pixels.resize(static_cast<size_t>(Side) * Side * 3);
    uint32_t seed = 1;
    for (uint8_t& p : pixels)
    {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint8_t>(seed >> 24);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mainWindow = nullptr;
    window.Destroy();
    return 0;
}
