// SPDX-License-Identifier: GPL-3.0-or-later
// Games on the local network, found and announced without typing: while
// the game settings dialog is open the program browses for hosted games and
// keeps its Join list up to date; while this computer hosts a game and waits
// for its joiner, the game is announced with the host's name, colour and
// version. Without an Avahi daemon the list says so in one line and the
// address is typed as before.
#pragma once

#include "net/lan_games.h"
#include "platform/dialog_controls.h"

// Once per frame: opens or closes the search as the dialog and the host's
// waiting need it, takes what the daemon reported and shows it in the
// dialog, and announces or withdraws the hosted game.
void ServiceLanGames();

// The games found, as the dialog's list shows them, position for position.
const CLanGames& LanGamesFound();

// The hosted game's announcement as it is sent (its TXT strings); empty
// while no game is announced.
std::vector<std::string> LanAnnouncement();

// Enables or disables what only joining uses: the address, the found
// games' list and its "Use" button.
void EnableJoinControls(DialogControls& controls, bool enable);

// The "Use" button: the address and port of the game chosen in the list go
// into their fields; nothing happens when none is chosen.
void UseLanGame(DialogControls& controls);

// Stops searching and announcing and forgets the games found.
void ResetLanGames();
