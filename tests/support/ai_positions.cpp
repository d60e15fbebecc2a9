// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ai_positions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The ring that holds neither `face` nor its opposite.
const int32_t* RingWithout(int face)
{
    for (const int32_t* ring : {FaceRingA, FaceRingB, FaceRingC})
    {
        if (std::find(ring, ring + FaceRingSize, face) == ring + FaceRingSize)
        {
            return ring;
        }
    }
    return FaceRingA;
}

int32_t IndexIn(const int32_t* ring, int face)
{
    return static_cast<int32_t>(std::find(ring, ring + FaceRingSize, face) - ring);
}

// A die turned by random rolls from the starting orientation.
AiPiece RandomFaces(std::mt19937& random)
{
    AiPiece piece;
    std::uniform_int_distribution<int> dir(NextRow, PrevColumn);
    for (int i = 0; i < 12; ++i)
    {
        RollFaces(&piece, dir(random));
    }
    return piece;
}

// A die showing `top`, found by rolling the starting orientation.
AiPiece FacesWithTop(int top)
{
    AiPiece piece;
    for (StepDir d : {NextRow, NextRow, NextRow, NextColumn, NextColumn, NextColumn})
    {
        if (piece.top == top)
        {
            break;
        }
        RollFaces(&piece, d);
    }
    return piece;
}

void Place(AiPosition& position, int side, int index, int square, AiPiece faces)
{
    faces.square = static_cast<int8_t>(square);
    position.pieces[side][index] = faces;
    position.board[square] = CellOf(side, index);
}
} // namespace

void SetFaces(CPiece& piece, int top, int posZ, int negX)
{
    piece.topRing = RingWithout(posZ);
    piece.posZRing = RingWithout(negX);
    piece.negXRing = RingWithout(top);
    piece.topIndex = IndexIn(piece.topRing, top);
    piece.posZIndex = IndexIn(piece.posZRing, posZ);
    piece.negXIndex = IndexIn(piece.negXRing, negX);
}

void LoadIntoMatch(const AiPosition& position)
{
    NewMatch(position.sideToMove);
    for (PickName& square : game.board)
    {
        square = EmptySquare;
    }
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const AiPiece& source = position.pieces[side][index];
            CPiece& piece = players[side].pieces[index];
            SetFaces(piece, source.top, source.posZ, source.negX);
            piece.captured = source.square == OffBoard;
            if (!piece.captured)
            {
                piece.square = source.square;
                game.board[source.square] = piece.pickName;
            }
        }
    }
    game.winner = position.winner;
}

AiPosition StartPosition(int sideToMove)
{
    NewMatch(sideToMove);
    return PositionFromMatch();
}

AiPosition ParsePosition(const std::vector<std::string>& rows, int sideToMove)
{
    AiPosition position;
    int nextDie[2] = {0, 0};
    for (int line = 0; line < BoardRows && line < static_cast<int>(rows.size()); ++line)
    {
        const int row = BoardRows - 1 - line;
        for (int column = 0; column < BoardColumns && column < static_cast<int>(rows[line].size());
             ++column)
        {
            const char c = rows[line][column];
            const int square = row * BoardColumns + column;
            if (c == 'R' || c == 'G')
            {
                Place(position, c == 'R' ? RedSide : GreenSide, KeyIndex, square, AiPiece{});
                continue;
            }
            const bool red = c >= '1' && c <= '6';
            const bool green = c >= 'a' && c <= 'f';
            if (!red && !green)
            {
                continue;
            }
            const int side = red ? RedSide : GreenSide;
            int& index = nextDie[side];
            if (index == KeyIndex)
            {
                ++index;
            }
            if (index >= PiecesPerSide)
            {
                ADD_FAILURE() << "more than eight dice of one side";
                continue;
            }
            Place(position, side, index++, square, FacesWithTop(red ? c - '0' : c - 'a' + 1));
        }
    }
    position.sideToMove = static_cast<int8_t>(sideToMove);
    position.hash = ComputeHash(position);
    return position;
}

AiPosition RandomPosition(std::mt19937& random)
{
    AiPosition position;
    std::vector<int> squares(BoardSquares);
    for (int s = 0; s < BoardSquares; ++s)
    {
        squares[s] = s;
    }
    std::shuffle(squares.begin(), squares.end(), random);
    // Neither key starts on the square where it would already have won.
    std::erase(squares, GreenKeyStart);
    std::erase(squares, RedKeyStart);
    size_t next = 0;
    Place(position, RedSide, KeyIndex, squares[next++], RandomFaces(random));
    Place(position, GreenSide, KeyIndex, squares[next++], RandomFaces(random));
    // The two key squares may hold dice.
    squares.insert(squares.begin() + static_cast<long>(next), {GreenKeyStart, RedKeyStart});
    std::shuffle(squares.begin() + static_cast<long>(next), squares.end(), random);
    std::uniform_int_distribution<int> diceCount(0, PiecesPerSide - 1);
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        const int dice = diceCount(random);
        for (int index = 0, placed = 0; index < PiecesPerSide && placed < dice; ++index)
        {
            if (index != KeyIndex)
            {
                Place(position, side, index, squares[next++], RandomFaces(random));
                ++placed;
            }
        }
    }
    position.sideToMove = static_cast<int8_t>(std::uniform_int_distribution<int>(0, 1)(random));
    position.hash = ComputeHash(position);
    return position;
}

namespace
{
// Loads the position, selects the piece and makes the steps (mover's view),
// each roll finished; false if one is refused.
bool Replay(const AiPosition& position, int index, const std::vector<StepDir>& steps)
{
    LoadIntoMatch(position);
    CPlayer& mover = players[position.sideToMove];
    mover.Select(mover.pieces[index].pickName);
    CPiece* const piece = mover.selected;
    for (const StepDir d : steps)
    {
        if (!game.Step(d))
        {
            return false;
        }
        FinishRoll(*piece);
    }
    return piece != nullptr;
}

void Explore(const AiPosition& position, int index, std::vector<StepDir>& ownView,
             std::vector<StepDir>& redView, std::vector<GameMove>& found)
{
    const int side = position.sideToMove;
    for (StepDir d = NextRow; d <= PrevColumn; ++d)
    {
        ownView.push_back(d);
        if (Replay(position, index, ownView))
        {
            redView.push_back(side == GreenSide ? OppositeDir(d) : d);
            if (players[side].selected == nullptr)
            {
                found.push_back({index, redView, PositionFromMatch()});
            }
            else
            {
                Explore(position, index, ownView, redView, found);
            }
            redView.pop_back();
        }
        ownView.pop_back();
    }
}
} // namespace

std::vector<GameMove> MovesThroughTheGame(const AiPosition& position)
{
    std::vector<GameMove> found;
    for (int index = 0; index < PiecesPerSide; ++index)
    {
        if (position.pieces[position.sideToMove][index].square == OffBoard ||
            position.winner != NobodyWon)
        {
            continue;
        }
        std::vector<StepDir> ownView;
        std::vector<StepDir> redView;
        Explore(position, index, ownView, redView, found);
    }
    return found;
}

std::vector<StepDir> PathOf(const AiMove& move)
{
    std::vector<StepDir> path;
    for (int k = 0; k < move.Steps(); ++k)
    {
        path.push_back(move.StepAt(k));
    }
    return path;
}

void PrintTo(const AiPosition& position, std::ostream* out)
{
    for (int row = BoardRows - 1; row >= 0; --row)
    {
        *out << '\n';
        for (int column = 0; column < BoardColumns; ++column)
        {
            const AiCell cell = position.board[row * BoardColumns + column];
            if (cell == 0)
            {
                *out << '.';
                continue;
            }
            const int side = CellSide(cell);
            const AiPiece& piece = position.pieces[side][CellIndex(cell)];
            if (CellIndex(cell) == KeyIndex)
            {
                *out << (side == RedSide ? 'R' : 'G');
            }
            else
            {
                *out << static_cast<char>((side == RedSide ? '0' : 'a' - 1) + piece.top);
            }
        }
    }
    *out << "\nto move " << int{position.sideToMove} << ", winner " << int{position.winner}
         << ", hash " << position.hash << '\n';
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (const AiPiece& piece : position.pieces[side])
        {
            *out << int{piece.square} << ':' << int{piece.top} << int{piece.posZ} << int{piece.negX}
                 << ' ';
        }
        *out << '\n';
    }
}
