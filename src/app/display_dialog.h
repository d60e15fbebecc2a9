// SPDX-License-Identifier: GPL-3.0-or-later
// The display dialog, shown before the window exists: resolution, texture
// filtering and full screen. Its rules work on the plain record of the
// controls' states, so they run without a display.
#pragma once

#include <string>

#include "platform/dialog_controls.h"
#include "platform/sys_dialogs.h"

#include <cstdint>

namespace DisplayDialogId
{
constexpr int32_t Fullscreen = 1025;
constexpr int32_t Resolution = 1026;
constexpr int32_t Filter = 1027;
constexpr int32_t Ok = 1029;
constexpr int32_t Cancel = 1030;
constexpr int32_t DontAskAgain = 1033;
} // namespace DisplayDialogId

// The result of the dialog: OK starts the program, Cancel ends it.
constexpr int32_t DisplayDialogCancelled = 0;
constexpr int32_t DisplayDialogAccepted = 1;

// The controls as the settings give them: the resolution whose width is
// `screenWidth` and the filter whose minification value is `minFilter`
// selected (none when no entry matches), "Fullscreen" from `fullscreen`,
// "Don't ask again" checked when the dialog is not asked for at start.
DialogControls FillDisplayDialog();

// Stores the resolution, the filters, full screen and "Don't ask again" into
// the settings, in that order; false at the first list with no entry
// selected, the fields before it already stored.
bool ApplyDisplayDialog(const DialogControls& controls);

// The dialog's procedure: OK applies (showing the invalid-data message and
// staying open when that fails), Cancel and closing give DisplayDialogCancelled.
int32_t DisplayDialogProcedure(SysDialogHandle dialog, int32_t command, DialogControls& controls);

// Builds the dialog filled from the settings; 0 when there is no display.
SysDialogHandle CreateDisplayDialog();

// Shows the dialog modally until OK or Cancel. DisplayDialogAccepted when
// there is no display to show it on: start-up then goes on with the
// settings as they are and reports its own failure.
int32_t RunDisplayDialog();

// Shows "Please fill all fields with valid data." in the "Invalid Data" box,
// followed by the name of the field at fault when there is one.
void ShowInvalidDataMessage(const std::string& field = std::string());
// The box's text for `field`.
std::string InvalidDataText(const std::string& field);
