// SPDX-License-Identifier: GPL-3.0-or-later
// What a person here does to the match as a whole, from a key, the in-game
// menu or the console: take a move back, resign, offer a draw, and answer
// the other player's offer. Each submits one command for the side a person
// plays here and tells the player what became of it.
//
// At one computer a take back is done at once (against the computer, its
// answer goes too, and its search is stopped first) and a draw between two
// people is agreed at once; the computer plays on. In a network game the
// take back and the draw are offers that the other player accepts or
// declines.
#pragma once

// The key that takes a move back.
constexpr int TakeBackKey = 8; // Backspace

void TakeBackMove();
void ResignMatch();
void OfferDraw();
// The answer to the other side's offer: Y accepts, N declines.
void AnswerOffer(bool accept);
