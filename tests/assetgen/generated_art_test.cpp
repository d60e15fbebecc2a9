// SPDX-License-Identifier: GPL-3.0-or-later
// The generated art, read back with the writers' own conventions: every file
// the game loads exists in the subset its readers accept, with the sizes the
// drawing code assumes, and the pictures and models have the layout the
// drawing relies on (die faces, transparent avatar openings, menu labels,
// seamless sky).
#include "assetgen/art_files.h"

#include "support/temp_dir.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace artfiles;

namespace
{
// Wraps the decoder for tests that go on to look at pixels: a picture that can't be decoded is
// recorded as a failure, and an empty one is returned in its place.
Tga LoadTga(const std::string& path)
{
    const auto tga = DecodeTga(ReadBytes(path));
    if (!tga)
    {
        // ADD_FAILURE records the failure and carries on, because the ASSERT macros return without
        // a value and can't be used in a function that returns a picture.
        ADD_FAILURE() << path << " is not a readable TGA";
        return {};
    }
    return *tga;
}

struct Bounds
{
    // The limits start inverted, so the first vertex replaces both. A model without vertices keeps
    // lo above hi, which the size checks of the callers then reject.
    float lo[3] = {1e9f, 1e9f, 1e9f};
    float hi[3] = {-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const Model& model)
{
    Bounds b;
    for (const Mesh& mesh : model.meshes)
        for (const auto& p : mesh.positions)
            for (int k = 0; k < 3; ++k)
            {
                b.lo[k] = std::min(b.lo[k], p[k]);
                b.hi[k] = std::max(b.hi[k], p[k]);
            }
    return b;
}

std::array<float, 3> Sub(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The result is perpendicular to both edges and as long as twice the area of the triangle they
// span. Swapping the arguments turns it round, so the winding of a triangle decides which way its
// normal points.
std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

TEST(GeneratedArt, ImagesAreInTheReadableSubsetWithTheirSizes)
{
    for (const ExpectedImage& expected : kGeneratedImages)
    {
        SCOPED_TRACE(expected.path);
        const auto tga = DecodeTga(ReadBytes(expected.path));
        ASSERT_TRUE(tga.has_value());
        // In a TGA header, type 2 is plain true-colour and type 10 is run-length encoded
        // true-colour.
        EXPECT_TRUE(tga->type == 2 || tga->type == 10);
        EXPECT_EQ(tga->width, expected.width);
        EXPECT_EQ(tga->height, expected.height);
        EXPECT_EQ(tga->bytesPerPixel, expected.bytesPerPixel);
        // Bits 4 and 5 of the descriptor name the corner the pixels start from. With both clear,
        // that is the bottom left.
        EXPECT_EQ(tga->descriptor & 0x30, 0) << "rows must be stored bottom-up";
        EXPECT_TRUE(tga->dataEndsAtFileEnd);
    }
}

TEST(GeneratedArt, ModelsAreWellFormedAndTheirTexturesExist)
{
    for (const char* path : kGeneratedModels)
    {
        SCOPED_TRACE(path);
        const Model model = ReadModel(path);
        ASSERT_TRUE(model.valid);
        ASSERT_FALSE(model.meshes.empty());
        // Gathers the names first, so that the mesh loop below can check that each mesh refers to
        // a material the file really has.
        std::set<std::string> materials;
        for (const Material& m : model.materials)
        {
            materials.insert(m.name);
            ASSERT_FALSE(m.texture.empty()) << "untextured meshes take no colour in the game";
            EXPECT_LT(m.texture.size(), 64u);
            // The models store the bare file name, so the folder is put in front of it here.
            EXPECT_TRUE(DecodeTga(ReadBytes("Assets/" + m.texture)).has_value()) << m.texture;
            if (!m.bump.empty())
            {
                EXPECT_TRUE(DecodeTga(ReadBytes("Assets/" + m.bump)).has_value()) << m.bump;
            }
        }
        for (const Mesh& mesh : model.meshes)
        {
            EXPECT_EQ(materials.count(mesh.material), 1u);
            // These two size checks have to be fatal: the loop below indexes uvs with vertex
            // numbers and smoothing with face numbers.
            ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
            ASSERT_EQ(mesh.smoothing.size(), mesh.faces.size());
            for (std::size_t f = 0; f < mesh.faces.size(); ++f)
            {
                const auto& face = mesh.faces[f];
                // Stops the test before an out-of-range vertex number is used as an index in the
                // lines below.
                for (const std::uint16_t v : face)
                    ASSERT_LT(v, mesh.positions.size());
                // Smoothing is a bit mask of groups, and zero would put the face in none of them.
                EXPECT_NE(mesh.smoothing[f], 0u);
                const auto& p = mesh.positions;
                // This is the length of the cross product, twice the triangle's real area: a right
                // triangle with legs of 1 gives 1. Near zero, the triangle has no usable normal.
                const float area =
                    std::sqrt(Dot(Cross(Sub(p[face[1]], p[face[0]]), Sub(p[face[2]], p[face[0]])),
                                  Cross(Sub(p[face[1]], p[face[0]]), Sub(p[face[2]], p[face[0]]))));
                const auto& t = mesh.uvs;
                // Twice the signed area in texture space. Mirrored mapping makes it negative,
                // hence the fabs below. At zero, no tangent direction could be derived from the
                // triangle.
                const float uvArea =
                    (t[face[1]][0] - t[face[0]][0]) * (t[face[2]][1] - t[face[0]][1]) -
                    (t[face[2]][0] - t[face[0]][0]) * (t[face[1]][1] - t[face[0]][1]);
                ASSERT_GT(area, 1e-7f) << "triangle " << f;
                ASSERT_GT(std::fabs(uvArea), 1e-9f) << "triangle " << f;
            }
        }
    }
}

TEST(GeneratedArt, PiecesFillOneSquareAndFaceOutwards)
{
    for (const char* path :
         {"Assets/reddie.3ds", "Assets/greendie.3ds", "Assets/redkey.3ds", "Assets/greenkey.3ds"})
    {
        SCOPED_TRACE(path);
        const Model model = ReadModel(path);
        const Bounds b = BoundsOf(model);
        for (int k = 0; k < 3; ++k)
        {
            // The limits come from the square's width of 5.5, half of it on either side of the
            // origin, and are the same on all three axes.
            EXPECT_NEAR(b.lo[k], -2.75f, 1e-4f);
            EXPECT_NEAR(b.hi[k], 2.75f, 1e-4f);
        }
        for (const Mesh& mesh : model.meshes)
            for (const auto& f : mesh.faces)
            {
                const auto& p = mesh.positions;
                // The normal follows the winding, so a triangle with two corners swapped gets the
                // opposite one.
                const auto n = Cross(Sub(p[f[1]], p[f[0]]), Sub(p[f[2]], p[f[0]]));
                const std::array<float, 3> centre{(p[f[0]][0] + p[f[1]][0] + p[f[2]][0]) / 3,
                                                  (p[f[0]][1] + p[f[1]][1] + p[f[2]][1]) / 3,
                                                  (p[f[0]][2] + p[f[1]][2] + p[f[2]][2]) / 3};
                // The sign tells whether the origin lies behind the triangle's plane. A triangle
                // on top with centre (0, 2.75, 0) and a normal along +y gives a positive product,
                // and reversed winding a negative one. The test therefore needs models built
                // around the origin, with no face whose plane has the origin in front of it.
                ASSERT_GT(Dot(n, centre), 0.0f) << "a triangle faces inwards";
            }
    }
}

// Counts the pips of one die texture cell: connected regions of pip colour.
int CountPips(const Tga& tga, int cellX, int cellY, bool redPips)
{
    // The sheet is four cells wide and two high. One size serves both axes because the caller has
    // checked that the picture is twice as wide as it is high.
    const int cell = tga.width / 4;
    std::vector<int> seen(static_cast<std::size_t>(cell) * cell, 0);
    const auto isPip = [&](int x, int y)
    {
        const std::uint8_t* p = tga.Pixel(cellX * cell + x, cellY * cell + y);
        // TGA pixels are stored blue, green, red. Red pips are found by how far red exceeds green,
        // so white or grey of any brightness doesn't count; the other die's pips need strong red
        // with little blue.
        return redPips ? p[2] > p[1] + 80 : (p[2] > 170 && p[0] < 120);
    };
    int regions = 0;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
        {
            // Scanning meets each region first at a pixel not yet seen. The fill below marks the
            // rest of it, so the region adds one to the count however large it is.
            if (seen[y * cell + x] || !isPip(x, y))
                continue;
            ++regions;
            // The fill keeps its own stack instead of recursing, so a large pip can't exhaust the
            // call stack.
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[y * cell + x] = 1;
            while (!stack.empty())
            {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                // Neighbours share a side, so two areas that touch just at a corner count as two
                // pips. The bounds check below keeps the fill inside this cell, away from the pips
                // of the next one.
                const int next[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
                for (const auto& n : next)
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < cell && n[1] < cell &&
                        !seen[n[1] * cell + n[0]] && isPip(n[0], n[1]))
                    {
                        // Marked when pushed rather than when popped, so that no pixel enters the
                        // stack twice.
                        seen[n[1] * cell + n[0]] = 1;
                        stack.push_back({n[0], n[1]});
                    }
            }
        }
    return regions;
}

// The drawing turns a die from its rest layout (5 up, 4 toward -x, 1 toward
// +z, opposite faces adding to 7): the face the model shows in each direction
// must carry that many pips.
TEST(GeneratedArt, DiceShowTheRestLayout)
{
    struct Side
    {
        std::array<float, 3> direction;
        int value;
    };
    const Side sides[] = {{{0, 1, 0}, 5}, {{0, -1, 0}, 2}, {{-1, 0, 0}, 4},
                          {{1, 0, 0}, 3}, {{0, 0, 1}, 1},  {{0, 0, -1}, 6}};
    for (const auto& [model, texture, red] :
         {std::tuple{"Assets/reddie.3ds", "Assets/reddie.tga", true},
          std::tuple{"Assets/greendie.3ds", "Assets/greendie.tga", false}})
    {
        SCOPED_TRACE(model);
        const Model die = ReadModel(model);
        // The search below looks through the first mesh alone, so the die has to be a single mesh.
        ASSERT_EQ(die.meshes.size(), 1u);
        const Mesh& mesh = die.meshes[0];
        const Tga tga = LoadTga(texture);
        // Makes the four by two cells square, as CountPips requires.
        ASSERT_EQ(tga.width, 2 * tga.height);
        for (const Side& side : sides)
        {
            SCOPED_TRACE(side.value);
            // The vertex nearest the middle of that face, and its texture cell.
            std::size_t best = 0;
            float bestScore = -1e9f;
            for (std::size_t v = 0; v < mesh.positions.size(); ++v)
            {
                const auto& p = mesh.positions[v];
                const float along = Dot(p, side.direction);
                // Distance from the axis through the face's middle, by Pythagoras. Rounding can
                // push the difference slightly below zero, and the max keeps the root from
                // becoming NaN.
                const float off = std::sqrt(std::max(0.0f, Dot(p, p) - along * along));
                // The score rewards reaching far toward the side and staying near its axis. For
                // the upward side, (0, 2.75, 0) would score 2.75 and (2, 2.75, 2) about -0.08. On
                // a tie the earlier vertex stays.
                if (along - off > bestScore)
                    bestScore = along - off, best = v;
            }
            // Truncation turns texture coordinates into a cell: u = 0.6 gives 2.4 and so column 2,
            // v = 0.6 gives 1.2 and so row 1.
            const int cellX = static_cast<int>(mesh.uvs[best][0] * 4);
            const int cellY = static_cast<int>(mesh.uvs[best][1] * 2);
            EXPECT_EQ(CountPips(tga, cellX, cellY, red), side.value);
        }
    }
}

// The die is convex, so a point lies outside it when it is in front of at
// least one of its triangles' planes.
bool OutsideConvex(const Mesh& mesh, const std::array<float, 3>& point)
{
    for (const auto& f : mesh.faces)
    {
        const auto& p = mesh.positions;
        const auto n = Cross(Sub(p[f[1]], p[f[0]]), Sub(p[f[2]], p[f[0]]));
        // Relies on outward winding, which PiecesFillOneSquareAndFaceOutwards checks for this die.
        // The small margin makes a point lying on the surface count as not outside.
        if (Dot(n, Sub(point, p[f[0]])) > 1e-6f)
            return true;
    }
    return false;
}

TEST(GeneratedArt, SelectorSurroundsTheDieWithoutCuttingIt)
{
    const Model selector = ReadModel("Assets/selector.3ds");
    const Model die = ReadModel("Assets/reddie.3ds");
    // Uses at(), which throws on a model without meshes and so fails the test instead of reading
    // past the end.
    for (const auto& p : selector.meshes.at(0).positions)
        ASSERT_TRUE(OutsideConvex(die.meshes.at(0), p)) << p[0] << "," << p[1] << "," << p[2];
    const Bounds b = BoundsOf(selector);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(b.lo[k], -b.hi[k], 1e-4f) << "centred on the die";
        EXPECT_GT(b.hi[k], 2.75f) << "reaches round the die";
    }
}

TEST(GeneratedArt, BoardTopIsThePlayingAreaAndTheFrameLeavesItClear)
{
    const Model top = ReadModel("Assets/boardtop.3ds");
    const Bounds b = BoundsOf(top);
    // Equal lower and upper limits mean that the whole top is one flat plane at height 2.5.
    EXPECT_FLOAT_EQ(b.lo[1], 2.5f);
    EXPECT_FLOAT_EQ(b.hi[1], 2.5f);
    // Rows 0..7 at x = -19.25 + 5.5 r, columns 0..8 at z = 22 - 5.5 c, squares 5.5 wide.
    EXPECT_NEAR(b.lo[0], -19.25f - 2.75f, 1e-4f);
    EXPECT_NEAR(b.hi[0], 19.25f + 2.75f, 1e-4f);
    EXPECT_NEAR(b.hi[2], 22.0f + 2.75f, 1e-4f);
    // Eight rows of 5.5 make 44 along x, from -22 to 22; nine columns make 49.5 along z, from
    // -24.75 to 24.75.
    EXPECT_NEAR(b.lo[2], 22.0f - 5.5f * 8 - 2.75f, 1e-4f);
    for (const auto& f : top.meshes.at(0).faces)
    {
        const auto& p = top.meshes[0].positions;
        // The y part of the normal is enough here, since the surface is level.
        EXPECT_GT(Cross(Sub(p[f[1]], p[f[0]]), Sub(p[f[2]], p[f[0]]))[1], 0.0f) << "faces up";
    }
    const Model board = ReadModel("Assets/board.3ds");
    for (const auto& p : board.meshes.at(0).positions)
    {
        // The area is taken a little smaller than the squares, so that frame vertices exactly on
        // its border may rise above the board.
        if (std::fabs(p[0]) < 22.0f - 1e-3f && std::fabs(p[2]) < 24.75f - 1e-3f)
        {
            EXPECT_LE(p[1], 2.5f) << "the frame must not cover a square";
        }
    }
}

// Square (row, column) of the board-top texture: u across the columns, v
// along the rows, row 0 at the bottom of the picture.
TEST(GeneratedArt, BoardTopAlphaWeightsTheReflections)
{
    const Tga tga = LoadTga("Assets/boardtop.tga");
    // Without a fourth byte in each pixel, the alpha read below would belong to the next pixel.
    ASSERT_EQ(tga.bytesPerPixel, 4);
    int minAlpha = 255, maxAlpha = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 9; ++c)
        {
            // Samples at three tenths of the square, clear of its borders and its middle. Column 2
            // is read at 2.3 / 9, about 0.256 of the width.
            const int x = static_cast<int>((c + 0.3f) / 9 * tga.width);
            const int y = static_cast<int>((r + 0.3f) / 8 * tga.height);
            const int a = tga.Pixel(x, y)[3];
            minAlpha = std::min(minAlpha, a);
            maxAlpha = std::max(maxAlpha, a);
        }
    EXPECT_GT(minAlpha, 20) << "every square shows some reflection";
    EXPECT_LT(maxAlpha, 160) << "reflections stay fainter than the pieces";
}

TEST(GeneratedArt, HudFramesAreTransparentOverTheAvatar)
{
    // Panels are 300 x 150 window pixels; the avatar lies at 5..145 in both
    // axes of the red panel and at 145..295 across for green.
    const float scale = 512.0f / 300.0f;
    for (const auto& [path, avatarLeft] :
         {std::pair{"Assets/redavatar.tga", 5}, std::pair{"Assets/greenavatar.tga", 150}})
    {
        SCOPED_TRACE(path);
        const Tga tga = LoadTga(path);
        // A grid of 14 by 14 points, 10 window pixels apart. Across, it runs from 10 to 140 for
        // red and from 155 to 285 for green, which leaves a margin at the opening's border.
        for (int wy = 10; wy <= 140; wy += 10)
            for (int wx = avatarLeft + 5; wx <= avatarLeft + 135; wx += 10)
                ASSERT_EQ(
                    tga.PixelTop(static_cast<int>(wx * scale), static_cast<int>(wy * scale))[3], 0)
                    << wx << "," << wy;
        // The name plate is on the side away from the avatar. Window point (220, 120) becomes
        // texture pixel (375, 204) at the scale above.
        const int nameX = avatarLeft == 5 ? 220 : 80;
        EXPECT_GT(tga.PixelTop(static_cast<int>(nameX * scale), static_cast<int>(120 * scale))[3],
                  128)
            << "the name plate is opaque enough to read on";
    }
}

// Rows of a 300 x 300 menu panel (window pixels) that hold label pixels.
std::vector<bool> LabelRows(const Tga& tga)
{
    // Taken from the picture's own width, so the result stays in window rows whatever size the
    // menu is painted at.
    const float scale = tga.width / 300.0f;
    std::vector<bool> rows(300, false);
    // The inner loop ends at the first label pixel. If it went on, the next pixel's result would
    // overwrite the true already stored for the row.
    for (int wy = 0; wy < 300; ++wy)
        for (int wx = 100; wx < 280 && !rows[wy]; ++wx)
        {
            const std::uint8_t* p =
                tga.PixelTop(static_cast<int>(wx * scale), static_cast<int>(wy * scale));
            rows[wy] = p[3] > 200 && p[2] > 200 && p[1] > 140; // bright gold text
        }
    return rows;
}

TEST(GeneratedArt, MenuLabelsSitBesideTheArrow)
{
    for (const auto& [path, count] : {std::pair{"Assets/mainmenu.tga", CMenu::MainEntryCount},
                                      std::pair{"Assets/ingamemenu.tga", CMenu::InGameEntryCount}})
    {
        SCOPED_TRACE(path);
        const std::vector<bool> rows = LabelRows(LoadTga(path));
        for (int entry = 0; entry < count; ++entry)
        {
            // The arrow's position comes from the menu code itself, so moving the entries there
            // without repainting the labels makes this test fail.
            const int top = CMenu::ArrowTop(count, entry);
            const int inBand =
                static_cast<int>(std::count(rows.begin() + top, rows.begin() + top + 30, true));
            EXPECT_GT(inBand, 12) << "a label fills the arrow's band at " << top;
            if (entry + 1 < count)
            {
                // The gap leaves 5 rows free on both sides. With arrows at 100 and 150, the band
                // is rows 100 to 129 and the gap rows 135 to 144. Arrows must be at least 40 rows
                // apart, or the range would run backwards.
                const int from = top + 35;
                const int to = CMenu::ArrowTop(count, entry + 1) - 5;
                EXPECT_EQ(std::count(rows.begin() + from, rows.begin() + to, true), 0)
                    << "nothing label-like between " << from << " and " << to;
            }
        }
    }
}

// The environment box draws face i with these corners (s, t) -> (x, y, z)
// for a box of half size 1 at the origin; sky image i must continue across
// every edge into its neighbours.
TEST(GeneratedArt, SkyFacesMeetWithoutSeams)
{
    struct Corner
    {
        int s, t;
        std::array<float, 3> p;
    };
    // The order of the faces must match the file list below: x = 1, x = -1, z = -1, z = 1, y = 1,
    // y = -1.
    const Corner corners[6][4] = {
        {{0, 0, {1, -1, -1}}, {1, 0, {1, -1, 1}}, {1, 1, {1, 1, 1}}, {0, 1, {1, 1, -1}}},
        {{0, 0, {-1, -1, 1}}, {1, 0, {-1, -1, -1}}, {1, 1, {-1, 1, -1}}, {0, 1, {-1, 1, 1}}},
        {{0, 0, {-1, -1, -1}}, {1, 0, {1, -1, -1}}, {1, 1, {1, 1, -1}}, {0, 1, {-1, 1, -1}}},
        {{0, 0, {1, -1, 1}}, {1, 0, {-1, -1, 1}}, {1, 1, {-1, 1, 1}}, {0, 1, {1, 1, 1}}},
        {{1, 1, {1, 1, -1}}, {0, 1, {1, 1, 1}}, {0, 0, {-1, 1, 1}}, {1, 0, {-1, 1, -1}}},
        {{1, 1, {-1, -1, -1}}, {0, 1, {-1, -1, 1}}, {0, 0, {1, -1, 1}}, {1, 0, {1, -1, -1}}},
    };
    const char* files[6] = {"Assets/pos_x.tga", "Assets/neg_x.tga", "Assets/neg_z.tga",
                            "Assets/pos_z.tga", "Assets/pos_y.tga", "Assets/neg_y.tga"};
    std::vector<Tga> faces;
    for (const char* f : files)
        faces.push_back(LoadTga(f));
    // Blends the four corners bilinearly; the weights add up to 1. On face 0, s = 0.25 and t = 0
    // give (1, -1, -0.5).
    const auto pointAt = [&](int face, float s, float t)
    {
        std::array<float, 3> p{};
        for (const Corner& c : corners[face])
        {
            const float w = (c.s ? s : 1 - s) * (c.t ? t : 1 - t);
            for (int k = 0; k < 3; ++k)
                p[k] += w * c.p[k];
        }
        return p;
    };
    // Finds (s, t) of a point on a face, or false when it is not on it.
    const auto onFace = [&](int face, const std::array<float, 3>& p, float& s, float& t)
    {
        // One corner and the two edges leaving it form the face's axes. They are perpendicular, so
        // s and t can be found separately by projection.
        const auto o = pointAt(face, 0, 0), ds = Sub(pointAt(face, 1, 0), o),
                   dt = Sub(pointAt(face, 0, 1), o);
        const auto d = Sub(p, o);
        s = Dot(d, ds) / Dot(ds, ds);
        t = Dot(d, dt) / Dot(dt, dt);
        // Projection ignores distance from the plane, so the point is rebuilt from s and t and
        // compared with the original. For (1, -1, -0.5), face 5 gives s = 0.75, t = 0 and the same
        // point back, so the two faces meet there.
        const auto back = pointAt(face, s, t);
        return s >= -1e-3f && s <= 1.001f && t >= -1e-3f && t <= 1.001f &&
               Dot(Sub(back, p), Sub(back, p)) < 1e-6f;
    };
    // One size is used for both axes of all six pictures, so they have to be square and equal.
    const int n = faces[0].width;
    double total = 0;
    int samples = 0, worst = 0;
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < n; i += 4)
        {
            // The half puts the sample in the middle of a texel, where rounding can't tip it into
            // the next one.
            const float along = (i + 0.5f) / n;
            const float edges[4][2] = {{along, 0}, {along, 1}, {0, along}, {1, along}};
            for (const auto& e : edges)
            {
                const auto p = pointAt(f, e[0], e[1]);
                for (int g = 0; g < 6; ++g)
                {
                    float s = 0, t = 0;
                    if (g == f || !onFace(g, p, s, t))
                        continue;
                    const auto texel = [&](const Tga& img, float fs, float ft)
                    {
                        // A coordinate of exactly 1 would give n, one past the last texel, and
                        // onFace also lets values slightly outside 0 to 1 through.
                        const int x = std::clamp(static_cast<int>(fs * n), 0, n - 1);
                        const int y = std::clamp(static_cast<int>(ft * n), 0, n - 1);
                        return img.Pixel(x, y);
                    };
                    const std::uint8_t* a = texel(faces[f], e[0], e[1]);
                    const std::uint8_t* b = texel(faces[g], s, t);
                    // The largest gap in one colour channel counts, so a shift in hue isn't
                    // averaged away by the other two.
                    int diff = 0;
                    for (int k = 0; k < 3; ++k)
                        diff = std::max(diff, std::abs(a[k] - b[k]));
                    total += diff;
                    worst = std::max(worst, diff);
                    ++samples;
                }
            }
        }
    // A point inside an edge lies on one other face, which gives 6 * 4 * (n / 4) samples when n is
    // a multiple of 4: 3072 for n = 512. Half of that is demanded, and the strict comparison also
    // rejects zero samples before the division below.
    ASSERT_GT(samples, 6 * 4 * (n / 4) / 2) << "every edge meets a neighbour";
    // The two texels lie on either side of the edge, so small differences are natural. The mean
    // catches an edge that is off along its length, the worst value a single visible jump.
    EXPECT_LT(total / samples, 4.0);
    EXPECT_LT(worst, 48);
}

#ifdef VALDORAN_ASSETGEN
// The build's output depends on nothing but the generator: a second run
// writes the same bytes.
TEST(GeneratedArt, GeneratorIsDeterministic)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.Path("Assets"));
    std::filesystem::create_directories(dir.Path("Avatars"));
    // Both paths are quoted so that spaces in them survive the shell.
    const std::string command =
        std::string("\"") + VALDORAN_ASSETGEN + "\" \"" + dir.Path("") + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path("")))
    {
        if (!entry.is_regular_file())
            continue;
        // The path below the temporary folder is also the path of the build's own file, read
        // relative to the working directory, so the test has to run where the generated folders
        // are.
        const std::string relative =
            std::filesystem::relative(entry.path(), dir.Path("")).generic_string();
        SCOPED_TRACE(relative);
        EXPECT_EQ(ReadBytes(entry.path().string()), ReadBytes(relative));
    }
}
#endif
