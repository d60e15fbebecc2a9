// SPDX-License-Identifier: GPL-3.0-or-later
// The match record: a whole match written down as plain UTF-8 text that a
// person can read and write, and read back strictly. A header of `Key: value`
// lines, a blank line, then the moves, one a line:
//
//   Valdoran3D match record
//   Format: 1
//   Date: 2027-01-03T12:16:08Z
//   Red: Player1
//   Red played by: Person
//   Green: Player2
//   Green played by: Computer (Medium)
//   First: Red
//   Result: Red won
//   Ended: Key taken
//
//   R3 UUL
//   G5 DDR x
//   RK U x#
//
// A move is the piece (R or G, then 1..8 for a die numbered by the column it
// starts on, leaving out the key's, or K for the key), a space, its path as
// letters in red's view (U toward green's home row, D toward red's, L and R
// as red's arrow keys turn: L toward the higher column, R toward the lower),
// and, when it takes a piece or wins, a space and `x` (takes), `#` (wins) or
// `x#` (both). The result is `Red won`, `Green won`, `Draw` or `Not
// finished`; the ending `Key taken`, `Key home`, `Resigned`, `Agreed draw`,
// `No moves` or `Not finished`. A side with no legal move passes, so two
// moves of one side may follow each other. The reader replays every move through CMatch, so a move the
// rules refuse, a mark that does not match what the move did, or a result
// that is not the replay's is refused like a damaged line.
#pragma once

#include "game/match.h"
#include "game/move_gen.h"
#include "game/side_player.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int MatchRecordFormat = 1;
// A record longer than this is refused unread (a match of a few thousand
// moves is some tens of kilobytes).
constexpr size_t MaxMatchRecordBytes = 1u << 20;
// A player's name in a record: 1..MaxRecordNameBytes bytes of UTF-8, no
// control character, no space at either end.
constexpr size_t MaxRecordNameBytes = 100;

// One whole move as a record holds it: the piece of the side to move and its
// steps in red's view, with what it did.
struct CRecordedMove
{
    int8_t index = 0;
    int8_t steps = 0;
    StepDir path[MaxMoveSteps] = {};
    bool takes = false;
    bool wins = false;

    bool operator==(const CRecordedMove&) const = default;
};

// The move a generated move makes.
CRecordedMove RecordedMoveOf(const CMove& move);

struct CMatchRecord
{
    int format = MatchRecordFormat;
    std::string date; // UTC, as 2027-01-03T12:16:08Z
    std::string names[2] = {"Player1", "Player2"};
    SidePlayer playedBy[2] = {Person, Person};
    int firstSide = RedSide;
    std::vector<CRecordedMove> moves;
    int winner = NoWinner;
    MatchEnding ending = MatchEnding::NotFinished;

    bool operator==(const CMatchRecord&) const = default;
};

// Where a record is damaged, 1-based (the column counts characters, not
// bytes), and what was expected there.
struct CRecordError
{
    int line = 0;
    int column = 0;
    std::string expected;

    // "line 3, column 8: expected ..."
    std::string Text() const;
};

// Replays the moves from the starting position with `firstSide` to move,
// every step through CMatch::Step. On success `final` holds the match after
// the last move and `winner` and `ending` how it stands; false, with `bad`
// the number of the first move the rules refuse (or whose marks are wrong),
// when a move is not legal there. Nothing is written on failure.
bool ReplayMoves(int firstSide, const std::vector<CRecordedMove>& moves, CMatch* final, int* winner,
                 MatchEnding* ending, size_t* bad = nullptr);

// The side that made each of the moves, made from the starting position
// with `firstSide` to move: the side to move before it by the rules, so
// that a side left without a move, which passes, makes none. From the first
// move the rules refuse on, the sides alternate.
std::vector<int> RecordedMoveSides(int firstSide, const std::vector<CRecordedMove>& moves);
// The same from `start`, a position between moves.
std::vector<int> RecordedMoveSides(const CMatch& start, const std::vector<CRecordedMove>& moves);

// One move's line as the record writes it, for `side`: "R4 UUUURR", "G5 DDR x#".
std::string FormatRecordedMove(const CRecordedMove& move, int side);

// The record as text, exactly as the reader wants it. The fields are written
// as they stand; fill in the result with ReplayMoves first.
std::string FormatMatchRecord(const CMatchRecord& record);

// Reads a record strictly and replays it. On success fills `record` and
// `final` (the match after the last move, ready to go on from) and returns
// true; else fills `error` and leaves `record` and `final` untouched.
bool ReadMatchRecord(std::string_view text, CMatchRecord* record, CMatch* final,
                     CRecordError* error);

// The words for who plays a side in a record: "Person", "Computer (Medium)".
const char* SidePlayerText(SidePlayer player);
