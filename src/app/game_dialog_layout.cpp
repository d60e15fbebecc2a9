// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_dialog.h"

#include "common/settings.h"
#include "common/translate.h"

#include <iterator>

namespace
{
// The group boxes, as the controls inside them name them.
enum Frame : int32_t
{
    // These values serve twice: Group stores one as a box's frameNumber, and the controls inside
    // pass the same value as their frame. A box and its contents must therefore use the same
    // enumerator, or the contents land in another grid. TopGrid is the dialog's own grid, which
    // holds the boxes themselves.
    TopGrid = 0,
    RedFrame = 1,
    GreenFrame = 2,
    ConnectionFrame = 3,
    LocalFrame = 4,
    GraphicsFrame = 5,
    SoundFrame = 6,
};

using Kind = SysControlKind;

// Made with id 0, so a command or a DialogControls entry has no id by which to reach it. Labels
// whose text changes later, LanSearch and SpeedTestTable, are made through Control with an id of
// their own instead.
SysControlTemplate Label(const char* text, int32_t frame, int32_t column, int32_t row)
{
    return SysControl(Kind::Label, 0, text, frame, column, row);
}

// The box itself sits in TopGrid, so boxes never nest; `frameNumber` is the grid it opens for
// others, not the one it stands in.
SysControlTemplate Group(const char* text, int32_t frameNumber, int32_t column, int32_t row,
                         int32_t columns = 1)
{
    SysControlTemplate group = SysControl(Kind::GroupBox, 0, text, TopGrid, column, row, columns);
    group.frameNumber = frameNumber;
    return group;
}

// The column is fixed at 1 because the caption stands in column 0 of the same row. Only the name
// edits pass a limit, NameLength; avatar, address and port leave it at 0.
SysControlTemplate Edit(int32_t id, int32_t frame, int32_t row, int32_t maxLength = 0)
{
    SysControlTemplate edit = SysControl(Kind::Edit, id, "", frame, 1, row);
    edit.maxLength = maxLength;
    return edit;
}

SysControlTemplate Control(Kind kind, int32_t id, const char* text, int32_t frame, int32_t column,
                           int32_t row, int32_t columns = 1)
{
    return SysControl(kind, id, text, frame, column, row, columns);
}

// Name, avatar with its browse button, in rows 0 and 1 of a player's box.
void AddPlayer(std::vector<SysControlTemplate>& controls, int32_t frame, int32_t nameId,
               int32_t avatarId, int32_t browseId)
{
    // Serves the red, green and local boxes alike. Row 2 is left to the caller: "Plays First" for
    // red and green, the colour list for the local player.
    controls.push_back(Label("_Name:", frame, 0, 0));
    controls.push_back(Edit(nameId, frame, 0, NameLength));
    controls.push_back(Label("A_vatar:", frame, 0, 1));
    controls.push_back(Edit(avatarId, frame, 1));
    controls.push_back(Control(Kind::PushButton, browseId, "...", frame, 2, 1));
}
// Who plays the side, in row 3 of a player's box.
void AddPlayedBy(std::vector<SysControlTemplate>& controls, int32_t frame, int32_t id)
{
    controls.push_back(Label("Pla_yed by:", frame, 0, 3));
    SysControlTemplate list = Control(Kind::DropDownList, id, "", frame, 1, 3);
    for (const char* entry : PlayedByEntries)
    {
        // PlayedByEntries holds untranslated text that N_ merely marks, so the lookup has to
        // happen here, each time the template is built. The entries keep the array's order, which
        // makes a selection's position the SidePlayer value: 0 is "Person", 1 the easy computer.
        list.items.push_back(_(entry));
    }
    // push_back stores a copy, so the entries must be in the list before this; items added to the
    // local variable afterwards would not reach the dialog.
    controls.push_back(list);
}
// A volume's label and slider, side by side from `column` in the sound box's
// one row.
void AddVolume(std::vector<SysControlTemplate>& controls, const char* label, int32_t id,
               int32_t column)
{
    // Each call takes two columns, the label at `column` and the slider at `column + 1`, so
    // callers step by two.
    controls.push_back(Label(label, SoundFrame, column, 0));
    SysControlTemplate slider = Control(Kind::Slider, id, "", SoundFrame, column + 1, 0);
    slider.maxValue = MaxVolume;
    controls.push_back(slider);
}
} // namespace

// Builds the layout afresh on every call, so the translated texts follow the language in use at
// that moment. No setting is read here: the controls start without values and FillGameDialog
// supplies them.
SysDialogTemplate GameDialogTemplate()
{
    namespace Id = GameDialogId;
    SysDialogTemplate dialog;
    dialog.title = _("Settings");
    dialog.defaultId = Id::Ok;
    dialog.cancelId = Id::Cancel;
    dialog.evenColumns = true;
    std::vector<SysControlTemplate>& c = dialog.controls;

    // The top grid has two columns. Its rows run: local game 0, red and green boxes 1, network
    // game 2, connection and local player 3, graphics 4, sound 5, language 6, buttons 7. Whatever
    // is to fill the full width spans 2, and a new row in between means renumbering those below
    // it.
    c.push_back(Control(Kind::RadioButton, Id::LocalGame, "Local _Game", TopGrid, 0, 0, 2));
    c.push_back(Group("Red Player", RedFrame, 0, 1));
    AddPlayer(c, RedFrame, Id::RedName, Id::RedAvatar, Id::RedBrowse);
    c.push_back(Control(Kind::CheckBox, Id::RedFirst, "Plays _First", RedFrame, 1, 2));
    AddPlayedBy(c, RedFrame, Id::RedPlayedBy);
    c.push_back(Group(_("Green Player"), GreenFrame, 1, 1));
    AddPlayer(c, GreenFrame, Id::GreenName, Id::GreenAvatar, Id::GreenBrowse);
    c.push_back(Control(Kind::CheckBox, Id::GreenFirst, "Plays _First", GreenFrame, 1, 2));
    AddPlayedBy(c, GreenFrame, Id::GreenPlayedBy);

    c.push_back(Control(Kind::RadioButton, Id::NetworkGame, "Networ_k Game", TopGrid, 0, 2, 2));
    c.push_back(Group("Connection Settings", ConnectionFrame, 0, 3));
    c.push_back(Control(Kind::RadioButton, Id::HostGame, "_Host Game", ConnectionFrame, 0, 0, 3));
    c.push_back(Control(Kind::RadioButton, Id::JoinGame, "_Join Game", ConnectionFrame, 0, 1, 3));
    c.push_back(Label("I_P:", ConnectionFrame, 0, 2));
    c.push_back(Edit(Id::HostAddress, ConnectionFrame, 2));
    c.push_back(Label("P_ort:", ConnectionFrame, 0, 3));
    SysControlTemplate port = Edit(Id::Port, ConnectionFrame, 3);
    // This limits the characters, not the value: 99999 is all digits yet no valid port, so the
    // range has to be judged where the field is read.
    port.digitsOnly = true;
    c.push_back(port);
    c.push_back(Label("Found:", ConnectionFrame, 0, 4));
    // Starts without entries; ServiceLanGames fills it through its id while the dialog is on
    // screen, and UseLanGame reads the selection back as an index into the games found.
    c.push_back(Control(Kind::DropDownList, Id::LanGames, "", ConnectionFrame, 1, 4));
    c.push_back(Control(Kind::PushButton, Id::UseLanGame, "Use", ConnectionFrame, 2, 4));
    c.push_back(Control(Kind::Label, Id::LanSearch, "", ConnectionFrame, 0, 5, 3));
    c.push_back(Group("Local Player", LocalFrame, 1, 3));
    AddPlayer(c, LocalFrame, Id::LocalName, Id::LocalAvatar, Id::LocalBrowse);
    c.push_back(Label("_Colour:", LocalFrame, 0, 2));
    SysControlTemplate colour = Control(Kind::DropDownList, Id::Colour, "", LocalFrame, 1, 2);
    // Red is position 0 and green 1, the same numbering by which the players are looked up
    // elsewhere, as in GetPlayerName.
    colour.items = {_("Red"), _("Green")};
    c.push_back(colour);

    c.push_back(Group("Graphics", GraphicsFrame, 0, 4, 2));
    c.push_back(Label("_Shaders:", GraphicsFrame, 0, 0));
    SysControlTemplate shader = Control(Kind::DropDownList, Id::Shader, "", GraphicsFrame, 0, 1);
    // The order is that of the shader mode numbers, 0 fixed function, 1 Phong, 2 normal mapping,
    // so moving an entry would make a selection stand for another mode.
    shader.items = {_("None - OpenGL Lighting"), _("Phong Shading"), _("Normal Mapping")};
    c.push_back(shader);
    c.push_back(Control(Kind::CheckBox, Id::Shadows, "Sha_dows", GraphicsFrame, 1, 1));
    c.push_back(Control(Kind::CheckBox, Id::Reflections, "_Reflections", GraphicsFrame, 2, 1));
    c.push_back(Control(Kind::CheckBox, Id::ShowMoves, "Sho_w moves", GraphicsFrame, 3, 1));
    c.push_back(Label("Computer's pace:", GraphicsFrame, 0, 2));
    SysControlTemplate pace =
        Control(Kind::DropDownList, Id::ComputerPace, "", GraphicsFrame, 0, 3);
    pace.items = {_("Normal"), _("Fast")};
    c.push_back(pace);
    c.push_back(Control(Kind::CheckBox, Id::Threats, "Thre_ats", GraphicsFrame, 0, 4));
    c.push_back(Label("Render sca_le:", GraphicsFrame, 1, 4));
    SysControlTemplate scale =
        Control(Kind::DropDownList, Id::RenderScale, "", GraphicsFrame, 2, 4);
    // Positions 0, 1 and 2 belong to the entries of RenderScales, so both must change together.
    scale.items = {"100 %", "75 %", "50 %"};
    c.push_back(scale);
    c.push_back(
        Control(Kind::CheckBox, Id::ColourBlind, "Colour-_blind palette", GraphicsFrame, 3, 4, 2));
    c.push_back(Control(Kind::PushButton, Id::SpeedTest, "Speed _Test", GraphicsFrame, 4, 1));
    // The speed test's progress while it runs and its table after it.
    c.push_back(Control(Kind::ProgressBar, Id::SpeedTestProgress, "", GraphicsFrame, 0, 2, 5));
    c.push_back(Control(Kind::Label, Id::SpeedTestTable, "", GraphicsFrame, 0, 3, 5));

    c.push_back(Group("Sound", SoundFrame, 0, 5, 2));
    // The three volumes take columns 0 and 1, 2 and 3, 4 and 5, which leaves column 6 for the mute
    // box.
    AddVolume(c, "_Master:", Id::MasterVolume, 0);
    AddVolume(c, "_Effects:", Id::EffectsVolume, 2);
    AddVolume(c, "_Interface:", Id::InterfaceVolume, 4);
    c.push_back(Control(Kind::CheckBox, Id::Mute, "M_ute (M)", SoundFrame, 6, 0));

    c.push_back(Label(_("Language:"), TopGrid, 0, 6));
    SysControlTemplate language = Control(Kind::DropDownList, Id::Language, "", TopGrid, 1, 6);
    // One entry per LanguageChoices element, none skipped or sorted, so the selected position is
    // an index into that array.
    for (const LanguageChoice& choice : LanguageChoices)
    {
        // Each language by its own name; the desktop's choice in the one shown.
        language.items.push_back(choice.code[0] == '\0' ? _(choice.name) : choice.name);
    }
    c.push_back(language);

    // Its id is also the dialog's defaultId set above; the two have to name the same button.
    c.push_back(Control(Kind::DefaultButton, Id::Ok, _("OK"), TopGrid, 0, 7));
    c.push_back(Control(Kind::PushButton, Id::Cancel, _("Cancel"), TopGrid, 1, 7));
    return dialog;
}
