// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/move_marks.h"

#include "ai/computer_player.h"
#include "common/board_geometry.h"
#include "common/frame_timer.h"
#include "common/settings.h"
#include "render/camera.h"

#include <algorithm>

// Draws translucent squares over the board for three kinds of hint: where moves can end, which
// pieces are threatened and what the computer suggests. Each drawing function first decides
// whether there is anything to show, then puts its quads between BeginMarks and EndMarks. The
// rules are kept apart from the drawing: ShownMoveEnds, HoverMoveEnds and ShownThreats answer from
// the match, the settings and hoveredPiece. A null camera must be ruled out before BeginMarks,
// which dereferences it.
CHoveredPiece hoveredPiece;

namespace
{
constexpr GLfloat BoardTopY = 2.5f;
constexpr GLfloat PieceTopY = PieceCentreY + SquareSize / 2.0f;
constexpr GLfloat AboveSurface = 0.04f; // clear of the surface's depth
constexpr GLfloat MarkInset = 0.45f;    // from a square's edges to its mark

void DrawSquareMark(SquareIndex square, GLfloat y)
{
    // Squares are numbered row by row: square BoardColumns + 1 is row 1, column 1, one SquareSize
    // toward +x and one toward -z from square 0.
    const int row = square / BoardColumns;
    const int column = square % BoardColumns;
    const GLfloat x = RowZeroX + SquareSize * static_cast<GLfloat>(row);
    const GLfloat z = ColumnZeroZ - SquareSize * static_cast<GLfloat>(column);
    // The inset comes off every side, so a mark is SquareSize - 0.9 wide and marks on neighbouring
    // squares stay 0.9 apart.
    const GLfloat h = SquareSize / 2.0f - MarkInset;
    glBegin(GL_QUADS);
    // This order runs counter-clockwise seen from above, so the quad faces up under GL's default
    // winding.
    glVertex3f(x - h, y, z - h);
    glVertex3f(x - h, y, z + h);
    glVertex3f(x + h, y, z + h);
    glVertex3f(x + h, y, z - h);
    glEnd();
}
// The state the marks are drawn in, and the one they leave.
void BeginMarks(const CShownMatch& shown)
{
    glMatrixMode(GL_MODELVIEW);
    // The camera view replaces the current matrix below the push, so EndMarks pops back to the
    // view without the board's turn, not to the matrix the caller had.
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

// Pairs with BeginMarks to keep the matrix stack balanced. Lighting and texturing stay off and the
// depth test stays on for whatever is drawn next.
void EndMarks()
{
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

// Generates the other side's moves on the present position and keeps the targets of captures that
// land on a piece of the side to move. Several moves taking the same piece just set the same flags
// again.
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
    // Tested before the kept result is used, so a change of the setting takes effect at once and
    // the kept threats remain valid for their position.
    if (!settings.showThreats || match.IsOver() || !session.PersonPlays(match.SideToMove()))
    {
        return {};
    }
    static CMatch kept;
    static CThreats keptThreats;
    // Before the first search `kept` is a default match that might equal the real one; this flag
    // forces that search.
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
    // Even periods are lit: with 500 ms, 0 to 499 is lit, 500 to 999 dim, and 1000 lit again.
    return (milliseconds / ThreatFlashMilliseconds) % 2 == 0;
}

MarkColour ThreatMarkColour(bool key, bool lit)
{
    if (key && !lit)
    {
        return {{1.0f, 0.55f, 0.0f, 0.15f}};
    }
    // Only the key varies with `lit`, 0.9 against 0.15; other pieces hold 0.6.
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
        // The flags say only that a square is threatened; the lookup supplies the index that tells
        // the key from the rest.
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
    // Cleared before any return, because DrawMoveMarks reads the array even when the result is
    // false.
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
    // The hover dates from the last mouse motion and may no longer fit the match, so it is checked
    // afresh, its range before it is used as an index.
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
        // Where several moves end on one square the larger enumerator is kept, so the order of
        // MoveEnd's values decides which mark shows.
        ends[m.to] = std::max(ends[m.to], end);
        any = true;
    }
    return any;
}

void DrawMoveMarks(const CShownMatch& shown)
{
    MoveEnd ends[BoardSquares];
    MoveEnd hover[BoardSquares];
    if (!settings.showMoves || camera == nullptr)
    {
        return;
    }
    const bool selected = ShownMoveEnds(shown, ends);
    // HoverMoveEnds has to be the left operand: with `!selected` first, a selection would skip the
    // call and leave `hover` uninitialised for the loop below.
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
            // Only the opacity is scaled: a plain move's 0.55 becomes about 0.19.
            colour.rgba[3] *= HoverMarkOpacity;
        }
        else
        {
            continue;
        }
        glColor4fv(colour.rgba);
        // A piece to be taken covers its square: its mark lies on its top.
        const bool occupied = shown.Match().NameAt(square) != EmptySquare;
        DrawSquareMark(square, (occupied ? PieceTopY : BoardTopY) + AboveSurface);
    }
    EndMarks();
}

MarkColour SuggestionMarkColour()
{
    return {{0.75f, 0.35f, 1.0f, 0.8f}};
}

void DrawSuggestionMarks(const CShownMatch& shown)
{
    CMove move;
    // `move` is read only once SuggestionShown has returned true.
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
