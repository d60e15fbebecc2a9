// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ai_matches.h"

#include "support/ai_positions.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

SearchResult UniformRandomMove(const AiPosition& position, uint32_t seed)
{
    SearchResult result;
    AiMoveList list;
    GenerateMoves(position, &list);
    if (list.count == 0)
    {
        return result;
    }
    std::mt19937 random(seed);
    result.move = list.moves[std::uniform_int_distribution<int>(0, list.count - 1)(random)];
    result.found = true;
    return result;
}

namespace
{
// The starting position without touching the match: every piece on its home
// row in its starting orientation.
AiPosition InitialPosition(int first)
{
    AiPosition position;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            CPiece piece;
            piece.SetInitialOrientation(side, index);
            AiPiece& target = position.pieces[side][index];
            target = {static_cast<int8_t>(piece.square), static_cast<int8_t>(piece.TopFace()),
                      static_cast<int8_t>(piece.PosZFace()), static_cast<int8_t>(piece.NegXFace())};
            position.board[piece.square] = CellOf(side, index);
        }
    }
    position.sideToMove = static_cast<int8_t>(first);
    position.hash = ComputeHash(position);
    return position;
}
} // namespace

int PlayMatch(const MovePicker& red, const MovePicker& green, int first, uint32_t seed,
              int maxPlies)
{
    AiPosition position = InitialPosition(first);
    for (int ply = 0; ply < maxPlies && position.winner == NobodyWon; ++ply)
    {
        const MovePicker& mover = position.sideToMove == RedSide ? red : green;
        const SearchResult result = mover(position, seed * 7919u + static_cast<uint32_t>(ply));
        if (!result.found)
        {
            return NobodyWon;
        }
        position = ApplyMove(position, result.move);
    }
    return position.winner;
}

int MatchesWon(const MovePicker& player, const MovePicker& opponent, int matches, int maxPlies,
               int threads)
{
    std::atomic<int> next{0};
    std::atomic<int> won{0};
    auto work = [&]
    {
        for (int m = next++; m < matches; m = next++)
        {
            const int side = m % 2;
            const int first = (m / 2) % 2;
            const MovePicker& red = side == RedSide ? player : opponent;
            const MovePicker& green = side == RedSide ? opponent : player;
            if (PlayMatch(red, green, first, static_cast<uint32_t>(m + 1), maxPlies) == side)
            {
                ++won;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
    {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
    return won.load();
}
