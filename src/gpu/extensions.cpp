// SPDX-License-Identifier: GPL-3.0-or-later
#include "gpu/extensions.h"

#include "common/settings.h"
#include "platform/sys_message_box.h"
#include "platform/sys_window.h"
#include "common/log.h"

namespace glext
{
// Holds the table of GL entry points and decides from the driver's extension string which groups
// of them to fetch. CSettings::LoadExtensions drives the work and needs a current GL context. It
// settles framebuffer objects and clip control first, each by itself, then has CheckExtensions
// turn the string into a plan of log lines, groups to fetch and a possible warning. It carries out
// that plan and leaves the outcome in graphics.glExtensions, which is withdrawn again if a pointer
// of the planned groups turns out null.
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
PFNGLCOMPILESHADERARBPROC glCompileShaderARB = nullptr;
PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
PFNGLUNIFORM1FARBPROC glUniform1fARB = nullptr;
PFNGLUNIFORM2FARBPROC glUniform2fARB = nullptr;
PFNGLUNIFORM3FARBPROC glUniform3fARB = nullptr;
PFNGLUNIFORM4FARBPROC glUniform4fARB = nullptr;
PFNGLVERTEXATTRIB3FARBPROC glVertexAttrib3fARB = nullptr;
PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv = nullptr;
PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
PFNGLGETATTRIBLOCATIONARBPROC glGetAttribLocationARB = nullptr;
PFNGLDETACHOBJECTARBPROC glDetachObjectARB = nullptr;
PFNGLDELETEOBJECTARBPROC glDeleteObjectARB = nullptr;
PFNGLBINDATTRIBLOCATIONARBPROC glBindAttribLocationARB = nullptr;
PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB = nullptr;
PFNGLBLENDCOLORPROC glBlendColor = nullptr;
PFNGLGETINFOLOGARBPROC glGetInfoLogARB = nullptr;
PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB = nullptr;
// True only when the extension is offered and every pointer that FetchFramebufferObjects asks for
// was found. Test this flag and not a single pointer, since a partly successful fetch leaves some
// of them set.
bool framebufferObjects = false;
PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
// Has no flag of its own: a null pointer is the sign that clip control cannot be used.
PFNGLCLIPCONTROLPROC glClipControl = nullptr;
} // namespace glext

namespace
{
const char* const SecondWarningLine = "Consider upgrading your graphics hardware or drivers.";

// Names one extension only, because CheckExtensions stops at the first one it does not find.
std::string WarningFor(const char* extension)
{
    return std::string(extension) + " extension is not supported. Some features will be disabled.\n" +
           SecondWarningLine;
}

// Writes the pointer even when the lookup fails, so a repeated load replaces an old address with
// null and does not keep it. The template parameter gives the cast the exact function type of each
// table entry.
template <typename Pointer> bool Fetch(Pointer& pointer, const char* name)
{
    pointer = reinterpret_cast<Pointer>(SysGetProcAddress(name));
    return pointer != nullptr;
}

// Fetch stands to the left of && on each line so that it runs even after an earlier failure. With
// the operands swapped, the first missing name would skip the lookups after it and leave those
// pointers as they were.
bool FetchMultitexture()
{
    bool all = Fetch(glext::glActiveTextureARB, "glActiveTextureARB");
    all = Fetch(glext::glMultiTexCoord2fvARB, "glMultiTexCoord2fvARB") && all;
    all = Fetch(glext::glClientActiveTextureARB, "glClientActiveTextureARB") && all;
    return all;
}

// A single missing name makes the whole group count as missing, including those without the ARB
// suffix, glUniformMatrix4fv and glBlendColor. The group also holds the calls that read compile
// and link results, which CShaderProgram::Build needs.
bool FetchShadingLanguage()
{
    bool all = Fetch(glext::glCreateShaderObjectARB, "glCreateShaderObjectARB");
    all = Fetch(glext::glShaderSourceARB, "glShaderSourceARB") && all;
    all = Fetch(glext::glCompileShaderARB, "glCompileShaderARB") && all;
    all = Fetch(glext::glCreateProgramObjectARB, "glCreateProgramObjectARB") && all;
    all = Fetch(glext::glAttachObjectARB, "glAttachObjectARB") && all;
    all = Fetch(glext::glLinkProgramARB, "glLinkProgramARB") && all;
    all = Fetch(glext::glUseProgramObjectARB, "glUseProgramObjectARB") && all;
    all = Fetch(glext::glUniform1iARB, "glUniform1iARB") && all;
    all = Fetch(glext::glUniform1fARB, "glUniform1fARB") && all;
    all = Fetch(glext::glUniform2fARB, "glUniform2fARB") && all;
    all = Fetch(glext::glUniform3fARB, "glUniform3fARB") && all;
    all = Fetch(glext::glUniform4fARB, "glUniform4fARB") && all;
    all = Fetch(glext::glVertexAttrib3fARB, "glVertexAttrib3fARB") && all;
    all = Fetch(glext::glUniformMatrix4fv, "glUniformMatrix4fv") && all;
    all = Fetch(glext::glGetUniformLocationARB, "glGetUniformLocationARB") && all;
    all = Fetch(glext::glGetAttribLocationARB, "glGetAttribLocationARB") && all;
    all = Fetch(glext::glDetachObjectARB, "glDetachObjectARB") && all;
    all = Fetch(glext::glDeleteObjectARB, "glDeleteObjectARB") && all;
    all = Fetch(glext::glBindAttribLocationARB, "glBindAttribLocationARB") && all;
    all = Fetch(glext::glVertexAttribPointerARB, "glVertexAttribPointerARB") && all;
    all = Fetch(glext::glEnableVertexAttribArrayARB, "glEnableVertexAttribArrayARB") && all;
    all = Fetch(glext::glDisableVertexAttribArrayARB, "glDisableVertexAttribArrayARB") && all;
    all = Fetch(glext::glBlendColor, "glBlendColor") && all;
    all = Fetch(glext::glGetInfoLogARB, "glGetInfoLogARB") && all;
    all = Fetch(glext::glGetObjectParameterivARB, "glGetObjectParameterivARB") && all;
    return all;
}

// The result goes into framebufferObjects alone, so a missing name here neither warns the player
// nor affects graphics.glExtensions.
bool FetchFramebufferObjects()
{
    bool all = Fetch(glext::glGenFramebuffers, "glGenFramebuffers");
    all = Fetch(glext::glDeleteFramebuffers, "glDeleteFramebuffers") && all;
    all = Fetch(glext::glBindFramebuffer, "glBindFramebuffer") && all;
    all = Fetch(glext::glCheckFramebufferStatus, "glCheckFramebufferStatus") && all;
    all = Fetch(glext::glFramebufferRenderbuffer, "glFramebufferRenderbuffer") && all;
    all = Fetch(glext::glFramebufferTexture2D, "glFramebufferTexture2D") && all;
    all = Fetch(glext::glGenRenderbuffers, "glGenRenderbuffers") && all;
    all = Fetch(glext::glDeleteRenderbuffers, "glDeleteRenderbuffers") && all;
    all = Fetch(glext::glBindRenderbuffer, "glBindRenderbuffer") && all;
    all = Fetch(glext::glRenderbufferStorage, "glRenderbufferStorage") && all;
    all = Fetch(glext::glBlitFramebuffer, "glBlitFramebuffer") && all;
    return all;
}
} // namespace

// Works on the string alone, with no GL call, log or message box, so it gives the same plan for
// the same string. If only the shading language is absent, the result holds two log lines,
// fetchMultitexture set, fetchShadingLanguage and glExtensions false, and a warning.
ExtensionCheck CheckExtensions(const std::string& extensions)
{
    ExtensionCheck check;
    // The order decides which extension a warning names. The first entry has no GL_ prefix, yet as
    // a substring it is still found inside GL_ARB_multitexture.
    const char* const names[] = {"ARB_multitexture", "GL_ARB_shader_objects",
                                 "GL_ARB_shading_language_100"};
    for (const char* name : names)
    {
        if (extensions.find(name) == std::string::npos)
        {
            check.warning = WarningFor(name);
            // Takes back the true that an earlier name in the list may have set.
            check.glExtensions = false;
            return check;
        }
        check.logLines.push_back(std::string(name) + " extension supported");
        check.glExtensions = true;
        // Compares addresses, not text, which works because `name` is copied from this same array.
        if (name == names[0])
        {
            check.fetchMultitexture = true;
        }
    }
    // Reached only when all three names were found.
    check.fetchShadingLanguage = true;
    return check;
}

bool OffersFramebufferObjects(const std::string& extensions)
{
    const std::string name = "GL_ARB_framebuffer_object";
    // Goes on after a rejected hit, since the full name may follow a longer one that begins with
    // it. In "GL_ARB_framebuffer_object_x GL_ARB_framebuffer_object" the hit at 0 is followed by
    // an underscore and fails, and the one at 28 ends the string and passes.
    for (size_t at = extensions.find(name); at != std::string::npos;
         at = extensions.find(name, at + 1))
    {
        const size_t end = at + name.size();
        // The tests for the start and end of the string come first, so that no character outside
        // it is read as a neighbour.
        if ((at == 0 || extensions[at - 1] == ' ') &&
            (end == extensions.size() || extensions[end] == ' '))
        {
            return true;
        }
    }
    return false;
}

void CSettings::LoadExtensions()
{
    const GLubyte* raw = glGetString(GL_EXTENSIONS);
    // glGetString returns null on an error. That is read as an empty list, which leads to no
    // framebuffer objects and the multitexture warning.
    const std::string extensions = raw != nullptr ? reinterpret_cast<const char*>(raw) : "";
    // Framebuffer objects serve the kept scene image and the shadow pass;
    // without them every frame draws the whole scene and the pass copies
    // its depths, so they need no word to the player.
    glext::framebufferObjects = OffersFramebufferObjects(extensions) && FetchFramebufferObjects();
    // Cleared first, so that a second load under a driver without the extension does not keep the
    // earlier pointer.
    glext::glClipControl = nullptr;
    if (extensions.find("GL_ARB_clip_control") != std::string::npos)
    {
        // The result can be ignored because a failed fetch leaves the pointer null, which is what
        // callers test.
        Fetch(glext::glClipControl, "glClipControl");
    }
    const ExtensionCheck check = CheckExtensions(extensions);

    // Log and fetch in the order of the checks: the multitexture line and
    // group come before the later checks are made.
    bool allFetched = true;
    for (size_t i = 0; i < check.logLines.size(); ++i)
    {
        LogLine(check.logLines[i]);
        if (i == 0 && check.fetchMultitexture)
        {
            allFetched = FetchMultitexture() && allFetched;
        }
    }
    if (check.fetchShadingLanguage)
    {
        allFetched = FetchShadingLanguage() && allFetched;
    }
    // Set before the early return below, so the flag is already false when the warning box is
    // shown.
    graphics.glExtensions = check.glExtensions;
    if (!check.warning.empty())
    {
        SysMessageBox(check.warning, "Warning", SysIcon::Exclamation);
        return;
    }
    // A driver that names an extension but hands out no address for one of
    // its entry points cannot keep the promise that every pointer is usable.
    if (graphics.glExtensions && !allFetched)
    {
        // Withdraws all use of both groups, even if only one pointer is null. Framebuffer objects
        // keep their own flag and are not touched.
        graphics.glExtensions = false;
        const char* const problem =
            "An extension entry point is missing; some features will be disabled.";
        LogLine(problem);
        SysTellTerminal(problem);
    }
}
