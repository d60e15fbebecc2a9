// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/won_record.h"

#include "game/move_gen.h"

#include <random>

// Plays random games from one seeded generator until one can be used, so the same seed gives the
// same choices. The generator lives outside the loop: a retry draws on from where the last game
// stopped instead of repeating it.
CMatchRecord WonRecord(unsigned seed)
{
    std::mt19937 rng(seed);
    for (;;)
    {
        CMatchRecord record;
        record.date = "2027-01-03T12:16:08Z";
        record.names[RedSide] = "Ada";
        record.names[GreenSide] = "Bert";
        record.playedBy[GreenSide] = ComputerMedium;
        record.firstSide = GreenSide;
        CMatch match = CMatch::Starting(record.firstSide);
        CMoveList list;
        while (!match.IsOver() && record.moves.size() < 300)
        {
            list.count = 0;
            GenerateMoves(match, &list);
            if (list.count == 0)
            {
                break;
            }
            const CMove& move = list.moves[rng() % static_cast<unsigned>(list.count)];
            record.moves.push_back(RecordedMoveOf(move));
            match.Play(move);
        }
        CMatch final;
        // Drops games still undecided at 300 moves or out of moves, and those too short; the
        // replay gets the winner and ending to fill in.
        if (match.IsOver() && record.moves.size() >= 8 &&
            ReplayMoves(record.firstSide, record.moves, &final, &record.winner, &record.ending))
        {
            return record;
        }
    }
}
