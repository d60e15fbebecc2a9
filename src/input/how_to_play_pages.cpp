// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/how_to_play_pages.h"

#include "input/screen_actions.h"

#include "audio/sound_player.h"
#include "common/board_geometry.h"
#include "common/error.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "platform/keys.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/view_placement.h"
#include "ui/how_to_play.h"

#include <algorithm>

namespace
{
// Plays each how-to page as a short scripted match. A page arranges the pieces, starts the
// session, selects a red piece and, where it shows a move, submits steps and leaves the animation
// partway through the last roll. The numbers for the text come from the match, not from the
// picture. The pages share one session and one animation, which each page starts afresh. Opening
// loads the models and closing releases them.
CMatchSession pageSession;
CMatchAnimation pageAnimation;
// True while the models loaded by OpenHowToPlay are held, so that CloseHowToPlay releases them
// once, and not after a failed load.
bool modelsLoaded = false;

// Long enough for any roll to land.
constexpr float WholeRoll = 10.0f * RollSeconds;

void Submit(CommandKind kind, int side, int index, StepDir dir)
{
    CCommand command;
    command.kind = kind;
    command.side = side;
    command.index = index;
    command.dir = dir;
    pageSession.Submit(command);
    // An update of no time lets the animation see the session after each command, before the next
    // one is submitted.
    pageAnimation.Update(0.0f, pageSession);
}

// `steps` steps of the side's selected piece, each landed, the last one left
// halfway over its edge when `tipLast`.
void Steps(int side, int index, const StepDir* dirs, int count, bool tipLast)
{
    for (int k = 0; k < count; ++k)
    {
        Submit(CommandKind::Step, side, index, dirs[k]);
        const bool last = k + 1 == count;
        // With three steps and tipLast, the first two get ten rolls' time and land; the third gets
        // half a roll and stays tipped.
        pageAnimation.Update(last && tipLast ? RollSeconds / 2.0f : WholeRoll, pageSession);
    }
}

void Begin(const CMatch& match)
{
    pageSession.Begin(match, Person, Person, true, true);
    pageAnimation.Reset();
    pageAnimation.Update(0.0f, pageSession);
}

// The first red die left of the key whose top face lies in least..most.
int RedDieShowing(const CMatch& match, int least, int most)
{
    for (int index = 0; index < KeyIndex; ++index)
    {
        const int top = match.Piece(RedSide, index).faces.TopFace();
        if (top >= least && top <= most)
        {
            return index;
        }
    }
    // No die is in the range: index 0 is still a valid piece, but its top face lies outside
    // least..most.
    return 0;
}
} // namespace

CMatchSession& HowToSession()
{
    return pageSession;
}

CMatchAnimation& HowToAnimation()
{
    return pageAnimation;
}

void ShowHowToPage(int page)
{
    howToPlay.page = std::clamp(page, 0, HowToPageCount - 1);
    // Cleared for the pages that set no values, which would otherwise keep the numbers of the page
    // before.
    howToPlay.values[0] = 0;
    howToPlay.values[1] = 0;
    CMatch match = CMatch::Starting(RedSide);
    switch (static_cast<HowToPage>(howToPlay.page))
    {
    case HowToPage::DieRoll:
    {
        // One step forward, shown halfway over the die's front edge.
        const int index = 0;
        Begin(match);
        howToPlay.values[0] = match.Piece(RedSide, index).faces.TopFace();
        Submit(CommandKind::Select, RedSide, index, NoStep);
        constexpr StepDir Forward[] = {NextRow};
        Steps(RedSide, index, Forward, 1, true);
        howToPlay.values[1] = pageSession.Match().Piece(RedSide, index).faces.TopFace();
        break;
    }
    case HowToPage::TwoSegments:
    {
        // Forward, then a turn towards the board's middle for the rest.
        const int index = RedDieShowing(match, 2, MaxMoveSteps);
        const int count = std::max(match.MovesAtSelection(RedSide, index), 2);
        howToPlay.values[0] = count;
        Begin(match);
        Submit(CommandKind::Select, RedSide, index, NoStep);
        // A count of 4 gives two steps forward and two sideways; forward + 1 = 3 of them are
        // played, so the die is shown tipping into its first sideways step.
        const int forward = std::max(1, count / 2);
        StepDir dirs[MaxMoveSteps] = {};
        const StepDir side = NextColumn; // towards the board's middle
        for (int k = 0; k < count && k < MaxMoveSteps; ++k)
        {
            dirs[k] = k < forward ? NextRow : side;
        }
        Steps(RedSide, index, dirs, forward + 1, true);
        howToPlay.values[1] = pageSession.Match().Move().stepCount;
        break;
    }
    case HowToPage::Capture:
    {
        // A green die waits where a red die's last step lands, straight ahead.
        const int index = RedDieShowing(match, 2, BoardRows - 2);
        const int count = match.MovesAtSelection(RedSide, index);
        CPieceState target = match.Piece(GreenSide, 0);
        // Squares run row by row, so adding count * BoardColumns goes count rows straight ahead.
        target.square = match.Piece(RedSide, index).square + count * BoardColumns;
        match.SetPiece(GreenSide, 0, target);
        Begin(match);
        Submit(CommandKind::Select, RedSide, index, NoStep);
        StepDir dirs[MaxMoveSteps] = {};
        std::fill(dirs, dirs + MaxMoveSteps, NextRow);
        Steps(RedSide, index, dirs, count, true);
        howToPlay.values[0] = count;
        break;
    }
    case HowToPage::Winning:
    {
        // Red's key one square before green's key's start, which green's key
        // has left: the step there wins.
        CPieceState redKey = match.Piece(RedSide, KeyIndex);
        redKey.square = GreenKeyStart - BoardColumns;
        match.SetPiece(RedSide, KeyIndex, redKey);
        CPieceState greenKey = match.Piece(GreenSide, KeyIndex);
        // Two squares from red's key, which leaves both that square and green's start free.
        greenKey.square = GreenKeyStart - BoardColumns - 2;
        match.SetPiece(GreenSide, KeyIndex, greenKey);
        Begin(match);
        Submit(CommandKind::Select, RedSide, KeyIndex, NoStep);
        constexpr StepDir Forward[] = {NextRow};
        Steps(RedSide, KeyIndex, Forward, 1, true);
        break;
    }
    case HowToPage::Controls:
        Begin(match);
        Submit(CommandKind::Select, RedSide, 0, NoStep);
        break;
    }
    PlaceViewForSide(RedSide);
}

void OpenHowToPlay()
{
    if (screen->mode != MainMenu || howToPlay.open)
    {
        return;
    }
    try
    {
        LoadSceneModels();
        LoadPieceModels();
        CreateEnvironmentBox();
        // Set only once all three calls have succeeded; a CERROR from one of them leads to the
        // releases below, however far the loading got.
        modelsLoaded = true;
    }
    catch (const CERROR&)
    {
        // The loader has logged why; the pages show their text alone.
        ReleasePieceModels();
        ReleaseSceneModels();
        modelsLoaded = false;
    }
    howToPlay.open = true;
    ShowHowToPage(0);
    if (!settings.display.howToPlayOffered)
    {
        // Offered once: remembered with the menu's choices.
        settings.display.howToPlayOffered = true;
        // The flag is set before the hook runs, so a hook that stores the settings finds it; with
        // no hook it changes in memory only.
        if (screenHooks.menuChoiceMade != nullptr)
        {
            screenHooks.menuChoiceMade();
        }
    }
}

void CloseHowToPlay()
{
    if (!howToPlay.open)
    {
        return;
    }
    howToPlay.open = false;
    if (modelsLoaded)
    {
        ReleasePieceModels();
        ReleaseSceneModels();
        modelsLoaded = false;
    }
    pageSession = CMatchSession{};
    pageAnimation.Reset();
}

void ResetHowToPlay()
{
    howToPlay = CHowToPlay{};
    // Dropped without a release here, so a later CloseHowToPlay has nothing to release.
    modelsLoaded = false;
    pageSession = CMatchSession{};
    pageAnimation.Reset();
}

bool HowToPlayKey(int vk)
{
    switch (vk)
    {
    case Key::Left:
    case Key::Up:
    case Key::PageUp:
        if (howToPlay.page > 0)
        {
            PlaySound(SoundEvent::MenuMove);
            ShowHowToPage(howToPlay.page - 1);
        }
        return true;
    case Key::Right:
    case Key::Down:
    case Key::PageDown:
    case Key::Space:
    case Key::Enter:
        if (howToPlay.page + 1 < HowToPageCount)
        {
            PlaySound(SoundEvent::MenuMove);
            ShowHowToPage(howToPlay.page + 1);
        }
        else if (vk == Key::Enter)
        {
            // Only Enter closes from the last page; Space, Right, Down and Page Down are taken
            // there but do nothing.
            CloseHowToPlay();
        }
        return true;
    case Key::Escape:
        PlaySound(SoundEvent::MenuChoose);
        CloseHowToPlay();
        return true;
    case Key::Console:
        return false;
    default:
        // Taken without effect, so that the menu underneath does not act on the key.
        return true;
    }
}

void HowToPlayClick(int x, int y)
{
    const auto inside = [x, y](const CTextBox& box)
    {
        // A box without width takes no click, which the margin alone would allow. With left 100
        // and right 160, x from 92 to 167 counts as inside.
        return box.right > box.left && x >= box.left - 8 && x < box.right + 8 && y >= box.top - 6 &&
               y < box.bottom + 6;
    };
    if (inside(HowToBackButton()))
    {
        HowToPlayKey(Key::Left);
    }
    else if (inside(HowToNextButton()))
    {
        HowToPlayKey(Key::Right);
    }
}

void RenderHowToPlayFrame()
{
    RenderFrame(pageSession, pageAnimation);
}
