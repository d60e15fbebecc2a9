// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs built from a template of controls, on GTK 3. The program keeps its
// rules in a dialog procedure that works on the plain record of the controls'
// states (common/dialog_controls.h); this layer only builds the widgets, copies
// the record to and from them, and runs the dialog, modal or modeless.
#pragma once

#include "platform/dialog_controls.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class SysControlKind
{
    Label,
    GroupBox, // a framed box with a title; controls name it as their frame
    Edit,     // a one-line text field
    CheckBox,
    RadioButton,  // the radio buttons of one grid form one group
    DropDownList, // a list filled by position, read as the selected position and its text
    PushButton,
    DefaultButton, // a push button drawn as the default
    Slider,        // a horizontal scale of whole numbers from 0 to its maximum
    ProgressBar,   // shows `selection` as a percentage (0 to 100); NoSelection is empty
};

// One control and the cell it takes in its grid: the dialog's own grid when
// `frame` is 0, else the grid inside the group box whose `frameNumber` it is.
struct SysControlTemplate
{
    SysControlKind kind = SysControlKind::Label;
    int32_t id = 0; // 0 for labels and group boxes: they send no commands
    const char* text = "";
    int32_t frame = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t columns = 1;
    int32_t frameNumber = 0;        // group boxes only
    int32_t maxLength = 0;          // edits: 0 is unlimited
    bool digitsOnly = false;        // edits: typing anything but 0-9 is refused
    std::vector<std::string> items; // drop-down lists, in position order
    int32_t maxValue = 100;         // sliders
};

// A control of `kind` at a cell; the remaining fields keep their defaults.
inline SysControlTemplate SysControl(SysControlKind kind, int32_t id, const char* text,
                                     int32_t frame, int32_t column, int32_t row,
                                     int32_t columns = 1)
{
    SysControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.text = text;
    control.frame = frame;
    control.column = column;
    control.row = row;
    control.columns = columns;
    return control;
}

struct SysDialogTemplate
{
    const char* title = "";
    std::vector<SysControlTemplate> controls;
    int32_t defaultId = 0;    // the command of Enter
    int32_t cancelId = 0;     // the command of Escape and of closing the window
    bool evenColumns = false; // the dialog's own grid gives its columns one width
};

// A dialog is known by a handle; 0 is none. Operations on a handle whose
// dialog has closed do nothing.
using SysDialogHandle = int32_t;

// What a procedure returns to keep its dialog open; any other value closes
// the dialog with that value as its result.
constexpr int32_t DialogStaysOpen = -1;

// Called for every command: a push button, check box or radio button clicked
// (a radio button only when it becomes checked), a slider moved, Enter
// (`defaultId`), Escape or closing the window (`cancelId`). `controls` holds
// the widgets' states; the procedure may change it, and the changes are
// shown when the dialog stays open.
using SysDialogProcedure = int32_t (*)(SysDialogHandle dialog, int32_t command,
                                       DialogControls& controls);

// Builds the dialog, centred on the screen and shown, with its controls set
// from `controls` (ids missing there keep the widgets' defaults). 0 when there
// is no display.
SysDialogHandle SysCreateDialog(const SysDialogTemplate& dialogTemplate,
                                const DialogControls& controls, SysDialogProcedure procedure);

// Runs the dialog's own loop until its procedure closes it, then returns the
// procedure's result, frees the handle and queues an Enable message. A dialog
// already closed returns its result at once. 0 for an unknown handle.
int32_t SysRunModalDialog(SysDialogHandle dialog);

// Lets the dialog run modelessly: its events are handled one at a time by the
// frame loop's message poll, and it goes away when its procedure closes it.
void SysRunModelessDialog(SysDialogHandle dialog);

// Whether the dialog is still on screen.
bool SysDialogIsOpen(SysDialogHandle dialog);

// The size in pixels the dialog's window asks for to show every control
// and its text whole; false (and 0 by 0) for an unknown handle.
bool SysDialogNaturalSize(SysDialogHandle dialog, int32_t* width, int32_t* height);

// Takes the dialog down without a command; its procedure is not called.
void SysDestroyDialog(SysDialogHandle dialog);

// The controls as a user works them, through the widgets: typing a text
// (subject to the edit's limits), clicking, choosing a list entry.
void SysDialogTypeText(SysDialogHandle dialog, int32_t id, const std::string& text);
void SysDialogClick(SysDialogHandle dialog, int32_t id);
void SysDialogChoose(SysDialogHandle dialog, int32_t id, int32_t position);
void SysDialogSlide(SysDialogHandle dialog, int32_t id, int32_t value);
DialogControls SysDialogReadControls(SysDialogHandle dialog);
// Sets the widgets of the given controls to their states (as the program,
// not the user, would: no command reaches the dialog's procedure).
void SysDialogWriteControls(SysDialogHandle dialog, const DialogControls& controls);
// Puts `items` in place of the entries of a drop-down list, in position
// order; the entry selected before stays selected when its text is among
// them, else none is. No command reaches the dialog's procedure.
void SysDialogSetItems(SysDialogHandle dialog, int32_t id, const std::vector<std::string>& items);
// Sets the widgets like SysDialogWriteControls and has them drawn at once:
// for a long piece of work run from a command, whose dialog is otherwise
// redrawn only when the command returns. Commands that arrive meanwhile
// are handled as usual.
void SysDialogShowProgress(SysDialogHandle dialog, const DialogControls& controls);

// Working a dialog with the keyboard alone. A control's text marks with an
// underscore the letter that, with Alt, reaches it (a label's letter reaches
// the next control with an id, which it names): the letters by control id;
// pressing one as Alt+letter does (true when a control took it); and the
// control that has the keyboard focus (0 for none or one without an id).
std::map<int32_t, char> SysDialogMnemonics(SysDialogHandle dialog);
bool SysDialogPressMnemonic(SysDialogHandle dialog, char letter);
int32_t SysDialogFocused(SysDialogHandle dialog);

// The system's file-open dialog, modal and with no owner: one filter of the
// given name for files whose extension is one of `extensions` in any case,
// starting in `startFolder` (absolute, or relative to the current directory;
// empty for the system's default). The full path of an existing file, or empty when the user
// cancels. Queues an Enable message afterwards.
std::string SysOpenFileDialog(const std::string& title, const std::string& filterName,
                              const std::vector<std::string>& extensions,
                              const std::string& startFolder);

// The system's file-save dialog, modal and with no owner: the same filter,
// `suggestedName` filled in, and a question before an existing file is
// replaced. The full path chosen, or empty when the user cancels. Queues an
// Enable message afterwards.
std::string SysSaveFileDialog(const std::string& title, const std::string& filterName,
                              const std::vector<std::string>& extensions,
                              const std::string& suggestedName);
