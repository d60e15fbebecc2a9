#include "gpu/shader_program.h"

#include "common/log.h"
#include "common/settings.h"
#include "gpu/extensions.h"

#include <fstream>
#include <sstream>
#include <vector>

CShaderProgram* shaderProgram = nullptr;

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

// Indexed by shading mode; the fixed-function mode has no program.
const ShaderPair ShaderPairs[] = {
    {nullptr, nullptr},
    {"Shaders/phong.vert", "Shaders/phong.frag"},
    {"Shaders/normalmap.vert", "Shaders/normalmap.frag"},
};

CProgramUniforms LookUpUniforms(GLhandleARB program)
{
    const auto at = [program](const char* name)
    { return glext::glGetUniformLocationARB(program, name); };
    CProgramUniforms u;
    u.lightPosition = at("Light.Position");
    u.lightAmbient = at("Light.Ambient");
    u.lightDiffuse = at("Light.Diffuse");
    u.lightSpecular = at("Light.Specular");
    u.materialAmbient = at("Material.Ambient");
    u.materialDiffuse = at("Material.Diffuse");
    u.materialSpecular = at("Material.Specular");
    u.materialShininess = at("Material.Shininess");
    u.diffuseMap = at("DiffuseMap");
    u.normalMap = at("NormalMap");
    u.shadowMap = at("ShadowMap");
    u.eyeToLight = at("EyeToLight");
    u.shadow = at("Shadow");
    u.useNormalMap = at("bUseNormalMap");
    return u;
}

// The program of `mode` as the variant for the current shadow setting.
void LoadMode(int mode)
{
    const ShaderPair& pair = ShaderPairs[mode];
    if (pair.vertexFile != nullptr)
    {
        shaderProgram->Load(pair.vertexFile, pair.fragmentFile,
                            settings.shadows ? ShadowFilterDefine : "");
        shaderProgram->shadowFilter = settings.shadows;
    }
}

// Adds an object's information log to the message log, one line per line.
void LogInfoLog(GLhandleARB object, const std::string& heading)
{
    GLint length = 0;
    glext::glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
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

void CompileAndReport(GLhandleARB shader, const std::string& source, const char* path)
{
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
        source += '\n';
        source += defines;
        return;
    }
    source.insert(lineEnd + 1, defines);
}

void CShaderProgram::Load(const char* vertexFile, const char* fragmentFile,
                          const std::string& defines)
{
    vertexShader = glext::glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    fragmentShader = glext::glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    std::string vertexSource;
    std::string fragmentSource;
    ReadSourceFile(vertexFile, vertexSource);
    ReadSourceFile(fragmentFile, fragmentSource);
    InsertDefines(vertexSource, defines);
    InsertDefines(fragmentSource, defines);
    CompileAndReport(vertexShader, vertexSource, vertexFile);
    CompileAndReport(fragmentShader, fragmentSource, fragmentFile);

    program = glext::glCreateProgramObjectARB();
    glext::glAttachObjectARB(program, vertexShader);
    glext::glAttachObjectARB(program, fragmentShader);
    glext::glLinkProgramARB(program);
    GLint linked = 0;
    glext::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0)
    {
        LogInfoLog(program, std::string("Shader program failed to link: ") + vertexFile + ", " +
                                fragmentFile);
    }
    tangentLocation = glext::glGetAttribLocationARB(program, "Tangent");
    bitangentLocation = glext::glGetAttribLocationARB(program, "Bitangent");
    uniforms = LookUpUniforms(program);

    // Attached shaders live on until the program is deleted.
    glext::glDeleteObjectARB(vertexShader);
    glext::glDeleteObjectARB(fragmentShader);
}

void CShaderProgram::SetUniform4f(const char* name, float x, float y, float z, float w) const
{
    glext::glUniform4fARB(glext::glGetUniformLocationARB(program, name), x, y, z, w);
}

void CShaderProgram::DeleteProgram()
{
    // The handle is forgotten once deleted: the GL may hand the same number
    // to a later object, which a second delete would destroy.
    if (program != 0)
    {
        glext::glDeleteObjectARB(program);
        program = 0;
        inUse = false;
        uniforms = CProgramUniforms();
    }
}

void CShaderProgram::Use()
{
    glext::glUseProgramObjectARB(program);
    inUse = program != 0;
}

void CShaderProgram::StopUsing()
{
    glext::glUseProgramObjectARB(0);
    inUse = false;
}

bool SelectShaderMode(int mode)
{
    if (!settings.glExtensions || shaderProgram == nullptr || mode < FixedFunctionMode || mode >= ShaderModeCount)
    {
        return false;
    }
    shaderProgram->DeleteProgram();
    LoadMode(mode);
    settings.shaderMode = mode;
    return true;
}

void SelectShaderVariant()
{
    const int mode = settings.shaderMode;
    if (!settings.glExtensions || shaderProgram == nullptr || mode <= FixedFunctionMode || mode >= ShaderModeCount ||
        shaderProgram->shadowFilter == settings.shadows)
    {
        return;
    }
    shaderProgram->DeleteProgram();
    LoadMode(mode);
}

void ReleaseShaderProgram()
{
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
           shaderProgram != nullptr && shaderProgram->program != 0;
}

bool ProgramInUse()
{
    return settings.glExtensions && shaderProgram != nullptr && shaderProgram->inUse;
}

const CProgramUniforms& ProgramUniforms()
{
    return shaderProgram->uniforms;
}
