// CShaderProgram: the one GLSL program of the per-pixel lighting modes, built
// from a vertex and a fragment shader file through the ARB shader objects.
// Only one program object is alive at a time: every change of shading mode
// deletes the current one before it loads the next (SelectShaderMode).
// The program is built as a variant of its files for the shadow setting:
// with shadows on the sources get "#define SHADOW_FILTER", so a frame
// without shadows runs no shadow comparison at all (SelectShaderVariant).
// Every call needs settings.glExtensions; callers check it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// The uniform locations of one linked program, looked up once after the
// link; -1 for a name the program lacks (setting it has no effect).
struct CProgramUniforms
{
    GLint lightPosition = -1;
    GLint lightAmbient = -1;
    GLint lightDiffuse = -1;
    GLint lightSpecular = -1;
    GLint materialAmbient = -1;
    GLint materialDiffuse = -1;
    GLint materialSpecular = -1;
    GLint materialShininess = -1;
    GLint diffuseMap = -1;
    GLint normalMap = -1;
    GLint shadowMap = -1;
    GLint eyeToLight = -1;
    GLint shadow = -1;
    GLint useNormalMap = -1;
};

// The line that switches the shadow filter on in a variant's sources.
extern const char* const ShadowFilterDefine;

class CShaderProgram
{
  public:
    GLhandleARB vertexShader = 0;   // of the last Load, already flagged for deletion
    GLhandleARB fragmentShader = 0; // likewise
    GLhandleARB program = 0;        // 0 before the first Load and after DeleteProgram
    GLint tangentLocation = -1;     // attribute "Tangent"
    GLint bitangentLocation = -1;   // attribute "Bitangent"
    CProgramUniforms uniforms;      // of `program`, looked up by Load
    bool shadowFilter = false;      // `program` was built with ShadowFilterDefine

    // Builds a new program from the two files and stores its handles without
    // deleting the old ones. `defines` (whole lines, each ending in a
    // newline) go into both sources right after their #version line. A
    // failed compile or link leaves the GL's information log in the message
    // log, a line per log line.
    void Load(const char* vertexFile, const char* fragmentFile, const std::string& defines = "");

    // Puts `defines` into `source` after the line holding "#version", or in
    // front of everything when there is none.
    static void InsertDefines(std::string& source, const std::string& defines);

    // Sets a vec4 uniform of `program`, looked up by name on every call.
    void SetUniform4f(const char* name, float x, float y, float z, float w) const;

    // Appends each line of the file to `text` as a newline followed by the
    // line, so a final newline or its absence gives the same source. A file
    // that cannot be opened adds nothing.
    static void ReadSourceFile(const char* path, std::string& text);

    // Deletes the program object, if there is one, and forgets its handle.
    void DeleteProgram();

    // Makes `program` the one in use, or none. Uniforms take effect only on a
    // program in use, so drawing sets them only while `inUse` (the shadow
    // depth pass draws with no program).
    void Use();
    void StopUsing();
    bool inUse = false;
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

// The uniform locations of the program built; needs shaderProgram.
const CProgramUniforms& ProgramUniforms();

// The one road for changing the shading mode (0 fixed function, 1 Phong,
// 2 normal mapping): delete the current program, load the new pair, set
// settings.shaderMode. Without the GL extensions nothing changes and the
// result is false.
bool SelectShaderMode(int mode);

// Rebuilds the program of the current shading mode when it was built for the
// other shadow setting; does nothing in mode 0 or without the extensions.
// The frame calls it before lighting with a program, so every road that
// switches shadows (dialog, console, speed test) gets the matching variant.
void SelectShaderVariant();

// The message logged when a shading mode cannot be chosen for want of the
// extensions.
extern const char* const NoShaderSupportText;

// Deletes the shader-program holder and its program (which needs the GL
// context the program was made in); part of resetting the program's state.
void ReleaseShaderProgram();
