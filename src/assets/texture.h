// SPDX-License-Identifier: GPL-3.0-or-later
// Texture upload: an image decoded by CImage becomes a mipmapped GL 2D texture.
// The filters and wrap mode are the owner's choice:
//   model materials and sky box: settings.display.minFilter / settings.display.magFilter,
//     wrap GL_REPEAT (models, the default) or GL_CLAMP_TO_EDGE (sky box);
//   HUD and menus: GL_LINEAR / GL_LINEAR, wrap GL_CLAMP.
// Needs a current GL context.
#pragma once

#include "assets/image.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Passed as `wrap` when the owner keeps GL's default wrap mode (GL_REPEAT).
constexpr GLint KeepWrap = 0;

// The mipmap levels below an image's base level, made by the loader. Each
// level halves the one above it with a 2 x 2 box filter rounded to nearest
// ((a + b + c + d + 2) / 4 per byte) or, once one side is a single texel,
// averages pairs along the other ((a + b) / 2), down to 1 x 1: for an image
// whose sides are powers of two, the bytes gluBuild2DMipmaps makes, so the
// picture does not depend on which of the two built it.
struct CMipChain
{
    struct Level
    {
        int32_t width = 0;
        int32_t height = 0;
        size_t offset = 0; // into `bytes`
    };
    std::vector<Level> levels; // level 1 first
    std::vector<uint8_t> bytes;
};

// True when the image's sides are powers of two and its components bytes:
// the images whose levels the loader builds itself (BuildMipChain).
bool LoaderBuildsLevels(const CImage& image);

// Fills `chain` with every level of `image` below its base (none for a 1 x 1
// image). The image must be one LoaderBuildsLevels accepts. Touches no GL,
// so it may run on any thread.
void BuildMipChain(const CImage& image, CMipChain& chain);

// Binds `name` to GL_TEXTURE_2D and loads `image` with all mipmap levels, one
// component per byte of a pixel. Of the ways to build the levels the loader's
// own chain is the fastest (bench/texture_bench: gluBuild2DMipmaps,
// GL_GENERATE_MIPMAP and glGenerateMipmap on the game's textures); images it
// does not build (sides not powers of two, which gluBuild2DMipmaps rescales)
// go through gluBuild2DMipmaps. `chain` may hold the image's levels already
// (BuildMipChain, for example on another thread); when it is null or empty
// they are built here. Sets both filters and, unless `wrap` is KeepWrap, the
// wrap mode of both axes. The image's pixels stay the caller's. GL errors are
// not queried.
void UploadImage(GLuint name, const CImage& image, GLint minFilter, GLint magFilter,
                 GLint wrap = KeepWrap, const CMipChain* chain = nullptr);

// Loads the image at `path` (CImage::Load), uploads it into `name` and releases
// its pixels; CERROR from the loader passes through with nothing left allocated.
void LoadTexture(GLuint name, const std::string& path, GLint minFilter, GLint magFilter,
                 GLint wrap = KeepWrap);
