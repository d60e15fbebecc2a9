// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures.h"

#include "layout.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

using namespace layout;

namespace
{
constexpr int kDieW = 1024, kDieH = 512;
constexpr int kKeyW = 1024, kKeyH = 512;
constexpr int kWoodSize = 1024;
constexpr int kTopSize = 1024;
constexpr int kSelectorSize = 256;
constexpr int kTableSize = 1024;
constexpr float kTwoPi = 6.28318530718f;
// The board top's relief, in texels of height: how far the clouding swells
// the stone and how deep the broad and the fine veins lie.
constexpr float kMarbleSwell = 8.0f;
constexpr float kVeinDepth = 1.5f;
constexpr float kFineVeinDepth = 0.6f;

struct FacePoint
{
    int value; // face value of the die cell, 0 for the unused cells
    float gu;  // face units from the centre, -2.75..2.75
    float gv;
};

// The atlas is cut into square cells numbered from 1 at the bottom left, rightwards and then up.
// With four columns a cell is 256 texels wide, so texel (300, 500) is in column 1, bottom row 0,
// value 2. The half-texel offsets sample texel centres.
FacePoint DieFaceAt(int x, int y)
{
    const float cellPx = static_cast<float>(kDieW) / kDieAtlasColumns;
    const int column = x / static_cast<int>(cellPx);
    const int rowFromBottom = (kDieH - 1 - y) / static_cast<int>(cellPx);
    const int value = rowFromBottom * kDieAtlasColumns + column + 1;
    const float s = (x + 0.5f) / cellPx - column;
    const float t = (kDieH - y - 0.5f) / cellPx - rowFromBottom;
    return {value <= 6 ? value : 0, (s * 2 - 1) * kDieHalf, (t * 2 - 1) * kDieHalf};
}

// Distance (face units) to the nearest pip edge, negative inside, and that
// pip's radius and offset from its centre.
struct PipHit
{
    float distance = 1e9f;
    float radius = 0;
    float du = 0, dv = 0;
};

// With no pips to visit, the distance stays 1e9 and the radius 0. Callers rely on this: PipDepth
// returns 0 and DieTexture skips its division by the radius.
PipHit NearestPip(const FacePoint& p)
{
    PipHit hit;
    for (const auto& c : PipCentres(p.value))
    {
        const float r = p.value == 1 ? kOnePipRadius : kPipRadius;
        const float du = p.gu - c[0], dv = p.gv - c[1];
        const float d = std::sqrt(du * du + dv * dv) - r;
        if (d < hit.distance)
            hit = {d, r, du, dv};
    }
    return hit;
}

// Depth of a pip's dimple (face units) at a point; 0 outside.
float PipDepth(const PipHit& hit)
{
    if (hit.distance >= 0)
        return 0;
    // q is the distance from the pip's centre over its radius, so the dimple is a flattened bowl:
    // depth 0.28 at the centre, about 0.24 halfway out and 0 at the edge. The max guards the root
    // against rounding.
    const float q = (hit.distance + hit.radius) / hit.radius;
    return 0.28f * std::sqrt(std::max(0.0f, 1 - q * q));
}

Rgba DieBody(DieStyle style, const FacePoint& p, int x, int y)
{
    const float fx = x / 64.0f, fy = y / 64.0f;
    if (style == DieStyle::IvoryRed || style == DieStyle::IvoryBlue)
    {
        const float grain = Fbm3(fx * 1.5f, fy * 2.5f, p.value * 1.7f, 4, 11);
        const float band = Fbm3(fx * 0.4f, fy * 4.0f, p.value * 2.3f, 3, 13);
        return Mix(FromBytes(232, 222, 198), FromBytes(248, 243, 228), grain * 0.7f + band * 0.3f);
    }
    if (style == DieStyle::AmberOrange)
    {
        // Clouded amber, light enough that the dark pips stand out.
        const float cloud = Fbm3(fx * 0.8f, fy * 0.8f, p.value * 3.1f, 5, 29);
        return Mix(FromBytes(214, 104, 10), FromBytes(250, 150, 40),
                   SmoothStep(0.3f, 0.75f, cloud));
    }
    // Deep jade, dark enough that the pale gold pips stand out at a glance
    // from across the board.
    const float cloud = Fbm3(fx * 0.8f, fy * 0.8f, p.value * 3.1f, 5, 23);
    const float vein = std::pow(1 - std::fabs(std::sin((fx + fy * 0.4f + cloud * 3) * 3.0f)), 12);
    Rgba c = Mix(FromBytes(8, 46, 30), FromBytes(28, 92, 60), SmoothStep(0.3f, 0.75f, cloud));
    return Mix(c, FromBytes(96, 150, 112), vein * 0.3f);
}

// The callback gets only texel coordinates, so a height function must derive everything else from
// them. Heights are in texels, the same unit as the grid spacing, which makes slopes plain
// differences.
std::vector<float> HeightField(int w, int h, float (*height)(int, int))
{
    std::vector<float> field(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            field[static_cast<std::size_t>(y) * w + x] = height(x, y);
    return field;
}

float DieHeight(int x, int y)
{
    const FacePoint p = DieFaceAt(x, y);
    // Converts face units to texels. With 256-texel cells and a half-width of 2.75 this is about
    // 46.5, so the 0.28 deep centre of a dimple sinks about 13 texels.
    const float texelsPerUnit = kDieW / kDieAtlasColumns / (2 * kDieHalf);
    const float fine = (Noise3(x * 0.08f, y * 0.08f, 0, 5) - 0.5f) * 0.25f;
    return fine - PipDepth(NearestPip(p)) * texelsPerUnit;
}

// Signed distance to the key's keyhole, in face units (the face is -1..1).
float KeyholeDistance(float u, float v)
{
    // The keyhole is the union of a circle and a slot, hence the min of their distances. The slot
    // widens downwards, from a half-width of 0.07 at v = 0.16 to about 0.2 at v = -0.42. Its
    // slanted sides make the value approximate, which is enough for the narrow bands KeyFace cuts
    // from it.
    const float circle = std::hypot(u, v - 0.16f) - 0.2f;
    const float halfWidth = 0.07f + (0.16f - v) * 0.22f;
    const float slot = std::max(std::fabs(u) - halfWidth, std::max(v - 0.16f, -0.42f - v));
    return std::min(circle, slot);
}

// Key face layout, from the face centre (-1..1): 0 field, 1 gold.
struct KeyFaceLayers
{
    float gold;   // gold plate coverage
    float hole;   // keyhole coverage
    float height; // relief, face units
};

KeyFaceLayers KeyFace(float u, float v)
{
    // The larger coordinate gives square contours, so the border follows the edge of the face.
    const float box = std::max(std::fabs(u), std::fabs(v));
    const float border = SmoothStep(0.80f, 0.82f, box);
    const float ring = std::fabs(std::hypot(u, v) - 0.55f);
    const float ringCover = 1 - SmoothStep(0.06f, 0.075f, ring);
    const float kh = KeyholeDistance(u, v);
    const float plate = 1 - SmoothStep(0.1f, 0.115f, kh);
    const float hole = 1 - SmoothStep(-0.005f, 0.01f, kh);
    const float gold = std::max(border, std::max(ringCover, plate));
    // The plate reaches 0.1 beyond the keyhole and also covers it, so gold is 1 inside the hole
    // and the net height there is 0.06 - 0.1 = -0.04, below the enamel at 0.
    return {gold, hole, gold * 0.06f - hole * 0.1f};
}

float KeyHeight(int x, int y)
{
    const float texels = kKeyH / 2.0f;
    // The right half of the atlas is plain brushed metal. The noise arguments equal those in
    // KeyTexture, so the scratches in the relief follow the painted ones; change both together.
    if (x >= kKeyW / 2)
        return (Noise3(x * 0.02f, y * 1.5f, 3, 9) - 0.5f) * 0.6f;
    const float u = (x + 0.5f) / texels - 1, v = 1 - (y + 0.5f) / texels;
    return KeyFace(u, v).height * texels;
}

float WoodRings(float u, float v)
{
    // Each term repeats over a whole texture: the warp has period 3 for an input of 0..3, v * 22
    // adds whole turns to the later sine, and sin(u) closes by itself. A fractional ring count
    // would show a seam.
    const float warp = Fbm2Periodic(u * 3, v * 3, 3, 3, 5, 41);
    return v * 22.0f + warp * 6.0f + std::sin(u * kTwoPi) * 0.4f;
}

float WoodHeight(int x, int y)
{
    const float u = (x + 0.5f) / kWoodSize, v = (y + 0.5f) / kWoodSize;
    // Eight noise cells across u against 128 across v stretch the pores into fibres along u.
    const float pores = Fbm2Periodic(u * 8, v * 128, 8, 128, 3, 43);
    const float ring = WoodRings(u, v);
    return (pores - 0.5f) * 1.2f + std::sin(ring * kTwoPi) * 0.4f;
}

// Which square a board-top texel lies on, and where inside it (0..1).
struct SquarePoint
{
    int row, column;
    float fu, fv;
};

// Row 0 is at the bottom of the picture. The min calls keep a product rounded up to the full count
// inside the last square.
SquarePoint BoardSquareAt(int x, int y)
{
    const float u = (x + 0.5f) / kTopSize, v = 1 - (y + 0.5f) / kTopSize;
    const int column = std::min(kColumns - 1, static_cast<int>(u * kColumns));
    const int row = std::min(kRows - 1, static_cast<int>(v * kRows));
    return {row, column, u * kColumns - column, v * kRows - row};
}

// Distance to the brass line between squares, in square widths.
float GrooveDistance(const SquarePoint& p)
{
    const float du = std::min(p.fu, 1 - p.fu), dv = std::min(p.fv, 1 - p.fv);
    return std::min(du, dv);
}

// The key squares (4 and 67) carry an inlaid ring in their side's colour.
float EmblemRing(const SquarePoint& p)
{
    if (p.column != 4 || (p.row != 0 && p.row != kRows - 1))
        return 0;
    const float du = p.fu - 0.5f, dv = p.fv - 0.5f;
    const float r = std::hypot(du, dv);
    // An annulus centred on radius 0.33 plus a diamond, for which |du| + |dv| is the natural
    // distance.
    const float ring = 1 - SmoothStep(0.025f, 0.035f, std::fabs(r - 0.33f));
    const float diamond = 1 - SmoothStep(0.14f, 0.155f, std::fabs(du) + std::fabs(dv));
    return std::max(ring, diamond);
}

// The marble's pattern at a texel of a square: the broad veins, the fine
// ones and the clouding, each 0..1.
struct MarbleLayers
{
    float vein, fine, cloud;
};

MarbleLayers MarbleAt(const SquarePoint& p, int x, int y)
{
    const std::uint32_t seed = 100u + static_cast<std::uint32_t>(p.row * kColumns + p.column);
    const float fx = x / 90.0f, fy = y / 90.0f;
    const float turb = Fbm3(fx, fy, 0.5f, 5, seed);
    const float vein =
        1 -
        SmoothStep(0.0f, 0.09f, std::fabs(std::sin((fx * 0.8f + fy * 0.5f + turb * 4.0f) * 2.4f)));
    const float fine =
        1 - SmoothStep(0.0f, 0.04f, std::fabs(std::sin((fx * 0.3f - fy + turb * 7.0f) * 5.0f)));
    const float cloud = Fbm3(fx * 2, fy * 2, 3.3f, 4, seed + 50);
    return {vein, fine, cloud};
}

// The squares stand up from the brass lines between them; on each the
// veins lie a little lower than the polished stone round them, which
// swells gently with the clouding, so a grazing light picks out both.
float BoardTopHeight(int x, int y)
{
    const SquarePoint p = BoardSquareAt(x, y);
    const float groove = GrooveDistance(p);
    const float edge = SmoothStep(0.0f, 0.03f, groove);
    const MarbleLayers m = MarbleAt(p, x, y);
    const float relief = m.cloud * kMarbleSwell - m.vein * kVeinDepth - m.fine * kFineVeinDepth;
    return edge * (2.5f + relief) - EmblemRing(p) * 1.2f;
}

Rgba Marble(const SquarePoint& p, int x, int y, bool dark)
{
    const MarbleLayers m = MarbleAt(p, x, y);
    const float vein = m.vein, fine = m.fine, cloud = m.cloud;
    if (dark)
    {
        Rgba c = Mix(FromBytes(16, 30, 26), FromBytes(36, 60, 50), cloud);
        c = Mix(c, FromBytes(84, 112, 96), vein * 0.55f);
        return Mix(c, FromBytes(190, 200, 188), fine * 0.35f);
    }
    Rgba c = Mix(FromBytes(214, 206, 190), FromBytes(240, 235, 224), cloud);
    c = Mix(c, FromBytes(150, 146, 140), vein * 0.5f);
    return Mix(c, FromBytes(120, 118, 116), fine * 0.25f);
}
} // namespace

CCanvas DieTexture(DieStyle style)
{
    CCanvas out(kDieW, kDieH);
    Rgba pipColour = FromBytes(255, 222, 90);
    switch (style)
    {
    case DieStyle::IvoryRed:
        pipColour = FromBytes(150, 14, 22);
        break;
    case DieStyle::IvoryBlue:
        pipColour = FromBytes(14, 50, 170);
        break;
    case DieStyle::AmberOrange:
        pipColour = FromBytes(50, 22, 6);
        break;
    case DieStyle::JadeGreen:
        break;
    }
    for (int y = 0; y < kDieH; ++y)
        for (int x = 0; x < kDieW; ++x)
        {
            const FacePoint p = DieFaceAt(x, y);
            Rgba c = DieBody(style, p, x, y);
            const float edge = std::max(std::fabs(p.gu), std::fabs(p.gv));
            c = Scale(c, 1.0f - 0.12f * SmoothStep(2.1f, 2.75f, edge));
            const PipHit hit = NearestPip(p);
            const float cover = 1 - SmoothStep(-0.02f, 0.02f, hit.distance);
            // Inside the dimple the upper rim is shaded, the lower half lit.
            const float shade = hit.radius > 0 ? (hit.dv / hit.radius) * 0.25f : 0;
            const Rgba pip = Scale(pipColour, 0.9f - shade);
            const float rim = 1 - SmoothStep(0.0f, 0.06f, std::fabs(hit.distance));
            c = Scale(c, 1.0f - rim * 0.25f * (1 - cover));
            out.At(x, y) = Mix(c, pip, cover);
        }
    return out;
}

CCanvas DieNormals()
{
    return NormalMapFromHeight(HeightField(kDieW, kDieH, DieHeight), kDieW, kDieH, 1.0f, false);
}

CCanvas KeyTexture(KeyStyle style)
{
    CCanvas out(kKeyW, kKeyH);
    Rgba enamelDeep = FromBytes(4, 80, 40);
    Rgba enamelLight = FromBytes(30, 170, 90);
    switch (style)
    {
    case KeyStyle::Ruby:
        enamelDeep = FromBytes(110, 6, 18);
        enamelLight = FromBytes(205, 30, 44);
        break;
    case KeyStyle::Sapphire:
        enamelDeep = FromBytes(6, 24, 110);
        enamelLight = FromBytes(40, 100, 230);
        break;
    case KeyStyle::Amber:
        enamelDeep = FromBytes(150, 60, 4);
        enamelLight = FromBytes(250, 150, 30);
        break;
    case KeyStyle::Emerald:
        break;
    }
    const float texels = kKeyH / 2.0f;
    for (int y = 0; y < kKeyH; ++y)
        for (int x = 0; x < kKeyW; ++x)
        {
            const float brushed = Noise3(x * 0.02f, y * 1.5f, 3, 9);
            const Rgba gold = Mix(FromBytes(176, 128, 44), FromBytes(240, 200, 110), brushed);
            if (x >= kKeyW / 2)
            {
                out.At(x, y) = gold;
                continue;
            }
            const float u = (x + 0.5f) / texels - 1, v = 1 - (y + 0.5f) / texels;
            const KeyFaceLayers f = KeyFace(u, v);
            const float glow = 1 - std::min(1.0f, std::hypot(u - 0.2f, v - 0.3f));
            const float sparkle = Fbm3(u * 6, v * 6, 1, 4, 77);
            Rgba enamel = Mix(enamelDeep, enamelLight, Clamp01(glow * 0.8f + sparkle * 0.4f));
            Rgba c = Mix(enamel, gold, f.gold);
            c = Mix(c, FromBytes(14, 10, 8), f.hole);
            out.At(x, y) = c;
        }
    return out;
}

CCanvas KeyNormals()
{
    return NormalMapFromHeight(HeightField(kKeyW, kKeyH, KeyHeight), kKeyW, kKeyH, 1.0f, false);
}

CCanvas FrameWoodTexture()
{
    CCanvas out(kWoodSize, kWoodSize);
    const std::vector<float> profileV = FrameProfileV();
    // The profile needs at least five entries. Entries 2 and 3 bound the strip with the two brass
    // inlays, which lie 18 and 82 percent of the way across it.
    const float topStart = profileV[2], topEnd = profileV[3];
    const float inlays[] = {topStart + (topEnd - topStart) * 0.18f,
                            topStart + (topEnd - topStart) * 0.82f};
    for (int y = 0; y < kWoodSize; ++y)
        for (int x = 0; x < kWoodSize; ++x)
        {
            const float u = (x + 0.5f) / kWoodSize, vTex = 1 - (y + 0.5f) / kWoodSize;
            // The rings take v from the top, as WoodHeight does, so that grain and relief agree;
            // the flipped vTex is compared with the frame profile.
            const float ring = WoodRings(u, (y + 0.5f) / kWoodSize);
            const float band = 0.5f + 0.5f * std::sin(ring * kTwoPi);
            const float streak = Fbm2Periodic(u * 4, (y + 0.5f) / kWoodSize * 96, 4, 96, 3, 47);
            Rgba c =
                Mix(FromBytes(64, 24, 12), FromBytes(128, 58, 30), band * 0.7f + streak * 0.3f);
            if (vTex > profileV[4])
                c = Scale(c, 0.8f);
            float brass = 0;
            for (const float iv : inlays)
                brass = std::max(brass, 1 - SmoothStep(0.0035f, 0.0055f, std::fabs(vTex - iv)));
            out.At(x, y) = Mix(c, FromBytes(214, 170, 84), brass);
        }
    return out;
}

CCanvas FrameWoodNormals()
{
    return NormalMapFromHeight(HeightField(kWoodSize, kWoodSize, WoodHeight), kWoodSize, kWoodSize,
                               1.2f, true);
}

CCanvas BoardTopTexture()
{
    CCanvas out(kTopSize, kTopSize);
    for (int y = 0; y < kTopSize; ++y)
        for (int x = 0; x < kTopSize; ++x)
        {
            const SquarePoint p = BoardSquareAt(x, y);
            const bool dark = (p.row + p.column) % 2 == 0;
            Rgba c = Marble(p, x, y, dark);
            // Polished dark marble mirrors the pieces clearly; the white
            // squares less, so a reflection added to them stays short of white.
            c.a = dark ? 0.6f : 0.2f;
            const float emblem = EmblemRing(p);
            if (emblem > 0)
            {
                Rgba enamel = p.row == 0 ? FromBytes(170, 20, 28) : FromBytes(20, 140, 70);
                enamel.a = 0.3f;
                c = Mix(c, enamel, emblem);
            }
            // Brass is laid last, over the marble. It cannot touch the emblem, which ends at
            // radius 0.365, leaving 0.135 of a square to the nearest line.
            const float brass = 1 - SmoothStep(0.012f, 0.02f, GrooveDistance(p));
            Rgba metal = Mix(FromBytes(150, 110, 44), FromBytes(222, 182, 96),
                             Noise3(x * 0.3f, y * 0.3f, 7, 3));
            metal.a = 0.15f;
            out.At(x, y) = Mix(c, metal, brass);
        }
    return out;
}

CCanvas BoardTopNormals()
{
    return NormalMapFromHeight(HeightField(kTopSize, kTopSize, BoardTopHeight), kTopSize, kTopSize,
                               1.0f, false);
}

// The glow: brightest at a fin's inner edge (s - t = 0), fading to nothing at
// its rim (s - t = 0.5) and back by symmetry, so filtering across the wrap
// stays smooth; a slow shimmer along s + t. Its alpha is the glow's strength.
CCanvas SelectorTexture()
{
    CCanvas out(kSelectorSize, kSelectorSize);
    for (int y = 0; y < kSelectorSize; ++y)
        for (int x = 0; x < kSelectorSize; ++x)
        {
            const float u = (x + 0.5f) / kSelectorSize, v = 1 - (y + 0.5f) / kSelectorSize;
            const float d = u - v - std::floor(u - v);
            const float fade = 1 - 2 * std::min(d, 1 - d);
            const float along = u + v;
            const float shimmer =
                0.8f +
                0.2f * std::sin(along * kTwoPi * 2 + 2 * Noise2Periodic(along * 4, 0.5f, 4, 1, 61));
            Rgba c = Mix(FromBytes(255, 170, 60), FromBytes(255, 238, 190), fade * fade);
            c.a = Clamp01(fade * shimmer);
            out.At(x, y) = c;
        }
    return out;
}

// Every pattern depends on the distance from the centre or is fine enough to
// read as texture, so the table looks the same at any angle of the board.
CCanvas TableTexture()
{
    CCanvas out(kTableSize, kTableSize);
    const float half = kTableSize * 0.5f;
    for (int y = 0; y < kTableSize; ++y)
        for (int x = 0; x < kTableSize; ++x)
        {
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            if (r > kTableFeltEdge)
            {
                const float grain = std::sin(r * 900.0f + Noise3(x * 0.05f, y * 0.05f, 2, 31) * 3);
                out.At(x, y) =
                    Mix(FromBytes(46, 22, 12), FromBytes(86, 44, 22), 0.5f + 0.4f * grain);
                continue;
            }
            const float fibre = Fbm3(x * 0.35f, y * 0.35f, 0.5f, 3, 33);
            const float mottle = Fbm3(x * 0.01f, y * 0.01f, 1.5f, 3, 35);
            Rgba c =
                Mix(FromBytes(14, 40, 48), FromBytes(26, 62, 70), mottle * 0.6f + fibre * 0.4f);
            float gold = 0;
            for (const float ring : {0.86f, 0.88f})
                gold = std::max(gold, 1 - SmoothStep(0.0015f, 0.003f, std::fabs(r - ring)));
            c = Mix(c, Mix(FromBytes(150, 112, 48), FromBytes(214, 174, 92), fibre), gold);
            out.At(x, y) = Scale(c, 1.0f - 0.25f * SmoothStep(0.8f, kTableFeltEdge, r));
        }
    return out;
}
