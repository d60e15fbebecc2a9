// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the player's language. Each catalogue translates every
// text of the build's template (valdoran3d.pot), keeping a format's
// arguments; the fonts draw every letter the translations use; the program
// in German shows German HUD lines and menu panels (writes
// picture-hud-german.png and picture-menu-german.png); and at 800x600 no
// HUD text, button or menu row of any language leaves its place.
#include "app/display_dialog.h"
#include "app/entry.h"
#include "app/game_dialog.h"
#include "app/match_start.h"
#include "app/program.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "input/screen_actions.h"
#include "platform/sys_dialogs.h"
#include "platform/sys_message_box.h"
#include "support/picture.h"
#include "ui/bitmap_font.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/hud_lines.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace
{
const std::string LocaleFolder = std::string(VALDORAN_RUNTIME_DIR) + "/locale/";
const std::string TemplateFile = std::string(VALDORAN_BUILD_DIR) + "/po/valdoran3d.pot";

struct TemplateEntry
{
    std::string id;
    std::string plural; // empty when the text has no plural forms
    bool format = false;
};

// The text of a quoted PO string, its escapes read.
std::string Unquoted(const std::string& quoted)
{
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i)
    {
        if (quoted[i] == '\\' && i + 2 < quoted.size())
        {
            const char c = quoted[++i];
            text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            continue;
        }
        text += quoted[i];
    }
    return text;
}

std::vector<TemplateEntry> ReadTemplate()
{
    std::ifstream in(TemplateFile);
    std::vector<TemplateEntry> entries;
    TemplateEntry entry;
    std::string* open = nullptr;
    std::string line;
    const auto finish = [&]
    {
        if (!entry.id.empty())
        {
            entries.push_back(entry);
        }
        entry = TemplateEntry();
        open = nullptr;
    };
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            finish();
        }
        else if (line.rfind("#,", 0) == 0)
        {
            entry.format = line.find("c-format") != std::string::npos &&
                           line.find("no-c-format") == std::string::npos;
        }
        else if (line.rfind("msgid_plural ", 0) == 0)
        {
            entry.plural = Unquoted(line.substr(13));
            open = &entry.plural;
        }
        else if (line.rfind("msgid ", 0) == 0)
        {
            entry.id = Unquoted(line.substr(6));
            open = &entry.id;
        }
        else if (line.rfind("msgstr", 0) == 0)
        {
            open = nullptr;
        }
        else if (line[0] == '"' && open != nullptr)
        {
            *open += Unquoted(line);
        }
    }
    finish();
    return entries;
}

// A format's directives as the arguments they take, sorted: "%2$s %1$d"
// and "%d %s" both give {"1d", "2s"}.
std::vector<std::string> Directives(const std::string& format)
{
    std::vector<std::string> found;
    int next = 1;
    for (size_t i = 0; i + 1 < format.size(); ++i)
    {
        if (format[i] != '%')
        {
            continue;
        }
        if (format[i + 1] == '%')
        {
            ++i;
            continue;
        }
        if (i + 3 < format.size() + 1 && format[i + 2] == '$')
        {
            found.push_back(std::string(1, format[i + 1]) + format[i + 3]);
            i += 3;
        }
        else
        {
            found.push_back(std::to_string(next++) + format[i + 1]);
            ++i;
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// What the player sees of an entry: its translation, each plural form.
std::vector<std::string> Translations(const TemplateEntry& entry)
{
    if (entry.plural.empty())
    {
        return {_(entry.id.c_str())};
    }
    std::vector<std::string> forms;
    for (const int64_t count : {1, 2, 5})
    {
        forms.emplace_back(P_(entry.id.c_str(), entry.plural.c_str(), count));
    }
    return forms;
}

class Catalogues : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        StartTranslations(LocaleFolder, GetParam());
        entries = ReadTemplate();
        ASSERT_GT(entries.size(), 100u) << TemplateFile;
    }
    void TearDown() override { ApplyLanguage("en"); }

    std::vector<TemplateEntry> entries;
};
} // namespace

TEST_P(Catalogues, TranslateEveryTextKeepingItsArguments)
{
    for (const TemplateEntry& entry : entries)
    {
        // gettext answers an untranslated text with the very pointer it was
        // asked with.
        const char* const id = entry.id.c_str();
        if (entry.plural.empty())
        {
            EXPECT_NE(_(id), id) << "untranslated: " << entry.id;
        }
        else
        {
            EXPECT_NE(P_(id, entry.plural.c_str(), 1), id) << "untranslated: " << entry.id;
        }
        if (!entry.format)
        {
            continue;
        }
        for (const std::string& text : Translations(entry))
        {
            EXPECT_EQ(Directives(text), Directives(entry.id)) << entry.id << " -> " << text;
            const std::string filled = TextFormat(text, "<one>", "<two>");
            for (size_t i = 0; i < Directives(entry.id).size(); ++i)
            {
                const std::string argument = i == 0 ? "<one>" : "<two>";
                EXPECT_NE(filled.find(argument), std::string::npos) << text;
            }
            EXPECT_EQ(filled.find('%'), text.find("%%") == std::string::npos ? std::string::npos
                                                                              : filled.find('%'))
                << text;
        }
    }
}

TEST_P(Catalogues, TheFontsDrawEveryLetterTheTranslationsUse)
{
    const uint16_t substitute = CBitmapFont::GlyphIndex(CBitmapFont::SubstituteGlyph);
    for (const TemplateEntry& entry : entries)
    {
        for (const std::string& text : Translations(entry))
        {
            for (size_t at = 0; at < text.size();)
            {
                const uint32_t code = CBitmapFont::NextCharacter(text, &at);
                if (code != CBitmapFont::SubstituteGlyph && code != '\n')
                {
                    EXPECT_NE(CBitmapFont::GlyphIndex(code), substitute)
                        << "U+" << std::hex << code << " in " << text;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Catalogues, ::testing::Values("de", "fr", "es"),
                         [](const auto& info) { return std::string(info.param); });

// The formats' own rules: numbered arguments in any order, a percent sign,
// a directive without an argument left out.
TEST(TextFormat, FillsEachDirective)
{
    const struct
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%s to move", "Ada to move"},
        {"%s selected - %s", "Ada selected - 7"},
        {"%2$s, %1$s", "7, Ada"},
        {"Render scale %s %%", "Render scale Ada %"},
        {"%s %s %s", "Ada 7 "},
        {"100 % of", "100 % of"},
        {"ends in %", "ends in %"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TextFormat(c.pattern, "Ada", 7), c.expected) << c.pattern;
    }
}

// The desktop's language as gettext would read it, and the setting over it.
TEST(TranslationLanguages, FollowTheSettingThenTheDesktop)
{
    const struct
    {
        const char* code;
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"", "", "", "", "de_DE.UTF-8", "de_DE"},
        {"", "", "", "fr_FR.UTF-8@euro", "de_DE.UTF-8", "fr_FR"},
        {"", "", "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "es_ES"},
        {"", "fr:de", "", "", "C.UTF-8", "fr:de"},
        {"", "", "", "", "C", "en"},
        {"", "", "POSIX", "", "de_DE.UTF-8", "en"},
        {"", "", "", "", "", "en"},
        {"en", "de", "", "", "de_DE.UTF-8", "en"},
        {"es", "", "", "", "fr_FR.UTF-8", "es"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TranslationLanguages(c.code, c.language, c.all, c.messages, c.lang), c.expected)
            << c.code << "|" << c.language << "|" << c.all << "|" << c.messages << "|" << c.lang;
    }
}

namespace
{
// The program at 800x600 playing a match at one computer, in a language.
class HudInLanguage : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        settings.display.fullscreen = false;
        settings.display.screenWidth = 800;
        settings.display.screenHeight = 600;
        settings.network.networkGame = false;
        settings.display.language = GetParam();
        StartTranslations(LocaleFolder, settings.display.language);
        program.emplace();
        try
        {
            program->Initialise();
        }
        catch (const CERROR& error)
        {
            GTEST_FAIL() << "start-up failed: " << error.message;
        }
        frameTimer.frameSeconds = 0.0f;
        StartGame();
        ASSERT_EQ(screen->mode, Playing);
        ASSERT_NE(hud, nullptr);
    }

    void TearDown() override
    {
        if (hud != nullptr)
        {
            CloseGame();
        }
        program.reset();
        feedback.Clear();
        settings = saved;
        ApplyLanguage("en");
    }

    // Die 4 selected, one step made, four left; a refusal shown.
    static void SelectAndRefuse()
    {
        CMatch match = CMatch::Starting(RedSide);
        CMoveState move;
        move.selected = 3;
        move.movesLeft = 4;
        move.stepCount = 1;
        match.SetMove(move);
        matchSession->Replace(match);
        feedback.Refuse(RefusedThirdSegment);
    }

    const CSettings saved = settings;
    std::optional<CProgram> program;
};

// Pixels that differ between two pictures inside `area`.
int DifferentPixelsIn(const Picture& a, const Picture& b, const HudRect& area)
{
    int count = 0;
    for (int y = std::max(0, area.top); y < std::min(a.height, area.bottom); ++y)
    {
        for (int x = std::max(0, area.left); x < std::min(a.width, area.right); ++x)
        {
            count += !std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

class GermanHud : public HudInLanguage
{
};
} // namespace

TEST_P(GermanHud, ShowsGermanLines)
{
    SelectAndRefuse();
    const Picture german = RenderPicture("picture-hud-german.png");
    EXPECT_EQ(CHud::TurnText(), "Player1 ist am Zug");
    const std::vector<std::string> expected = {
        "Würfel 4 gewählt - 4 Schritte übrig, darf einmal abbiegen",
        "Ein Zug darf nur einmal abbiegen"};
    EXPECT_EQ(HudStatusLines(), expected);
    // The same frame in English differs where the lines are drawn.
    ApplyLanguage("en");
    EXPECT_EQ(CHud::TurnText(), "Player1 to move");
    const Picture english = RenderPicture("");
    EXPECT_GT(DifferentPixelsIn(german, english, hud->layout.statusArea), 200);
    EXPECT_GT(DifferentPixelsIn(german, english, hud->layout.turnArea), 100);
}

INSTANTIATE_TEST_SUITE_P(German, GermanHud, ::testing::Values("de"),
                         [](const auto& info) { return std::string(info.param); });

// Every line the HUD may show, each button and the menu's row, in each
// language at 800x600: a line fits its area whole (in a smaller size of its
// face where the full one is too wide, never cut); the winner's three
// buttons fit the window side by side; the menu row fits the window.
TEST_P(HudInLanguage, NoTextOverflowsItsPlace)
{
    SelectAndRefuse();
    RenderPicture("");
    const HudRect& turn = hud->layout.turnArea;
    const HudRect& status = hud->layout.statusArea;
    const int32_t turnWidth = turn.right - turn.left - 12; // less the band's padding
    const int32_t statusWidth = status.right - status.left - 12;
    const auto fits = [this](const std::string& text, int32_t width)
    {
        const CBitmapFont& font = hud->FittingFont(*hud->smallFont, text, width);
        EXPECT_LE(font.TextWidth(text), width) << GetParam() << ": " << text;
    };
    fits(CHud::TurnText(), turnWidth);
    fits(TextFormat(_("Computer (%s) to move"), _("Medium")), turnWidth);
    fits(TextFormat(_("%s's move"), "Player2"), turnWidth);
    fits(_("Your move"), turnWidth);
    fits(_(CHud::ThinkingText), turnWidth);
    for (const std::string& line : HudStatusLines())
    {
        fits(line, statusWidth);
    }
    for (int32_t refusal = RefusedMatchOver; refusal <= RefusedPeerAway; ++refusal)
    {
        fits(StepRefusalText(static_cast<StepRefusal>(refusal)), statusWidth);
    }
    fits(OtherSidesPieceText("Player2"), statusWidth);
    fits(_("Click a die to select it"), statusWidth);
    fits(TextFormat(_("%s selected - %s"), CHud::PieceText(8), CHud::MovesLeftText(6)) +
             _(", no turn left"),
         statusWidth);
    fits(_("Looking for a move to suggest..."), statusWidth);
    fits(_("Suggested: the marked piece to the marked square"), statusWidth);
    fits(TextFormat(_("Replay: move %d of %d"), 120, 120) +
             _(" - Left/Right step, Space plays, Enter plays on"),
         statusWidth);
    fits(CHud::DemonstrationText(10), 800 - 4 * 6);
    fits(CHud::WinnerText("Player1"), 800);

    int32_t buttons = 0;
    for (const char* label : {CHud::PlayAgainText, CHud::ReplayText, CHud::MainMenuText})
    {
        buttons += hud->smallFont->TextWidth(_(label)) + 2 * 6;
    }
    EXPECT_LE(buttons, 800) << GetParam();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->labelFont, nullptr);
    for (const char* row : {"Hide the move list (L)", "Show the move list (L)"})
    {
        EXPECT_LE(menu->labelFont->TextWidth(_(row)) + 2 * 40, 800) << GetParam() << ": " << _(row);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HudInLanguage, ::testing::Values("en", "de", "fr", "es"),
                         [](const auto& info) { return std::string(info.param); });

// The menu panels' labels are pictures, drawn in each language: the main
// menu in German shows its own panel (writes picture-menu-german.png), and
// a language chosen while the menu shows brings its panels with the next
// frame.
TEST_P(GermanHud, TheMenuPanelsFollowTheLanguage)
{
    LeaveToMainMenu();
    ASSERT_EQ(screen->mode, MainMenu);
    const Picture german = RenderPicture("picture-menu-german.png");
    HudRect panel;
    panel.left = menu->panelX;
    panel.right = menu->panelX + CMenu::PanelSize;
    panel.top = menu->panelY;
    panel.bottom = menu->panelY + CMenu::PanelSize;
    ApplyLanguage("en");
    const Picture english = RenderPicture("");
    EXPECT_GT(DifferentPixelsIn(german, english, panel), 1000);
    ApplyLanguage("de");
    EXPECT_EQ(DifferentPixelsIn(german, RenderPicture(""), panel), 0);
}

namespace
{
struct DialogSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The natural size of both dialogs in `language`: the display dialog and
// the game settings dialog from the main menu.
std::pair<DialogSize, DialogSize> DialogSizes(const char* language)
{
    ApplyLanguage(language);
    std::pair<DialogSize, DialogSize> sizes;
    const SysDialogHandle display = CreateDisplayDialog();
    EXPECT_TRUE(SysDialogNaturalSize(display, &sizes.first.width, &sizes.first.height));
    SysDestroyDialog(display);
    const SysDialogHandle game = OpenGameSettingsDialog(MainMenu);
    EXPECT_TRUE(SysDialogNaturalSize(game, &sizes.second.width, &sizes.second.height));
    CloseGameSettingsDialog();
    return sizes;
}
} // namespace

// GTK sets each label whole and grows the dialog to hold it: a translation
// that does not fit shows as a dialog wider than an 800x600 screen, or
// taller than the English one (a label that wraps). (The game dialog is
// taller than 600 pixels in English too.)
TEST(TranslatedDialogs, FitAnEightHundredBySixHundredScreen)
{
    if (!SysDialogsAvailable())
    {
        GTEST_SKIP() << "needs a display";
    }
    StartTranslations(LocaleFolder, "en");
    const auto english = DialogSizes("en");
    ASSERT_GT(english.first.width, 0);
    for (const char* language : {"en", "de", "fr", "es"})
    {
        const auto [display, game] = DialogSizes(language);
        EXPECT_LE(display.width, 800) << language;
        EXPECT_LE(display.height, 600) << language;
        EXPECT_LE(game.width, 800) << language;
        EXPECT_LE(game.height, std::max(600, english.second.height)) << language;
    }
    ApplyLanguage("en");
}
