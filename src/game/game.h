// SPDX-License-Identifier: GPL-3.0-or-later
// CGame: the match. The board, whose turn it is, the winner, the screen the
// program shows, the camera eyes, and the network state and buffers. One
// static object, `game`, for the whole run. The step rules act on the side
// `currentPlayer` and its `selected` piece.
#pragma once

#include "common/log.h"
#include "common/settings.h"
#include "common/types.h"
#include "common/vector.h"
#include "game/piece.h"
#include "game/player.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int NoWinner = -1;

// Why the rules refuse a step, or StepAllowed. Only the rules decide; the
// interface turns a refusal into words (StepRefusalText).
enum StepRefusal : int32_t
{
    StepAllowed = 0,
    RefusedMatchOver,    // the match has a winner
    RefusedNoSelection,  // no piece is selected
    RefusedRolling,      // the previous roll has not ended
    RefusedThirdSegment, // a move turns at most once
    RefusedBadDirection, // not one of the four directions
    RefusedReversal,     // straight back along the previous step
    RefusedNoMovesLeft,  // the move has no step left
    RefusedOffBoard,     // past the board's edge
    RefusedOccupied,     // onto or over one of the side's own pieces
    RefusedEarlyCapture, // onto an opposing piece before the last step
    RefusedPeerAway,     // a network match waits for the other player to come back
};
constexpr int MessageWords = 18; // one network message: 18 32-bit words, 72 bytes

// One step or undo of the other side as it was received, with the check its
// sender made when it had one: its count of moves sent and the checksum of
// the position after the move.
struct CQueuedMove
{
    PickName piece = 0;
    StepDir direction = NoStep;
    bool checked = false;
    uint32_t sequence = 0;
    uint32_t checksum = 0;
};

class CGame
{
  public:
    PickName board[BoardSquares] = {}; // the name on each square, 0 when empty
    bool cursorFree = true;            // mouse look off, cursor shown
    int32_t currentPlayer = RedSide;   // side to move
    int32_t winner = NoWinner;         // the winning side once there is one
    GameMode mode = MainMenu;
    Vec3 cameraEye[2] = {{-52.0f, 62.0f, 0.0f}, {52.0f, 62.0f, 0.0f}};
    bool boardTurning = false; // the board is turning half around
    // Who plays each side of the match: the settings' playedBy, taken when a
    // game at one computer starts and kept for the match; people on both
    // sides of a network game, also after it falls back to one computer.
    SidePlayer playedBy[2] = {Person, Person};
    // Outgoing messages wait in the connection's first-in first-out queue
    // (net/connection.h, QueueOutgoingMessage), so none replaces another.
    uint32_t recvBuffer[MessageWords] = {}; // one whole incoming message, network order
    NetState netState = Idle;
    CLog chatLines;
    // The other side's steps, and its undos as QueuedUndo entries, oldest first.
    std::vector<CQueuedMove> moveQueue;
    // One line about the connection (waiting, lost, resumed, colours
    // settled) that the HUD shows; empty when there is nothing to say.
    std::string netNotice;
    // A network match waits for its lost peer, or for the host's position
    // after it came back: the side played here neither steps nor takes back.
    bool matchPaused = false;

    // The side's latest step in the move in progress, NoStep before its first.
    StepDir LastDirection(const CPlayer& player) const;

    // Why `piece`, the current side's selected piece, may not step in `d`
    // (red's view), or StepAllowed. Changes nothing; the checks run in the
    // order of CanStep, so the first rule broken is the one named.
    StepRefusal CheckStep(const CPiece* piece, StepDir d) const;

    // Whether `piece`, the current side's selected piece, may step in `d`
    // (red's view). When the step takes an opposing piece, that piece is
    // marked captured at once.
    bool CanStep(CPiece* piece, StepDir d);

    // One step of the current side's selected piece in `dir`, given in the
    // mover's own view (reversed here for green). Refused after a win; a
    // refusal leaves its reason in `lastRefusal`.
    bool Step(StepDir dir);
    StepRefusal lastRefusal = StepAllowed; // why the latest Step was refused

    // Moves the piece's name on the board and counts the step; ends the turn
    // when no step is left.
    void ApplyStep(CPiece* piece, StepDir d);

    // Takes back the latest step of the current side's move once the piece
    // is at rest. `fromPeer`: the undo came from the other instance.
    void UndoStep(bool fromPeer);

    // Ends the current side's move: clears its selection, decides whether it
    // has won, otherwise passes the turn (and turns the board at one computer).
    void EndTurn();

    // Camera behind the side's home row, the light across the board from it;
    // the side becomes `viewSide`.
    void SetCameraForSide(int side);
    // The camera back behind `viewSide` (Home, and each turn at one
    // computer); the light stays where it is.
    void ReturnCamera();
    int32_t viewSide = RedSide; // the side the camera was last placed behind

    // The starting position: every square cleared, then red's names 16..24
    // on squares 0..8 and green's 256..264 on squares 63..71.
    void FillBoard();

    // Handles the one whole message in recvBuffer, as it came off the wire:
    // queues the other side's step or undo, adds a chat line, or starts the
    // game on the other player's name (net/message_handler.cpp).
    void HandleMessage();

    // Starting and closing a game (game_session.cpp).
    void StartGame();
    void CloseGame();
};

extern CGame game;

// Whether the side is played on this machine (both sides at one computer).
bool SidePlayedHere(int side);

// The side this instance plays in a network game: red unless only green is
// played here.
int LocalSide();

// Whether the computer plays the side: at one computer, as the match's
// playedBy says. A network game is played by people only.
bool ComputerPlaysSide(int side);

// Whether a person here plays the side: it is played here and not by the
// computer. Only such a side takes picks, arrow keys and Delete.
bool PersonPlaysSide(int side);

// Whether the board turns half around when the turn passes: at one computer
// with a person on each side. With the computer on one side the view stays
// behind the person, and a demonstration stays behind red.
bool BoardTurnsBetweenTurns();

// The side a game at one computer starts viewed from: the one person's side
// when only one side is a person's, red when neither is, else `firstSide`.
int ViewSideAtStart(int firstSide);

// The match and both sides back to a new run's values, after releasing the
// pieces' models (which needs the GL context they were made in). The hooks
// of GameEvents stay connected.
void ResetGameState();
