// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/piece_feedback.h"

#include "audio/sound_player.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/piece_draw.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
constexpr float FlashAlpha = 0.6f;

bool IsOnBoard(SquareIndex s)
{
    return s >= 0 && s < BoardSquares;
}

// The piece of the other side that took `taken`: one at rest on its square
// (`arrived`) or rolling onto it. Null when there is none.
const CPiece* Attacker(const CPiece& taken, bool arrived)
{
    const int takenSide = taken.pickName >= GreenPickBase ? GreenSide : RedSide;
    for (const CPiece& other : players[1 - takenSide].pieces)
    {
        // The board names the attacker on the square it takes from the
        // moment the step is accepted.
        if (other.captured || other.pickName == EmptySquare || !IsOnBoard(taken.square) ||
            game.board[taken.square] != other.pickName)
        {
            continue;
        }
        const bool atRest = other.rollDir == NoStep;
        const SquareIndex reaching =
            atRest ? other.square : other.square + SquareOffset(other.rollDir);
        if (atRest == arrived && reaching == taken.square)
        {
            return &other;
        }
    }
    return nullptr;
}

bool AttackerArrived(const CPiece& taken)
{
    return Attacker(taken, true) != nullptr;
}

// The six faces of a box of half size h about (x, y, z).
void DrawBox(float x, float y, float z, float h)
{
    const float corner[8][3] = {{x - h, y - h, z - h}, {x + h, y - h, z - h}, {x + h, y + h, z - h},
                                {x - h, y + h, z - h}, {x - h, y - h, z + h}, {x + h, y - h, z + h},
                                {x + h, y + h, z + h}, {x - h, y + h, z + h}};
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    glBegin(GL_QUADS);
    for (const auto& face : faces)
    {
        for (int i : face)
        {
            glVertex3fv(corner[i]);
        }
    }
    glEnd();
}
} // namespace

void DrawRefusalFlash(float strength)
{
    if (strength <= 0.0f || (game.currentPlayer != RedSide && game.currentPlayer != GreenSide))
    {
        return;
    }
    const CPiece* const piece = players[game.currentPlayer].selected;
    if (piece == nullptr)
    {
        return;
    }
    const bool programInUse = shaderProgram != nullptr && shaderProgram->inUse;
    if (programInUse)
    {
        shaderProgram->StopUsing();
    }
    GLint activeUnit = GL_TEXTURE0_ARB;
    if (settings.glExtensions)
    {
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &activeUnit);
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 0.1f, 0.1f, FlashAlpha * std::min(strength, 1.0f));
    DrawBox(piece->x, piece->y, piece->z, RefusalFlashHalfSize);
    glPopAttrib();
    if (settings.glExtensions)
    {
        glext::glActiveTextureARB(static_cast<GLenum>(activeUnit));
    }
    if (programInUse)
    {
        shaderProgram->Use();
    }
}

bool TakenPieceShows(const CPiece& piece)
{
    return piece.sinkProgress < 1.0f &&
           (Attacker(piece, false) != nullptr || Attacker(piece, true) != nullptr);
}

void AdvanceCaptureSinks(float seconds)
{
    for (CPlayer& player : players)
    {
        for (CPiece& piece : player.pieces)
        {
            if (piece.captured && piece.sinkProgress < 1.0f && AttackerArrived(piece))
            {
                const bool starting = piece.sinkProgress == 0.0f;
                piece.sinkProgress =
                    std::min(1.0f, piece.sinkProgress + seconds / CaptureSinkSeconds);
                if (starting && piece.sinkProgress > 0.0f)
                {
                    PlaySound(SoundEvent::Capture);
                }
            }
        }
    }
}

bool PiecesAnimating()
{
    for (const CPlayer& player : players)
    {
        for (const CPiece& piece : player.pieces)
        {
            if (piece.rollDir != NoStep ||
                (piece.captured && piece.sinkProgress < 1.0f && AttackerArrived(piece)))
            {
                return true;
            }
        }
    }
    return false;
}
