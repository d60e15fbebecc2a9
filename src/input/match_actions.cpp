// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/match_actions.h"

#include "ai/computer_player.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "net/connection.h"
#include "net/session.h"
#include "ui/feedback.h"

namespace
{
// The side a person plays here that the action is for: in a network game
// the side played here; against the computer the person's; between two
// people at one computer `between`.
int PersonSide(int between)
{
    // A side counts here only when a person at this machine plays it, so the computer's side and a
    // remote player's side both read false.
    const bool red = matchSession->PersonPlays(RedSide);
    const bool green = matchSession->PersonPlays(GreenSide);
    if (red && green)
    {
        return between;
    }
    // With one person here the argument is ignored. With none, as when the computer plays both
    // sides, the result is -1, and callers must test for it before using it as a side.
    return red ? RedSide : (green ? GreenSide : -1);
}

// The side that made the last whole move: the winner after a win, the
// side to move again after the other passed, else the other side.
int LastMover()
{
    // A resignation names a winner who need not have moved last, so that ending falls through to
    // the turn rule below.
    const CMatch& match = matchSession->Match();
    if (IsSide(match.Winner()) && match.Ending() != MatchEnding::Resigned)
    {
        return match.Winner();
    }
    // Normally the turn has passed on, so the mover is the side not to move. After a pass the turn
    // has come back to the side that moved before it, so that side itself is the answer.
    return matchSession->PassedSide() >= 0 ? match.SideToMove() : 1 - match.SideToMove();
}

bool NetworkMatch()
{
    // The computer's side is played here too, so this is true only when one side sits at the other
    // machine.
    return !matchSession->PlayedHere(RedSide) || !matchSession->PlayedHere(GreenSide);
}

StepRefusal Submit(CommandKind kind, int side)
{
    CCommand command;
    command.kind = kind;
    command.origin = CommandOrigin::Person;
    command.side = side;
    const StepRefusal refusal = matchSession->Submit(command);
    // Runs whether or not the command was accepted, so a caller need not send anything itself.
    SendMovesMadeHere();
    return refusal;
}

std::string Name(int side)
{
    return settings.GetPlayerName(side);
}

// An offer needs a peer that can answer one.
bool PeerAnswers()
{
    // Asked before the offer is submitted, so that no offer is left waiting on a program unable to
    // reply.
    if (PeerCan(CapabilityAgreements))
    {
        return true;
    }
    feedback.Tell(Name(1 - PersonSide(RedSide)) + "'s program cannot answer offers");
    return false;
}
} // namespace

void TakeBackMove()
{
    // Two people at one computer: whoever moved last takes back. Against the computer it is the
    // person's side, even when the computer made the latest move.
    const int side = PersonSide(LastMover());
    if (side < 0)
    {
        feedback.Tell("Nobody here has a move to take back");
        return;
    }
    if (NetworkMatch())
    {
        if (!PeerAnswers())
        {
            return;
        }
        if (Submit(CommandKind::TakeBack, side) != StepAllowed)
        {
            // The refusal alone does not tell the two cases apart, so the session is asked whether
            // an offer is already pending.
            feedback.Tell(matchSession->HasPendingOffer() ? "An offer already waits for its answer"
                                                         : "No move of yours to take back");
            return;
        }
        LogLine("Asked " + Name(1 - side) + " to take back your last move");
        feedback.Tell("Asked " + Name(1 - side) + " to take back your last move");
        return;
    }
    // The computer's search is for the position about to go.
    StopComputerPlayers();
    // At one computer the command takes effect at once, with nobody to ask. The search is already
    // stopped by now, even if this is refused.
    if (Submit(CommandKind::TakeBack, side) != StepAllowed)
    {
        feedback.Tell("No move of " + Name(side) + "'s to take back");
        return;
    }
    LogLine("Took back " + Name(side) + "'s last move");
    feedback.Tell("Took back " + Name(side) + "'s last move");
}

void ResignMatch()
{
    // Between two people the side to move resigns. Against the computer or over the network it is
    // the person's side, whoever's turn it is.
    const int side = PersonSide(matchSession->Match().SideToMove());
    if (side < 0 || matchSession->Match().IsOver())
    {
        feedback.Tell(side < 0 ? "Nobody here can resign" : "The match is over");
        return;
    }
    StopComputerPlayers();
    // A refusal leaves no log line and no notice.
    if (Submit(CommandKind::Resign, side) == StepAllowed)
    {
        LogLine(Name(side) + " resigned");
    }
}

void OfferDraw()
{
    const int side = PersonSide(matchSession->Match().SideToMove());
    if (side < 0 || matchSession->Match().IsOver())
    {
        feedback.Tell(side < 0 ? "Nobody here can offer a draw" : "The match is over");
        return;
    }
    // Only a computer opponent fails this test: a remote side is not played here, and a second
    // person here passes the second half. The computer's side is played here but not by a person,
    // so control drops to the last line.
    if (!matchSession->PlayedHere(1 - side) || matchSession->PersonPlays(1 - side))
    {
        if (NetworkMatch() && !PeerAnswers())
        {
            return;
        }
        if (Submit(CommandKind::OfferDraw, side) != StepAllowed)
        {
            feedback.Tell("An offer already waits for its answer");
            return;
        }
        // A network offer still needs its answer, so it is reported as offered. Between two people
        // here the accepted command already settles the draw.
        if (NetworkMatch())
        {
            LogLine("Offered " + Name(1 - side) + " a draw");
            feedback.Tell("Offered " + Name(1 - side) + " a draw");
        }
        else
        {
            LogLine("The match is drawn by agreement");
        }
        return;
    }
    feedback.Tell("The computer plays on");
}

void AnswerOffer(bool accept)
{
    // An offer made here is for the other player to answer, so it is turned away like no offer at
    // all.
    if (!matchSession->HasPendingOffer() || matchSession->PendingOfferMadeHere())
    {
        feedback.Tell("No offer waits for your answer");
        return;
    }
    const int side = 1 - matchSession->PendingOfferSide();
    // Read before the answer is submitted, so that the log text below does not depend on the offer
    // still being pending afterwards.
    const bool draw = matchSession->PendingOfferKind() == CommandKind::OfferDraw;
    if (Submit(accept ? CommandKind::AcceptOffer : CommandKind::DeclineOffer, side) !=
        StepAllowed)
    {
        feedback.Tell("The offer can no longer be answered");
        return;
    }
    // The answering side is `side`, so `1 - side` is the player who asked and whose move is taken
    // back.
    const std::string what = draw ? "a draw" : "taking back " + Name(1 - side) + "'s last move";
    LogLine((accept ? "Accepted " : "Declined ") + what);
}
