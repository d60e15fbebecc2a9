// Texture upload: an image decoded by CImage becomes a mipmapped GL 2D texture.
// The filters and wrap mode are the owner's choice:
//   model materials and sky box: settings.minFilter / settings.magFilter,
//     wrap GL_REPEAT (models, the default) or GL_CLAMP_TO_EDGE (sky box);
//   HUD and menus: GL_LINEAR / GL_LINEAR, wrap GL_CLAMP.
// Needs a current GL context.
#pragma once

#include "assets/image.h"

#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Passed as `wrap` when the owner keeps GL's default wrap mode (GL_REPEAT).
constexpr GLint KeepWrap = 0;

// Binds `name` to GL_TEXTURE_2D and loads `image` with all mipmap levels
// (gluBuild2DMipmaps rescales sizes that are not powers of two), one component
// per byte of a pixel. Of the ways to build the levels, gluBuild2DMipmaps is
// the fastest on Mesa's llvmpipe: GL_GENERATE_MIPMAP and glGenerateMipmap
// draw the levels through the rasteriser and take more than twice as long
// (bench/texture_bench). Sets both filters and, unless `wrap` is KeepWrap, the
// wrap mode of both axes. The image's pixels stay the caller's. GL errors are
// not queried.
void UploadImage(GLuint name, const CImage& image, GLint minFilter, GLint magFilter,
                 GLint wrap = KeepWrap);

// Loads the image at `path` (CImage::Load), uploads it into `name` and releases
// its pixels; CERROR from the loader passes through with nothing left allocated.
void LoadTexture(GLuint name, const std::string& path, GLint minFilter, GLint magFilter,
                 GLint wrap = KeepWrap);
