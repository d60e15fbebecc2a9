// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise.h"

#include <cmath>

namespace
{
// Makes value noise: lattice points are hashed to numbers, and a sample blends the numbers at the
// corners of its cell. The Fbm forms sum octaves of falling weight and divide by the total weight.
// No state is kept between calls, so equal coordinates and seed give equal results.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
int Wrap(int v, int period)
{
    // The % operator keeps the sign of v, so the added period brings negatives into range: -1 with
    // period 4 gives -1, then 3.
    return ((v % period) + period) % period;
}
} // namespace

float Hash01(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly; converting all 32 could round up and return 1.0.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise3(float x, float y, float z, std::uint32_t seed)
{
    // A plain cast rounds towards zero and would put -0.5 in cell 0; floor puts it in cell -1 with
    // fraction 0.5.
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = Fade(x - fx), ty = Fade(y - fy), tz = Fade(z - fz);
    float layer[2];
    for (int k = 0; k < 2; ++k)
    {
        const float a = Lerp(Hash01(ix, iy, iz + k, seed), Hash01(ix + 1, iy, iz + k, seed), tx);
        const float b =
            Lerp(Hash01(ix, iy + 1, iz + k, seed), Hash01(ix + 1, iy + 1, iz + k, seed), tx);
        layer[k] = Lerp(a, b, ty);
    }
    return Lerp(layer[0], layer[1], tz);
}

float Noise2Periodic(float x, float y, int periodX, int periodY, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    // Wrapping both corners closes the seam: with period 4, x = 3.5 blends columns 3 and 0.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = Lerp(Hash01(x0, y0, 0, seed), Hash01(x1, y0, 0, seed), tx);
    const float b = Lerp(Hash01(x0, y1, 0, seed), Hash01(x1, y1, 0, seed), tx);
    return Lerp(a, b, ty);
}

float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * Noise3(x, y, z, seed + static_cast<std::uint32_t>(o) * 7919u);
        norm += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
        amplitude *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or this
    // divides zero by zero.
    return sum / norm;
}

float Fbm2Periodic(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude *
               Noise2Periodic(x, y, periodX, periodY, seed + static_cast<std::uint32_t>(o) * 7919u);
        norm += amplitude;
        // Exactly 2, unlike the 2.03 of Fbm3, so that the doubled periods stay whole and each
        // octave still tiles over the caller's period.
        x *= 2.0f;
        y *= 2.0f;
        periodX *= 2;
        periodY *= 2;
        amplitude *= 0.5f;
    }
    return sum / norm;
}
