#include "gpu/shader_program.h"

#include "common/log.h"
#include "common/settings.h"
#include "gpu/extensions.h"

#include <fstream>
#include <sstream>
#include <vector>

CShaderProgram* shaderProgram = nullptr;

const char* const NoShaderSupportText =
    "Shader programs need the ARB shader extensions, which this driver lacks.";

namespace
{
struct ShaderPair
{
    const char* vertexFile;
    const char* fragmentFile;
};

// Indexed by shading mode; mode 0 has no program.
const ShaderPair ShaderPairs[] = {
    {nullptr, nullptr},
    {"Shaders/phong.vert", "Shaders/phong.frag"},
    {"Shaders/normalmap.vert", "Shaders/normalmap.frag"},
};
constexpr int ShaderModeCount = 3;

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

void CShaderProgram::Load(const char* vertexFile, const char* fragmentFile)
{
    vertexShader = glext::glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    fragmentShader = glext::glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    std::string vertexSource;
    std::string fragmentSource;
    ReadSourceFile(vertexFile, vertexSource);
    ReadSourceFile(fragmentFile, fragmentSource);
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
    if (!settings.glExtensions || shaderProgram == nullptr || mode < 0 || mode >= ShaderModeCount)
    {
        return false;
    }
    shaderProgram->DeleteProgram();
    const ShaderPair& pair = ShaderPairs[mode];
    if (pair.vertexFile != nullptr)
    {
        shaderProgram->Load(pair.vertexFile, pair.fragmentFile);
    }
    settings.shaderMode = mode;
    return true;
}
