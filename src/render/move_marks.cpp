// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/move_marks.h"

#include "ai/computer_player.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/settings.h"
#include "render/camera.h"

#include <algorithm>
#include <cmath>

CHoveredPiece hoveredPiece;
CFocusedPiece focusedPiece;

namespace
{
constexpr GLfloat BoardTopY = 2.5f;
constexpr GLfloat PieceTopY = PieceCentreY + SquareSize / 2.0f;
constexpr GLfloat AboveSurface = 0.04f; // clear of the surface's depth
constexpr GLfloat MarkInset = 0.45f;    // from a square's edges to its mark

// A square's mark is drawn in its own plane: (u, v) in units of the mark's
// half size, u along the rows, v along the columns, (0, 0) its middle.
struct MarkPlane
{
    GLfloat x;
    GLfloat y;
    GLfloat z;
    GLfloat h;

    MarkPlane(SquareIndex square, GLfloat height)
        : x(RowZeroX + SquareSize * static_cast<GLfloat>(square / BoardColumns)), y(height),
          z(ColumnZeroZ - SquareSize * static_cast<GLfloat>(square % BoardColumns)),
          h(SquareSize / 2.0f - MarkInset)
    {
    }

    void Vertex(GLfloat u, GLfloat v) const { glVertex3f(x + h * u, y, z + h * v); }

    // An axis-aligned rectangle of the plane.
    void Rect(GLfloat u0, GLfloat v0, GLfloat u1, GLfloat v1) const
    {
        glBegin(GL_QUADS);
        Vertex(u0, v0);
        Vertex(u0, v1);
        Vertex(u1, v1);
        Vertex(u1, v0);
        glEnd();
    }
};

void DrawSquareMark(SquareIndex square, GLfloat y)
{
    MarkPlane(square, y).Rect(-1.0f, -1.0f, 1.0f, 1.0f);
}

constexpr GLfloat Pi = 3.14159265f;

// A plain move: a ring, open in the middle.
void DrawRingMark(SquareIndex square, GLfloat y)
{
    const MarkPlane plane(square, y);
    constexpr int Segments = 40;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= Segments; ++i)
    {
        const GLfloat a = 2.0f * Pi * static_cast<GLfloat>(i) / Segments;
        plane.Vertex(RingOuter * std::cos(a), RingOuter * std::sin(a));
        plane.Vertex(RingInner * std::cos(a), RingInner * std::sin(a));
    }
    glEnd();
}

// A capture: a square frame, cross-hatched inside by both diagonals' bands
// (one of each through the middle).
void DrawHatchMark(SquareIndex square, GLfloat y)
{
    const MarkPlane plane(square, y);
    constexpr GLfloat F = HatchFrame;
    plane.Rect(-1.0f, -1.0f, 1.0f, -1.0f + F);
    plane.Rect(-1.0f, 1.0f - F, 1.0f, 1.0f);
    plane.Rect(-1.0f, -1.0f + F, -1.0f + F, 1.0f - F);
    plane.Rect(1.0f - F, -1.0f + F, 1.0f, 1.0f - F);
    // The band u + s v = c (s = +1 or -1), clipped to the frame's inside,
    // HatchWidth across.
    const GLfloat in = 1.0f - F;
    const GLfloat half = HatchWidth / 2.0f * std::sqrt(2.0f);
    for (const GLfloat s : {1.0f, -1.0f})
    {
        for (int k = -3; k <= 3; ++k)
        {
            const GLfloat c = HatchSpacing * static_cast<GLfloat>(k);
            const GLfloat c0 = c - half;
            const GLfloat c1 = c + half;
            // Each edge line u + s v = ci crosses the inside square over u
            // in [max(-in, ci - in), min(in, ci + in)] (v = s (ci - u)).
            const GLfloat a0 = std::max(-in, c0 - in);
            const GLfloat b0 = std::min(in, c0 + in);
            const GLfloat a1 = std::max(-in, c1 - in);
            const GLfloat b1 = std::min(in, c1 + in);
            if (a0 > b0 || a1 > b1)
            {
                continue;
            }
            // Both diagonals' bands wound as the ring and the star are,
            // facing up, so that culling keeps them all.
            const GLfloat band[4][2] = {
                {a0, s * (c0 - a0)}, {b0, s * (c0 - b0)}, {b1, s * (c1 - b1)}, {a1, s * (c1 - a1)}};
            glBegin(GL_QUADS);
            for (int i = 0; i < 4; ++i)
            {
                const GLfloat* corner = band[s > 0.0f ? 3 - i : i];
                plane.Vertex(corner[0], corner[1]);
            }
            glEnd();
        }
    }
}

// A winning square: a five-pointed star.
void DrawStarMark(SquareIndex square, GLfloat y)
{
    const MarkPlane plane(square, y);
    glBegin(GL_TRIANGLE_FAN);
    plane.Vertex(0.0f, 0.0f);
    for (int i = 0; i <= 10; ++i)
    {
        const GLfloat a = Pi * static_cast<GLfloat>(i) / 5.0f;
        const GLfloat r = i % 2 == 0 ? 1.0f : StarInner;
        plane.Vertex(-r * std::cos(a), r * std::sin(a));
    }
    glEnd();
}

void DrawEndMark(MoveEnd end, SquareIndex square, GLfloat y)
{
    switch (end)
    {
    case MoveEnd::Plain:
        DrawRingMark(square, y);
        return;
    case MoveEnd::Capture:
        DrawHatchMark(square, y);
        return;
    case MoveEnd::Win:
        DrawStarMark(square, y);
        return;
    default:
        return;
    }
}
// The state the marks are drawn in, and the one they leave.
void BeginMarks(const CShownMatch& shown)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->Apply();
    glPushMatrix();
    glRotatef(shown.animation.BoardAngle(), 0.0f, 1.0f, 0.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void EndMarks()
{
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

CThreats FindThreats(const CMatch& match)
{
    CThreats threats;
    const int side = match.SideToMove();
    static CMoveList list; // large; one frame's at a time
    list.count = 0;        // the generator appends
    GenerateMovesFor(match, 1 - side, &list);
    for (int i = 0; i < list.count; ++i)
    {
        const CMove& move = list.moves[i];
        int owner = 0;
        int index = 0;
        if (!move.captures || !match.PieceAt(move.to, &owner, &index) || owner != side)
        {
            continue;
        }
        threats.squares[move.to] = true;
        threats.any = true;
        threats.keyOpen = threats.keyOpen || index == KeyIndex;
    }
    return threats;
}
} // namespace

CThreats ShownThreats(const CMatchSession& session)
{
    const CMatch& match = session.Match();
    if (!settings.graphics.showThreats || match.IsOver() ||
        !session.PersonPlays(match.SideToMove()))
    {
        return {};
    }
    static CMatch kept;
    static CThreats keptThreats;
    static bool known = false;
    if (!known || !(kept == match))
    {
        kept = match;
        keptThreats = FindThreats(match);
        known = true;
    }
    return keptThreats;
}

bool ThreatFlashLit(uint32_t milliseconds)
{
    return (milliseconds / ThreatFlashMilliseconds) % 2 == 0;
}

MarkColour ThreatMarkColour(bool key, bool lit)
{
    if (key && !lit)
    {
        return {{1.0f, 0.55f, 0.0f, 0.15f}};
    }
    return {{1.0f, 0.55f, 0.0f, key ? 0.9f : 0.6f}};
}

void DrawThreatMarks(const CShownMatch& shown)
{
    if (camera == nullptr)
    {
        return;
    }
    const CThreats threats = ShownThreats(shown.session);
    if (!threats.any)
    {
        return;
    }
    const CMatch& match = shown.Match();
    const int side = match.SideToMove();
    const bool lit = ThreatFlashLit(frameTimer.now);
    BeginMarks(shown);
    for (SquareIndex square = 0; square < BoardSquares; ++square)
    {
        int owner = 0;
        int index = 0;
        if (!threats.squares[square] || !match.PieceAt(square, &owner, &index) || owner != side)
        {
            continue;
        }
        glColor4fv(ThreatMarkColour(index == KeyIndex, lit).rgba);
        DrawSquareMark(square, PieceTopY + AboveSurface);
    }
    EndMarks();
}

MarkColour MoveMarkColour(MoveEnd end)
{
    if (settings.graphics.colourBlindPalette)
    {
        switch (end)
        {
        case MoveEnd::Plain:
            return {{0.2f, 0.55f, 1.0f, 0.6f}};
        case MoveEnd::Capture:
            return {{1.0f, 0.5f, 0.0f, 0.75f}};
        case MoveEnd::Win:
            return {{1.0f, 0.95f, 0.3f, 0.85f}};
        default:
            return {{0.0f, 0.0f, 0.0f, 0.0f}};
        }
    }
    switch (end)
    {
    case MoveEnd::Plain:
        return {{0.35f, 0.85f, 1.0f, 0.55f}};
    case MoveEnd::Capture:
        return {{1.0f, 0.25f, 0.1f, 0.7f}};
    case MoveEnd::Win:
        return {{1.0f, 0.85f, 0.1f, 0.8f}};
    default:
        return {{0.0f, 0.0f, 0.0f, 0.0f}};
    }
}

bool ShownMoveEnds(const CShownMatch& shown, MoveEnd ends[BoardSquares])
{
    std::fill(ends, ends + BoardSquares, MoveEnd::None);
    const CMatch& match = shown.Match();
    const int side = match.SideToMove();
    const int selected = match.Move().selected;
    if (match.IsOver() || !shown.session.PersonPlays(side) || selected < 0 ||
        selected >= PiecesPerSide || match.Piece(side, selected).captured)
    {
        return false;
    }
    MoveEnds(match, ends);
    return true;
}

bool HoverMoveEnds(const CShownMatch& shown, MoveEnd ends[BoardSquares])
{
    std::fill(ends, ends + BoardSquares, MoveEnd::None);
    const CMatch& match = shown.Match();
    const int side = match.SideToMove();
    const int index = hoveredPiece.index;
    const CMoveState& move = match.Move();
    if (hoveredPiece.side != side || index < 0 || index >= PiecesPerSide || match.IsOver() ||
        !shown.session.PersonPlays(side) || index == move.selected || move.stepCount > 0 ||
        match.Piece(side, index).captured)
    {
        return false;
    }
    CMoveList moves;
    GeneratePieceMoves(match, index, &moves);
    bool any = false;
    for (int i = 0; i < moves.count; ++i)
    {
        const CMove& m = moves.moves[i];
        const MoveEnd end = m.wins ? MoveEnd::Win : m.captures ? MoveEnd::Capture : MoveEnd::Plain;
        ends[m.to] = std::max(ends[m.to], end);
        any = true;
    }
    return any;
}

void DrawMoveMarks(const CShownMatch& shown)
{
    MoveEnd ends[BoardSquares];
    MoveEnd hover[BoardSquares];
    if (!settings.graphics.showMoves || camera == nullptr)
    {
        return;
    }
    const bool selected = ShownMoveEnds(shown, ends);
    if (!HoverMoveEnds(shown, hover) && !selected)
    {
        return;
    }
    BeginMarks(shown);
    for (SquareIndex square = 0; square < BoardSquares; ++square)
    {
        MarkColour colour;
        if (ends[square] != MoveEnd::None)
        {
            colour = MoveMarkColour(ends[square]);
        }
        else if (hover[square] != MoveEnd::None)
        {
            colour = MoveMarkColour(hover[square]);
            colour.rgba[3] *= HoverMarkOpacity;
        }
        else
        {
            continue;
        }
        glColor4fv(colour.rgba);
        // A piece to be taken covers its square: its mark lies on its top.
        const bool occupied = shown.Match().NameAt(square) != EmptySquare;
        const MoveEnd end = ends[square] != MoveEnd::None ? ends[square] : hover[square];
        DrawEndMark(end, square, (occupied ? PieceTopY : BoardTopY) + AboveSurface);
    }
    EndMarks();
}

MarkColour FocusRingColour()
{
    return {{1.0f, 1.0f, 1.0f, 0.95f}};
}

CFocusedPiece ShownFocus(const CShownMatch& shown)
{
    const CMatch& match = shown.Match();
    const int side = match.SideToMove();
    if (focusedPiece.side != side || focusedPiece.index < 0 ||
        focusedPiece.index >= PiecesPerSide || match.IsOver() || !shown.session.PersonPlays(side) ||
        match.Piece(side, focusedPiece.index).captured)
    {
        return {};
    }
    return focusedPiece;
}

void DrawFocusRing(const CShownMatch& shown)
{
    const CFocusedPiece focus = ShownFocus(shown);
    if (camera == nullptr || focus.index < 0)
    {
        return;
    }
    const MarkPlane plane(shown.Match().Piece(focus.side, focus.index).square,
                          PieceTopY + 2.0f * AboveSurface);
    BeginMarks(shown);
    glColor4fv(FocusRingColour().rgba);
    constexpr int Segments = 40;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= Segments; ++i)
    {
        const GLfloat a = 2.0f * Pi * static_cast<GLfloat>(i) / Segments;
        plane.Vertex(FocusRingOuter * std::cos(a), FocusRingOuter * std::sin(a));
        plane.Vertex(FocusRingInner * std::cos(a), FocusRingInner * std::sin(a));
    }
    glEnd();
    EndMarks();
}

MarkColour SuggestionMarkColour()
{
    return {{0.75f, 0.35f, 1.0f, 0.8f}};
}

void DrawSuggestionMarks(const CShownMatch& shown)
{
    CMove move;
    if (camera == nullptr || !SuggestionShown(&move))
    {
        return;
    }
    BeginMarks(shown);
    glColor4fv(SuggestionMarkColour().rgba);
    DrawSquareMark(move.from, PieceTopY + AboveSurface);
    const bool occupied = shown.Match().NameAt(move.to) != EmptySquare;
    DrawSquareMark(move.to, (occupied ? PieceTopY : BoardTopY) + AboveSurface);
    EndMarks();
}
