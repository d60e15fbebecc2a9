// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_dialogs.h"

#include "platform/sys_events.h"
#include "platform/sys_local.h"
#include "platform/sys_message_box.h"
#include "platform/sys_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtk/gtk.h>
#include <map>
#include <memory>

// Shows a template's dialog as a GTK window and turns what the user does in it into commands.
// SysCreateDialog builds the widgets, fills them from a control record and files the dialog in
// shared state under a handle. Signal handlers lead to SendCommand, which reads the widgets into a
// record, runs the caller's procedure on it, and then writes the record back or closes the dialog.
// SysRunModalDialog waits for the result and frees the dialog; a modeless one is freed as it
// closes. The file choosers at the end stand apart from this and return a path.
struct SysDialog;

// What a widget's signal handler needs: its dialog and its control.
struct SysControlBinding
{
    SysDialog* dialog = nullptr;
    int32_t id = 0;
    SysControlKind kind = SysControlKind::Label;
};

// One dialog's state. It lives on the heap and does not move, because the window's signal handlers
// and the bindings hold its address. A closed dialog can still be listed: its window and widgets
// are gone and the result waits to be taken.
struct SysDialog
{
    SysDialogHandle handle = 0;
    GtkWidget* window = nullptr;
    SysDialogProcedure procedure = nullptr;
    int32_t defaultId = 0;
    int32_t cancelId = 0;
    // The widgets belong to the window, so CloseDialog empties this map when it destroys the
    // window.
    std::map<int32_t, GtkWidget*> widgets; // by control id
    std::map<int32_t, guint> mnemonics;    // by control id: its Alt+letter
    // Held by pointer because GTK keeps their addresses as handler data; a vector of plain
    // bindings would move them as it grows.
    std::vector<std::unique_ptr<SysControlBinding>> bindings;
    bool updating = false; // the record is being copied to the widgets
    bool closed = false;
    bool modeless = false; // handed to the frame loop: freed as soon as it closes
    int32_t result = 0;
};

// Defined here, where SysDialog is complete, because destroying the shown map deletes the dialogs
// it owns.
CSysDialogs::CSysDialogs() = default;
CSysDialogs::~CSysDialogs() = default;

namespace
{
constexpr int GridSpacing = 6;    // between the cells of a group box
constexpr int DialogSpacing = 10; // between the cells of the dialog's own grid
constexpr int DialogBorder = 14;
constexpr int FrameBorder = 8;
constexpr int FrameIndent = 18; // group boxes in the first column sit under their radio button
constexpr int ButtonWidth = 96; // the dialog's own push buttons
constexpr int PortCharacters = 6;

using Dialog = SysDialog;
using ControlBinding = SysControlBinding;

CSysDialogs& Dialogs()
{
    return SysState().dialogs;
}

// Null means that the handle is not listed; a closed dialog that still keeps its result is found.
// Code that has run the procedure looks its dialog up again through this, since the old pointer
// may be dangling by then.
Dialog* Find(SysDialogHandle handle)
{
    const auto found = Dialogs().shown.find(handle);
    return found == Dialogs().shown.end() ? nullptr : found->second.get();
}

bool IsToggle(SysControlKind kind)
{
    return kind == SysControlKind::CheckBox || kind == SysControlKind::RadioButton;
}

// ---- copying the record to and from the widgets ---------------------------

DialogControl ReadControl(GtkWidget* widget)
{
    DialogControl control;
    // This is the widget's own flag, not whether its parents let it be used. A control inside a
    // disabled group box therefore reads as enabled, and writing the record back does not disable
    // it for good.
    control.enabled = gtk_widget_get_sensitive(widget) != FALSE;
    if (GTK_IS_ENTRY(widget))
    {
        control.text = gtk_entry_get_text(GTK_ENTRY(widget));
    }
    else if (GTK_IS_TOGGLE_BUTTON(widget))
    {
        control.checked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != FALSE;
    }
    else if (GTK_IS_COMBO_BOX(widget))
    {
        control.selection = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
        // The chosen entry's text, for lists filled while the dialog is open.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget));
        control.text = text != nullptr ? text : "";
        g_free(text);
    }
    else if (GTK_IS_RANGE(widget))
    {
        control.value = static_cast<int32_t>(std::lround(gtk_range_get_value(GTK_RANGE(widget))));
    }
    else if (GTK_IS_LABEL(widget))
    {
        control.text = gtk_label_get_text(GTK_LABEL(widget));
    }
    else if (GTK_IS_PROGRESS_BAR(widget))
    {
        // A progress bar keeps its percentage in `selection`. Rounding matters because the
        // fraction is inexact: 0.29 * 100 comes out just under 29 and would be cut to 28.
        control.selection = static_cast<int32_t>(
            std::lround(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widget)) * 100.0));
    }
    return control;
}

DialogControls ReadAll(const Dialog& dialog)
{
    DialogControls controls;
    for (const auto& [id, widget] : dialog.widgets)
    {
        controls[id] = ReadControl(widget);
    }
    return controls;
}

// Setting a value can fire the widget's signals, so this is called through WriteAll, which holds
// commands back. The radio button test has to stand before the toggle button test, since a GTK
// radio button is both. A drop-down list takes the position and ignores the text; push buttons and
// group boxes take just the enabled flag.
void WriteControl(GtkWidget* widget, const DialogControl& control)
{
    gtk_widget_set_sensitive(widget, control.enabled ? TRUE : FALSE);
    if (GTK_IS_ENTRY(widget))
    {
        if (control.text != gtk_entry_get_text(GTK_ENTRY(widget)))
        {
            gtk_entry_set_text(GTK_ENTRY(widget), control.text.c_str());
        }
    }
    else if (GTK_IS_RADIO_BUTTON(widget))
    {
        // A radio group always has one member on; turning one on turns the
        // others off, so only the checked members are written.
        if (control.checked)
        {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), TRUE);
        }
    }
    else if (GTK_IS_TOGGLE_BUTTON(widget))
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), control.checked ? TRUE : FALSE);
    }
    else if (GTK_IS_COMBO_BOX(widget))
    {
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), control.selection);
    }
    else if (GTK_IS_RANGE(widget))
    {
        gtk_range_set_value(GTK_RANGE(widget), control.value);
    }
    else if (GTK_IS_LABEL(widget))
    {
        gtk_label_set_text(GTK_LABEL(widget), control.text.c_str());
    }
    else if (GTK_IS_PROGRESS_BAR(widget))
    {
        const int32_t percent = std::clamp(control.selection, 0, 100);
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), percent / 100.0);
    }
}

void WriteAll(Dialog& dialog, const DialogControls& controls)
{
    // While this is set, SendCommand returns at once. Without it, writing a check box or slider
    // would emit its signal, run the procedure and write a record again from inside this loop.
    dialog.updating = true;
    for (const auto& [id, control] : controls)
    {
        const auto found = dialog.widgets.find(id);
        if (found != dialog.widgets.end())
        {
            WriteControl(found->second, control);
        }
    }
    dialog.updating = false;
}

// ---- commands ---------------------------------------------------------------

void CloseDialog(Dialog* dialog, int32_t result)
{
    // Set first, so that a signal fired while the window is taken down cannot reach the procedure.
    dialog->closed = true;
    dialog->result = result;
    if (dialog->window != nullptr)
    {
        gtk_widget_destroy(dialog->window);
        dialog->window = nullptr;
    }
    dialog->widgets.clear();
    // Until it runs modelessly, the record stays for SysRunModalDialog to
    // take the result.
    if (dialog->modeless)
    {
        // This frees `dialog`, and with it the binding of the signal being handled, so callers
        // must touch neither after CloseDialog returns.
        Dialogs().shown.erase(dialog->handle);
    }
}

// Runs the procedure for one command. The dialog may be gone afterwards.
void SendCommand(Dialog* dialog, int32_t command)
{
    if (dialog->closed || dialog->updating)
    {
        return;
    }
    // The procedure works on a copy. What it changes there reaches the widgets through WriteAll
    // below, and only if the dialog stays open.
    DialogControls controls = ReadAll(*dialog);
    // Copied out because `dialog` may dangle once the procedure returns; the handle lets Find
    // tell.
    const SysDialogHandle handle = dialog->handle;
    const int32_t result = dialog->procedure(handle, command, controls);
    // The procedure may have run nested loops (a message box, a file
    // chooser) in which the dialog was taken down.
    dialog = Find(handle);
    if (dialog == nullptr || dialog->closed)
    {
        return;
    }
    if (result == DialogStaysOpen)
    {
        WriteAll(*dialog, controls);
    }
    else
    {
        CloseDialog(dialog, result);
    }
}

void OnButtonClicked(GtkButton*, gpointer data)
{
    const auto* binding = static_cast<ControlBinding*>(data);
    SendCommand(binding->dialog, binding->id);
}

void OnValueChanged(GtkRange*, gpointer data)
{
    const auto* binding = static_cast<ControlBinding*>(data);
    SendCommand(binding->dialog, binding->id);
}

void OnToggled(GtkToggleButton* button, gpointer data)
{
    const auto* binding = static_cast<ControlBinding*>(data);
    // Choosing a radio button fires "toggled" twice, for the one going off and the one coming on,
    // and only the second counts as a command. A check box sends its command either way.
    if (binding->kind == SysControlKind::RadioButton && !gtk_toggle_button_get_active(button))
    {
        return;
    }
    SendCommand(binding->dialog, binding->id);
}

// Enter is the default command unless a push button has the focus (which
// Enter then presses); Escape is the cancel command.
gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data)
{
    auto* dialog = static_cast<Dialog*>(data);
    switch (event->keyval)
    {
    case GDK_KEY_Escape:
        SendCommand(dialog, dialog->cancelId);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        // Check boxes and radio buttons are GTK buttons as well, so they are excluded: Enter on
        // one of them gives the default command. Returning FALSE leaves the key to the focused
        // push button.
        if (focus != nullptr && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus))
        {
            return FALSE;
        }
        SendCommand(dialog, dialog->defaultId);
        // Taking the key keeps GTK from also activating the window's default button, which would
        // send a second command.
        return TRUE;
    }
    default:
        return FALSE;
    }
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* dialog = static_cast<Dialog*>(data);
    SendCommand(dialog, dialog->cancelId);
    // TRUE stops GTK from destroying the window itself; what the procedure returns for the cancel
    // command decides whether it closes.
    return TRUE;
}

// Refuses an insertion that holds anything but digits.
void OnDigitsInsert(GtkEditable* editable, const gchar* text, gint length, gint*, gpointer)
{
    // GTK passes a negative length for text that ends in a null character. An insertion is taken
    // or refused whole: pasting "80a" adds nothing, not "80".
    const size_t size = length < 0 ? std::char_traits<char>::length(text) : size_t(length);
    const bool digits = std::all_of(
        text, text + size, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (!digits)
    {
        g_signal_stop_emission_by_name(editable, "insert-text");
    }
}

// ---- building -------------------------------------------------------------

GtkWidget* NewGrid(int spacing)
{
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), spacing);
    gtk_grid_set_column_spacing(GTK_GRID(grid), spacing);
    return grid;
}

// Where a control sits in the dialog's own grid: group boxes of the first
// column indented, push buttons of one width and centred in their cell.
void PlaceInDialogGrid(GtkWidget* widget, const SysControlTemplate& control)
{
    switch (control.kind)
    {
    case SysControlKind::GroupBox:
        if (control.column == 0)
        {
            gtk_widget_set_margin_start(widget, FrameIndent);
        }
        gtk_widget_set_hexpand(widget, TRUE);
        break;
    case SysControlKind::PushButton:
    case SysControlKind::DefaultButton:
        gtk_widget_set_size_request(widget, ButtonWidth, -1);
        gtk_widget_set_halign(widget, GTK_ALIGN_CENTER);
        gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
        break;
    default:
        break;
    }
}

GtkWidget* NewWidget(const SysControlTemplate& control, GSList** radioGroup)
{
    switch (control.kind)
    {
    case SysControlKind::Label:
    {
        // An underscore marks the letter that, with Alt, reaches the
        // control the label names (BuildControls).
        GtkWidget* label = gtk_label_new_with_mnemonic(control.text);
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        return label;
    }
    case SysControlKind::GroupBox:
        return gtk_frame_new(control.text);
    case SysControlKind::Edit:
    {
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_max_length(GTK_ENTRY(entry), control.maxLength);
        gtk_entry_set_activates_default(GTK_ENTRY(entry), FALSE);
        gtk_widget_set_hexpand(entry, TRUE);
        if (control.digitsOnly)
        {
            gtk_entry_set_width_chars(GTK_ENTRY(entry), PortCharacters);
            gtk_widget_set_hexpand(entry, FALSE);
            gtk_widget_set_halign(entry, GTK_ALIGN_START);
            gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_DIGITS);
            g_signal_connect(entry, "insert-text", G_CALLBACK(OnDigitsInsert), nullptr);
        }
        return entry;
    }
    case SysControlKind::CheckBox:
        return gtk_check_button_new_with_mnemonic(control.text);
    case SysControlKind::RadioButton:
    {
        // A null group starts a new one. The list has to be fetched again after each button,
        // because GTK puts the newcomer at its front and the old pointer would no longer be the
        // head.
        GtkWidget* radio = gtk_radio_button_new_with_mnemonic(*radioGroup, control.text);
        *radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
        return radio;
    }
    case SysControlKind::DropDownList:
    {
        GtkWidget* list = gtk_combo_box_text_new();
        for (const std::string& item : control.items)
        {
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(list), item.c_str());
        }
        return list;
    }
    case SysControlKind::PushButton:
    case SysControlKind::DefaultButton:
        return gtk_button_new_with_mnemonic(control.text);
    case SysControlKind::Slider:
    {
        // GTK refuses an empty range, so maxValue has to be above 0. Having no decimals makes the
        // scale round to whole positions, as the record's integer value expects.
        GtkWidget* slider =
            gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0.0, control.maxValue, 1.0);
        gtk_scale_set_digits(GTK_SCALE(slider), 0);
        gtk_scale_set_value_pos(GTK_SCALE(slider), GTK_POS_RIGHT);
        gtk_widget_set_hexpand(slider, TRUE);
        return slider;
    }
    case SysControlKind::ProgressBar:
    {
        GtkWidget* bar = gtk_progress_bar_new();
        gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(bar), TRUE);
        return bar;
    }
    }
    // A kind without a case above gives an empty label, so that the caller still has a widget to
    // attach.
    return gtk_label_new("");
}

// Makes a control reachable by its id and connects the signal that sends its command. Edits and
// drop-down lists get no signal: what was typed or chosen in them reaches the procedure with the
// next command, when SendCommand reads all the widgets.
void Bind(Dialog& dialog, GtkWidget* widget, const SysControlTemplate& control)
{
    dialog.widgets[control.id] = widget;
    dialog.bindings.push_back(std::make_unique<ControlBinding>());
    ControlBinding* binding = dialog.bindings.back().get();
    *binding = {&dialog, control.id, control.kind};
    if (IsToggle(control.kind))
    {
        g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), binding);
    }
    else if (control.kind == SysControlKind::PushButton ||
             control.kind == SysControlKind::DefaultButton)
    {
        g_signal_connect(widget, "clicked", G_CALLBACK(OnButtonClicked), binding);
    }
    else if (control.kind == SysControlKind::Slider)
    {
        g_signal_connect(widget, "value-changed", G_CALLBACK(OnValueChanged), binding);
    }
}

// The letter that reaches a control with Alt: its own label's (buttons,
// check boxes, radio buttons) or that of the label naming it.
void RecordMnemonic(Dialog& dialog, GtkWidget* widget, const SysControlTemplate& control,
                    GtkWidget* namingLabel)
{
    guint keyval = GDK_KEY_VoidSymbol;
    // A naming label goes before a button's own letter. Setting its mnemonic widget is what makes
    // Alt and the letter act on the control. If no letter is found, keyval stays VoidSymbol and
    // nothing is recorded.
    if (namingLabel != nullptr)
    {
        gtk_label_set_mnemonic_widget(GTK_LABEL(namingLabel), widget);
        keyval = gtk_label_get_mnemonic_keyval(GTK_LABEL(namingLabel));
    }
    else if (GTK_IS_BUTTON(widget))
    {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
        if (child != nullptr && GTK_IS_LABEL(child))
        {
            keyval = gtk_label_get_mnemonic_keyval(GTK_LABEL(child));
        }
    }
    if (keyval != GDK_KEY_VoidSymbol)
    {
        dialog.mnemonics[control.id] = gdk_keyval_to_lower(keyval);
    }
}

// Places every control in its grid; a group box brings a grid of its own.
void BuildControls(Dialog& dialog, const SysDialogTemplate& dialogTemplate, GtkWidget* mainGrid)
{
    // Frame 0 is the dialog's own grid. A group box adds its grid when the loop reaches it, so it
    // must come before its controls in the template; a control whose frame is not known yet is
    // left out.
    std::map<int32_t, GtkWidget*> grids = {{0, mainGrid}};
    // One radio group per frame: radio buttons in the dialog's own grid exclude one another,
    // however far apart, and do not affect those inside a group box.
    std::map<int32_t, GSList*> radioGroups;
    // A label with a mnemonic names the next control that has an id.
    GtkWidget* namingLabel = nullptr;
    for (const SysControlTemplate& control : dialogTemplate.controls)
    {
        const auto parent = grids.find(control.frame);
        if (parent == grids.end())
        {
            continue;
        }
        GtkWidget* widget = NewWidget(control, &radioGroups[control.frame]);
        gtk_grid_attach(GTK_GRID(parent->second), widget, control.column, control.row,
                        control.columns, 1);
        if (control.frame == 0)
        {
            PlaceInDialogGrid(widget, control);
        }
        if (control.kind == SysControlKind::GroupBox)
        {
            GtkWidget* inner = NewGrid(GridSpacing);
            gtk_container_set_border_width(GTK_CONTAINER(inner), FrameBorder);
            gtk_container_add(GTK_CONTAINER(widget), inner);
            grids[control.frameNumber] = inner;
        }
        if (control.kind == SysControlKind::DefaultButton)
        {
            // GTK takes a widget as the window's default only if it can be one, so this flag goes
            // first. The command Enter sends comes from the template's defaultId, not from this
            // button.
            gtk_widget_set_can_default(widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(dialog.window), widget);
            gtk_style_context_add_class(gtk_widget_get_style_context(widget),
                                        GTK_STYLE_CLASS_SUGGESTED_ACTION);
        }
        // A control with id 0 has no place in the record and sends no command. If it is a label
        // with an Alt letter, it waits for the next control with an id; a second such label before
        // that replaces it.
        if (control.id != 0)
        {
            Bind(dialog, widget, control);
            RecordMnemonic(dialog, widget, control, namingLabel);
            namingLabel = nullptr;
        }
        else if (control.kind == SysControlKind::Label &&
                 gtk_label_get_mnemonic_keyval(GTK_LABEL(widget)) != GDK_KEY_VoidSymbol)
        {
            namingLabel = widget;
        }
    }
}

gboolean MatchesExtension(const GtkFileFilterInfo* info, gpointer data)
{
    const auto* extensions = static_cast<const std::vector<std::string>*>(data);
    const char* name = info->display_name != nullptr ? info->display_name : info->filename;
    if (name == nullptr)
    {
        return FALSE;
    }
    const std::string file(name);
    for (const std::string& extension : *extensions)
    {
        const std::string suffix = "." + extension;
        // Extensions are given without the dot, and case is ignored: "a.TXT" matches "txt", five
        // characters against the suffix's four. The name has to be longer than the suffix, so
        // ".txt" alone does not match.
        if (file.size() > suffix.size() &&
            g_ascii_strcasecmp(file.c_str() + file.size() - suffix.size(), suffix.c_str()) == 0)
        {
            return TRUE;
        }
    }
    return FALSE;
}
} // namespace

SysDialogHandle SysCreateDialog(const SysDialogTemplate& dialogTemplate,
                                const DialogControls& controls, SysDialogProcedure procedure)
{
    if (!SysDialogsAvailable() || procedure == nullptr)
    {
        return 0;
    }
    auto owned = std::make_unique<Dialog>();
    Dialog& dialog = *owned;
    // Handles count up and are not reused, so one kept after its dialog was freed finds nothing
    // instead of a newer dialog.
    dialog.handle = ++Dialogs().lastHandle;
    dialog.procedure = procedure;
    dialog.defaultId = dialogTemplate.defaultId;
    dialog.cancelId = dialogTemplate.cancelId;
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(dialog.window), dialogTemplate.title);
    gtk_window_set_resizable(GTK_WINDOW(dialog.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog.window), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(dialog.window), DialogBorder);

    GtkWidget* grid = NewGrid(DialogSpacing);
    gtk_grid_set_column_homogeneous(GTK_GRID(grid), dialogTemplate.evenColumns ? TRUE : FALSE);
    gtk_container_add(GTK_CONTAINER(dialog.window), grid);
    BuildControls(dialog, dialogTemplate, grid);
    // The controls' handlers are connected by now; WriteAll holds them back, so filling in the
    // first values runs no command.
    WriteAll(dialog, controls);

    g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(OnKeyPress), &dialog);
    g_signal_connect(dialog.window, "delete-event", G_CALLBACK(OnDelete), &dialog);
    gtk_widget_show_all(dialog.window);
    // This moves the pointer, not the dialog, so the addresses given to GTK above stay good. From
    // here on Find sees the dialog.
    Dialogs().shown[dialog.handle] = std::move(owned);
    return dialog.handle;
}

// Runs GTK's loop until a command closes the dialog, then returns the result and drops the handle.
// A dialog closed before the call skips the loop and still gives its result; a handle that is not
// listed gives 0.
int32_t SysRunModalDialog(SysDialogHandle handle)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return 0;
    }
    if (dialog->window != nullptr)
    {
        gtk_window_set_modal(GTK_WINDOW(dialog->window), TRUE);
    }
    while (!dialog->closed)
    {
        if (SysCloseRequested())
        {
            // A close request is the dialog's close box.
            SendCommand(dialog, dialog->cancelId);
            dialog = Find(handle);
            if (dialog == nullptr)
            {
                return 0;
            }
            if (!dialog->closed)
            {
                // A close request overrules a procedure that answers the cancel command by staying
                // open: the dialog is closed anyway, with result 0.
                CloseDialog(dialog, 0);
            }
            break;
        }
        gtk_main_iteration_do(TRUE);
    }
    // Taken before the erase, which frees the dialog.
    const int32_t result = dialog->result;
    Dialogs().shown.erase(handle);
    SysFlushDialogEvents();
    SysPostEnable();
    return result;
}

// Returns at once and leaves the window open. From here on CloseDialog frees the dialog itself and
// its result is lost. If the dialog closed between its creation and this call, CloseDialog left it
// listed, so it is dropped here.
void SysRunModelessDialog(SysDialogHandle handle)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return;
    }
    dialog->modeless = true;
    if (dialog->closed)
    {
        Dialogs().shown.erase(handle);
    }
}

bool SysDialogIsOpen(SysDialogHandle handle)
{
    const Dialog* dialog = Find(handle);
    return dialog != nullptr && !dialog->closed;
}

bool SysDialogNaturalSize(SysDialogHandle handle, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    const Dialog* dialog = Find(handle);
    if (dialog == nullptr || dialog->window == nullptr)
    {
        return false;
    }
    GtkRequisition natural = {};
    gtk_widget_get_preferred_size(dialog->window, nullptr, &natural);
    *width = natural.width;
    *height = natural.height;
    return true;
}

// Takes the dialog down with no cancel command and no result. When a procedure calls this on its
// own dialog, SendCommand notices by the failed lookup and stops.
void SysDestroyDialog(SysDialogHandle handle)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return;
    }
    if (dialog->window != nullptr)
    {
        gtk_widget_destroy(dialog->window);
    }
    Dialogs().shown.erase(handle);
}

// Replaces the text in one insertion, as a paste would, so OnDigitsInsert judges it. The old text
// is deleted first: typing "80a" into a digits-only edit leaves it empty.
void SysDialogTypeText(SysDialogHandle handle, int32_t id, const std::string& text)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr || dialog->widgets.count(id) == 0 || !GTK_IS_ENTRY(dialog->widgets[id]))
    {
        return;
    }
    GtkEditable* editable = GTK_EDITABLE(dialog->widgets[id]);
    gtk_editable_delete_text(editable, 0, -1);
    gint position = 0;
    gtk_editable_insert_text(editable, text.c_str(), static_cast<gint>(text.size()), &position);
}

// Works like the user's click: a push button sends its command, a check box flips and sends its
// own. A radio button that is already on changes nothing and sends nothing. The dialog may be gone
// on return.
void SysDialogClick(SysDialogHandle handle, int32_t id)
{
    Dialog* dialog = Find(handle);
    if (dialog != nullptr && dialog->widgets.count(id) != 0 && GTK_IS_BUTTON(dialog->widgets[id]))
    {
        gtk_button_clicked(GTK_BUTTON(dialog->widgets[id]));
    }
}

// Sends no command, since Bind connects nothing to drop-down lists; NoSelection clears the choice.
void SysDialogChoose(SysDialogHandle handle, int32_t id, int32_t position)
{
    Dialog* dialog = Find(handle);
    if (dialog != nullptr && dialog->widgets.count(id) != 0 &&
        GTK_IS_COMBO_BOX(dialog->widgets[id]))
    {
        gtk_combo_box_set_active(GTK_COMBO_BOX(dialog->widgets[id]), position);
    }
}

// Refills a list and keeps the choice by its text, not its position. With "b" chosen, the new
// items "c", "b", "b" select position 1, the first match; if the text is no longer there, nothing
// is selected.
void SysDialogSetItems(SysDialogHandle handle, int32_t id, const std::vector<std::string>& items)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr || dialog->widgets.count(id) == 0 ||
        !GTK_IS_COMBO_BOX_TEXT(dialog->widgets[id]))
    {
        return;
    }
    GtkComboBoxText* list = GTK_COMBO_BOX_TEXT(dialog->widgets[id]);
    gchar* selected = gtk_combo_box_text_get_active_text(list);
    const std::string before = selected != nullptr ? selected : "";
    // Tells a chosen entry with empty text from no choice at all, which `before` alone cannot.
    const bool hadSelection = selected != nullptr;
    g_free(selected);
    gtk_combo_box_text_remove_all(list);
    int32_t keep = NoSelection;
    for (size_t i = 0; i < items.size(); ++i)
    {
        gtk_combo_box_text_append_text(list, items[i].c_str());
        if (hadSelection && keep == NoSelection && items[i] == before)
        {
            keep = static_cast<int32_t>(i);
        }
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(list), keep);
}

void SysDialogSlide(SysDialogHandle handle, int32_t id, int32_t value)
{
    Dialog* dialog = Find(handle);
    if (dialog != nullptr && dialog->widgets.count(id) != 0 && GTK_IS_RANGE(dialog->widgets[id]))
    {
        // GTK limits the value to the slider's range and emits "value-changed" if it moved, so
        // this runs the procedure as dragging does. Setting the position it already has sends
        // nothing.
        gtk_range_set_value(GTK_RANGE(dialog->widgets[id]), value);
    }
}

DialogControls SysDialogReadControls(SysDialogHandle handle)
{
    const Dialog* dialog = Find(handle);
    return dialog == nullptr ? DialogControls() : ReadAll(*dialog);
}

void SysDialogWriteControls(SysDialogHandle handle, const DialogControls& controls)
{
    Dialog* dialog = Find(handle);
    if (dialog != nullptr && !dialog->closed)
    {
        WriteAll(*dialog, controls);
    }
}

void SysDialogShowProgress(SysDialogHandle handle, const DialogControls& controls)
{
    SysDialogWriteControls(handle, controls);
    Dialog* dialog = Find(handle);
    if (dialog != nullptr && !dialog->closed)
    {
        SysFlushDialogEvents();
    }
}

// An empty path stands for no file: dialogs are not available, the user cancelled, or the choice
// has no local file name.
std::string SysOpenFileDialog(const std::string& title, const std::string& filterName,
                              const std::vector<std::string>& extensions,
                              const std::string& startFolder)
{
    if (!SysDialogsAvailable())
    {
        return std::string();
    }
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Open", GTK_RESPONSE_ACCEPT, static_cast<char*>(nullptr));
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    gtk_window_set_position(GTK_WINDOW(chooser), GTK_WIN_POS_CENTER);
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, filterName.c_str());
    // The filter keeps a pointer to the caller's list, not a copy. That holds because the chooser
    // is destroyed before this function returns. The cast drops const just to fit GTK's untyped
    // pointer; MatchesExtension reads the list as const.
    gtk_file_filter_add_custom(
        filter, GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
        MatchesExtension, const_cast<std::vector<std::string>*>(&extensions), nullptr);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    if (!startFolder.empty())
    {
        gchar* current = g_get_current_dir();
        // GTK wants an absolute folder, so a relative one is joined to the working directory:
        // "maps" under /srv/game becomes /srv/game/maps.
        gchar* folder = g_path_is_absolute(startFolder.c_str())
                            ? g_strdup(startFolder.c_str())
                            : g_build_filename(current, startFolder.c_str(), nullptr);
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder);
        g_free(folder);
        g_free(current);
    }
    std::string path;
    if (SysRunDialogBox(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT)
    {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (chosen != nullptr)
        {
            path = chosen;
            g_free(chosen);
        }
    }
    gtk_widget_destroy(chooser);
    SysFlushDialogEvents();
    SysPostEnable();
    return path;
}

// The extensions only narrow the list of files shown; a name typed without one comes back without
// one.
std::string SysSaveFileDialog(const std::string& title, const std::string& filterName,
                              const std::vector<std::string>& extensions,
                              const std::string& suggestedName)
{
    if (!SysDialogsAvailable())
    {
        return std::string();
    }
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Save", GTK_RESPONSE_ACCEPT, static_cast<char*>(nullptr));
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    gtk_window_set_position(GTK_WINDOW(chooser), GTK_WIN_POS_CENTER);
    // GTK itself asks before an existing file is accepted, so the caller need not ask again.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, filterName.c_str());
    gtk_file_filter_add_custom(
        filter, GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
        MatchesExtension, const_cast<std::vector<std::string>*>(&extensions), nullptr);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    if (!suggestedName.empty())
    {
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggestedName.c_str());
    }
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT)
    {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (chosen != nullptr)
        {
            path = chosen;
            g_free(chosen);
        }
    }
    gtk_widget_destroy(chooser);
    SysFlushDialogEvents();
    SysPostEnable();
    return path;
}

std::map<int32_t, char> SysDialogMnemonics(SysDialogHandle handle)
{
    std::map<int32_t, char> letters;
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return letters;
    }
    // The letters were recorded while the dialog was built, so this asks no widget. Two controls
    // can have the same letter.
    for (const auto& [id, keyval] : dialog->mnemonics)
    {
        letters[id] = static_cast<char>(gdk_keyval_to_unicode(keyval));
    }
    return letters;
}

bool SysDialogPressMnemonic(SysDialogHandle handle, char letter)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return false;
    }
    GtkWindow* window = GTK_WINDOW(dialog->window);
    // The window's own modifier is passed because GTK ignores a mnemonic pressed with any other.
    const bool done = gtk_window_mnemonic_activate(window, gdk_unicode_to_keyval(letter),
                                                   gtk_window_get_mnemonic_modifier(window)) != 0;
    // Events the key press queued are handled before returning, so their effects are in place for
    // the caller. They may include a command that frees the dialog, so `dialog` is not used after
    // this.
    while (gtk_events_pending())
    {
        gtk_main_iteration_do(FALSE);
    }
    return done;
}

int32_t SysDialogFocused(SysDialogHandle handle)
{
    Dialog* dialog = Find(handle);
    if (dialog == nullptr)
    {
        return 0;
    }
    // A drop-down list takes the focus on a button of its own inside it.
    for (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->window)); focus != nullptr;
         focus = gtk_widget_get_parent(focus))
    {
        // Climbs from the focused widget to the nearest one with an id. The final 0 means that
        // nothing has the focus or that nothing on the way up has an id, as BuildControls does not
        // bind id 0.
        for (const auto& [id, widget] : dialog->widgets)
        {
            if (widget == focus)
            {
                return id;
            }
        }
    }
    return 0;
}
