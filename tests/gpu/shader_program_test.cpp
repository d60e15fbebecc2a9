// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"
#include "common/log.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "platform/sys_window.h"
#include "support/log_scope.h"
#include "support/gl_context.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
// The process id keeps test programs running side by side in one directory from overwriting each
// other's files. The stream is a temporary, so the file is written and closed before the path is
// returned. The caller removes the file.
std::string WriteTemp(const std::string& name, const std::string& content)
{
    const std::string path = "shader_test_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << content;
    return path;
}

class ShaderProgramGL : public GLTest
{
  protected:
    void SetUp() override
    {
        // The base class comes first: loading extensions and looking up glIsProgram both need its
        // context.
        GLTest::SetUp();
        // Set before the extensions are loaded, so that their three lines land in this log; later
        // tests count on them.
        messageLog = &log;
        settings.LoadExtensions();
        ASSERT_TRUE(settings.glExtensions);
        // The commands below start from fixed-function lighting, shadows off.
        settings.shaderMode = FixedFunctionMode;
        settings.shadows = false;
        shaderProgram = &holder;
        // Looked up at run time, like the extension functions, and used to ask GL itself whether a
        // program still exists.
        isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(SysGetProcAddress("glIsProgram"));
        ASSERT_NE(isProgram, nullptr);
    }
    void TearDown() override
    {
        // Programs must go while the context still exists, so this comes before the base class's
        // TearDown. The globals are cleared because the log and the holder die with the fixture.
        holder.DeleteProgram();
        shaderProgram = nullptr;
        settings.shaderMode = FixedFunctionMode;
        settings.shadows = false;
        messageLog = nullptr;
        GLTest::TearDown();
    }
    // Zero is what the holder reports when it has no program, so it is ruled out before GL is
    // asked.
    bool Live(GLhandleARB handle) const { return handle != 0 && isProgram(handle) == GL_TRUE; }

    CLog log;
    CShaderProgram holder;
    PFNGLISPROGRAMPROC isProgram = nullptr;
};
} // namespace

// The expected text has a line break before each line and none at the end, which is why a final
// newline in the file adds nothing.
TEST(ShaderSource, FinalNewlineMakesNoDifference)
{
    const std::string with = WriteTemp("with", "void main()\n{\n}\n");
    const std::string without = WriteTemp("without", "void main()\n{\n}");
    std::string a;
    std::string b;
    CShaderProgram::ReadSourceFile(with.c_str(), a);
    CShaderProgram::ReadSourceFile(without.c_str(), b);
    EXPECT_EQ(a, "\nvoid main()\n{\n}");
    EXPECT_EQ(a, b);
    // A file that cannot be opened leaves the caller's string as it was, so old content is not a
    // sign of success.
    std::string missing = "kept";
    CShaderProgram::ReadSourceFile("no/such/file.vert", missing);
    EXPECT_EQ(missing, "kept");
    std::remove(with.c_str());
    std::remove(without.c_str());
}

// GLSL lets only comments and white space stand before the version line, so a define may not
// simply go to the front. Without a version line it does go there. A version line that ends the
// text first gets a line break, or the define would run into it.
TEST(ShaderSource, DefinesGoRightAfterTheVersionLine)
{
    const std::string define = "#define SHADOW_FILTER\n";
    struct Case
    {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"\n// comment\n#version 110\nvoid main(){}",
         "\n// comment\n#version 110\n#define SHADOW_FILTER\nvoid main(){}"},
        {"\n#version 110", "\n#version 110\n#define SHADOW_FILTER\n"},
        {"\nvoid main(){}", "#define SHADOW_FILTER\n\nvoid main(){}"},
        {"", "#define SHADOW_FILTER\n"},
    };
    for (const Case& c : cases)
    {
        std::string source = c.source;
        CShaderProgram::InsertDefines(source, define);
        EXPECT_EQ(source, c.expected);
    }
}

// Runs without a GL context: with the flag off, the mode must be refused and the setting left
// alone.
TEST(ShaderMode, WithoutExtensionsNothingChanges)
{
    CShaderProgram holder;
    shaderProgram = &holder;
    settings.glExtensions = false;
    EXPECT_FALSE(SelectShaderMode(PhongMode));
    EXPECT_EQ(settings.shaderMode, 0);
    shaderProgram = nullptr;
}

TEST_F(ShaderProgramGL, GameShadersCompileAndLinkCleanly)
{
    // The frame's variant of both modes for both shadow settings.
    for (bool shadows : {true, false})
    {
        // Set before the mode is chosen, since the choice picks the shadowed or the plain variant
        // from it.
        settings.shadows = shadows;
        for (ShaderMode mode : {PhongMode, NormalMapMode})
        {
            ASSERT_TRUE(SelectShaderMode(mode));
            EXPECT_EQ(settings.shaderMode, mode);
            EXPECT_EQ(holder.ShadowFilter(), shadows);
            EXPECT_EQ(holder.current, FrameVariant(mode, shadows));
        }
    }
    // By now every variant is built; each links, and only the shadowed ones
    // compare against the shadow map.
    for (int variant = 0; variant < ProgramVariantCount; ++variant)
    {
        const CProgramVariant& built = holder.variants[variant];
        GLint linked = 0;
        glext::glGetObjectParameterivARB(built.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_EQ(linked, 1) << "variant " << variant;
        // GL gives a location of -1 for a uniform that the linked program does not use, so a
        // location of 0 or more shows that the shadow map is really read.
        EXPECT_EQ(built.uniforms.shadowMap >= 0, (variant & ShadowFilterVariantBit) != 0)
            << "variant " << variant;
        EXPECT_GE(built.uniforms.diffuseColour, 0) << "variant " << variant;
    }
    // The three lines come from SetUp. A fourth would be something the shader builds reported, and
    // the newest line is printed to show it.
    EXPECT_EQ(log.Count(), 3) << *log.begin(); // only the three extension lines
    // The normal-mapping programs declare the tangent frame attributes.
    for (int variant : {NormalMapVariant, NormalMapShadowedVariant})
    {
        EXPECT_GE(holder.variants[variant].tangentLocation, 0);
        EXPECT_GE(holder.variants[variant].bitangentLocation, 0);
        EXPECT_GE(holder.variants[variant].uniforms.normalMap, 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramGL, SwitchingModesKeepsTheProgramsAndFixedFunctionDeletesThem)
{
    ASSERT_TRUE(SelectShaderMode(PhongMode));
    // Keeps the handle, to compare after the switch there and back.
    const GLhandleARB phong = holder.Program();
    ASSERT_TRUE(SelectShaderMode(NormalMapMode));
    const GLhandleARB normalMap = holder.Program();
    // Two live programs at once, so switching did not replace the first by the second.
    EXPECT_NE(normalMap, phong);
    // Back to Phong: the kept program, not a new link.
    ASSERT_TRUE(SelectShaderMode(PhongMode));
    EXPECT_EQ(holder.Program(), phong);
    EXPECT_TRUE(Live(phong));
    EXPECT_TRUE(Live(normalMap));
    // Mode 0 deletes every program; choosing a mode again makes a fresh one.
    ASSERT_TRUE(SelectShaderMode(FixedFunctionMode));
    EXPECT_EQ(settings.shaderMode, 0);
    EXPECT_EQ(holder.Program(), 0u);
    EXPECT_FALSE(Live(phong));
    EXPECT_FALSE(Live(normalMap));
    ASSERT_TRUE(SelectShaderMode(PhongMode));
    // Only asks for a live program and does not compare it with the old handle: GL may give a
    // freed name out again.
    EXPECT_TRUE(Live(holder.Program()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramGL, VariantSwitchesFollowTheProgramInUse)
{
    // With shadows on, the frame's variant is the shadowed normal-mapping one, from which the
    // switches below step down.
    settings.shadows = true;
    ASSERT_TRUE(SelectShaderMode(NormalMapMode));
    holder.Use();
    // Reads the program from GL and not from the holder, so a switch that changed only the
    // holder's records would be noticed.
    const auto inUse = []
    {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return static_cast<GLhandleARB>(program);
    };
    EXPECT_EQ(inUse(), holder.variants[NormalMapShadowedVariant].program);
    // Gives up normal mapping for this mesh but keeps the shadows.
    UseMeshVariant(false);
    EXPECT_EQ(inUse(), holder.variants[PhongShadowedVariant].program);
    // The mirrored pieces keep the cheap variant whatever the mesh.
    UseMirroredVariant();
    EXPECT_EQ(inUse(), holder.variants[PhongVariant].program);
    // Mirrored drawing outranks the mesh: even a mesh asking for normal mapping stays on plain
    // Phong until UseFrameVariant ends it.
    UseMeshVariant(true);
    EXPECT_EQ(inUse(), holder.variants[PhongVariant].program);
    UseFrameVariant();
    EXPECT_EQ(inUse(), holder.variants[NormalMapShadowedVariant].program);
    // Out of use, a switch only changes which program the next Use takes.
    holder.StopUsing();
    UseMeshVariant(false);
    // Selecting a variant must not bind it while no program is in use.
    EXPECT_EQ(inUse(), 0u);
    holder.Use();
    EXPECT_EQ(inUse(), holder.variants[PhongShadowedVariant].program);
    holder.StopUsing();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Builds each variant through the calls a frame makes, then checks in GL that releasing the holder
// leaves none of them behind.
TEST_F(ShaderProgramGL, ReleasingTheHolderDeletesEveryKeptVariant)
{
    // Allocated on its own because ReleaseShaderProgram disposes of the global holder; the
    // fixture's holder is a member and must not be handed to it.
    shaderProgram = new CShaderProgram();
    std::vector<GLhandleARB> built;
    for (bool shadows : {false, true})
    {
        settings.shadows = shadows;
        for (ShaderMode mode : {PhongMode, NormalMapMode})
        {
            ASSERT_TRUE(SelectShaderMode(mode));
            // These calls pick the Phong variants with and without shadows even while normal
            // mapping is chosen.
            UseMeshVariant(false);
            UseMirroredVariant();
        }
    }
    for (const CProgramVariant& variant : shaderProgram->variants)
    {
        EXPECT_TRUE(Live(variant.program));
        // The handles are copied out because the holder is gone once it has been released.
        built.push_back(variant.program);
    }
    ReleaseShaderProgram();
    EXPECT_EQ(shaderProgram, nullptr);
    for (GLhandleARB program : built)
    {
        EXPECT_FALSE(Live(program));
    }
    // Puts the global back to what SetUp made it.
    shaderProgram = &holder;
}

TEST_F(ShaderProgramGL, BrokenShaderLeavesItsCompileLogInTheLog)
{
    // The call to vec4 is never closed, so the fragment shader cannot compile while the vertex
    // shader still can.
    const std::string broken =
        WriteTemp("broken.frag", "void main()\n{\n    gl_FragColor = vec4(1.0\n}");
    const CProgramVariant built = CShaderProgram::Build("Shaders/phong.vert", broken.c_str());
    std::vector<std::string> lines(log.begin(), log.end());
    bool heading = false;
    // Searches the whole log, since the heading is neither the newest line nor at a fixed place:
    // the number of compiler lines depends on the driver.
    for (const std::string& line : lines)
    {
        heading = heading || line.find("Shader failed to compile: " + broken) != std::string::npos;
    }
    EXPECT_TRUE(heading);
    // Three lines are there from SetUp, so more than five means at least three new ones.
    EXPECT_GT(log.Count(), 5); // the heading, the compiler's lines and the link failure
    // Even a failed build hands back a program object. It never went into the holder, so TearDown
    // would not delete it.
    glext::glDeleteObjectARB(built.program);
    std::remove(broken.c_str());
}

// Each of the three commands must answer with the same text as its newest log line and leave both
// settings untouched.
TEST(ShaderCommands, WithoutExtensionsModeAndShadowsStayAndTheLogSaysWhy)
{
    LogScope scope;
    CLog& log = scope.log;
    CShaderProgram holder;
    shaderProgram = &holder;
    settings.glExtensions = false;
    for (const char* command : {"phong", "normalmap", "shadows"})
    {
        ExecuteCommand(command);
        EXPECT_EQ(settings.shaderMode, 0) << command;
        EXPECT_FALSE(settings.shadows) << command;
        EXPECT_EQ(*log.begin(), NoShaderSupportText) << command;
    }
    shaderProgram = nullptr;
}

TEST_F(ShaderProgramGL, ShadowsCommandBringsPhongAlongAndGlStandardDropsTheProgram)
{
    // Starts from fixed-function lighting with shadows off, as SetUp left it, so the command has
    // to change both settings.
    ExecuteCommand("shadows");
    EXPECT_TRUE(settings.shadows);
    EXPECT_EQ(settings.shaderMode, 1);
    EXPECT_TRUE(Live(holder.Program()));
    // The answer names the other setting it changed.
    EXPECT_EQ(*log.begin(), "Shadows on, and the lighting per pixel (phong): shadows need it");
    ExecuteCommand("normalmap");
    EXPECT_EQ(settings.shaderMode, 2);
    // Without an argument the command toggles; with "on" it sets the state, whatever it was.
    ExecuteCommand("shadows"); // switched off; the mode stays
    EXPECT_FALSE(settings.shadows);
    EXPECT_EQ(settings.shaderMode, 2);
    ExecuteCommand("shadows on"); // already in a program mode: the mode stays
    EXPECT_TRUE(settings.shadows);
    EXPECT_EQ(settings.shaderMode, 2);
    // Taken before the switch, because afterwards the holder no longer knows the program.
    const GLhandleARB last = holder.Program();
    ExecuteCommand("glstandard");
    EXPECT_EQ(settings.shaderMode, 0);
    EXPECT_FALSE(Live(last));
    // Fixed-function lighting draws no shadows: they go off with it, as the
    // game settings dialog shows them.
    EXPECT_FALSE(settings.shadows);
}
