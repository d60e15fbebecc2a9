// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A die turned by random rolls from the starting orientation.
CDieOrientation RandomFaces(std::mt19937& random)
{
    CDieOrientation faces;
    std::uniform_int_distribution<int> dir(NextRow, PrevColumn);
    for (int i = 0; i < 12; ++i)
    {
        faces = faces.Rolled(dir(random));
    }
    return faces;
}

// A die showing `top`, found by rolling the starting orientation.
CDieOrientation FacesWithTop(int top)
{
    CDieOrientation faces;
    // The face is tested before each roll. Three row rolls bring up the four faces of one ring,
    // then the column rolls bring up one side face, a ring face again and the last side face. That
    // last one gets no test of its own, since by then it is the only face left.
    for (StepDir d : {NextRow, NextRow, NextRow, NextColumn, NextColumn, NextColumn})
    {
        if (faces.top == top)
        {
            break;
        }
        faces = faces.Rolled(d);
    }
    return faces;
}

// The starting match with `sideToMove` to move and every piece taken, for
// the pieces of a case to be placed on.
CMatch EmptyBoard(int sideToMove)
{
    CMatch match = CMatch::Starting(sideToMove);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            // Only the taken flag changes, so a taken piece keeps its square and faces from the
            // starting match.
            CPieceState piece = match.Piece(side, index);
            piece.captured = true;
            match.SetPiece(side, index, piece);
        }
    }
    return match;
}

// Writes the whole piece state with the taken flag cleared, which brings a piece of EmptyBoard
// back into play. It does not look whether another piece stands on the square; the callers choose
// the squares.
void Place(CMatch& match, int side, int index, SquareIndex square, const CDieOrientation& faces)
{
    match.SetPiece(side, index, {square, faces, false});
}

// Selects the piece in a copy of `match` and makes the steps so far, then
// tries each further step; a step that ends the move is a complete one.
void Explore(const CMatch& match, int index, std::vector<StepDir>& path,
             std::vector<SteppedMove>& found)
{
    for (StepDir d = NextRow; d <= PrevColumn; ++d)
    {
        // Each direction is tried on its own copy, so a step made for one does not carry over into
        // the next.
        CMatch next = match;
        if (next.Step(d) != StepAllowed)
        {
            continue;
        }
        path.push_back(d);
        // A finished move leaves nothing selected, which ends the recursion here. The piece's
        // number therefore has to come from `index`, not from the match.
        if (next.Move().selected < 0)
        {
            found.push_back({index, path, next});
        }
        else
        {
            Explore(next, index, path, found);
        }
        // All levels share one path, so the step is taken off again before the next direction is
        // tried.
        path.pop_back();
    }
}
} // namespace

CMatch ParsePosition(const std::vector<std::string>& rows, int sideToMove)
{
    CMatch match = EmptyBoard(sideToMove);
    int nextDie[2] = {0, 0};
    // Missing rows and short rows leave their squares empty; rows and characters beyond the board
    // are ignored.
    for (int line = 0; line < BoardRows && line < static_cast<int>(rows.size()); ++line)
    {
        const int row = BoardRows - 1 - line;
        for (int column = 0; column < BoardColumns && column < static_cast<int>(rows[line].size());
             ++column)
        {
            const char c = rows[line][column];
            const SquareIndex square = row * BoardColumns + column;
            if (c == 'R' || c == 'G')
            {
                Place(match, c == 'R' ? RedSide : GreenSide, KeyIndex, square, CDieOrientation{});
                continue;
            }
            const bool red = c >= '1' && c <= '6';
            const bool green = c >= 'a' && c <= 'f';
            if (!red && !green)
            {
                continue;
            }
            const int side = red ? RedSide : GreenSide;
            // A reference, so that the skip over the key's index and the increment below last
            // until this side's next die.
            int& index = nextDie[side];
            if (index == KeyIndex)
            {
                ++index;
            }
            if (index >= PiecesPerSide)
            {
                // Marks the test as failed but reads on, leaving the surplus die off the board.
                ADD_FAILURE() << "more than eight dice of one side";
                continue;
            }
            // Both alphabets come down to a face 1-6: '4' gives 4, and 'c' gives 'c' - 'a' + 1 =
            // 3.
            Place(match, side, index++, square, FacesWithTop(red ? c - '0' : c - 'a' + 1));
        }
    }
    return match;
}

CMatch RandomPosition(std::mt19937& random)
{
    // The side given here is only a placeholder; the side to move is drawn at the end.
    CMatch match = EmptyBoard(RedSide);
    std::vector<SquareIndex> squares(BoardSquares);
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        squares[s] = s;
    }
    std::shuffle(squares.begin(), squares.end(), random);
    // Neither key starts on the square where it would already have won.
    std::erase(squares, GreenKeyStart);
    std::erase(squares, RedKeyStart);
    // Counts the squares already handed out. Each is used once, so no two pieces share one.
    size_t next = 0;
    Place(match, RedSide, KeyIndex, squares[next++], RandomFaces(random));
    Place(match, GreenSide, KeyIndex, squares[next++], RandomFaces(random));
    // The two key squares may hold dice.
    squares.insert(squares.begin() + static_cast<long>(next), {GreenKeyStart, RedKeyStart});
    // Only the part behind the keys' squares is shuffled again. Without this the first two dice
    // placed would always stand on the key squares just inserted at its front.
    std::shuffle(squares.begin() + static_cast<long>(next), squares.end(), random);
    // The upper bound leaves out the key, which is already placed.
    std::uniform_int_distribution<int> diceCount(0, PiecesPerSide - 1);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        const int dice = diceCount(random);
        // `placed` counts apart from `index` because the key's index is passed over. With three
        // dice, the three lowest indices other than the key's are used and the rest stay taken.
        for (int index = 0, placed = 0; index < PiecesPerSide && placed < dice; ++index)
        {
            if (index != KeyIndex)
            {
                Place(match, side, index, squares[next++], RandomFaces(random));
                ++placed;
            }
        }
    }
    match.SetSideToMove(std::uniform_int_distribution<int>(0, 1)(random));
    return match;
}

CMatch AfterMove(const CMatch& match, const CMove& move)
{
    CMatch after = match;
    after.Play(move);
    return after;
}

std::vector<SteppedMove> MovesThroughTheRules(const CMatch& match)
{
    std::vector<SteppedMove> found;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        // Selecting changes the match, so every piece starts from a fresh copy. The moves come out
        // grouped by piece index, and within a piece in depth-first order of the directions.
        CMatch selected = match;
        if (!selected.Select(index))
        {
            continue; // a taken piece, or the match is over
        }
        std::vector<StepDir> path;
        Explore(selected, index, path, found);
    }
    return found;
}

std::vector<StepDir> PathOf(const CMove& move)
{
    std::vector<StepDir> path;
    for (int k = 0; k < move.Steps(); ++k)
    {
        path.push_back(move.StepAt(k));
    }
    return path;
}

void PrintTo(const CMove& move, std::ostream* out)
{
    *out << "piece " << int{move.index} << " from " << int{move.from} << " to " << int{move.to}
         << ", steps";
    for (const StepDir d : PathOf(move))
    {
        *out << ' ' << d;
    }
    *out << (move.captures ? ", takes" : "") << (move.wins ? ", wins" : "");
}

void PrintTo(const CMatch& match, std::ostream* out)
{
    // Runs from the highest row down, so that the first line printed is the first one
    // ParsePosition reads.
    for (int row = BoardRows - 1; row >= 0; --row)
    {
        *out << '\n';
        for (int column = 0; column < BoardColumns; ++column)
        {
            int side = 0;
            int index = 0;
            // `side` and `index` are read only when a piece was found. A die's character undoes
            // the parser's sum: a green 3 is 'a' - 1 + 3, which is 'c'.
            if (!match.PieceAt(row * BoardColumns + column, &side, &index))
            {
                *out << '.';
            }
            else if (index == KeyIndex)
            {
                *out << (side == RedSide ? 'R' : 'G');
            }
            else
            {
                *out << static_cast<char>((side == RedSide ? '0' : 'a' - 1) +
                                          match.Piece(side, index).faces.top);
            }
        }
    }
    *out << "\nto move " << match.SideToMove() << ", winner " << match.Winner() << ", hash "
         << match.Hash() << '\n';
    // The rows above leave out taken pieces and show only top faces. This list has all pieces,
    // with two side faces as well, so that matches differing only in how a die is turned can be
    // told apart.
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = match.Piece(side, index);
            *out << piece.square << ':' << int{piece.faces.top} << int{piece.faces.posZ}
                 << int{piece.faces.negX} << (piece.captured ? "x " : " ");
        }
        *out << '\n';
    }
}
