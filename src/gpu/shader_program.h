// SPDX-License-Identifier: GPL-3.0-or-later
// CShaderProgram: the GLSL programs of the per-pixel lighting modes, built
// from vertex and fragment shader files through the ARB shader objects.
// Each pair of files is built as variants: with "#define SHADOW_FILTER" for
// frames with shadows, without it for frames without, so a frame without
// shadows runs no shadow comparison at all. Every variant is built the first
// time it is needed and kept, its uniform locations looked up once; moving
// between variants (shading mode, shadow setting, a mesh with or without a
// normal map, the mirrored pieces) is one glUseProgram, never a relink.
// Fixed-function mode (SelectShaderMode(0)) deletes every program.
// Every call needs settings.glExtensions; callers check it.
#pragma once

#include "common/settings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// The uniform locations of one linked program, looked up once after the
// link; -1 for a name the program lacks (setting it has no effect).
struct CProgramUniforms
{
    GLint lightPosition = -1;
    GLint ambientColour = -1;  // (scene ambient + light ambient) x material ambient
    GLint diffuseColour = -1;  // light diffuse x material diffuse
    GLint specularColour = -1; // light specular x material specular
    GLint diffuseMap = -1;
    GLint normalMap = -1;
    GLint shadowMap = -1;
    GLint eyeToLight = -1;
};

// One linked program and what was looked up in it.
struct CProgramVariant
{
    GLhandleARB program = 0;      // 0 until built
    GLint tangentLocation = -1;   // attribute "Tangent"
    GLint bitangentLocation = -1; // attribute "Bitangent"
    CProgramUniforms uniforms;
};

// The kept variants: the Phong pair and the normal-mapping pair, each with
// and without the shadow filter (ShadowFilterVariantBit set).
enum ProgramVariantIndex : int
{
    PhongVariant = 0,
    PhongShadowedVariant = 1,
    NormalMapVariant = 2,
    NormalMapShadowedVariant = 3,
    ProgramVariantCount = 4,
};
constexpr int ShadowFilterVariantBit = 1;

// The line that switches the shadow filter on in a variant's sources.
extern const char* const ShadowFilterDefine;

class CShaderProgram
{
  public:
    CProgramVariant variants[ProgramVariantCount];
    int current = -1;     // index of the current variant, -1 for none
    bool inUse = false;   // the current variant is the GL's program now
    bool mirrored = false; // the mirrored pieces are drawing (UseMirroredVariant)
    // A surface no shadow reaches is drawing (the table round the board's
    // shadow): meshes take the variants without the shadow filter.
    bool unshadowed = false;

    // The current variant's program, 0 when there is none.
    GLhandleARB Program() const { return current >= 0 ? variants[current].program : 0; }
    // The current variant; an empty one (no program, every location -1) when
    // there is none.
    const CProgramVariant& Current() const;
    // Whether the current variant was built with the shadow filter.
    bool ShadowFilter() const { return current >= 0 && (current & ShadowFilterVariantBit) != 0; }

    // Builds a program from the two files. `defines` (whole lines, each
    // ending in a newline) go into both sources right after their #version
    // line. A failed compile or link leaves the GL's information log in the
    // message log, a line per log line. The caller deletes the program.
    static CProgramVariant Build(const char* vertexFile, const char* fragmentFile,
                                 const std::string& defines = "");

    // Puts `defines` into `source` after the line holding "#version", or in
    // front of everything when there is none.
    static void InsertDefines(std::string& source, const std::string& defines);

    // Appends each line of the file to `text` as a newline followed by the
    // line, so a final newline or its absence gives the same source. A file
    // that cannot be opened adds nothing.
    static void ReadSourceFile(const char* path, std::string& text);

    // Makes `variant` the current one, building it first when it is not
    // built yet; while a program is in use the GL switches to it at once.
    void MakeCurrent(int variant);

    // Deletes every program object and forgets their handles; none is current.
    void DeleteProgram();

    // Makes the current variant the GL's program, or none. Uniforms take
    // effect only on a program in use, so drawing sets them only while
    // `inUse` (the shadow depth pass draws with no program).
    void Use();
    void StopUsing();
};

// Created at start-up step 9, deleted at shutdown (ReleaseShaderProgram).
extern CShaderProgram* shaderProgram;

// Whether the settings choose a per-pixel mode and its program is built (the
// frame lights the scene with it). The settings keep the fixed-function mode
// without the extensions; this guards the frame too.
bool ProgramModeReady();

// Whether a program is in use now: in the main and reflection passes of the
// per-pixel modes, not in the shadow depth pass.
bool ProgramInUse();

// The uniform locations of the current variant; needs shaderProgram.
const CProgramUniforms& ProgramUniforms();

// The one road for changing the shading mode (0 fixed function, 1 Phong,
// 2 normal mapping): set settings.shaderMode and make the frame's variant
// for it and the shadow setting current (built when new); mode 0 deletes
// every program. Without the GL extensions nothing changes and the result
// is false.
bool SelectShaderMode(ShaderMode mode);

// The variant a frame of `mode` (1 or 2) lights with for the shadow setting:
// in mode 2 the normal-mapping one, which meshes without a normal map leave
// for the Phong one of the same shadow setting (MeshVariant).
int FrameVariant(int mode, bool shadows);
// The variant a mesh is drawn with in the frame of `mode`.
int MeshVariant(int mode, bool shadows, bool normalMapped);

// Makes the frame's variant for the current mode and shadow setting current
// and leaves the mirrored pieces' variant; does nothing in mode 0 or without
// the extensions. The frame calls it before lighting with a program, so
// every road that switches shadows (dialog, console, speed test) gets the
// matching variant.
void SelectShaderVariant();

// Per mesh, while a program is in use: the variant for a mesh with or
// without a normal map in the current mode and shadow setting. While the
// mirrored pieces draw the mirrored pieces' variant stays.
void UseMeshVariant(bool normalMapped);

// The mirrored pieces, faint under the board top's blend, are drawn with the
// cheapest variant: Phong, no shadow filter, no normal map (their meshes
// bind no normal map meanwhile). UseMirroredVariant makes it current and
// keeps it for every mesh until UseFrameVariant returns to the frame's
// variant. Both do nothing without a program mode; the program stays in
// use or not as it was. The render layer sets the light's uniforms on it
// (render/program_light.h).
void UseMirroredVariant();
void UseFrameVariant();

// The message logged when a shading mode cannot be chosen for want of the
// extensions.
extern const char* const NoShaderSupportText;

// Deletes the shader-program holder and its programs (which need the GL
// context they were made in); part of resetting the program's state.
void ReleaseShaderProgram();
