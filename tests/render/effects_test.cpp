// SPDX-License-Identifier: GPL-3.0-or-later
// The GPU effects with the program's own art on the real GL: the shading
// modes, shadows from the depth map, reflections in the board top.
#include "app/entry.h"
#include "app/match_start.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "platform/sys_window.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "render/view_placement.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/scene_fixture.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
class Effects : public ArtMatchTest
{
  protected:
    void SetUp() override
    {
        ArtMatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        ASSERT_NE(environmentBox, nullptr);
    }

    void Use(int mode, bool shadows, bool reflections)
    {
        ASSERT_TRUE(SelectShaderMode(static_cast<ShaderMode>(mode)));
        settings.shadows = shadows;
        settings.reflections = reflections;
    }

    // Brightness of the frame's pixel where a board point shows.
    int BrightnessAt(float x, float y, float z)
    {
        int wx = 0;
        int wy = 0;
        Project(x, y, z, &wx, &wy);
        const Picture picture = RenderPicture("");
        const uint8_t* p = picture.At(wx, wy);
        return p[0] + p[1] + p[2];
    }
};

// The match with one piece taken from sight (or back), as a position put in
// place.
void ShowTaken(int side, int index, bool taken)
{
    CMatch match = matchSession.Match();
    CPieceState piece = match.Piece(side, index);
    piece.captured = taken;
    match.SetPiece(side, index, piece);
    ShowMatch(match);
}

// The stencil the scene was drawn with: the kept scene image's when there is
// one, else the back buffer's.
bool StencilAllZero()
{
    std::vector<GLubyte> stencil(800 * 600, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLuint image = SceneImageFramebuffer();
    if (image != 0)
    {
        glext::glBindFramebuffer(GL_READ_FRAMEBUFFER, image);
    }
    glReadPixels(0, 0, 800, 600, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    if (image != 0)
    {
        glext::glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    for (GLubyte value : stencil)
    {
        if (value != 0)
        {
            return false;
        }
    }
    return true;
}
// Relative luminance of an sRGB pixel, 0 (black) to 1 (white).
double Luminance(const uint8_t* p)
{
    const auto linear = [](uint8_t c)
    {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Board coordinates of a point of square (row, column): fu and fv from -0.5
// to 0.5 across the square along x and z.
constexpr float BoardTopY = 2.5f;
float RowX(int row, float fu)
{
    return RowZeroX + SquareSize * (static_cast<float>(row) + fu);
}
float ColumnZ(int column, float fv)
{
    return ColumnZeroZ - SquareSize * (static_cast<float>(column) + fv);
}

// The board top's outline on the screen, its corners projected in order.
struct BoardTopOutline
{
    int x[4] = {};
    int y[4] = {};

    BoardTopOutline()
    {
        const float corners[4][2] = {{-22, 24.75f}, {22, 24.75f}, {22, -24.75f}, {-22, -24.75f}};
        for (int i = 0; i < 4; ++i)
        {
            Project(corners[i][0], BoardTopY, corners[i][1], &x[i], &y[i]);
        }
    }

    // Whether window pixel (px, py) lies inside, or within `margin` pixels
    // of an edge outside.
    bool Holds(int px, int py, double margin = 0.0) const
    {
        for (int i = 0; i < 4; ++i)
        {
            const int j = (i + 1) % 4;
            const double ex = x[j] - x[i];
            const double ey = y[j] - y[i];
            const double side = ex * (py - y[i]) - ey * (px - x[i]);
            if (side > margin * std::sqrt(ex * ex + ey * ey))
            {
                return false;
            }
        }
        return true;
    }
};

// The shading configurations a player can choose, as the pictures show them.
struct Shading
{
    int mode;
    bool shadows;
    bool reflections;
};
constexpr Shading Shadings[] = {
    {0, false, false}, {0, false, true},  {1, false, false},
    {1, true, true},   {2, false, false}, {2, true, true},
};
} // namespace

TEST_F(Effects, EveryModeDrawsWithoutGLErrorAndLeavesNoStencilMark)
{
    for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
    {
        for (bool shadows : {false, true})
        {
            for (bool reflections : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " shadows " << shadows
                                                << " reflections " << reflections);
                Use(mode, shadows, reflections);
                // Pictures of the same position for a person to look at.
                const char* path = mode == 0 && !shadows && !reflections ? "picture-fixed.png"
                                   : mode == 1 && shadows && reflections ? "picture-phong.png"
                                   : mode == 2 && shadows && reflections ? "picture-normalmap.png"
                                                                         : "";
                RenderPicture(path);
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
                EXPECT_TRUE(StencilAllZero());
                GLint unit = 0;
                glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
                EXPECT_EQ(unit, GL_TEXTURE0_ARB);
            }
        }
    }
    for (const std::string& line : log)
    {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
}

TEST_F(Effects, ShadowsDarkenTheBoardBehindAPieceFromTheLight)
{
    // The light stands at (40, 50, 30) for red: green's die 2 at (19.25, z 11)
    // throws its shadow toward -x and -z onto the board top. In both program
    // modes the shadow takes at least a quarter of the light away.
    const float x = 14.5f;
    const float y = 2.5f;
    const float z = 9.0f;
    for (ShaderMode mode : {PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(mode);
        Use(mode, false, false);
        const int lit = BrightnessAt(x, y, z);
        Use(mode, true, false);
        const int shadowed = BrightnessAt(x, y, z);
        EXPECT_LT(shadowed, lit * 3 / 4) << lit << " " << shadowed;
        // Away from every piece nothing changes.
        Use(mode, false, false);
        const int open = BrightnessAt(0.0f, 2.5f, 0.0f);
        Use(mode, true, false);
        EXPECT_NEAR(BrightnessAt(0.0f, 2.5f, 0.0f), open, 6);
    }
}

// How many texels of the shadow map hold a depth; `clear` empties it after.
size_t WrittenShadowTexels(bool clear)
{
    std::vector<GLuint> depth(512 * 512, 1);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    size_t written = 0;
    for (GLuint value : depth)
    {
        written += value != 0 ? 1 : 0;
    }
    if (clear)
    {
        std::fill(depth.begin(), depth.end(), 0u);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 512, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                        depth.data());
    }
    return written;
}

TEST_F(Effects, DepthPassOnlyWithShadowsFromAProgram)
{
    struct Case
    {
        int mode;
        bool shadows;
        bool pass;
    };
    const Case cases[] = {
        {0, true, false}, {1, false, false}, {2, false, false}, {1, true, true}, {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shadows " << c.shadows);
        InvalidateShadowMap();
        Use(c.mode, c.shadows, false);
        RenderPicture("");
        const size_t written = WrittenShadowTexels(true);
        if (c.pass)
        {
            EXPECT_GT(written, static_cast<size_t>(512 * 512 / 2));
        }
        else
        {
            EXPECT_EQ(written, 0u);
        }
    }
}

TEST_F(Effects, DepthPassRepeatsOnlyWhenTheLightOrAPieceMoved)
{
    Use(1, true, false);
    RenderPicture("");
    ASSERT_GT(WrittenShadowTexels(true), 0u);
    RenderPicture(""); // nothing moved: the emptied map stays empty
    EXPECT_EQ(WrittenShadowTexels(false), 0u);

    const float savedLight = lightPosition[0];
    lightPosition[0] += 1.0f;
    RenderPicture("");
    EXPECT_GT(WrittenShadowTexels(true), 0u);
    lightPosition[0] = savedLight;
    RenderPicture("");
    WrittenShadowTexels(true);

    ShowTaken(GreenSide, 2, true);
    RenderPicture("");
    EXPECT_GT(WrittenShadowTexels(true), 0u);
    ShowTaken(GreenSide, 2, false);
}

TEST_F(Effects, ProgramVariantFollowsTheShadowSetting)
{
    Use(1, false, false);
    RenderPicture("");
    EXPECT_FALSE(holder.ShadowFilter());
    EXPECT_EQ(holder.Current().uniforms.shadowMap, -1); // no shadow comparison in this variant
    const GLhandleARB unshadowed = holder.Program();
    settings.shadows = true;
    RenderPicture("");
    EXPECT_TRUE(holder.ShadowFilter());
    EXPECT_GE(holder.Current().uniforms.shadowMap, 0);
    EXPECT_NE(holder.Program(), unshadowed);
    // Shadows off again: the kept variant, no new link.
    settings.shadows = false;
    RenderPicture("");
    EXPECT_EQ(holder.Program(), unshadowed);
    EXPECT_EQ(settings.shaderMode, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every variant a frame can draw with carries that frame's light: the mode's
// variants for meshes with and without a normal map and, with reflections
// on, the mirrored pieces' one. A variant left out would light its meshes
// from the eye.
TEST_F(Effects, EveryVariantOfTheFrameHoldsTheFramesLight)
{
    const auto getUniform =
        reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SysGetProcAddress("glGetUniformfv"));
    ASSERT_NE(getUniform, nullptr);
    const auto lightOf = [&](int variant)
    {
        const CProgramVariant& v = holder.variants[variant];
        std::vector<float> light(4, 0.0f);
        if (v.program != 0)
        {
            getUniform(v.program, v.uniforms.lightPosition, light.data());
        }
        return light;
    };
    struct Case
    {
        int mode;
        bool shadows;
        std::vector<int> variants;
    };
    const Case cases[] = {
        {2, true, {NormalMapShadowedVariant, PhongShadowedVariant, PhongVariant}},
        {2, false, {NormalMapVariant, PhongVariant}},
        {1, true, {PhongShadowedVariant, PhongVariant}},
    };
    const float savedLight = lightPosition[0];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shadows " << c.shadows);
        Use(c.mode, c.shadows, true);
        // A light the variants have not seen yet.
        lightPosition[0] += 3.0f;
        RenderPicture("");
        const std::vector<float> frameLight = lightOf(c.variants[0]);
        EXPECT_NE(frameLight, std::vector<float>(4, 0.0f));
        for (int variant : c.variants)
        {
            EXPECT_EQ(lightOf(variant), frameLight) << "variant " << variant;
        }
    }
    lightPosition[0] = savedLight;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Effects, ReflectionsShowOnTheBoardTopAndNotForACapturedPiece)
{
    // Just in front of green's die 2, seen from red's side, the board top
    // mirrors the die's face.
    const float x = 15.5f;
    const float y = 2.52f;
    const float z = 11.0f;
    Use(0, false, false);
    const int plain = BrightnessAt(x, y, z);
    Use(0, false, true);
    const int mirrored = BrightnessAt(x, y, z);
    EXPECT_GT(std::abs(mirrored - plain), 20) << plain << " " << mirrored;

    ShowTaken(GreenSide, 2, true);
    EXPECT_NEAR(BrightnessAt(x, y, z), plain, 6);
}

// The sky is the background: drawn after the scene, it fills exactly the
// pixels the scene leaves at the clear colour without it, and changes none of
// the others, the board top under its reflections included (the HUD, which
// blends over the sky, aside).
TEST_F(Effects, TheSkyFillsOnlyWhatTheSceneLeaves)
{
    CHud* const shown = hud; // its panels blend over whatever lies behind
    hud = nullptr;
    CEnvironmentBox* const sky = environmentBox;
    for (const Shading& shading : Shadings)
    {
        SCOPED_TRACE(testing::Message() << "mode " << shading.mode << " shadows " << shading.shadows
                                        << " reflections " << shading.reflections);
        Use(shading.mode, shading.shadows, shading.reflections);
        const Picture withSky = RenderPicture("");
        environmentBox = nullptr;
        const Picture without = RenderPicture("");
        environmentBox = sky;
        int skyPixels = 0;
        int changed = 0;
        for (int y = 0; y < without.height; ++y)
        {
            for (int x = 0; x < without.width; ++x)
            {
                const uint8_t* bare = without.At(x, y);
                const uint8_t* p = withSky.At(x, y);
                const bool background = bare[0] == 0 && bare[1] == 0 && bare[2] == 255;
                const bool same = p[0] == bare[0] && p[1] == bare[1] && p[2] == bare[2];
                skyPixels += background && !same ? 1 : 0;
                changed += !background && !same ? 1 : 0;
            }
        }
        EXPECT_GT(skyPixels, 20000) << "the sky shows above the table";
        EXPECT_EQ(changed, 0) << "pixels of the scene changed by the sky";
    }
    hud = shown;
}

// Whether two pictures differ at a pixel.
bool Differ(const Picture& a, const Picture& b, int x, int y)
{
    const uint8_t* p = a.At(x, y);
    const uint8_t* q = b.At(x, y);
    return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
}

// The mirror images stay on the board top: switching reflections on changes
// pixels inside its outline (a pixel of rasterisation apart) and none outside;
// seen from under the table, where the board top turns its back, nothing.
TEST_F(Effects, ReflectionsShowOnlyOnTheVisibleBoardTop)
{
    const BoardTopOutline boardTop;
    for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(mode);
        Use(mode, mode != 0, false);
        const Picture plain = RenderPicture("");
        Use(mode, mode != 0, true);
        const Picture mirrored = RenderPicture("");
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < plain.height; ++y)
        {
            for (int x = 0; x < plain.width; ++x)
            {
                if (Differ(plain, mirrored, x, y))
                {
                    (boardTop.Holds(x, y, 1.5) ? inside : outside) += 1;
                }
            }
        }
        EXPECT_GT(inside, 2000) << "the reflections show";
        EXPECT_EQ(outside, 0) << "reflections outside the board top";
    }

    const Vec3 eye = camera->eye;
    const Vec3 target = camera->target;
    const Vec3 up = camera->up;
    camera->Set({-30, -20, 10}, {0, 0, 0}, {0, 1, 0});
    for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(testing::Message() << "from below, mode " << mode);
        Use(mode, mode != 0, false);
        const Picture plain = RenderPicture("");
        Use(mode, mode != 0, true);
        const Picture mirrored = RenderPicture("");
        int changed = 0;
        for (int y = 0; y < plain.height; ++y)
        {
            for (int x = 0; x < plain.width; ++x)
            {
                changed += Differ(plain, mirrored, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(changed, 0);
    }
    camera->Set(eye, target, up);
}

// The start position in every shading configuration, without the HUD (it
// covers the far rows): no pixel of the playing area, the light's highlight
// included, is clipped to white; the open middle rows are lit evenly; and the
// program modes light the squares as the fixed-function mode does.
TEST_F(Effects, NoSquareBurnsOutAndTheModesLightTheBoardAlike)
{
    CHud* const shown = hud;
    hud = nullptr;
    const BoardTopOutline playingArea;
    double fixedLight = 0.0;
    for (const Shading& shading : Shadings)
    {
        SCOPED_TRACE(testing::Message() << "mode " << shading.mode << " shadows " << shading.shadows
                                        << " reflections " << shading.reflections);
        Use(shading.mode, shading.shadows, shading.reflections);
        const Picture picture = RenderPicture("");
        int white = 0;
        int inside = 0;
        for (int y = 0; y < picture.height; ++y)
        {
            for (int x = 0; x < picture.width; ++x)
            {
                if (playingArea.Holds(x, y))
                {
                    const uint8_t* p = picture.At(x, y);
                    white += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 1 : 0;
                    ++inside;
                }
            }
        }
        EXPECT_GT(inside, 100000);
        EXPECT_EQ(white, 0) << "pixels clipped to white";

        // Rows 2 to 5 hold no piece and no piece's shadow: each square's mean
        // brightness, light squares apart from dark ones.
        double lightest[2] = {0.0, 0.0};
        double darkest[2] = {1e9, 1e9};
        double lightSum = 0.0;
        for (int row = 2; row <= 5; ++row)
        {
            for (int column = 0; column < 9; ++column)
            {
                double sum = 0.0;
                int count = 0;
                for (float fu = -0.35f; fu <= 0.36f; fu += 0.1f)
                {
                    for (float fv = -0.35f; fv <= 0.36f; fv += 0.1f)
                    {
                        int x = 0;
                        int y = 0;
                        Project(RowX(row, fu), BoardTopY, ColumnZ(column, fv), &x, &y);
                        const uint8_t* p = picture.At(x, y);
                        sum += p[0] + p[1] + p[2];
                        ++count;
                    }
                }
                const double mean = sum / count;
                const int dark = (row + column) % 2 == 0 ? 1 : 0;
                lightest[dark] = std::max(lightest[dark], mean);
                darkest[dark] = std::min(darkest[dark], mean);
                lightSum += dark == 0 ? mean : 0.0;
            }
        }
        EXPECT_LT(lightest[0] / darkest[0], 1.45)
            << "white squares " << darkest[0] << " to " << lightest[0];
        EXPECT_LT(lightest[1] / darkest[1], 3.5)
            << "dark squares " << darkest[1] << " to " << lightest[1];
        if (shading.mode == 0 && !shading.reflections)
        {
            fixedLight = lightSum;
        }
        else if (fixedLight > 0.0)
        {
            EXPECT_NEAR(lightSum / fixedLight, 1.0, 0.15) << "the white squares' light";
        }
    }
    hud = shown;
}

// Each side's dice seen from behind the other side, across the whole board,
// in every shading mode: a die showing an odd face has a pip in the middle of
// its top; the face between the pips must differ from it by at least 3 : 1
// in luminance on the rendered picture.
TEST_F(Effects, PipsReadOnBothDiceColoursFromTheFarSide)
{
    CHud* const shown = hud;
    hud = nullptr;
    for (int side : {RedSide, GreenSide})
    {
        PlaceViewForSide(1 - side);
        for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
        {
            Use(mode, mode != 0, mode != 0);
            const Picture picture = RenderPicture("");
            int measured = 0;
            for (int index = 0; index < PiecesPerSide; ++index)
            {
                const CPieceState& die = matchSession.Match().Piece(side, index);
                if (index == KeyIndex || die.faces.TopFace() % 2 == 0)
                {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "side " << side << " mode " << mode << " die "
                             << PickNameOf(side, index) << " top " << die.faces.TopFace());
                const Vec3 centre = SquareCentre(die.square);
                const float top = centre.y + 2.75f;
                int x = 0;
                int y = 0;
                Project(centre.x, top, centre.z, &x, &y);
                const double pip = Luminance(picture.At(x, y));
                double face = 0.0;
                const float between[4][2] = {{1.45f, 0}, {-1.45f, 0}, {0, 1.45f}, {0, -1.45f}};
                for (const auto& offset : between)
                {
                    Project(centre.x + offset[0], top, centre.z + offset[1], &x, &y);
                    face += Luminance(picture.At(x, y)) / 4.0;
                }
                EXPECT_GE(Contrast(pip, face), 3.0) << "pip " << pip << " face " << face;
                ++measured;
            }
            EXPECT_GE(measured, 3);
        }
    }
    hud = shown;
}

// The selector is a glow round the selected die: seen from the camera, the
// board just behind the die's far top edge brightens, the die's own top face
// keeps its look, and the frame makes no GL error.
TEST_F(Effects, SelectorGlowsRoundTheDieAndCoversNothing)
{
    CHud* const shown = hud;
    hud = nullptr;
    const CMatch unselected = matchSession.Match();
    CMatch selected = unselected;
    ASSERT_TRUE(selected.Select(3));
    const Vec3 die = SquareCentre(3);
    const float top = die.y + 2.75f;
    for (ShaderMode mode : {FixedFunctionMode, PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(mode);
        Use(mode, mode != 0, mode != 0);
        ShowMatch(unselected);
        const int beyondPlain = BrightnessAt(die.x + 3.3f, top - 0.05f, die.z);
        const int facePlain = BrightnessAt(die.x, top, die.z + 1.45f);
        ShowMatch(selected);
        const int beyondLit = BrightnessAt(die.x + 3.3f, top - 0.05f, die.z);
        const int faceLit = BrightnessAt(die.x, top, die.z + 1.45f);
        ShowMatch(unselected);
        EXPECT_GT(beyondLit, beyondPlain + 60) << beyondPlain << " " << beyondLit;
        EXPECT_NEAR(faceLit, facePlain, 6);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    hud = shown;
}

// The table under the board is lit like the rest and takes the board's
// shadow: from the light at (40, 50, 30), the frame's near side (x = -26.1,
// 3.2 high) shades the felt just in front of it.
TEST_F(Effects, TheTableTakesTheBoardsShadow)
{
    const float x = -28.0f;
    const float y = -0.05f;
    const float z = -6.0f;
    for (ShaderMode mode : {PhongMode, NormalMapMode})
    {
        SCOPED_TRACE(mode);
        Use(mode, false, false);
        const int lit = BrightnessAt(x, y, z);
        Use(mode, true, false);
        const int shadowed = BrightnessAt(x, y, z);
        EXPECT_GT(lit, 40) << "the felt is lit";
        EXPECT_LT(shadowed, lit * 3 / 4) << lit << " " << shadowed;
    }
}

// A frame draws the pieces in one to three passes (shadow map, main,
// mirrored); the roll under way advances once a frame whichever of them the
// settings switch on, so it takes the same frames in every configuration.
TEST_F(Effects, ARollTakesTheSameFramesWithEveryPassOn)
{
    struct Case
    {
        int mode;
        bool shadows;
        bool reflections;
    };
    const Case cases[] = {{0, false, false}, {0, false, true}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shadows " << c.shadows
                                        << " reflections " << c.reflections);
        Use(c.mode, c.shadows, c.reflections);
        InvalidateShadowMap();
        ASSERT_EQ(SelectPiece(3), StepAllowed);
        ASSERT_EQ(StepPiece(NextRow), StepAllowed);
        // Ten tenths of the roll's time: the roll ends in the tenth frame.
        frameTimer.frameSeconds = RollSeconds / 10.0f;
        int frames = 0;
        while (matchSession.Rolling() && frames < 100)
        {
            PlayFrame();
            ++frames;
        }
        EXPECT_EQ(frames, 10);
        EXPECT_TRUE(matchAnimation.AtRest());
        EXPECT_FLOAT_EQ(PoseOf({matchSession, matchAnimation}, RedSide, 3).centre.x,
                        SquareCentre(12).x);
        frameTimer.frameSeconds = 0.0f;
        CloseGame();
        StartGame();
        ASSERT_EQ(screen.mode, Playing);
    }
}
