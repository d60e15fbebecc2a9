// SPDX-License-Identifier: GPL-3.0-or-later
// The interface as start-up makes it, drawn by the frame renderer on the
// real GL with the program's own pictures: the menus, the HUD, the console
// and the frame rate. Writes pictures for a person to look at
// (picture-menu.png, picture-hud.png, picture-winner.png, picture-console.png,
// picture-move-list.png, picture-menu-move-list.png, picture-replay.png in
// the working directory).
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/match_start.h"
#include "app/program.h"
#include "app/replay_start.h"
#include "app/window_proc.h"
#include "assets/image.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "net/connection.h"
#include "net/link_state.h"
#include "platform/keys.h"
#include "platform/sys_events.h"
#include "render/camera.h"
#include "render/match_animation.h"
#include "render/view_placement.h"
#include "support/free_port.h"
#include "support/match_steps.h"
#include "support/picture.h"
#include "support/won_record.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"
#include "ui/hud_layout.h"
#include "ui/hud_lines.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
        program.emplace();
        try
        {
            program->Initialise();
        }
        catch (const CERROR& error)
        {
            GTEST_FAIL() << "start-up failed: " << error.message;
        }
        program->CreateFpsFont();
        frameTimer.frameSeconds = 0.0f;
        screen->mode = MainMenu;
    }

    void TearDown() override
    {
        if (hud != nullptr)
        {
            CloseGame();
        }
        program.reset();
        std::filesystem::remove_all(folder);
        settings = saved;
    }

    static void StartLocalGame()
    {
        settings.network.networkGame = false;
        StartGame();
        ASSERT_EQ(screen->mode, Playing);
        ASSERT_NE(hud, nullptr);
    }

    std::string folder;
    const CSettings saved = settings;
    std::optional<CProgram> program;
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

// Hosting from the main menu shows the waiting screen over it: the port,
// the addresses a joiner could use, the time waited, and a Cancel button
// that a click stops hosting with; the menu shows alone again.
TEST_F(Interface, HostingShowsTheWaitingScreenUntilCancelled)
{
    ASSERT_NE(waitingScreen, nullptr);
    const uint16_t port = FreePort();
    settings.network.networkGame = true;
    settings.network.hostGame = true;
    settings.network.port = port;
    // "Network game", then "Host a game": the menu opens on each.
    menu->ShowPage(CMenu::MainPage);
    const Picture menuAlone = RenderPicture("");
    OnKeyDown(Key::Enter, {});
    OnKeyDown(Key::Enter, {});
    ServiceConnection();
    ASSERT_EQ(netLink->state, Connecting);
    ASSERT_TRUE(NetWaiting());
    const std::vector<std::string>& lines = netStatus->waitLines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Hosting on port " + std::to_string(port) + " - waiting for a player");
    EXPECT_EQ(lines[lines.size() - 2], "Waited 0 s");
    for (const std::string& address : LocalAddresses())
    {
        EXPECT_NE(std::find(lines.begin(), lines.end(), address), lines.end()) << address;
    }
    EXPECT_EQ(console->state, Closed) << "the waiting screen, not the console";

    const Picture waiting = RenderPicture("picture-waiting.png");
    const HudRect cancel = waitingScreen->CancelButton();
    EXPECT_GT(Count(waiting, 0, 0, 800, 600, HudText), 300) << "the lines in the HUD's colour";
    EXPECT_GT(Count(waiting, cancel.left, cancel.top, cancel.right, cancel.bottom, HudText), 20)
        << "the Cancel label on its button";
    EXPECT_EQ(Count(menuAlone, 0, 0, 800, 600, HudText), 0);

    // A click beside the button does nothing; on it, hosting stops.
    OnLeftClick(cancel.left - 5, cancel.top - 5);
    EXPECT_EQ(netLink->state, Connecting);
    OnLeftClick((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
    EXPECT_EQ(netLink->state, Idle);
    EXPECT_TRUE(netStatus->waitLines.empty());
    EXPECT_EQ(screen->mode, MainMenu);
    EXPECT_EQ(CountDifferentPixels(RenderPicture(""), menuAlone), 0);
}

// The joiner's waiting screen counts its attempts out of those it makes
// before it gives up, and Esc stops it.
TEST_F(Interface, JoiningShowsItsAttemptsUntilEscape)
{
    const uint16_t port = FreePort(); // nobody listens there
    settings.network.networkGame = true;
    settings.network.hostGame = false;
    settings.SetIPAddress("127.0.0.1");
    settings.network.port = port;
    // "Network game", then "Join a game": the menu opens on each.
    menu->ShowPage(CMenu::MainPage);
    OnKeyDown(Key::Enter, {});
    OnKeyDown(Key::Enter, {});
    const std::string target = "127.0.0.1:" + std::to_string(port);
    const auto attemptLine = [&](int n)
    { return "Joining " + target + ", attempt " + std::to_string(n) + " of 30 - Esc cancels"; };
    // Each refused attempt moves the count on; the frames wait on what the
    // screen says, bounded in number.
    bool second = false;
    for (int frame = 0; frame < 100000 && !second; ++frame)
    {
        ServiceConnection();
        ASSERT_TRUE(NetWaiting());
        ASSERT_FALSE(netStatus->waitLines.empty());
        second = netStatus->waitLines[0] == attemptLine(2);
        if (!second)
        {
            ASSERT_EQ(netStatus->waitLines[0], attemptLine(1));
            usleep(1000);
        }
    }
    ASSERT_TRUE(second);
    RenderPicture("picture-joining.png");
    OnKeyDown(Key::Escape, {});
    EXPECT_EQ(netLink->state, Idle);
    EXPECT_TRUE(netStatus->waitLines.empty());
    EXPECT_EQ(*messageLog->begin(), "Connection closed");
}

TEST_F(Interface, InGameMenuShowsTheSceneUnderItsPanel)
{
    StartLocalGame();
    const Picture playing = RenderPicture("");
    screen->mode = InGameMenu;
    const Picture inMenu = RenderPicture("");
    // Outside the panel the scene and the HUD show as in play; inside it the
    // panel picture covers them.
    for (const auto& [x, y] : {std::pair{40, 300}, {760, 500}, {120, 560}, {85, 85}})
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

// The panels mirror each other about the middle, follow the width, and
// show each player's avatar in its opening.
TEST_F(Interface, HudPanelsMirrorEachOtherAndFollowTheWidth)
{
    WriteSolidTga(folder + "/red.tga", RedAvatarColour);
    WriteSolidTga(folder + "/green.tga", GreenAvatarColour);
    settings.players.avatarFiles[RedSide] = folder + "/red.tga";
    settings.players.avatarFiles[GreenSide] = folder + "/green.tga";
    StartLocalGame();
    for (const auto& [w, h] : {std::pair{800, 600}, {1024, 700}})
    {
        SCOPED_TRACE(w);
        Resize(w, h);
        const HudRect& red = hud->redPanel;
        const HudRect& green = hud->greenPanel;
        EXPECT_EQ(red.left, 10);
        EXPECT_EQ(red.top, 10);
        EXPECT_EQ(green.right, w - 10);
        EXPECT_EQ(green.left, w - red.right);
        EXPECT_EQ(green.bottom, red.bottom);
        EXPECT_EQ((red.right - red.left), 2 * (red.bottom - red.top)); // the pictures' shape
        EXPECT_EQ(hud->greenAvatar.left, w - hud->redAvatar.right);
    }
    Resize(800, 600);
    const Picture picture = RenderPicture("");
    const HudRect& ra = hud->redAvatar;
    const HudRect& ga = hud->greenAvatar;
    EXPECT_TRUE(
        Near(picture.At((ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2), RedAvatarColour, 8));
    // The panel of the side not to move is dimmed, the avatar's colour darker.
    const uint8_t* green = picture.At((ga.left + ga.right) / 2, (ga.top + ga.bottom) / 2);
    EXPECT_LT(green[0], GreenAvatarColour.r - 30);
    EXPECT_GT(green[0], GreenAvatarColour.g);
}

// Which lines show: the turn line naming the player to move, the status
// lines, and the winner band alone once there is a winner.
TEST_F(Interface, HudShowsTheLinesOfTheMatchState)
{
    struct Case
    {
        const char* name;
        int side;
        int winner;
        bool selected;
        bool turnLine, statusLine, winnerBand;
    };
    const Case cases[] = {
        {"red to move", RedSide, NoWinner, false, true, true, false},
        {"red moving", RedSide, NoWinner, true, true, true, false},
        {"green moving", GreenSide, NoWinner, true, true, true, false},
        {"red has won", RedSide, RedSide, true, false, false, true},
        {"green has won", GreenSide, GreenSide, false, false, false, true},
    };
    StartLocalGame();
    const HudRect turn = hud->layout.turnArea;
    const HudRect status = hud->layout.statusArea;
    const HudRect band = hud->winnerBand;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMatch match = CMatch::Starting(c.side);
        if (c.selected)
        {
            CMoveState move;
            move.selected = 3;
            move.movesLeft = 4;
            match.SetMove(move);
        }
        match.SetWinner(c.winner);
        matchSession->Replace(match);
        const bool redMoving = c.selected && c.winner == NoWinner && c.side == RedSide;
        const Picture picture = RenderPicture(redMoving ? "picture-hud.png" : "");
        EXPECT_EQ(Count(picture, turn.left, turn.top, turn.right, turn.bottom, HudText) > 0,
                  c.turnLine);
        EXPECT_EQ(Count(picture, status.left, status.top, status.right, status.bottom, HudText) > 0,
                  c.statusLine);
        EXPECT_EQ(Count(picture, 0, band.top, 800, band.bottom, HudText) > 200, c.winnerBand);
    }
    matchSession->Replace(CMatch::Starting(RedSide));
}

TEST_F(Interface, ThePanelOfASideTheComputerPlaysShowsItsStrength)
{
    StartLocalGame();
    const HudRect red = hud->redPanel;
    const HudRect green = hud->greenPanel;
    const auto textIn = [](const Picture& picture, const HudRect& r)
    { return Count(picture, r.left, r.top, r.right, r.bottom, HudText); };
    const Picture people = RenderPicture("");
    matchSession->Begin(CMatch::Starting(RedSide), Person, ComputerHard, true, true);
    const Picture computer = RenderPicture("picture-hud-computer.png");
    // Green's panel gains the line "Hard" under the name; red's is as it was.
    EXPECT_GT(textIn(computer, green), textIn(people, green) + 40);
    EXPECT_EQ(textIn(computer, red), textIn(people, red));
    matchSession->Begin(CMatch::Starting(RedSide), Person, Person, true, true);
}

TEST_F(Interface, HudShowsTheConnectionsLineFirstAmongTheStatusLines)
{
    StartLocalGame();
    const HudRect area = hud->layout.statusArea;
    const auto textIn = [&](const char* file)
    {
        const Picture picture = RenderPicture(file);
        return Count(picture, area.left, area.top, area.right, area.bottom, HudText);
    };
    netStatus->notice.clear();
    const int without = textIn("");
    netStatus->notice = "Connection lost, waiting 60 s for Bob to come back";
    EXPECT_EQ(HudStatusLines().front(), netStatus->notice);
    EXPECT_GT(textIn("picture-notice.png"), without + 50);
    netStatus->notice.clear();
}

// The winner line is centred by its measured width on its band, with the
// two choices under it.
TEST_F(Interface, WinnerLineIsCentredOnItsBandWithTheTwoChoices)
{
    settings.players.playerNames[RedSide] = "Brunhilde";
    StartLocalGame();
    ReplaceMatch([](CMatch& match) { match.SetWinner(RedSide); });
    const Picture picture = RenderPicture("picture-winner.png");
    ReplaceMatch([](CMatch& match) { match.SetWinner(NoWinner); });
    const HudRect& band = hud->winnerBand;
    const HudRect& play = hud->playAgainButton;
    const HudRect& menuButton = hud->mainMenuButton;
    EXPECT_LT(band.top, 300);
    EXPECT_GT(band.bottom, 300);
    for (const HudRect* button : {&play, &menuButton})
    {
        EXPECT_GE(button->top, band.top);
        EXPECT_LE(button->bottom, band.bottom);
    }
    EXPECT_LT(play.right, menuButton.left);
    int left = 800;
    int right = -1;
    for (int y = band.top; y < play.top; ++y)
    {
        for (int x = 0; x < 800; ++x)
        {
            if (Near(picture.At(x, y), HudText, 0))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, 400.0, 4.0);
    // The band backs the text: outside the glyphs it is dark.
    const uint8_t* backing = picture.At(20, (band.top + play.top) / 2);
    EXPECT_LT(backing[0] + backing[1] + backing[2], 150);
}

// Every square of the board, and the pieces that can stand on it, as seen
// through the window's perspective from the camera behind either side: no
// rectangle of the HUD may cover any of it at any of these window sizes.
TEST_F(Interface, HudNeverCoversASquareOfTheBoard)
{
    settings.players.playerNames[RedSide] = "Brunhilde with a long name";
    StartLocalGame();
    ASSERT_EQ(SelectPiece(3), StepAllowed);
    for (const auto& [w, h] :
         {std::pair{640, 480}, {800, 600}, {1024, 768}, {800, 1000}, {1280, 600}, {1920, 1080}})
    {
        Resize(w, h);
        // The names and counts lie inside the panels, the status lines in
        // their area.
        const std::vector<HudRect> covered = {hud->redPanel, hud->greenPanel, hud->layout.turnArea,
                                              hud->layout.statusArea};
        for (int side : {RedSide, GreenSide})
        {
            // The window's own projection, as Resize made it.
            PlaceViewForSide(side);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            camera->Apply();
            GLdouble model[16];
            GLdouble projection[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, model);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            const GLint viewport[4] = {0, 0, w, h};
            for (int square = 0; square < BoardSquares; ++square)
            {
                const double cx = -19.25 + 5.5 * (square / 9);
                const double cz = 22.0 - 5.5 * (square % 9);
                std::vector<ScreenPoint> corners;
                for (double dx : {-2.75, 2.75})
                {
                    for (double y : {2.5, 8.0}) // the square and a die's top on it
                    {
                        for (double dz : {-2.75, 2.75})
                        {
                            GLdouble wx = 0, wy = 0, wz = 0;
                            gluProject(cx + dx, y, cz + dz, model, projection, viewport, &wx, &wy,
                                       &wz);
                            corners.push_back({static_cast<float>(wx), static_cast<float>(h - wy)});
                        }
                    }
                }
                const std::vector<ScreenPoint> outline = ConvexHull(corners);
                for (const HudRect& r : covered)
                {
                    EXPECT_FALSE(Overlaps(r, outline))
                        << w << "x" << h << " side " << side << " square " << square << " rect "
                        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
                }
            }
        }
    }
}

TEST_F(Interface, AHudPictureThatFailsToLoadClosesTheGameWithTheLogInView)
{
    settings.players.avatarFiles[GreenSide] = folder + "/missing.tga";
    StartGame();
    EXPECT_EQ(hud, nullptr);
    EXPECT_EQ(screen->mode, MainMenu);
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

// A chat line arriving during a match shows in the chat panel, in the place
// the HUD keeps for it beside the board, with its unread mark; it fades
// away, the mark stays until Insert opens the input line there. At every
// window size the panel keeps to its place. Writes picture-chat.png.
TEST_F(Interface, ChatLinesShowInTheirPanelBesideTheBoard)
{
    settings.network.networkGame = false;
    StartLocalGame();
    settings.network.networkGame = true; // Insert opens the chat box only in a network game
    netStatus->chatLines.AddLine("[Bob] good luck, and mind your key");
    chatBox->NoteArrival();
    for (const auto& [w, h] :
         {std::pair{800, 600}, {1024, 768}, {800, 1000}, {1280, 600}, {1920, 1080}, {800, 600}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        const HudRect& area = hud->layout.chatArea;
        EXPECT_EQ((std::vector<int>{chatBox->left, chatBox->top, chatBox->left + chatBox->width,
                                    chatBox->top + chatBox->height}),
                  (std::vector<int>{area.left, area.top, area.right, area.bottom}));
    }
    EXPECT_EQ(chatBox->state, Closed);
    const HudRect area = hud->layout.chatArea;
    const Picture picture = RenderPicture("picture-chat.png");
    const Colour chatText = {30, 230, 30};
    const int inside = Count(picture, area.left, area.top, area.right, area.bottom, chatText);
    EXPECT_GT(inside, 20);
    // The panel's text lies in its area only; the HUD panels' names and
    // counts are drawn in the same green.
    const auto inPanel = [&](const HudRect& r)
    { return Count(picture, r.left, r.top, r.right, r.bottom, chatText); };
    EXPECT_EQ(Count(picture, 0, 0, 800, 600, chatText),
              inside + inPanel(hud->redPanel) + inPanel(hud->greenPanel));
    EXPECT_EQ(CConsole::UnreadText(2), "2 new: Insert");
    EXPECT_EQ(chatBox->unread, 1);

    // Past its time the line has faded; the mark stays.
    frameTimer.frameSeconds = CConsole::ArrivalShowSeconds;
    RenderPicture("");
    frameTimer.frameSeconds = 0.0f;
    EXPECT_FALSE(chatBox->arrivalSecondsLeft > 0.0f);
    EXPECT_TRUE(chatBox->ShowsWhileClosed());
    const Picture faded = RenderPicture("picture-chat-unread.png");
    const int mark = Count(faded, area.left, area.top, area.right, area.bottom, chatText);
    EXPECT_GT(mark, 20);
    EXPECT_NE(mark, inside);

    // Insert opens the input line in the same place and clears the mark.
    SysMessage insert;
    insert.type = SysMessageType::KeyDown;
    insert.a = Key::Insert;
    MainWndProc(insert);
    EXPECT_EQ(chatBox->state, Open);
    EXPECT_EQ(chatBox->unread, 0);
    EXPECT_EQ(chatBox->left, area.left);
    EXPECT_EQ(chatBox->top, area.top);
    MainWndProc(insert);
    EXPECT_EQ(chatBox->state, Closed);
    netStatus->chatLines = CLog{};
}

// The move list beside the board during a match, and a replay with its
// buttons under the board and the list following it, drawn with the
// program's own art, and the in-game menu's row for the list. Writes
// picture-move-list.png, picture-menu-move-list.png and picture-replay.png.
TEST_F(Interface, MoveListAndReplayButtonsShowOffTheBoard)
{
    const CMatchRecord record = WonRecord(28);
    StartLocalGame();
    const std::vector<CRecordedMove> some(record.moves.begin(), record.moves.begin() + 9);
    ASSERT_TRUE(matchSession->BeginAfter(record.firstSide, some, Person, Person, true, true));
    matchAnimation->Update(0.0f, *matchSession);
    moveListShown = true;
    const HudRect list = hud->layout.moveListArea;
    const Colour lit = {190, 90, 20};
    const Picture playing = RenderPicture("picture-move-list.png");
    EXPECT_GT(Count(playing, list.left, list.top, list.right, list.bottom, HudText), 100);
    EXPECT_GT(Count(playing, list.left, list.top, list.right, list.bottom, lit), 50);

    // The in-game menu's row above its panel names the list.
    screen->mode = InGameMenu;
    menu->Select(CMenu::ResumeEntry);
    const Picture inMenu = RenderPicture("picture-menu-move-list.png");
    const Colour label = {255, 236, 170};
    const int32_t rowTop = 150 + CMenu::ResumeArrowTop;
    EXPECT_GT(Count(inMenu, 0, rowTop - 10, 800, rowTop + 40, label), 100);
    // Its band ends above the panel, whose frame shows no label there.
    EXPECT_EQ(Count(inMenu, 0, 150, 800, 152, label), 0);
    EXPECT_EQ(menu->RowLabel(), "Hide the move list (L)");
    screen->mode = Playing;

    ASSERT_TRUE(StartReplay(record));
    ASSERT_NE(hud, nullptr);
    for (int n = 0; n < 6; ++n)
    {
        ASSERT_TRUE(ReplayForward());
        while (ReplayBusy() || matchSession->Rolling())
        {
            ServiceReplay(0.0f);
            matchAnimation->Update(0.25f, *matchSession);
        }
    }
    matchAnimation->Update(1.0f, *matchSession);
    const Picture replaying = RenderPicture("picture-replay.png");
    EXPECT_EQ(matchSession->Match(), replayState.replay.Position(6));
    for (const HudRect& button : hud->layout.replayButtons)
    {
        EXPECT_GT(Count(replaying, button.left, button.top, button.right, button.bottom, HudText),
                  20);
    }
    EXPECT_GT(Count(replaying, list.left, list.top, list.right, list.bottom, lit), 50);
}
