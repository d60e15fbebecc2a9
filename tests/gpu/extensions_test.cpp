// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"
#include "gpu/extensions.h"
#include "support/gl_context.h"
#include "common/log.h"

#include <gtest/gtest.h>

namespace
{
// Begins with a line break because it is appended to the warning's first sentence. It has to stay
// above Cases: objects in one source file are initialised in order of definition, and the table
// builds its strings from this one.
const std::string SecondLine = "\nConsider upgrading your graphics hardware or drivers.";

// One extension string and the whole result expected for it. The three flags can differ:
// multitexture is fetched as soon as its own check passes, while the other two need all three
// extensions.
struct CheckCase
{
    const char* extensions;
    bool glExtensions;
    bool fetchMultitexture;
    bool fetchShadingLanguage;
    std::vector<std::string> logLines;
    std::string warning;
};

// The checks run in a fixed order, multitexture, shader objects, shading language, and stop at the
// first one missing. With the first two present there are two log lines and a warning about the
// third. The order of the names in the string does not matter: the reversed list gives the same
// log.
const CheckCase Cases[] = {
    {"", false, false, false, {},
     "ARB_multitexture extension is not supported. Some features will be disabled." + SecondLine},
    // The first search term is a substring of the full name.
    {"GL_ARB_multitexture GL_EXT_foo", false, true, false,
     {"ARB_multitexture extension supported"},
     "GL_ARB_shader_objects extension is not supported. Some features will be disabled." +
         SecondLine},
    {"GL_ARB_multitexture GL_ARB_shader_objects", false, true, false,
     {"ARB_multitexture extension supported", "GL_ARB_shader_objects extension supported"},
     "GL_ARB_shading_language_100 extension is not supported. Some features will be disabled." +
         SecondLine},
    // Shading language without shader objects: the second check stops it.
    {"GL_ARB_multitexture GL_ARB_shading_language_100", false, true, false,
     {"ARB_multitexture extension supported"},
     "GL_ARB_shader_objects extension is not supported. Some features will be disabled." +
         SecondLine},
    {"GL_ARB_shading_language_100 GL_ARB_shader_objects GL_ARB_multitexture", true, true, true,
     {"ARB_multitexture extension supported", "GL_ARB_shader_objects extension supported",
      "GL_ARB_shading_language_100 extension supported"},
     ""},
    // A plain substring search: no token boundaries.
    {"XARB_multitextureGL_ARB_shader_objectsGL_ARB_shading_language_100X", true, true, true,
     {"ARB_multitexture extension supported", "GL_ARB_shader_objects extension supported",
      "GL_ARB_shading_language_100 extension supported"},
     ""},
};
} // namespace

TEST(Extensions, NestedChecks)
{
    for (const CheckCase& c : Cases)
    {
        SCOPED_TRACE(c.extensions);
        const ExtensionCheck check = CheckExtensions(c.extensions);
        EXPECT_EQ(check.glExtensions, c.glExtensions);
        EXPECT_EQ(check.fetchMultitexture, c.fetchMultitexture);
        EXPECT_EQ(check.fetchShadingLanguage, c.fetchShadingLanguage);
        // Compares order as well as content: one line per check passed, in the order of the
        // checks.
        EXPECT_EQ(check.logLines, c.logLines);
        EXPECT_EQ(check.warning, c.warning);
    }
}

// Framebuffer objects are looked for by their whole name, unlike the three
// checks above: a longer name holding it does not count.
TEST(Extensions, FramebufferObjectsByWholeName)
{
    // The name must stand between spaces or at an end of the string.
    // GL_ARB_framebuffer_object_sRGB starts with it and XGL_ARB_framebuffer_object ends with it,
    // and both are refused; the EXT name is a different extension and does not count either.
    const struct
    {
        const char* extensions;
        bool offered;
    } cases[] = {
        {"GL_ARB_framebuffer_object", true},
        {"GL_ARB_multitexture GL_ARB_framebuffer_object GL_EXT_foo", true},
        {"GL_ARB_framebuffer_object_sRGB", false},
        {"XGL_ARB_framebuffer_object GL_ARB_framebuffer_objectX", false},
        {"GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(OffersFramebufferObjects(c.extensions), c.offered) << c.extensions;
    }
}

using ExtensionsGL = GLTest;

TEST_F(ExtensionsGL, MesaOffersAllThree)
{
    // Installed only around the load, because the log is a local and the global pointer must not
    // outlive it.
    CLog log;
    messageLog = &log;
    settings.LoadExtensions();
    messageLog = nullptr;
    EXPECT_TRUE(settings.graphics.glExtensions);
    // Samples the loaded entry points: a flag alone would not show that the driver really returned
    // the functions later calls go through.
    EXPECT_NE(glext::glActiveTextureARB, nullptr);
    EXPECT_NE(glext::glGetInfoLogARB, nullptr);
    EXPECT_NE(glext::glUniformMatrix4fv, nullptr);
    EXPECT_TRUE(glext::framebufferObjects);
    EXPECT_NE(glext::glBlitFramebuffer, nullptr);
    EXPECT_NE(glext::glClipControl, nullptr);
    // The log runs from the newest line to the oldest, so the checks appear here in reverse.
    // Comparing the whole list also shows that no warning or other line was logged.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.end()),
              (std::vector<std::string>{"GL_ARB_shading_language_100 extension supported",
                                        "GL_ARB_shader_objects extension supported",
                                        "ARB_multitexture extension supported"}));
}
