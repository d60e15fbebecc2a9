// The interface as start-up makes it, drawn by the frame renderer on the
// real GL with the program's own pictures: the menus, the HUD, the console
// and the frame rate. Writes pictures for a person to look at
// (picture-menu.png, picture-hud.png, picture-winner.png, picture-console.png
// in the working directory).
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/window_proc.h"
#include "assets/image.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "platform/sys_events.h"
#include "support/picture.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
struct Colour
{
    int r, g, b;
};
constexpr Colour HudText = {225, 250, 65};
constexpr Colour PanelText = {30, 230, 30};
constexpr Colour FpsRed = {255, 0, 0};
constexpr Colour RedAvatarColour = {20, 40, 220};
constexpr Colour GreenAvatarColour = {200, 30, 190};

// A solid 16 x 16 picture in the uncompressed 24-bit TGA form.
void WriteSolidTga(const std::string& path, Colour colour)
{
    unsigned char header[18] = {};
    header[2] = 2;
    header[12] = 16;
    header[14] = 16;
    header[16] = 24;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int i = 0; i < 16 * 16; ++i)
    {
        const char bgr[3] = {static_cast<char>(colour.b), static_cast<char>(colour.g),
                             static_cast<char>(colour.r)};
        file.write(bgr, 3);
    }
}

bool Near(const uint8_t* pixel, Colour colour, int tolerance)
{
    return std::abs(pixel[0] - colour.r) <= tolerance &&
           std::abs(pixel[1] - colour.g) <= tolerance && std::abs(pixel[2] - colour.b) <= tolerance;
}

// Pixels of exactly `colour` in the window rectangle (top-left origin).
int Count(const Picture& picture, int left, int top, int right, int bottom, Colour colour)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
    {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x)
        {
            count += Near(picture.At(x, y), colour, 0);
        }
    }
    return count;
}

// The colour of `image` at texture coordinates (s, t), t = 0 its first row.
Colour Texel(const CImage& image, float s, float t)
{
    const int x = std::min(static_cast<int>(s * image.width), image.width - 1);
    const int y = std::min(static_cast<int>(t * image.height), image.height - 1);
    const unsigned char* p =
        image.pixels + (static_cast<size_t>(y) * image.width + x) * image.bytesPerPixel;
    return {p[2], p[1], p[0]};
}

void Resize(int width, int height)
{
    SysMessage message;
    message.type = SysMessageType::Size;
    message.a = width;
    message.b = height;
    MainWndProc(message);
}

class Interface : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "valdoran-ui-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        try
        {
            Initialise();
        }
        catch (const CERROR& error)
        {
            GTEST_FAIL() << "start-up failed: " << error.message;
        }
        CreateFpsFont();
        frameTimer.frameSeconds = 0.0f;
        game.mode = MainMenu;
    }

    void TearDown() override
    {
        if (hud != nullptr)
        {
            game.CloseGame();
        }
        Shutdown();
        std::filesystem::remove_all(folder);
    }

    static void StartLocalGame()
    {
        settings.networkGame = false;
        game.StartGame();
        ASSERT_EQ(game.mode, Playing);
        ASSERT_NE(hud, nullptr);
    }

    std::string folder;
};
} // namespace

TEST_F(Interface, MainMenuShowsItsBackgroundUnderTheCentredPanel)
{
    const Picture picture = RenderPicture("picture-menu.png");
    EXPECT_EQ(menu->panelX, 250);
    EXPECT_EQ(menu->panelY, 150);
    CImage background;
    background.Load("Assets/menubgr.tga");
    // Outside the panel the background lies alone, its first row at the
    // bottom of the window.
    for (const auto& [x, y] : {std::pair{40, 40}, {760, 300}, {400, 560}, {120, 500}})
    {
        const Colour want = Texel(background, (x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        EXPECT_TRUE(Near(picture.At(x, y), want, 24)) << x << "," << y;
    }
    background.ReleasePixels();
}

TEST_F(Interface, InGameMenuShowsTheSceneUnderItsPanel)
{
    StartLocalGame();
    const Picture playing = RenderPicture("");
    game.mode = InGameMenu;
    const Picture inMenu = RenderPicture("");
    // Outside the panel the scene and the HUD show as in play; inside it the
    // panel picture covers them.
    for (const auto& [x, y] : {std::pair{40, 300}, {760, 500}, {400, 560}, {85, 85}})
    {
        EXPECT_TRUE(Near(inMenu.At(x, y),
                         Colour{playing.At(x, y)[0], playing.At(x, y)[1], playing.At(x, y)[2]}, 0))
            << x << "," << y;
    }
    EXPECT_NE(std::vector<uint8_t>(inMenu.rgb.begin(), inMenu.rgb.end()), playing.rgb);
}

// A one-second frame carries the arrow 40 pixels past a bound; the clamp at
// the start of the next frame puts it back on the bound before it steps.
TEST_F(Interface, ArrowBounceClampsBeforeItSteps)
{
    struct Step
    {
        float seconds;
        float offset;
        int direction;
    };
    const Step steps[] = {
        {1.0f, 40.0f, 1},  {1.0f, -20.0f, -1}, {1.0f, 40.0f, 1},
        {0.0f, 20.0f, -1}, {0.25f, 10.0f, -1},
    };
    arrowOffset = 0.0f;
    arrowDirection = 1;
    for (const Step& step : steps)
    {
        frameTimer.frameSeconds = step.seconds;
        menu->Draw();
        EXPECT_FLOAT_EQ(arrowOffset, step.offset);
        EXPECT_EQ(arrowDirection, step.direction);
    }
}

TEST_F(Interface, HudPlacesItsPanelsByTheWindowWidth)
{
    WriteSolidTga(folder + "/red.tga", RedAvatarColour);
    WriteSolidTga(folder + "/green.tga", GreenAvatarColour);
    settings.avatarFiles[RedSide] = folder + "/red.tga";
    settings.avatarFiles[GreenSide] = folder + "/green.tga";
    StartLocalGame();
    const auto check = [](const HudRect& r, std::vector<int> want) {
        EXPECT_EQ((std::vector<int>{r.left, r.right, r.top, r.bottom}), want);
    };
    check(hud->redPanel, {10, 310, 10, 160});
    check(hud->redAvatar, {15, 155, 15, 155});
    check(hud->greenPanel, {490, 790, 10, 160});
    check(hud->greenAvatar, {645, 785, 15, 155});

    const Picture picture = RenderPicture("");
    EXPECT_TRUE(Near(picture.At(85, 85), RedAvatarColour, 8));
    EXPECT_TRUE(Near(picture.At(715, 85), GreenAvatarColour, 8));

    Resize(1024, 700);
    check(hud->redPanel, {10, 310, 10, 160});
    check(hud->greenPanel, {714, 1014, 10, 160});
    check(hud->greenAvatar, {869, 1009, 15, 155});
}

// Which of the HUD's lines show: the turn line for the side to move, its
// moves left only with a selected piece, and the winner line alone.
TEST_F(Interface, HudShowsTheLinesOfTheMatchState)
{
    struct Case
    {
        const char* name;
        int side;
        int winner;
        bool selected;
        bool turnLine, redMoves, greenMoves, winnerLine;
    };
    const Case cases[] = {
        {"red to move", RedSide, NoWinner, false, true, false, false, false},
        {"red moving", RedSide, NoWinner, true, true, true, false, false},
        {"green moving", GreenSide, NoWinner, true, true, false, true, false},
        {"red has won", RedSide, RedSide, true, false, false, false, true},
        {"green has won", GreenSide, GreenSide, false, false, false, false, true},
    };
    StartLocalGame();
    const int ascent = hud->smallFont->ascent;
    const int descent = hud->smallFont->descent;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        game.currentPlayer = c.side;
        game.winner = c.winner;
        players[c.side].selected = c.selected ? &players[c.side].pieces[3] : nullptr;
        players[c.side].movesLeft = 4;
        const bool redMoving = c.selected && c.winner == NoWinner && c.side == RedSide;
        const Picture picture = RenderPicture(redMoving             ? "picture-hud.png"
                                              : c.winner == RedSide ? "picture-winner.png"
                                                                    : "");
        const bool turnLine = Count(picture, 320, 30 - ascent, 480, 30 + descent, HudText) > 0;
        const bool redMoves = Count(picture, 10, 180 - ascent, 310, 180 + descent, HudText) > 0;
        const bool greenMoves = Count(picture, 490, 180 - ascent, 790, 180 + descent, HudText) > 0;
        const bool winnerLine = Count(picture, 0, 250, 800, 320, HudText) > 0;
        EXPECT_EQ(turnLine, c.turnLine);
        EXPECT_EQ(redMoves, c.redMoves);
        EXPECT_EQ(greenMoves, c.greenMoves);
        EXPECT_EQ(winnerLine, c.winnerLine);
        players[c.side].selected = nullptr;
    }
    game.winner = NoWinner;
}

TEST_F(Interface, HudShowsTheConnectionsLineLowInTheWindow)
{
    StartLocalGame();
    const int ascent = hud->smallFont->ascent;
    const int descent = hud->smallFont->descent;
    const auto lineDrawn = [&](const char* file)
    {
        const Picture picture = RenderPicture(file);
        return Count(picture, 0, 570 - ascent, 800, 570 + descent, HudText);
    };
    game.netNotice.clear();
    EXPECT_EQ(lineDrawn(""), 0);
    game.netNotice = "Connection lost, waiting 60 s for Bob to come back";
    EXPECT_GT(lineDrawn("picture-notice.png"), 50);
    game.netNotice.clear();
}

TEST_F(Interface, AHudPictureThatFailsToLoadClosesTheGameWithTheLogInView)
{
    settings.avatarFiles[GreenSide] = folder + "/missing.tga";
    game.StartGame();
    EXPECT_EQ(hud, nullptr);
    EXPECT_EQ(game.mode, MainMenu);
    EXPECT_FALSE(menu->inGame);
    EXPECT_EQ(console->state, Open);
    EXPECT_NE(std::find(messageLog->begin(), messageLog->end(), "Closing game"), messageLog->end());
}

TEST_F(Interface, LoggedLinesAndTheFrameRateAppearInTheirFontsColours)
{
    console->ToggleInstant();
    const Picture before = RenderPicture("");
    const int inputRowTop = 300 - 10 - console->lineHeight;
    const int linesBefore = Count(before, 0, 0, 800, inputRowTop, PanelText);
    LogLine("ARB_multitexture extension supported");
    LogLine("Loading image: Assets/menubgr.tga");
    LogLine("done");
    showFps = true;
    frameTimer.fps = 123;
    const Picture after = RenderPicture("picture-console.png");
    EXPECT_GT(Count(after, 0, 0, 800, inputRowTop, PanelText), linesBefore + 50);
    EXPECT_GT(Count(after, 0, 300, 800, 600, FpsRed), 50);
    EXPECT_EQ(Count(after, 0, 0, 800, 300, FpsRed), 0);

    showFps = false;
    EXPECT_EQ(Count(RenderPicture(""), 0, 300, 800, 600, FpsRed), 0);
}
