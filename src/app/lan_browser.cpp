// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lan_browser.h"

#include "app/game_dialog.h"
#include "common/settings.h"
#include "net/link_state.h"
#include "platform/sys_dialogs.h"

#include <string>

namespace
{
namespace Id = GameDialogId;

struct LanBrowser
{
    CLanGames games;
    // Set at the first attempt whether or not it succeeds, while `open` holds the result.
    bool tried = false;
    bool open = false;
    // The dialog last filled and what it was filled with, so that only a
    // change reaches the widgets.
    SysDialogHandle shownDialog = 0;
    bool listChanged = false;
    SysMdnsState shownState = SysMdnsState::Closed;
    // The TXT strings of the last announcement that succeeded; empty means nothing is announced,
    // which is how Withdraw knows it has nothing to do.
    std::vector<std::string> announced;
};

LanBrowser lan;

// Turns false as soon as the link leaves Connecting, so the game is withdrawn once a joiner is
// connected.
bool HostWaits()
{
    return settings.network.networkGame && settings.network.hostGame && netLink->state == Connecting;
}

std::string LocalName()
{
    return settings.GetPlayerName(settings.players.redIsLocal ? 0 : 1);
}

// Runs every frame while the host waits, so unchanged strings return early. A failed announcement
// leaves `announced` as it was, and the next frame tries again.
void Announce()
{
    const std::vector<std::string> txt =
        LanAnnouncementTxt(LocalName(), settings.players.redIsLocal ? 0 : 1, VALDORAN_VERSION);
    if (txt == lan.announced)
    {
        return;
    }
    const std::string instance = EscapeForDisplay(LocalName()) + "'s game";
    if (SysMdnsAnnounce(instance, settings.network.port, txt))
    {
        lan.announced = txt;
    }
}

void Withdraw()
{
    if (!lan.announced.empty())
    {
        SysMdnsWithdraw();
        lan.announced.clear();
    }
}

void ShowInDialog(SysDialogHandle dialog)
{
    // A search that could not start (no system bus) reads as no daemon.
    const SysMdnsState state = lan.open ? SysMdnsCurrentState() : SysMdnsState::NoDaemon;
    // The handle is compared too, because a newly opened dialog has an empty list even when the
    // games and the state are unchanged.
    if (dialog == lan.shownDialog && !lan.listChanged && state == lan.shownState)
    {
        return;
    }
    std::vector<std::string> lines;
    for (const LanGame& game : lan.games.Games())
    {
        lines.push_back(LanGameLine(game));
    }
    SysDialogSetItems(dialog, Id::LanGames, lines);
    // The label keeps the dialog's enabled state of the other controls.
    DialogControls line;
    line[Id::LanSearch].text = LanSearchLine(state);
    SysDialogWriteControls(dialog, line);
    lan.shownDialog = dialog;
    lan.shownState = state;
    lan.listChanged = false;
}
} // namespace

void ServiceLanGames()
{
    const SysDialogHandle dialog = CurrentGameSettingsDialog();
    const bool wanted = dialog != 0 || HostWaits();
    if (wanted && !lan.tried)
    {
        // Tried once while wanted: a missing bus is not asked again each frame.
        lan.tried = true;
        lan.open = SysMdnsOpen(LanServiceType);
        lan.listChanged = true;
    }
    else if (!wanted && lan.tried)
    {
        // Also clears `tried`, so opening the dialog again makes a new attempt after a failed one.
        ResetLanGames();
        return;
    }
    for (const SysMdnsEvent& event : SysMdnsTakeEvents())
    {
        // Apply stands left of the `||` on purpose: the other way round, the first change would
        // short-circuit it and later events would be lost.
        lan.listChanged = lan.games.Apply(event) || lan.listChanged;
    }
    if (HostWaits())
    {
        Announce();
    }
    else
    {
        Withdraw();
    }
    if (dialog != 0)
    {
        ShowInDialog(dialog);
    }
}

const CLanGames& LanGamesFound()
{
    return lan.games;
}

std::vector<std::string> LanAnnouncement()
{
    return lan.announced;
}

void EnableJoinControls(DialogControls& controls, bool enable)
{
    // The port is left alone here, since a host needs it as well.
    controls[Id::HostAddress].enabled = enable;
    controls[Id::LanGames].enabled = enable;
    controls[Id::UseLanGame].enabled = enable;
}

void UseLanGame(DialogControls& controls)
{
    const std::vector<LanGame>& games = lan.games.Games();
    const int32_t chosen = controls[Id::LanGames].selection;
    // Besides no selection, this catches a list that has shrunk: with position 2 chosen and two
    // games left, the fields stay as they are.
    if (chosen < 0 || static_cast<size_t>(chosen) >= games.size())
    {
        return;
    }
    controls[Id::HostAddress].text = games[static_cast<size_t>(chosen)].address;
    controls[Id::Port].text = std::to_string(games[static_cast<size_t>(chosen)].port);
}

void ResetLanGames()
{
    SysMdnsClose();
    // Assigning a fresh object resets every field to its initialiser, so a field added to
    // LanBrowser needs a default that means "not started".
    lan = LanBrowser();
}
