// SPDX-License-Identifier: GPL-3.0-or-later
#include "gpu/shader_program.h"

#include "common/log.h"
#include "common/settings.h"
#include "gpu/extensions.h"

#include <fstream>
#include <sstream>
#include <vector>

// Builds, keeps and switches the GLSL programs that light the scene. The free functions turn the
// shading mode and shadow setting into a variant index and pass it to this one object, whose
// MakeCurrent builds a variant on first need. Choosing and binding are separate: `current` says
// which variant is chosen, `inUse` whether the GL runs it, and MakeCurrent rebinds only while
// `inUse` is true. The GL entry points must have been fetched before anything is built.
CShaderProgram* shaderProgram = nullptr;

// The closing newline is needed because InsertDefines adds the text as it stands; without it the
// next source line would join the directive.
const char* const ShadowFilterDefine = "#define SHADOW_FILTER\n";

const char* const NoShaderSupportText =
    "Shader programs need the ARB shader extensions, which this driver lacks.";

namespace
{
struct ShaderPair
{
    const char* vertexFile;
    const char* fragmentFile;
};

// The paths are relative, so they are looked up from the process's working directory.
const ShaderPair PhongPair = {"Shaders/phong.vert", "Shaders/phong.frag"};
const ShaderPair NormalMapPair = {"Shaders/normalmap.vert", "Shaders/normalmap.frag"};

// Gives Current() something lasting to return by reference when no variant is current.
const CProgramVariant NoVariant;

// The strings must match the uniform names in the shader files letter for letter. A uniform the
// linked program does not use gives -1 too, and the locations belong to this program only.
CProgramUniforms LookUpUniforms(GLhandleARB program)
{
    const auto at = [program](const char* name)
    { return glext::glGetUniformLocationARB(program, name); };
    CProgramUniforms u;
    u.lightPosition = at("LightPosition");
    u.ambientColour = at("AmbientColour");
    u.diffuseColour = at("DiffuseColour");
    u.specularColour = at("SpecularColour");
    u.diffuseMap = at("DiffuseMap");
    u.normalMap = at("NormalMap");
    u.shadowMap = at("ShadowMap");
    u.eyeToLight = at("EyeToLight");
    return u;
}

// Builds `variant` from its pair of files.
CProgramVariant BuildVariant(int variant)
{
    // The index is read as two bits: 2 picks the normal-mapping files and 1 adds the shadow
    // filter. Variant 3 therefore has both, and variant 1 is Phong with shadows.
    const ShaderPair& pair = (variant & NormalMapVariant) != 0 ? NormalMapPair : PhongPair;
    const bool shadowed = (variant & ShadowFilterVariantBit) != 0;
    return CShaderProgram::Build(pair.vertexFile, pair.fragmentFile,
                                 shadowed ? ShadowFilterDefine : "");
}

// Adds an object's information log to the message log, one line per line.
void LogInfoLog(GLhandleARB object, const std::string& heading)
{
    GLint length = 0;
    glext::glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // Keeps at least one character, so the buffer has valid storage even when the reported length
    // is zero.
    std::vector<GLcharARB> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    GLsizei written = 0;
    glext::glGetInfoLogARB(object, static_cast<GLsizei>(buffer.size()), &written, buffer.data());
    LogLine(heading);
    std::istringstream lines(std::string(buffer.data(), static_cast<size_t>(written)));
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty())
        {
            LogLine(line);
        }
    }
}

// A failed compile is only logged. Build carries on to the link, which then fails and logs its own
// message as well.
void CompileAndReport(GLhandleARB shader, const std::string& source, const char* path)
{
    // The null length array makes the GL read up to the terminator. It copies the text, so the
    // pointer need only last for the call.
    const GLcharARB* text = source.c_str();
    glext::glShaderSourceARB(shader, 1, &text, nullptr);
    glext::glCompileShaderARB(shader);
    GLint compiled = 0;
    glext::glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled == 0)
    {
        LogInfoLog(shader, std::string("Shader failed to compile: ") + path);
    }
}
} // namespace

void CShaderProgram::ReadSourceFile(const char* path, std::string& text)
{
    std::ifstream file(path);
    std::string line;
    while (file && std::getline(file, line))
    {
        text += '\n';
        text += line;
    }
}

// GLSL wants #version ahead of everything but comments and white space, so the defines cannot
// simply go at the top when it is present.
void CShaderProgram::InsertDefines(std::string& source, const std::string& defines)
{
    const size_t version = source.find("#version");
    if (version == std::string::npos)
    {
        source.insert(0, defines);
        return;
    }
    const size_t lineEnd = source.find('\n', version);
    if (lineEnd == std::string::npos)
    {
        // #version is on the last line and has no newline, so one is added to keep the defines off
        // that line.
        source += '\n';
        source += defines;
        return;
    }
    source.insert(lineEnd + 1, defines);
}

CProgramVariant CShaderProgram::Build(const char* vertexFile, const char* fragmentFile,
                                      const std::string& defines)
{
    const GLhandleARB vertexShader = glext::glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    const GLhandleARB fragmentShader = glext::glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    std::string vertexSource;
    std::string fragmentSource;
    ReadSourceFile(vertexFile, vertexSource);
    ReadSourceFile(fragmentFile, fragmentSource);
    InsertDefines(vertexSource, defines);
    InsertDefines(fragmentSource, defines);
    CompileAndReport(vertexShader, vertexSource, vertexFile);
    CompileAndReport(fragmentShader, fragmentSource, fragmentFile);

    CProgramVariant built;
    built.program = glext::glCreateProgramObjectARB();
    glext::glAttachObjectARB(built.program, vertexShader);
    glext::glAttachObjectARB(built.program, fragmentShader);
    glext::glLinkProgramARB(built.program);
    GLint linked = 0;
    glext::glGetObjectParameterivARB(built.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0)
    {
        LogInfoLog(built.program, std::string("Shader program failed to link: ") + vertexFile +
                                      ", " + fragmentFile);
    }
    // Attribute and uniform locations are settled by the link, so they can be asked for only after
    // it.
    built.tangentLocation = glext::glGetAttribLocationARB(built.program, "Tangent");
    built.bitangentLocation = glext::glGetAttribLocationARB(built.program, "Bitangent");
    built.uniforms = LookUpUniforms(built.program);

    // Attached shaders live on until the program is deleted.
    glext::glDeleteObjectARB(vertexShader);
    glext::glDeleteObjectARB(fragmentShader);
    return built;
}

const CProgramVariant& CShaderProgram::Current() const
{
    return current >= 0 ? variants[current] : NoVariant;
}

void CShaderProgram::MakeCurrent(int variant)
{
    if (variant < 0 || variant >= ProgramVariantCount)
    {
        return;
    }
    // A handle of 0 marks a variant not built yet. Afterwards the files are not read again until
    // DeleteProgram clears the handle, so edits to a shader file show only after that.
    if (variants[variant].program == 0)
    {
        variants[variant] = BuildVariant(variant);
    }
    if (variant != current)
    {
        current = variant;
        if (inUse)
        {
            // Uniform values belong to each program, so after a switch the new one has its own
            // values and not those just set on the old one.
            glext::glUseProgramObjectARB(variants[variant].program);
        }
    }
}

void CShaderProgram::DeleteProgram()
{
    // A handle is forgotten once deleted: the GL may hand the same number
    // to a later object, which a second delete would destroy.
    for (CProgramVariant& variant : variants)
    {
        if (variant.program != 0)
        {
            glext::glDeleteObjectARB(variant.program);
        }
        variant = CProgramVariant();
    }
    // With no current variant, Program() gives 0 and a following Use() binds no program.
    current = -1;
    inUse = false;
    mirrored = false;
}

void CShaderProgram::Use()
{
    const GLhandleARB program = Program();
    glext::glUseProgramObjectARB(program);
    // Binding 0 returns the GL to fixed function, which must not count as a program in use.
    inUse = program != 0;
}

void CShaderProgram::StopUsing()
{
    glext::glUseProgramObjectARB(0);
    // `current` stays as it is, so a later Use() takes up the same variant.
    inUse = false;
}

namespace
{
// Asks only what the settings choose, not whether a program is built; ProgramModeReady asks that.
bool ProgramModeChosen()
{
    const int mode = settings.shaderMode;
    return settings.glExtensions && shaderProgram != nullptr && mode > FixedFunctionMode &&
           mode < ShaderModeCount;
}
} // namespace

int FrameVariant(int mode, bool shadows)
{
    return MeshVariant(mode, shadows, mode == NormalMapMode);
}

// Mode 2 with shadows gives 2 | 1 = 3 for a mesh with a normal map and 0 | 1 = 1 for one without.
// In mode 1 a normal map makes no difference.
int MeshVariant(int mode, bool shadows, bool normalMapped)
{
    const int pair = mode == NormalMapMode && normalMapped ? NormalMapVariant : PhongVariant;
    return pair | (shadows ? ShadowFilterVariantBit : 0);
}

bool SelectShaderMode(ShaderMode mode)
{
    // Refuses before anything is written, so the old mode stays in force.
    if (!settings.glExtensions || shaderProgram == nullptr || mode < FixedFunctionMode ||
        mode >= ShaderModeCount)
    {
        return false;
    }
    settings.shaderMode = mode;
    if (mode == FixedFunctionMode)
    {
        shaderProgram->DeleteProgram();
        return true;
    }
    // Cleared so that UseMeshVariant, which returns early while this is set, can choose by mesh
    // again.
    shaderProgram->mirrored = false;
    shaderProgram->MakeCurrent(FrameVariant(mode, settings.shadows));
    return true;
}

void SelectShaderVariant()
{
    if (!ProgramModeChosen())
    {
        return;
    }
    shaderProgram->mirrored = false;
    shaderProgram->MakeCurrent(FrameVariant(settings.shaderMode, settings.shadows));
}

void UseMeshVariant(bool normalMapped)
{
    if (!ProgramModeChosen() || shaderProgram->mirrored)
    {
        return;
    }
    // `unshadowed` drops only the filter bit: a normal-mapped mesh in mode 2 with shadows on goes
    // from variant 3 to 2.
    shaderProgram->MakeCurrent(MeshVariant(
        settings.shaderMode, settings.shadows && !shaderProgram->unshadowed, normalMapped));
}

void UseMirroredVariant()
{
    if (!ProgramModeChosen())
    {
        return;
    }
    // Holds off UseMeshVariant until SelectShaderVariant or SelectShaderMode clears it.
    shaderProgram->mirrored = true;
    shaderProgram->MakeCurrent(PhongVariant);
}

void UseFrameVariant()
{
    // Selecting the frame's variant also clears `mirrored`, which is all that leaving the mirrored
    // pieces takes.
    SelectShaderVariant();
}

void ReleaseShaderProgram()
{
    // Deleting programs calls through the fetched pointers, so it is skipped without the
    // extensions; the holder itself is freed either way.
    if (shaderProgram != nullptr && settings.glExtensions)
    {
        shaderProgram->DeleteProgram();
    }
    delete shaderProgram;
    shaderProgram = nullptr;
}

bool ProgramModeReady()
{
    return settings.shaderMode != FixedFunctionMode && settings.glExtensions &&
           shaderProgram != nullptr && shaderProgram->Program() != 0;
}

bool ProgramInUse()
{
    return settings.glExtensions && shaderProgram != nullptr && shaderProgram->inUse;
}

const CProgramUniforms& ProgramUniforms()
{
    // With no current variant every location is -1, which the GL's uniform calls ignore.
    return shaderProgram->Current().uniforms;
}
