// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/hints.h"

#include "common/match_state.h"

// Writes one mark per board square for what the selected piece's move can still do there, clearing
// the array before any check so that a refusal, which returns false, still leaves every square
// None.
bool SelectedMoveEnds(const CMatchSession& session, MoveEnd ends[BoardSquares])
{
    for (int s = 0; s < BoardSquares; ++s)
    {
        ends[s] = MoveEnd::None;
    }
    const CMatch& match = session.Match();
    const int side = match.SideToMove();
    const int selected = match.Move().selected;
    if (match.IsOver() || !session.PersonPlays(side) || selected < 0 ||
        selected >= PiecesPerSide || match.Piece(side, selected).captured)
    {
        return false;
    }
    MoveEnds(match, ends);
    return true;
}

bool SelectedMoveEnds(MoveEnd ends[BoardSquares])
{
    return SelectedMoveEnds(matchSession, ends);
}
