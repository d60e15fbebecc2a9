// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame.h"

#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/move_marks.h"
#include "render/piece_draw.h"
#include "render/piece_feedback.h"
#include "render/placed_model.h"
#include "render/program_light.h"
#include "render/reflections.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "render/shadow_reach.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/frame_rate.h"
#include "ui/how_to_play.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr GLfloat LightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat LightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat LightSpecular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
constexpr GLfloat FixedFunctionMaterial[4] = {0.8f, 0.8f, 0.8f, 1.0f};

void LookThroughCamera()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->Apply();
}

// The main pass's pieces without their selector, nearest the eye first, so
// that a nearer die's depth is there before the dice behind it are shaded;
// the order only saves work, the depth test gives the same picture in any.
void DrawPiecesFrontToBack(const CShownMatch& shown)
{
    constexpr int Count = 2 * PiecesPerSide;
    struct Entry
    {
        int side;
        int index;
        float distance;
    };
    std::array<Entry, Count> order{};
    // The eye in board coordinates: the board turns by its angle about y.
    const Vec3 eye = camera != nullptr ? camera->eye : Vec3{};
    const float radians = shown.animation.BoardAngle() * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float eyeX = eye.x * c - eye.z * s;
    const float eyeZ = eye.x * s + eye.z * c;
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            const Vec3 centre = PoseOf(shown, side, i).centre;
            const float dx = centre.x - eyeX;
            const float dy = centre.y - eye.y;
            const float dz = centre.z - eyeZ;
            order[side * PiecesPerSide + i] = {side, i, dx * dx + dy * dy + dz * dz};
        }
    }
    std::sort(order.begin(), order.end(),
              [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    for (const Entry& entry : order)
    {
        DrawPiece(shown, entry.side, entry.index, false);
    }
}

// Picking: only the pieces, each under its name, in the board's rest angle
// (picking is refused while the board turns).
void DrawSelectionPass(const CShownMatch& shown)
{
    glRotatef(static_cast<GLfloat>(shown.animation.Board().restAngle), 0.0f, 1.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    DrawPieces(shown);
    glDisable(GL_DEPTH_TEST);
}

// The light is given while the model-view holds the camera's view only, so it
// stays put in the world while the board turns. Colour material stays off:
// every surface takes the one material, modulated by its texture.
void SetUpFixedFunctionLight()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, LightDiffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, LightAmbient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, LightSpecular);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, FixedFunctionMaterial);
}

// The opaque scene, turned about the vertical axis by the board's angle,
// nearest first so that hidden pixels fail the depth test before they are
// shaded: the pieces, the board top (with reflections on, the reflection
// pass draws it with the pieces' mirror images on it), then the board with
// the table under it, most of which the board top hides (the table and the
// board top where no shadow reaches without the shadow filter,
// render/shadow_reach.h). Where two surfaces meet at the same depth (a die's
// foot on the board top, the board top's edge on the frame), the one drawn
// later used to win: GL_LESS for the surfaces drawn after the pieces keeps
// it so.
void DrawOpaqueScene(const CShownMatch& shown)
{
    glPushMatrix();
    glRotatef(shown.animation.BoardAngle(), 0.0f, 1.0f, 0.0f);
    DrawPiecesFrontToBack(shown);
    glDepthFunc(GL_LESS);
    if (settings.graphics.reflections)
    {
        RenderReflections(shown);
    }
    else
    {
        DrawBoardTop(shown);
    }
    DrawBoardModel(shown);
    glDepthFunc(GL_LEQUAL);
    glPopMatrix();
}

// What adds to the finished scene behind it, drawn after the sky: the
// selector's glow and the refusal flash, turned with the board.
void DrawGlows(const CShownMatch& shown)
{
    glPushMatrix();
    glRotatef(shown.animation.BoardAngle(), 0.0f, 1.0f, 0.0f);
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < PiecesPerSide; ++i)
        {
            DrawSelectorGlow(shown, side, i);
        }
    }
    DrawRefusalFlash(shown, feedback.FlashStrength());
    glPopMatrix();
}

// Leaves the state that the environment box, the glows and the overlay rely
// on: no lighting, no program, nothing on texture unit 2, unit 0 active.
// Lighting is switched off whenever the fixed-function light was set up,
// whatever the shadow setting, and unit 2 is emptied whenever a program lit
// the scene, whether or not shadows were on: the program binds the shadow
// map there every frame, and left enabled it would tint what is drawn
// without a program.
void CleanUpLighting()
{
    if (!ProgramModeReady())
    {
        glDisable(GL_LIGHTING);
        return;
    }
    shaderProgram->StopUsing();
    glext::glActiveTextureARB(GL_TEXTURE2_ARB);
    glDisable(GL_TEXTURE_2D);
    glext::glActiveTextureARB(GL_TEXTURE0_ARB);
}

// The scene in render mode, into the kept scene image where there is one,
// as the animation's step before the frame left it: every pass draws that
// moment. The program variant for the shadow setting is chosen first; the
// shadow depth pass follows when a program lights the scene with shadows on
// and the map is out of date (it draws in the back buffer, before the
// image's clear). What the image lacks is then drawn: the opaque scene lit;
// the environment box unlit at the far plane, so it fills only the pixels
// nothing covers; the glows over everything behind them; in play the move
// marks.
void DrawScene(const CShownMatch& shown)
{
    SelectShaderVariant();
    if (ProgramModeReady() && settings.graphics.shadows)
    {
        RenderShadowMapWhenChanged(shown);
    }
    if (BeginSceneImage(shown) != SceneRedraw::Nothing)
    {
        // The stencil goes with the depth: every pass leaves it zero (the
        // reflection pass clears its marks), so this changes no value, but
        // the GL fills depth and stencil together rather than the depth
        // round the stencil bits of every pixel.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        LookThroughCamera();
        glEnable(GL_DEPTH_TEST);
        if (ProgramModeReady())
        {
            SetUpProgramLight();
        }
        else
        {
            SetUpFixedFunctionLight();
        }
        DrawOpaqueScene(shown);
        CleanUpLighting();
        if (environmentBox != nullptr)
        {
            environmentBox->Draw();
        }
        DrawGlows(shown);
        // The marks lie over the finished scene, outside any shader program.
        if (screen->mode == Playing)
        {
            DrawThreatMarks(shown);
            DrawSuggestionMarks(shown);
            DrawMoveMarks(shown);
            DrawFocusRing(shown);
        }
    }
    EndSceneImage();
}

// The interface over the scene, by mode, then the panels and the frame rate.
void DrawInterface()
{
    switch (screen->mode)
    {
    case Playing:
        if (hud != nullptr)
        {
            hud->Draw();
        }
        break;
    case MainMenu:
        if (howToPlay.open)
        {
            DrawHowToPlay(mainWindow->width, mainWindow->height);
        }
        else if (menu != nullptr)
        {
            menu->Draw();
        }
        // A network game being set up shows its waiting screen over it.
        if (waitingScreen != nullptr && !netStatus->waitLines.empty())
        {
            waitingScreen->Draw(netStatus->waitLines);
        }
        break;
    case InGameMenu:
        if (hud != nullptr)
        {
            hud->Draw();
        }
        if (menu != nullptr)
        {
            menu->Draw();
        }
        break;
    }
    if (console != nullptr && console->state != Closed)
    {
        console->Draw();
    }
    if (chatBox != nullptr && (chatBox->state != Closed || chatBox->ShowsWhileClosed()))
    {
        chatBox->Draw();
    }
    if (showFps)
    {
        DrawFrameRate();
    }
}

// Window pixels, origin at the top left, y downwards, no depth test. The
// interface draws here by mode (HUD in play, the menu in the menus, both in
// the in-game menu), then the console and the chat box when they are not
// closed, then the frame-rate text.
void DrawOverlay()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, mainWindow->width, mainWindow->height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);

    DrawInterface();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
} // namespace

void RenderFrame(const CMatchSession& session, const CMatchAnimation& animation)
{
    const CShownMatch shown{session, animation};
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode == GL_SELECT)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LookThroughCamera();
        DrawSelectionPass(shown);
        return;
    }
    // The main menu draws no board, but its "How to play" pages do.
    if (screen->mode != MainMenu || howToPlay.open)
    {
        DrawScene(shown);
    }
    else
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LookThroughCamera();
        CleanUpLighting();
        // The next game's scene starts with new models: nothing kept holds.
        InvalidateSceneCache();
    }
    DrawOverlay();
}

void RenderFrame()
{
    RenderFrame(*matchSession, *matchAnimation);
}
