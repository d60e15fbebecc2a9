// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/piece_focus.h"

#include "common/match_state.h"
#include "game/move_gen.h"
#include "render/move_marks.h"
#include "ui/feedback.h"

#include <algorithm>

const char* const FocusHelpText = "Tab chooses a piece, Enter or Space selects it";
const char* const FocusMoveBegunText =
    "The selected piece has begun its move: finish it, or Delete takes its steps back";

namespace
{
// Where a piece lies as its own player sees the board: the row counted from
// that player's home row, the column from that player's left (red's left is
// the higher column).
int ReadingPlace(int side, SquareIndex square)
{
    // Squares are numbered row by row, BoardColumns to a row.
    const int row = square / BoardColumns;
    const int column = square % BoardColumns;
    if (side == RedSide)
    {
        // Red's reading starts at row 0 in the highest column, which gives place 0; the next
        // column down gives 1.
        return row * BoardColumns + (BoardColumns - 1 - column);
    }
    // The other side reads from the opposite corner: the last row, column 0, gives place 0, and
    // each row towards red adds BoardColumns.
    return (BoardRows - 1 - row) * BoardColumns + column;
}
} // namespace

int FocusOrder(const CMatch& match, int order[PiecesPerSide])
{
    const int side = match.SideToMove();
    int count = 0;
    if (match.IsOver())
    {
        return 0;
    }
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        // Captured pieces are skipped before their moves are generated, as they have no place on
        // the board to read.
        if (match.Piece(side, index).captured)
        {
            continue;
        }
        CMoveList moves;
        GeneratePieceMoves(match, index, &moves);
        if (moves.count > 0)
        {
            order[count++] = index;
        }
    }
    // Only the first `count` entries were written, so only they are sorted. The rest of the array
    // stays unset and callers must not read it.
    std::sort(order, order + count,
              [&](int a, int b)
              {
                  return ReadingPlace(side, match.Piece(side, a).square) <
                         ReadingPlace(side, match.Piece(side, b).square);
              });
    return count;
}

void MoveFocus(int direction)
{
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    // Once a step is made the selected piece has to finish, so the ring stays where it is.
    if (match.Move().stepCount > 0)
    {
        feedback.Tell(FocusMoveBegunText);
        return;
    }
    int order[PiecesPerSide];
    const int count = FocusOrder(match, order);
    if (count == 0)
    {
        return;
    }
    // A focus left from the other side's turn counts as none, and so does a piece that has dropped
    // out of the order. Both give the end position.
    const int* at = focusedPiece.side == side ? std::find(order, order + count, focusedPiece.index)
                                              : order + count;
    int next = 0;
    if (at == order + count)
    {
        next = direction > 0 ? 0 : count - 1;
    }
    else
    {
        // Going back adds count - 1 instead of subtracting 1, which keeps the sum from going
        // negative. With 5 pieces, back from place 0 gives 4 % 5 = 4, and forward from place 4
        // gives 5 % 5 = 0.
        next = static_cast<int>((at - order) + (direction > 0 ? 1 : count - 1)) % count;
    }
    focusedPiece.side = side;
    focusedPiece.index = order[next];
    // Its moves show faintly, as a look at it with the pointer shows them.
    hoveredPiece.side = side;
    // The pointer's hover is overwritten too, and the next pointer look may replace it while the
    // focus itself stays.
    hoveredPiece.index = order[next];
}

void SelectFocused()
{
    const CMatch& match = matchSession->Match();
    // The focus is not cleared when the turn changes, so its side is compared here; otherwise
    // Enter would submit a piece of the side that has just moved.
    if (focusedPiece.side != match.SideToMove() || focusedPiece.index < 0)
    {
        feedback.Tell(FocusHelpText);
        return;
    }
    CCommand select;
    select.kind = CommandKind::Select;
    select.origin = CommandOrigin::Person;
    select.side = focusedPiece.side;
    select.index = focusedPiece.index;
    matchSession->Submit(select);
}
