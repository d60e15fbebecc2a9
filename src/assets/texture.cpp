// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture.h"

#include "assets/asset_error.h"

#include <GL/glu.h>

namespace
{
bool PowerOfTwo(int32_t side)
{
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is
    // 8. The test for a positive side comes first because 0 would pass the bit test.
    return side > 0 && (side & (side - 1)) == 0;
}

// One level from the one above it, both sides halved.
template <int Bpp>
void HalveBoth(const uint8_t* source, int32_t width, int32_t height, uint8_t* out)
{
    const size_t sourceRow = static_cast<size_t>(width) * Bpp;
    const int32_t outWidth = width / 2;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        const uint8_t* top = source + static_cast<size_t>(2 * y) * sourceRow;
        const uint8_t* bottom = top + sourceRow;
        for (int32_t x = 0; x < outWidth; ++x)
        {
            for (int k = 0; k < Bpp; ++k)
            {
                // Sums as unsigned, since four bytes can reach 1020. Adding 2 before the division
                // rounds to nearest: 1, 2, 2 and 2 sum to 7, and 9 / 4 gives 2.
                const unsigned sum = top[k] + top[Bpp + k] + bottom[k] + bottom[Bpp + k];
                out[k] = static_cast<uint8_t>((sum + 2u) / 4u);
            }
            top += 2 * Bpp;
            bottom += 2 * Bpp;
            // Runs on across rows without a reset, so the level is written tightly packed.
            out += Bpp;
        }
    }
}

// One level from a single row or column: neighbouring texels in pairs.
template <int Bpp> void HalveLine(const uint8_t* source, int32_t texels, uint8_t* out)
{
    for (int32_t i = 0; i < texels / 2; ++i)
    {
        for (int k = 0; k < Bpp; ++k)
        {
            // Rounds down, unlike the four-texel case: 1 and 2 give 1.
            out[k] = static_cast<uint8_t>((source[k] + source[Bpp + k]) / 2u);
        }
        source += 2 * Bpp;
        out += Bpp;
    }
}

template <int Bpp> void Halve(const uint8_t* source, int32_t width, int32_t height, uint8_t* out)
{
    if (width > 1 && height > 1)
    {
        HalveBoth<Bpp>(source, width, height, out);
    }
    else
    {
        // One side is 1 here, so the product is the number of texels in the line. With unpadded
        // rows a column's texels are adjacent in memory too, so one loop serves both directions.
        HalveLine<Bpp>(source, width * height, out);
    }
}

void HalveAnyDepth(int32_t bytesPerPixel, const uint8_t* source, int32_t width, int32_t height,
                   uint8_t* out)
{
    switch (bytesPerPixel)
    {
    case 1:
        Halve<1>(source, width, height, out);
        break;
    case 2:
        Halve<2>(source, width, height, out);
        break;
    case 3:
        Halve<3>(source, width, height, out);
        break;
    // Stands for 4 bytes only, because LoaderBuildsLevels admits depths of 1 to 4.
    default:
        Halve<4>(source, width, height, out);
        break;
    }
}

// Relies on UploadImage having set the unpack alignment to 1.
void UploadLevels(const CImage& image, const CMipChain& chain)
{
    glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0, image.format,
                 image.type, image.pixels);
    for (size_t i = 0; i < chain.levels.size(); ++i)
    {
        const CMipChain::Level& level = chain.levels[i];
        // The chain leaves out the base image, so its entry 0 is GL level 1.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), image.bytesPerPixel, level.width,
                     level.height, 0, image.format, image.type, chain.bytes.data() + level.offset);
    }
}
} // namespace

bool LoaderBuildsLevels(const CImage& image)
{
    return image.type == GL_UNSIGNED_BYTE && image.bytesPerPixel >= 1 && image.bytesPerPixel <= 4 &&
           PowerOfTwo(image.width) && PowerOfTwo(image.height);
}

void BuildMipChain(const CImage& image, CMipChain& chain)
{
    chain.levels.clear();
    size_t total = 0;
    // Lays out all levels before any is filled, so `bytes` is sized once and pointers into it stay
    // valid. A 4 x 2 image of 3 bytes per pixel gives 2 x 1 at offset 0 and 1 x 1 at offset 6, 9
    // bytes in total.
    for (int32_t w = image.width, h = image.height; w > 1 || h > 1;)
    {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        chain.levels.push_back({w, h, total});
        total += static_cast<size_t>(w) * static_cast<size_t>(h) * image.bytesPerPixel;
    }
    chain.bytes.resize(total);
    const uint8_t* source = image.pixels;
    int32_t width = image.width;
    int32_t height = image.height;
    for (const CMipChain::Level& level : chain.levels)
    {
        uint8_t* const out = chain.bytes.data() + level.offset;
        // `width` and `height` still describe the source here, the level above; they move on to
        // this level only after it is filled, when it becomes the next source.
        HalveAnyDepth(image.bytesPerPixel, source, width, height, out);
        source = out;
        width = level.width;
        height = level.height;
    }
}

void UploadImage(GLuint name, const CImage& image, GLint minFilter, GLint magFilter, GLint wrap,
                 const CMipChain* chain)
{
    glBindTexture(GL_TEXTURE_2D, name);
    // The decoded rows carry no padding, whatever their width.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With an alignment of 4, GL would step 8 bytes over a 6-byte row of two 3-byte texels and
    // skew the picture. The caller's value is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!LoaderBuildsLevels(image))
    {
        gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, image.width, image.height,
                          image.format, image.type, image.pixels);
    }
    else if (chain != nullptr && !chain->levels.empty())
    {
        // Nothing here compares the chain with the image, so the caller must pass one built from
        // this same image.
        UploadLevels(image, *chain);
    }
    else
    {
        CMipChain built;
        BuildMipChain(image, built);
        UploadLevels(image, built);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    if (wrap != KeepWrap)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
}

void LoadTexture(GLuint name, const std::string& path, GLint minFilter, GLint magFilter, GLint wrap)
{
    CImage image;
    image.Load(path);
    // The levels' block is the one allocation past the decoder's.
    try
    {
        ThrowIfOutOfMemory(ErrorCode::ImageCorrupt, path,
                           [&] { UploadImage(name, image, minFilter, magFilter, wrap); });
    }
    catch (const CERROR&)
    {
        // A failed upload skips the release at the end, so the pixels are released here before the
        // error goes on to the caller.
        image.ReleasePixels();
        throw;
    }
    image.ReleasePixels();
}
