// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_pacing.h"

#include "ai/computer_player.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "net/link_state.h"
#include "platform/sys_events.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/move_marks.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"
#include "ui/menu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// What a frame shows, beyond motion: equal states draw the same picture.
struct ShownState
{
    bool valid = false;
    uint32_t events = 0;
    CMatch match; // the board, the turn, the winner, the move under way
    // Where the animation stands: the pass whose update ends a roll, a
    // sinking or the board's turn has nothing moving any more, and still
    // draws the end.
    CPieceRoll roll;
    CBoardTurn board;
    float sinks[2][PiecesPerSide] = {};
    bool takenShown[2][PiecesPerSide] = {};
    int32_t mode = 0;
    int32_t netState = 0;
    bool thinking[2] = {}; // the HUD's "thinking..." for a computer's side
    std::string hudText;   // the names, whose turn it is, the status lines
    const void* hud = nullptr;
    bool matchPaused = false;
    float light[4] = {};
    float eye[3] = {};
    float target[3] = {};
    int32_t shaderMode = 0;
    bool shadows = false;
    bool reflections = false;
    int32_t renderScale = 0;
    bool showMoves = false;
    bool showThreats = false;
    bool threatFlashLit = false; // the open key's flashing mark
    int32_t width = 0;
    int32_t height = 0;
    const void* newestLogLine = nullptr;
    const void* newestChatLine = nullptr;
    std::vector<std::string> waitLines; // the waiting screen's
    bool noticeShown = false;
    int32_t consoleState = 0;
    int32_t chatBoxState = 0;
    int32_t chatUnread = 0;
    bool moveList = false;      // the move list shown
    bool replayPlaying = false; // a replay's play button and pace
    int32_t replayPace = 0;
    bool operator==(const ShownState&) const = default;
};

// What the last changed frame showed, and how long the picture has stayed
// the same since, in seconds of passes.
struct PacingState
{
    ShownState lastShown;
    double quietSeconds = 0.0;
};

PacingState pacing;

const void* Newest(const CLog* log)
{
    return log != nullptr && log->Count() > 0 ? &*log->begin() : nullptr;
}

void ShowSides(ShownState& s)
{
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        s.thinking[side] = ComputerThinking(side);
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            s.sinks[side][index] = matchAnimation->Sink(side, index);
            s.takenShown[side][index] = matchAnimation->TakenPieceShows(side, index);
        }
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

// Everything the HUD writes, in one string: a network notice or its
// countdown, a name the peer sent, "thinking..." or a notice changes it.
std::string HudText()
{
    std::string text;
    for (const int side : {RedSide, GreenSide})
    {
        text += settings.GetPlayerName(side);
        text += ' ';
        text += CHud::StrengthText(side);
        text += '\n';
    }
    text += CHud::TurnText();
    text += '\n';
    text += CHud::TurnNote();
    text += '\n';
    text += std::to_string(DemonstrationSecondsLeft());
    for (const std::string& line : HudStatusLines())
    {
        text += '\n';
        text += line;
    }
    return text;
}

ShownState Shown()
{
    ShownState s;
    s.valid = true;
    s.events = SysEventCount();
    s.match = matchSession->Match();
    s.roll = matchAnimation->Roll();
    s.board = matchAnimation->Board();
    s.mode = screen->mode;
    s.netState = netLink->state;
    ShowSides(s);
    ShowView(s);
    s.hudText = HudText();
    s.hud = hud.get();
    s.matchPaused = matchSession->Paused();
    s.shaderMode = settings.graphics.shaderMode;
    s.shadows = settings.graphics.shadows;
    s.reflections = settings.graphics.reflections;
    s.renderScale = settings.graphics.renderScale;
    s.showMoves = settings.graphics.showMoves;
    s.showThreats = settings.graphics.showThreats;
    s.threatFlashLit = screen->mode == Playing && ShownThreats(*matchSession).keyOpen &&
                       ThreatFlashLit(frameTimer.now);
    s.newestLogLine = Newest(messageLog);
    s.newestChatLine = Newest(&netStatus->chatLines);
    s.waitLines = netStatus->waitLines;
    s.moveList = moveListShown;
    s.replayPlaying = replayState.playing;
    s.replayPace = replayState.pace;
    s.noticeShown = feedback.noticeLeft > 0.0f;
    s.consoleState = console != nullptr ? console->state : Closed;
    s.chatBoxState = chatBox != nullptr ? chatBox->state : Closed;
    s.chatUnread = chatBox != nullptr ? chatBox->unread : 0;
    return s;
}

bool Sliding(const CConsole* panel)
{
    return panel != nullptr && (panel->state == Opening || panel->state == Closing);
}

bool Moving()
{
    // A roll the session waits for moves even before the animation has taken
    // its step; a taken piece sinks in a network game too, where no board
    // turn follows.
    return showFps || matchSession->Rolling() || matchAnimation->InMotion() || Sliding(console) ||
           Sliding(chatBox) || (chatBox != nullptr && chatBox->arrivalSecondsLeft > 0.0f) ||
           feedback.flashLeft > 0.0f;
}

enum class Ambient
{
    None,
    MenuArrow,     // in both menus
    SelectorDrift, // on a selected piece in play
};

Ambient AmbientMotion()
{
    if (screen->mode != Playing)
    {
        return Ambient::MenuArrow;
    }
    return matchSession->Match().Move().selected >= 0 ? Ambient::SelectorDrift : Ambient::None;
}

double AmbientPeriod(Ambient motion)
{
    return 1.0 /
           (motion == Ambient::MenuArrow ? MenuArrowFramesPerSecond : SelectorDriftFramesPerSecond);
}

// The arrow is where it started, on its way back to its left bound or past
// it (the bounce's next step turns it there).
bool ArrowHome()
{
    return arrowDirection < 0 && arrowOffset <= 0.0f;
}

// Whether the ambient motion still goes on: for AmbientRestSeconds after the
// picture last changed, and for the arrow until it has swung back home, so
// that a menu left alone rests with its arrow where it starts.
bool AmbientAwake(Ambient motion)
{
    if (motion == Ambient::None)
    {
        return false;
    }
    return pacing.quietSeconds < AmbientRestSeconds ||
           (motion == Ambient::MenuArrow && !ArrowHome());
}

// Work that goes on only in the loop's passes, not on window-system events:
// the connection (connecting, the peer's messages, the keep-alive, a
// countdown, a notice's time), the computer's play and a replay's.
bool ServiceUnderWay()
{
    const bool connection =
        settings.network.networkGame && (netLink->state != Idle || !netStatus->notice.empty());
    return connection || ComputerPlayerBusy() || ReplayBusy();
}
} // namespace

FrameKind NextFrame(double passSeconds, double secondsSinceFrame)
{
    const ShownState now = Shown();
    if (Moving() || !(now == pacing.lastShown))
    {
        pacing.lastShown = now;
        pacing.quietSeconds = 0.0;
        return ChangedFrame;
    }
    pacing.quietSeconds += passSeconds;
    const Ambient motion = AmbientMotion();
    if (AmbientAwake(motion) && secondsSinceFrame >= AmbientPeriod(motion))
    {
        return AmbientFrame;
    }
    return NoFrame;
}

int IdleWaitMilliseconds(double secondsSinceFrame)
{
    double seconds =
        (ServiceUnderWay() ? ServiceWaitMilliseconds : MaxIdleWaitMilliseconds) / 1000.0;
    const Ambient motion = AmbientMotion();
    if (AmbientAwake(motion))
    {
        seconds = std::min(seconds, AmbientPeriod(motion) - secondsSinceFrame);
    }
    if (feedback.noticeLeft > 0.0f)
    {
        seconds = std::min(seconds, static_cast<double>(feedback.noticeLeft));
    }
    return std::max(0, static_cast<int>(std::ceil(seconds * 1000.0)));
}

void InvalidateFrame()
{
    pacing.lastShown = ShownState();
}
