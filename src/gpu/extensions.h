// SPDX-License-Identifier: GPL-3.0-or-later
// The optional GL extensions: ARB multitexture, ARB shader objects and the
// ARB shading language 1.00. Their entry points are fetched at run time into
// the pointer table below, named as the GL functions (in namespace glext, so
// they never collide with the system headers' prototypes).
//
// Contract for every caller: call an entry point only while
// settings.graphics.glExtensions is true.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

namespace glext
{
// Multitexture group.
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
// Shading-language group.
extern PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB;
extern PFNGLSHADERSOURCEARBPROC glShaderSourceARB;
extern PFNGLCOMPILESHADERARBPROC glCompileShaderARB;
extern PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB;
extern PFNGLATTACHOBJECTARBPROC glAttachObjectARB;
extern PFNGLLINKPROGRAMARBPROC glLinkProgramARB;
extern PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB;
extern PFNGLUNIFORM1IARBPROC glUniform1iARB;
extern PFNGLUNIFORM1FARBPROC glUniform1fARB;
extern PFNGLUNIFORM2FARBPROC glUniform2fARB;
extern PFNGLUNIFORM3FARBPROC glUniform3fARB;
extern PFNGLUNIFORM4FARBPROC glUniform4fARB;
extern PFNGLVERTEXATTRIB3FARBPROC glVertexAttrib3fARB;
extern PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv;
extern PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB;
extern PFNGLGETATTRIBLOCATIONARBPROC glGetAttribLocationARB;
extern PFNGLDETACHOBJECTARBPROC glDetachObjectARB;
extern PFNGLDELETEOBJECTARBPROC glDeleteObjectARB;
extern PFNGLBINDATTRIBLOCATIONARBPROC glBindAttribLocationARB;
extern PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB;
extern PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB;
extern PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB;
extern PFNGLBLENDCOLORPROC glBlendColor;
extern PFNGLGETINFOLOGARBPROC glGetInfoLogARB;
// Beyond the table the game was designed with: reads compile and link status.
extern PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB;

// Framebuffer objects (ARB_framebuffer_object), beyond the table too: the
// kept scene image (render/scene_cache.h) and the shadow pass drawing into
// its depth texture (render/shadow_map.h). Fetched quietly, whatever
// settings.graphics.glExtensions says; call them only while framebufferObjects is
// true.
extern bool framebufferObjects;
extern PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers;
extern PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers;
extern PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer;
extern PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus;
extern PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer;
extern PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D;
extern PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers;
extern PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers;
extern PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer;
extern PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage;
extern PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer;
// ARB_clip_control, null when not offered: the kept image is drawn with the
// window's own orientation through it, and is not used without it.
extern PFNGLCLIPCONTROLPROC glClipControl;
} // namespace glext

// What the three nested checks make of one extension string. The checks are
// plain substring searches from the start, each made only when the one before
// it passed, so at most one warning results.
struct ExtensionCheck
{
    bool glExtensions = false;
    bool fetchMultitexture = false;
    bool fetchShadingLanguage = false;
    std::vector<std::string> logLines; // in the order they are logged
    std::string warning;               // the "Warning" box text, or empty
};

ExtensionCheck CheckExtensions(const std::string& extensions);

// Whether an extension string offers framebuffer objects with blitting and
// packed depth-stencil storage in one (ARB_framebuffer_object names all
// three). A whole-word search: no other extension's name counts.
bool OffersFramebufferObjects(const std::string& extensions);
