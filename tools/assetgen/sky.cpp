// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace
{
// Computes a procedural dusk sky by direction and renders it into the square faces of a box.
// SkyFaceImage gets a direction for each texel from SkyDirection, and SkyColour normalises it and
// chooses water below the horizon, hills up to the noise ridge, or clouded sky above that. Water
// tilts the direction back upwards and calls the same hill and sky functions, so the reflection
// agrees with the scene above it. The fixed sun direction is shared by the sky and the clouds.
struct Dir
{
    float x, y, z;
};

Dir Norm(Dir d)
{
    const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / l, d.y / l, d.z / l};
}

// Must be unit length, since SkyGradient compares its dot product with cosines. The y part puts
// the sun about 4 degrees above the horizon.
const Dir kSun = Norm({0.78f, 0.07f, 0.62f});

Rgba SkyGradient(const Dir& d)
{
    const float e = std::max(0.0f, d.y);
    const Rgba horizon = FromBytes(250, 146, 84);
    const Rgba low = FromBytes(196, 104, 120);
    const Rgba mid = FromBytes(86, 66, 132);
    const Rgba zenith = FromBytes(18, 22, 64);
    Rgba c = Mix(horizon, low, SmoothStep(0.0f, 0.12f, e));
    c = Mix(c, mid, SmoothStep(0.08f, 0.4f, e));
    c = Mix(c, zenith, SmoothStep(0.35f, 0.95f, e));
    const float sun = std::max(0.0f, d.x * kSun.x + d.y * kSun.y + d.z * kSun.z);
    // A wide glow plus a tight halo. Together they reach 1.15 at the sun's centre, hence the clamp
    // below.
    const float glow = std::pow(sun, 6.0f) * 0.55f + std::pow(sun, 60.0f) * 0.6f;
    c = Mix(c, FromBytes(255, 214, 150), Clamp01(glow));
    // These cosines put the disc's soft edge between about 2.6 and 2.0 degrees from the sun's
    // centre.
    const float disc = SmoothStep(0.9990f, 0.9994f, sun);
    return Mix(c, FromBytes(255, 246, 220), disc);
}

Rgba WithClouds(Rgba sky, const Dir& d)
{
    if (d.y <= 0.01f)
        return sky;
    // Projects the ray onto a flat cloud layer at height 1, so clouds shrink towards the horizon.
    // The fade below ends at distance 14, about 4 degrees up, so the early return above cuts off
    // nothing visible.
    const float px = d.x / d.y, pz = d.z / d.y;
    const float dist = std::sqrt(px * px + pz * pz);
    const float n = Fbm3(px * 0.55f, pz * 0.55f, 0.3f, 6, 91);
    const float streak = Fbm3(px * 0.25f, pz * 1.1f, 4.1f, 4, 93);
    float density = SmoothStep(0.48f, 0.72f, n * 0.75f + streak * 0.35f);
    density *= 1.0f - SmoothStep(4.0f, 14.0f, dist);
    const float sun = std::max(0.0f, d.x * kSun.x + d.y * kSun.y + d.z * kSun.z);
    const Rgba shadow = FromBytes(74, 52, 92);
    const Rgba lit = FromBytes(255, 170, 120);
    const float litAmount = Clamp01(std::pow(sun, 3.0f) * 0.9f + (1 - n) * 0.4f);
    const Rgba cloud = Mix(shadow, lit, litAmount);
    return Mix(sky, cloud, density * 0.85f);
}

// Distant hills: a height per azimuth taken from noise on the unit circle, so
// it closes on itself all the way round.
float HillHeight(const Dir& d)
{
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    const float cx = d.x / len, cz = d.z / len;
    const float far = Fbm3(cx * 2.2f, cz * 2.2f, 0.7f, 5, 71);
    const float near = Fbm3(cx * 5.0f, cz * 5.0f, 2.9f, 4, 73);
    // The negative offset flattens weak noise to zero, leaving gaps in the ridge. Two noise values
    // of 0.5 give a height of 0.075.
    return std::max(0.0f, -0.02f + far * 0.16f + near * 0.03f);
}

Rgba Hills(const Dir& d, float hill)
{
    const Rgba far = FromBytes(96, 62, 96);
    const Rgba near = FromBytes(46, 34, 62);
    const float shade = Fbm3(d.x * 9.0f, d.y * 30.0f, d.z * 9.0f, 3, 75);
    // Callers test d.y < hill first with d.y not negative, so hill is above zero here.
    return Scale(Mix(near, far, SmoothStep(0.0f, hill, d.y)), 0.85f + 0.3f * shade);
}

// Still water to the horizon: the sky and hills mirrored, rippled, darker
// the steeper one looks down.
Rgba Water(const Dir& d)
{
    const float depth = -d.y;
    const float px = d.x / std::max(depth, 0.01f), pz = d.z / std::max(depth, 0.01f);
    // Ripples die out at the horizon, where the reflection has to meet the real hills.
    const float fade = 1 - SmoothStep(0.0f, 0.05f, depth);
    const float rx = (Noise3(px * 1.6f, pz * 6.0f, 0, 81) - 0.5f) * 0.06f * (1 - fade);
    const float rz = (Noise3(px * 6.0f, pz * 1.6f, 1, 83) - 0.5f) * 0.06f * (1 - fade);
    // The 0.002 floor keeps the mirrored ray above the horizon even when a ripple pushes it down.
    const Dir m = Norm({d.x + rx, std::max(0.002f, depth + rx * 0.5f), d.z + rz});
    const float hill = HillHeight(m);
    const Rgba mirrored = m.y < hill ? Hills(m, hill) : WithClouds(SkyGradient(m), m);
    const float reflectance = 0.75f - 0.5f * SmoothStep(0.0f, 0.6f, depth);
    return Mix(Scale(mirrored, reflectance), FromBytes(12, 12, 24),
               SmoothStep(0.2f, 1.0f, depth) * 0.5f);
}
} // namespace

void SkyDirection(SkyFace face, float s, float t, float out[3])
{
    // Maps 0..1 to -1..1. The signs below make edges agree: s = 1 on SkyPosX and s = 0 on SkyPosZ
    // both give (1, b, 1).
    const float a = 2 * s - 1, b = 2 * t - 1;
    switch (face)
    {
    case SkyPosX:
        out[0] = 1, out[1] = b, out[2] = a;
        break;
    case SkyNegX:
        out[0] = -1, out[1] = b, out[2] = -a;
        break;
    case SkyNegZ:
        out[0] = a, out[1] = b, out[2] = -1;
        break;
    case SkyPosZ:
        out[0] = -a, out[1] = b, out[2] = 1;
        break;
    case SkyPosY:
        out[0] = b, out[1] = 1, out[2] = -a;
        break;
    case SkyNegY:
        out[0] = -b, out[1] = -1, out[2] = -a;
        break;
    }
}

Rgba SkyColour(float x, float y, float z)
{
    const Dir d = Norm({x, y, z});
    if (d.y < 0.0f)
        return Water(d);
    const float hill = HillHeight(d);
    if (d.y < hill)
        return Hills(d, hill);
    return WithClouds(SkyGradient(d), d);
}

CCanvas SkyFaceImage(SkyFace face, int size)
{
    CCanvas out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float v[3];
            // Row 0 is the top of the image while t grows upwards, hence the flip.
            SkyDirection(face, (x + 0.5f) / size, 1 - (y + 0.5f) / size, v);
            const Rgba c = SkyColour(v[0], v[1], v[2]);
            // One offset for all three channels, a fraction of an 8-bit step, breaks up banding
            // without tinting.
            const float dither = (Hash01(x, y, face, 5) - 0.5f) / 255.0f;
            out.At(x, y) = {c.r + dither, c.g + dither, c.b + dither, 1};
        }
    return out;
}
