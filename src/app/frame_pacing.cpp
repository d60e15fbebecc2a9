#include "app/frame_pacing.h"

#include "ai/computer_player.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "platform/sys_events.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece_feedback.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"

#include <algorithm>

namespace
{
// What a frame shows, beyond motion: equal states draw the same picture.
struct ShownState
{
    bool valid = false;
    uint32_t events = 0;
    PickName board[BoardSquares] = {};
    int32_t mode = 0;
    int32_t currentPlayer = 0;
    int32_t winner = 0;
    int32_t netState = 0;
    const void* selected[2] = {};
    int32_t movesLeft[2] = {};
    int32_t stepCount[2] = {};
    bool thinking[2] = {}; // the HUD's "thinking..." for a computer's side
    float light[4] = {};
    float eye[3] = {};
    float target[3] = {};
    int32_t shaderMode = 0;
    bool shadows = false;
    bool reflections = false;
    bool showMoves = false;
    int32_t width = 0;
    int32_t height = 0;
    const void* newestLogLine = nullptr;
    const void* newestChatLine = nullptr;
    bool noticeShown = false;
    int32_t consoleState = 0;
    int32_t chatBoxState = 0;
    bool operator==(const ShownState&) const = default;
};

ShownState lastShown;

const void* Newest(const CLog* log)
{
    return log != nullptr && log->Count() > 0 ? &*log->begin() : nullptr;
}

void ShowSides(ShownState& s)
{
    for (int side = 0; side < 2; ++side)
    {
        s.selected[side] = players[side].selected;
        s.movesLeft[side] = players[side].movesLeft;
        s.stepCount[side] = players[side].stepCount;
        s.thinking[side] = ComputerThinking(side);
    }
}

void ShowView(ShownState& s)
{
    std::copy(lightPosition, lightPosition + 4, s.light);
    if (camera != nullptr)
    {
        s.eye[0] = camera->eye.x;
        s.eye[1] = camera->eye.y;
        s.eye[2] = camera->eye.z;
        s.target[0] = camera->target.x;
        s.target[1] = camera->target.y;
        s.target[2] = camera->target.z;
    }
    if (mainWindow != nullptr)
    {
        s.width = mainWindow->width;
        s.height = mainWindow->height;
    }
}

ShownState Shown()
{
    ShownState s;
    s.valid = true;
    s.events = SysEventCount();
    std::copy(game.board, game.board + BoardSquares, s.board);
    s.mode = game.mode;
    s.currentPlayer = game.currentPlayer;
    s.winner = game.winner;
    s.netState = game.netState;
    ShowSides(s);
    ShowView(s);
    s.shaderMode = settings.shaderMode;
    s.shadows = settings.shadows;
    s.reflections = settings.reflections;
    s.showMoves = settings.showMoves;
    s.newestLogLine = Newest(messageLog);
    s.newestChatLine = Newest(&game.chatLines);
    s.noticeShown = feedback.noticeLeft > 0.0f;
    s.consoleState = console != nullptr ? console->state : Closed;
    s.chatBoxState = chatBox != nullptr ? chatBox->state : Closed;
    return s;
}

bool Sliding(const CConsole* panel)
{
    return panel != nullptr && (panel->state == Opening || panel->state == Closing);
}

bool PieceRolling()
{
    for (const CPlayer& side : players)
    {
        for (const CPiece& piece : side.pieces)
        {
            if (piece.rollDir != NoStep)
            {
                return true;
            }
        }
    }
    return false;
}

bool Moving()
{
    // A taken piece sinks in a network game too, where no board turn follows.
    return showFps || game.boardTurning || PieceRolling() || PiecesAnimating() ||
           Sliding(console) || Sliding(chatBox) || feedback.flashLeft > 0.0f;
}

// The menu arrow swings in both menus; the selector drifts on a selected
// piece in play.
bool AmbientMotion()
{
    if (game.mode != Playing)
    {
        return true;
    }
    return (game.currentPlayer == RedSide || game.currentPlayer == GreenSide) &&
           players[game.currentPlayer].selected != nullptr;
}
} // namespace

FrameKind NextFrame(double secondsSinceFrame)
{
    const ShownState now = Shown();
    FrameKind kind = NoFrame;
    if (Moving() || !(now == lastShown))
    {
        kind = ChangedFrame;
    }
    else if (AmbientMotion() && secondsSinceFrame >= 1.0 / AmbientFramesPerSecond)
    {
        kind = AmbientFrame;
    }
    if (kind != NoFrame)
    {
        lastShown = now;
    }
    return kind;
}

void InvalidateFrame()
{
    lastShown = ShownState();
}
