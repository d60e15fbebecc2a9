// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_dialog.h"

#include "app/texture_filters.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_message_box.h"

#include <GL/gl.h>
#include <array>

namespace
{
struct Resolution
{
    int32_t width;
    int32_t height;
};

// Indexed by list position.
constexpr std::array<Resolution, 3> Resolutions = {{{800, 600}, {1024, 768}, {1280, 1024}}};

// True when `selection` can index a list of `count` entries; a negative value, as well as one past
// the end, counts as nothing selected.
bool Selected(int32_t selection, size_t count)
{
    return selection >= 0 && static_cast<size_t>(selection) < count;
}

// The label texts passed through _() are translated while the template is built, so
// StartTranslations has to run before it, as RunProgram does.
SysDialogTemplate DisplayDialogTemplate()
{
    using Kind = SysControlKind;
    namespace Id = DisplayDialogId;
    SysDialogTemplate dialog;
    dialog.title = "Valdoran";
    dialog.defaultId = Id::Ok;
    dialog.cancelId = Id::Cancel;
    SysControlTemplate resolutions = SysControl(Kind::DropDownList, Id::Resolution, "", 0, 0, 1);
    // Same order and number as Resolutions, because the list position is used as its index:
    // position 1 here is stored as 1024 by 768. The 32 is text only; no setting takes it.
    resolutions.items = {"800 x 600 x 32", "1024 x 768 x 32", "1280 x 1024 x 32"};
    SysControlTemplate filters = SysControl(Kind::DropDownList, Id::Filter, "", 0, 0, 3);
    // Filled from the table that ApplyDisplayDialog indexes, so a filter added there appears here
    // at the matching position.
    for (const FilterChoice& filter : FilterChoices)
    {
        filters.items.push_back(_(filter.name));
    }
    dialog.controls = {
        SysControl(Kind::Label, 0, "_Resolution:", 0, 0, 0),
        resolutions,
        SysControl(Kind::Label, 0, "_Texture Filtering:", 0, 0, 2),
        filters,
        SysControl(Kind::CheckBox, Id::Fullscreen, "_Fullscreen", 0, 0, 4),
        SysControl(Kind::CheckBox, Id::DontAskAgain, "_Don't ask again", 0, 0, 5),
        SysControl(Kind::DefaultButton, Id::Ok, _("OK"), 0, 1, 1),
        SysControl(Kind::PushButton, Id::Cancel, _("Cancel"), 0, 1, 3),
    };
    return dialog;
}
} // namespace

DialogControls FillDisplayDialog()
{
    DialogControls controls;
    DialogControl& resolution = controls[DisplayDialogId::Resolution];
    for (size_t i = 0; i < Resolutions.size(); ++i)
    {
        // The height is not compared: 1280 by 720 selects position 2, and OK then stores 1280 by
        // 1024.
        if (Resolutions[i].width == settings.display.screenWidth)
        {
            resolution.selection = static_cast<int32_t>(i);
        }
    }
    controls[DisplayDialogId::Filter].selection = FilterChoiceEntry(settings.display.minFilter);
    controls[DisplayDialogId::Fullscreen].checked = settings.display.fullscreen;
    // The box says the opposite of the setting, so it is negated here and again when it is stored.
    controls[DisplayDialogId::DontAskAgain].checked = !settings.display.askDisplaySettings;
    return controls;
}

bool ApplyDisplayDialog(const DialogControls& controls)
{
    // A list missing from the record reads as one with nothing selected and is refused in the same
    // way.
    const auto selection = [&controls](int32_t id)
    {
        const auto found = controls.find(id);
        return found == controls.end() ? NoSelection : found->second.selection;
    };
    const int32_t resolution = selection(DisplayDialogId::Resolution);
    if (!Selected(resolution, Resolutions.size()))
    {
        return false;
    }
    settings.display.screenWidth = Resolutions[resolution].width;
    settings.display.screenHeight = Resolutions[resolution].height;

    const int32_t filter = selection(DisplayDialogId::Filter);
    if (!Selected(filter, FilterChoices.size()))
    {
        return false;
    }
    // Both values come from one entry and stay a matching pair; FillDisplayDialog finds the entry
    // again by the minification value alone.
    settings.display.minFilter = FilterChoices[filter].minFilter;
    settings.display.magFilter = FilterChoices[filter].magFilter;

    // A missing box reads as unchecked, which for "Don't ask again" means that the dialog is asked
    // for at the next start.
    const auto checked = [&controls](int32_t id)
    {
        const auto found = controls.find(id);
        return found != controls.end() && found->second.checked;
    };
    settings.display.fullscreen = checked(DisplayDialogId::Fullscreen);
    settings.display.askDisplaySettings = !checked(DisplayDialogId::DontAskAgain);
    return true;
}

int32_t DisplayDialogProcedure(SysDialogHandle, int32_t command, DialogControls& controls)
{
    switch (command)
    {
    case DisplayDialogId::Ok:
        if (ApplyDisplayDialog(controls))
        {
            return DisplayDialogAccepted;
        }
        // ApplyDisplayDialog tells only that a list had no valid selection, not which one, so no
        // field is named.
        ShowInvalidDataMessage();
        return DialogStaysOpen;
    case DisplayDialogId::Cancel:
        return DisplayDialogCancelled;
    default:
        return DialogStaysOpen;
    }
}

SysDialogHandle CreateDisplayDialog()
{
    // The template and the filled states meet through the ids in DisplayDialogId: a control needs
    // the same id in both to start with its setting.
    return SysCreateDialog(DisplayDialogTemplate(), FillDisplayDialog(), DisplayDialogProcedure);
}

int32_t RunDisplayDialog()
{
    const SysDialogHandle dialog = CreateDisplayDialog();
    if (dialog == 0)
    {
        return DisplayDialogAccepted;
    }
    return SysRunModalDialog(dialog);
}

std::string InvalidDataText(const std::string& field)
{
    const std::string text = _("Please fill all fields with valid data.");
    // For the field "Port" the untranslated text gets a second line, "Port is empty or not valid."
    return field.empty() ? text : text + "\n" + TextFormat(_("%s is empty or not valid."), field);
}

void ShowInvalidDataMessage(const std::string& field)
{
    SysMessageBox(InvalidDataText(field), _("Invalid Data"), SysIcon::Information);
}
