// SPDX-License-Identifier: GPL-3.0-or-later
// What one shaded pixel costs in each lighting program variant: a quad
// filling the 800 x 600 window, drawn by one variant with no depth test, so
// every pixel is shaded exactly once; half of it lies in the shadow map's
// shadow, the normals spread so that the light's highlight shows. Per
// variant: all threads' CPU time per pixel (the driver's rasteriser threads
// are in this process), wall time per frame, and the same for a program that
// writes a constant colour (what clearing, rasterising and writing cost).
// Run under a display: `shading_bench [SECONDS] [FOLDER]`; FOLDER (default
// "Shaders") holds phong.vert/.frag and normalmap.vert/.frag, so another
// version of the shaders is measured beside this one in the same way. The
// uniforms of both the current sources and older ones (light and material
// structures, the shadow and normal-map switches) are set by name; a name a
// program lacks is skipped.
#include "bench_clock.h"
#include "app/window_proc.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Times the same draw under one program after another, with geometry, textures and matrices held
// fixed, so that the rows differ by their programs. main creates the context first, since the GL
// calls depend on it, then fills texture units 0 to 2, the units SetUniforms gives to the
// samplers. The constant-colour program is measured before the rest, because each row also prints
// its cost less that one. Each entry of Cases is then built, checked for linking, made current,
// given its uniforms, measured and deleted. The current program and the texture bindings are GL
// state shared between these steps, not passed as arguments.
constexpr int Width = 800;
constexpr int Height = 600;
constexpr int TextureSize = 256;
constexpr int MapSize = 512;
constexpr float QuadDepth = -20.0f;
// The frustum is 1 wide and 0.75 high either side of the axis at distance 1, so at distance 20 it
// reaches 20 and 15. A change to QuadDepth or to glFrustum in main must change these two as well,
// or the quad no longer covers exactly the pixels that Measure divides by.
constexpr float HalfWidth = 20.0f; // of the quad at QuadDepth, through the frustum below
constexpr float HalfHeight = 15.0f;

// Fills a square RGBA image by formula, either bumps or a checkerboard, and uploads it to
// whichever texture unit is active. The texture stays bound there, so the caller selects the unit
// first; it also owns the returned name.
GLuint MakeTexture(bool normalMap)
{
    std::vector<GLubyte> texels(static_cast<size_t>(TextureSize) * TextureSize * 4);
    for (int y = 0; y < TextureSize; ++y)
    {
        for (int x = 0; x < TextureSize; ++x)
        {
            // Rows are packed one after another at four bytes a texel: x = 1, y = 1 gives (256 +
            // 1) * 4 = byte 1028.
            GLubyte* t = &texels[(static_cast<size_t>(y) * TextureSize + x) * 4];
            if (normalMap)
            {
                // Gentle bumps: x and y tilt around (0, 0, 1).
                t[0] = static_cast<GLubyte>(128 + ((x * 7) % 64) - 32);
                // The remainder runs from 0 to 63, so red and green stay within 96 to 159 and
                // cannot overflow a byte.
                t[1] = static_cast<GLubyte>(128 + ((y * 5) % 64) - 32);
                t[2] = 240;
            }
            else
            {
                // Squares of 32 texels, eight to a side; the small remainders below vary the
                // colour inside each square.
                const bool light = ((x / 32) + (y / 32)) % 2 == 0;
                t[0] = static_cast<GLubyte>(light ? 230 - (x % 17) : 90 + (y % 13));
                t[1] = static_cast<GLubyte>(light ? 225 - (y % 11) : 70 + (x % 7));
                t[2] = static_cast<GLubyte>(light ? 215 : 60);
            }
            t[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Must be set before the upload, which then builds the smaller levels from level 0. The
    // minifying filter comes from the settings, and one that uses mipmaps needs those levels for
    // the texture to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    static_cast<GLint>(settings.display.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

// The left half of the map holds an occluder at depth 0.3, the right half
// nothing (depth 1).
GLuint MakeShadowMap()
{
    std::vector<GLfloat> depth(static_cast<size_t>(MapSize) * MapSize);
    for (int y = 0; y < MapSize; ++y)
    {
        for (int x = 0; x < MapSize; ++x)
        {
            // Columns 0 to 255 get the occluder. SetUniforms maps the quad's left edge to s = 0
            // and its right edge to s = 1, so this is the left half of the picture.
            depth[static_cast<size_t>(y) * MapSize + x] = x < MapSize / 2 ? 0.3f : 1.0f;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, MapSize, MapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, depth.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // A lookup now returns the result of a comparison instead of the stored depth. With r = 0.5
    // from EyeToLight, 0.5 <= 0.3 fails and the left half is in shadow, while 0.5 <= 1.0 holds and
    // the right half is lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
    return texture;
}

// The value goes to the current program, while the location is looked up in the one passed, so
// that program must already be in use. A name it lacks gives location -1, which GL ignores without
// an error.
void Set4(GLhandleARB program, const char* name, float x, float y, float z, float w)
{
    glext::glUniform4fARB(glext::glGetUniformLocationARB(program, name), x, y, z, w);
}

void Set3(GLhandleARB program, const char* name, float x, float y, float z)
{
    glext::glUniform3fARB(glext::glGetUniformLocationARB(program, name), x, y, z);
}

void Set1i(GLhandleARB program, const char* name, int value)
{
    glext::glUniform1iARB(glext::glGetUniformLocationARB(program, name), value);
}

// The light at (0, 30, 10) in eye space, a white-ish material; both the
// current names and the older structure names.
void SetUniforms(GLhandleARB program, bool shadows, bool normalMap)
{
    const float light[4] = {0.0f, 30.0f, 10.0f, 1.0f};
    Set4(program, "LightPosition", light[0], light[1], light[2], light[3]);
    Set4(program, "Light.Position", light[0], light[1], light[2], light[3]);
    Set4(program, "Light.Ambient", 0.2f, 0.2f, 0.2f, 1.0f);
    Set4(program, "Light.Diffuse", 0.8f, 0.8f, 0.8f, 1.0f);
    Set4(program, "Light.Specular", 0.8f, 0.8f, 0.8f, 1.0f);
    Set4(program, "Material.Ambient", 0.8f, 0.8f, 0.8f, 1.0f);
    Set4(program, "Material.Diffuse", 0.8f, 0.8f, 0.8f, 1.0f);
    Set4(program, "Material.Specular", 0.9f, 0.9f, 0.9f, 1.0f);
    glext::glUniform1fARB(glext::glGetUniformLocationARB(program, "Material.Shininess"), 128.0f);
    Set3(program, "AmbientColour", 0.32f, 0.32f, 0.32f);
    // Equals the light's diffuse 0.8 times the material's 0.8 set above; the specular 0.72 on the
    // next line is likewise 0.8 * 0.9.
    Set3(program, "DiffuseColour", 0.64f, 0.64f, 0.64f);
    Set3(program, "SpecularColour", 0.72f, 0.72f, 0.72f);
    // These numbers must match the units main has active when it makes each texture.
    Set1i(program, "DiffuseMap", 0);
    Set1i(program, "NormalMap", 1);
    Set1i(program, "ShadowMap", 2);
    Set1i(program, "Shadow", shadows ? 1 : 0);
    Set1i(program, "bUseNormalMap", normalMap ? 1 : 0);
    // Eye x, y across the quad to s, t in 0..1, depth 0.5 for r.
    const float eyeToLight[16] = {0.5f / HalfWidth, 0, 0, 0, 0, 0.5f / HalfHeight, 0, 0,
                                  0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1};
    // The array is in column order, hence no transpose. The last column adds 0.5 to s, t and r: x
    // = -20 gives -20 * 0.025 + 0.5 = 0, and x = 20 gives 1. The third column is zero, so the
    // quad's depth has no influence.
    glext::glUniformMatrix4fv(glext::glGetUniformLocationARB(program, "EyeToLight"), 1,
                              GL_FALSE, eyeToLight);
}

// Corner data in client memory, in the order bottom left, bottom right, top right, top left; every
// array must keep that order. Positions are already in eye space because the modelview matrix is
// the identity.
struct Quad
{
    float positions[12] = {-HalfWidth, -HalfHeight, QuadDepth, HalfWidth, -HalfHeight, QuadDepth,
                           HalfWidth,  HalfHeight,  QuadDepth, -HalfWidth, HalfHeight, QuadDepth};
    // Not of unit length, and different at each corner, so the interpolated direction changes
    // across the quad.
    float normals[12] = {-0.4f, -0.3f, 1.0f, 0.4f, -0.3f, 1.0f, 0.4f, 0.6f, 1.0f, -0.4f, 0.6f, 1.0f};
    // Four repeats across and three up keep the texels square on screen: 1024 texels over 800
    // pixels and 768 over 600 are both 1.28 texels a pixel.
    float texCoords[8] = {0, 0, 4, 0, 4, 3, 0, 3};
    float tangents[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    float bitangents[12] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
};

// Draws with the program already in use; the variant only supplies its attribute locations. The
// arrays are read from the quad's own memory during the draw, and each array enabled here is
// disabled again before returning.
void DrawQuad(const Quad& quad, const CProgramVariant& variant)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, quad.positions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, quad.normals);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, quad.texCoords);
    const GLint attributes[2] = {variant.tangentLocation, variant.bitangentLocation};
    const float* arrays[2] = {quad.tangents, quad.bitangents};
    for (int i = 0; i < 2; ++i)
    {
        // A negative location means the program has no such attribute; cast to unsigned it would
        // become a huge index.
        if (attributes[i] >= 0)
        {
            glext::glEnableVertexAttribArrayARB(static_cast<GLuint>(attributes[i]));
            glext::glVertexAttribPointerARB(static_cast<GLuint>(attributes[i]), 3, GL_FLOAT,
                                            GL_FALSE, 0, arrays[i]);
        }
    }
    glDrawArrays(GL_QUADS, 0, 4);
    for (GLint attribute : attributes)
    {
        if (attribute >= 0)
        {
            // Locations can differ between programs, so an array left enabled could be read by a
            // later variant that does not use it.
            glext::glDisableVertexAttribArrayARB(static_cast<GLuint>(attribute));
        }
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

struct Cost
{
    double nsPerPixel = 0.0;
    double msPerFrame = 0.0;
};

// Runs whole frames until the time is up and divides by their number. The CPU figure sums all
// threads of the process, so it can exceed the wall time. For example, 100 frames that use 0.48 s
// of CPU time cost 0.48e9 / (100 * 800 * 600) = 10 ns a pixel.
Cost Measure(const Quad& quad, const CProgramVariant& variant, double seconds)
{
    const auto frame = [&]
    {
        glClear(GL_COLOR_BUFFER_BIT);
        DrawQuad(quad, variant);
        // Waits until the drawing is complete. Without it the loop would count frames that are
        // merely queued, and their work could fall outside the two clock readings.
        glFinish();
    };
    // Untimed frames, so that one-off work at a program's first draws stays out of the figures.
    for (int i = 0; i < 10; ++i)
    {
        frame();
    }
    const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double start = Now();
    long frames = 0;
    while (Now() - start < seconds)
    {
        frame();
        ++frames;
    }
    const double elapsed = Now() - start;
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    Cost cost;
    cost.nsPerPixel = cpu * 1e9 / (static_cast<double>(frames) * Width * Height);
    cost.msPerFrame = elapsed * 1000.0 / static_cast<double>(frames);
    return cost;
}

// The status starts at 0, so a query that fails and writes nothing counts as not linked.
bool Linked(GLhandleARB program)
{
    GLint linked = 0;
    glext::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    return linked != 0;
}

struct VariantCase
{
    // The label of the printed row; the files are chosen by pair, the base name of both the vertex
    // and the fragment shader.
    const char* name;
    const char* pair; // "phong" or "normalmap"
    // Used twice: it selects the define passed to Build and sets the "Shadow" switch in
    // SetUniforms.
    bool shadows;
    bool normalMap;
};

const VariantCase Cases[] = {
    {"phong", "phong", false, false},
    {"phong + shadow filter", "phong", true, false},
    {"normal map", "normalmap", false, true},
    {"normal map + shadow filter", "normalmap", true, true},
};

const char* const FlatVertex = "flat_bench.vert";
const char* const FlatFragment = "flat_bench.frag";

// The reference program: transform only, one constant colour.
CProgramVariant BuildFlat()
{
    // Build takes file names, so the two sources are written to the working directory first. Each
    // stream is a temporary that closes at the end of its statement, so the text is on file before
    // Build runs.
    std::ofstream(FlatVertex) << "void main() { gl_Position = ftransform(); }\n";
    std::ofstream(FlatFragment) << "void main() { gl_FragColor = vec4(0.5, 0.6, 0.7, 1.0); }\n";
    CProgramVariant flat = CShaderProgram::Build(FlatVertex, FlatFragment);
    std::remove(FlatVertex);
    std::remove(FlatFragment);
    return flat;
}

// The bracketed figure is what a variant costs beyond the same quad in one colour. For the
// reference row main passes the same cost twice, which prints 0.0.
void PrintCost(const char* name, const Cost& cost, const Cost& flat)
{
    std::printf("%-28s %6.1f ns/pixel (%5.1f over the constant colour)  %6.2f ms/frame\n", name,
                cost.nsPerPixel, cost.nsPerPixel - flat.nsPerPixel, cost.msPerFrame);
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const std::string folder = argc > 2 ? argv[2] : "Shaders";
    CGLWindow window("Valdoran3D", Width, Height, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        window.Create();
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "no GL window (%s): run under a display\n", error.message.c_str());
        return 1;
    }
    // Needs the context made by Create, and must come before any glext call; the flag tested next
    // tells whether the shader extensions can be used.
    settings.LoadExtensions();
    if (!settings.graphics.glExtensions)
    {
        std::fprintf(stderr, "no shader extensions\n");
        return 1;
    }
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Nothing can reject a pixel by depth, and the colour-only clear in Measure is enough.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // A binding belongs to the active unit, so each texture is made with its own unit selected and
    // stays bound there for the whole run.
    glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    const GLuint diffuse = MakeTexture(false);
    glext::glActiveTextureARB(GL_TEXTURE1_ARB);
    const GLuint normal = MakeTexture(true);
    glext::glActiveTextureARB(GL_TEXTURE2_ARB);
    const GLuint shadow = MakeShadowMap();
    glext::glActiveTextureARB(GL_TEXTURE0_ARB);

    const Quad quad;
    const CProgramVariant flat = BuildFlat();
    glext::glUseProgramObjectARB(flat.program);
    const Cost flatCost = Measure(quad, flat, seconds);
    std::printf("shaders from %s, %d x %d pixels, %s\n", folder.c_str(), Width, Height,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    PrintCost("constant colour", flatCost, flatCost);
    for (const VariantCase& c : Cases)
    {
        const std::string vertex = folder + "/" + c.pair + ".vert";
        const std::string fragment = folder + "/" + c.pair + ".frag";
        const CProgramVariant variant = CShaderProgram::Build(
            vertex.c_str(), fragment.c_str(), c.shadows ? ShadowFilterDefine : "");
        // A variant that does not link gets a line of its own and is deleted, and the remaining
        // ones are still measured.
        if (!Linked(variant.program))
        {
            std::printf("%-28s does not link\n", c.name);
            glext::glDeleteObjectARB(variant.program);
            continue;
        }
        // Must precede SetUniforms, whose calls write to the current program.
        glext::glUseProgramObjectARB(variant.program);
        SetUniforms(variant.program, c.shadows, c.normalMap);
        PrintCost(c.name, Measure(quad, variant, seconds), flatCost);
        // GL only marks a program for deletion while it is in use, so it is released first.
        glext::glUseProgramObjectARB(0);
        glext::glDeleteObjectARB(variant.program);
    }
    // If no variant linked, the constant-colour program is still the current one here.
    glext::glUseProgramObjectARB(0);
    glext::glDeleteObjectARB(flat.program);
    const GLuint textures[3] = {diffuse, normal, shadow};
    glDeleteTextures(3, textures);
    // Comes last, because the deletions above need the window's context.
    window.Destroy();
    return 0;
}
