// SPDX-License-Identifier: GPL-3.0-or-later
// The program's long-lived objects, owned by one value made in the entry
// point: built in their fixed order, destroyed in the reverse order while
// the window's GL context still lives. The layers reach them through their
// non-owning names (`messageLog`, `mainWindow`, `camera`, `console`,
// `chatBox`, `menu`, `waitingScreen`, `shaderProgram`, `fpsFont`), which an
// owner here points at what it built and puts back to null before the
// object goes; nothing behind those names is deleted through them.
#pragma once

#include "app/entry.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "net/link_state.h"
#include "render/match_animation.h"

#include <memory>
#include <optional>

class CBitmapFont;
class CCamera;
class CConsole;
class CGLWindow;
class CMenu;
class CShaderProgram;
class CWaitingScreen;

// The run's state as values: the match session (the match, who plays each
// side, the outbox), the screen shown, the match's animation, the
// connection's link (state, the other side's queued moves, the move counts)
// and what the connection has to show (chat lines, notices). Resetting for a
// test or a new run assigns fresh values (ResetProgramState).
struct CRunState
{
    CMatchSession matchSession;
    CScreenState screen;
    CMatchAnimation matchAnimation;
    CLinkState netLink;
    CNetStatus netStatus;
};

// Owns a run's state and binds the names `matchSession`, `screen`,
// `matchAnimation`, `netLink` and `netStatus` to it for its lifetime; the
// binding it replaced comes back when it goes (a test's program made inside
// the test process's own run).
class CRunScope
{
  public:
    CRunScope();
    ~CRunScope();
    CRunScope(const CRunScope&) = delete;
    CRunScope& operator=(const CRunScope&) = delete;

  private:
    struct Bound
    {
        CMatchSession* matchSession;
        CScreenState* screen;
        CMatchAnimation* matchAnimation;
        CLinkState* netLink;
        CNetStatus* netStatus;
    };
    static Bound Current();
    static void Bind(const Bound& bound);

    CRunState state;
    Bound previous;
};

// What start-up builds on a window, steps 3 to 9: the GL extensions, the
// camera, the console on the message log, the chat box on the chat log, the
// menu with its pictures and the waiting screen, the cursor at the window's
// centre, the shader-program holder; and later the frame-rate font. Needs
// the message log and the main window bound, with its GL context current.
class CProgramObjects
{
  public:
    // Throws CERROR (a panel's font, the menu's pictures).
    CProgramObjects();
    // ReleaseProgramObjects (a running game's models and displays, the
    // shader programs), then the objects in the reverse order of building;
    // the window's context must still be current.
    ~CProgramObjects();
    CProgramObjects(const CProgramObjects&) = delete;
    CProgramObjects& operator=(const CProgramObjects&) = delete;

    // The frame-rate font; when it cannot be made `fpsFont` stays null and
    // the frame draws no frame rate.
    void CreateFpsFont();

  private:
    std::unique_ptr<CCamera> ownedCamera;
    std::unique_ptr<CConsole> ownedConsole;
    std::unique_ptr<CConsole> ownedChatBox;
    std::unique_ptr<CMenu> ownedMenu;
    std::unique_ptr<CWaitingScreen> ownedWaitingScreen;
    std::unique_ptr<CShaderProgram> ownedShaderProgram;
    std::unique_ptr<CBitmapFont> ownedFpsFont;
};

// The whole run's objects: the run's state first, then the message log, the
// main window with its GL context, what is built on it, and the frame loop.
class CProgram
{
  public:
    // The message log, bound as `messageLog`.
    CProgram();
    // The computer players and the sound stopped, the log emptied and
    // unbound, the objects on the window, then the window.
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // Start-up steps 2 to 9: the window from the settings, its icon, and the
    // objects on it. Throws CERROR; what was built before the failure is
    // still released by the destructor.
    void Initialise();

    // See CProgramObjects::CreateFpsFont; nothing without the objects.
    void CreateFpsFont();

    // The frame loop.
    CFrameLoop& Loop() { return loop; }

  private:
    CRunScope run;
    CLog log;
    std::unique_ptr<CGLWindow> window;
    std::optional<CProgramObjects> objects;
    CFrameLoop loop;
};
