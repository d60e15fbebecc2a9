// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_dialog.h"
#include "common/settings.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace Id = DisplayDialogId;

namespace
{
// Tests the display dialog's logic on plain control maps, with no window. FillDisplayDialog turns
// the settings into control values, ApplyDisplayDialog stores control values in the settings, and
// DisplayDialogProcedure decides by the clicked control whether to apply and close. They work on
// the global settings, so each case resets them first. Choose builds the map a player's choices
// would give.
DialogControls Choose(int32_t resolution, int32_t filter, bool fullscreen)
{
    DialogControls controls;
    controls[Id::Resolution].selection = resolution;
    controls[Id::Filter].selection = filter;
    controls[Id::Fullscreen].checked = fullscreen;
    return controls;
}
} // namespace

TEST(DisplayDialog, DefaultsSelectTheFirstResolutionTrilinearAndWindowedAndApplyUnchanged)
{
    settings = CSettings();
    const DialogControls controls = FillDisplayDialog();
    EXPECT_EQ(controls.at(Id::Resolution).selection, 0);
    EXPECT_EQ(controls.at(Id::Filter).selection, 3);
    EXPECT_FALSE(controls.at(Id::Fullscreen).checked);

    // Applying the filled controls untouched must give back the same settings, so a plain OK
    // changes nothing.
    ASSERT_TRUE(ApplyDisplayDialog(controls));
    EXPECT_EQ(settings.display.screenWidth, 800);
    EXPECT_EQ(settings.display.screenHeight, 600);
    EXPECT_EQ(settings.display.minFilter, uint32_t(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_EQ(settings.display.magFilter, uint32_t(GL_LINEAR));
    EXPECT_FALSE(settings.display.fullscreen);
}

TEST(DisplayDialog, FillSelectsByWidthAndMinificationFilterOrNothing)
{
    struct Case
    {
        int32_t screenWidth;
        uint32_t minFilter;
        bool fullscreen;
        int32_t resolution;
        int32_t filter;
    };
    // The last two columns are the expected entries. Width 640 and plain GL_LINEAR belong to no
    // entry, so both lists show no selection.
    const Case cases[] = {
        {1024, GL_NEAREST, false, 1, 0},
        {1280, GL_NEAREST_MIPMAP_LINEAR, true, 2, 1},
        {800, GL_LINEAR_MIPMAP_NEAREST, false, 0, 2},
        {640, GL_LINEAR, false, NoSelection, NoSelection},
    };
    for (const Case& c : cases)
    {
        settings = CSettings();
        // The height keeps its default, so 1024 by 600 still selects entry 1.
        settings.display.screenWidth = c.screenWidth;
        settings.display.minFilter = c.minFilter;
        settings.display.fullscreen = c.fullscreen;
        const DialogControls controls = FillDisplayDialog();
        EXPECT_EQ(controls.at(Id::Resolution).selection, c.resolution) << c.screenWidth;
        EXPECT_EQ(controls.at(Id::Filter).selection, c.filter) << c.minFilter;
        EXPECT_EQ(controls.at(Id::Fullscreen).checked, c.fullscreen);
    }
}

TEST(DisplayDialog, ApplyStoresEachEntryAndStopsAtTheFirstListWithoutSelection)
{
    struct Case
    {
        int32_t resolution;
        int32_t filter;
        bool accepted;
        int32_t width, height;
        uint32_t minFilter, magFilter;
    };
    // The last four columns are the settings afterwards, also for a refused choice. The resolution
    // list ends at entry 2, so 3 is refused just like NoSelection, and the defaults stay.
    const Case cases[] = {
        {0, 0, true, 800, 600, GL_NEAREST, GL_NEAREST},
        // "Linear" minifies between mipmaps, not with plain GL_LINEAR.
        {1, 1, true, 1024, 768, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR},
        {2, 2, true, 1280, 1024, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {NoSelection, 0, false, 800, 600, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {3, 0, false, 800, 600, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        // The resolution is already stored when the filter is found missing.
        {2, NoSelection, false, 1280, 1024, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    };
    for (const Case& c : cases)
    {
        settings = CSettings();
        EXPECT_EQ(ApplyDisplayDialog(Choose(c.resolution, c.filter, true)), c.accepted)
            << c.resolution << " " << c.filter;
        EXPECT_EQ(settings.display.screenWidth, c.width);
        EXPECT_EQ(settings.display.screenHeight, c.height);
        EXPECT_EQ(settings.display.minFilter, c.minFilter);
        EXPECT_EQ(settings.display.magFilter, c.magFilter);
        // Fullscreen is requested in every case but stored after both lists have passed, so it
        // ends up equal to accepted.
        EXPECT_EQ(settings.display.fullscreen, c.accepted);
    }
}

TEST(DisplayDialog, ProcedureClosesWithOneOnValidOkAndZeroOnCancel)
{
    settings = CSettings();
    DialogControls controls = Choose(1, 3, false);
    // Cancel comes first, while the width is still the default 800, so that a stored entry 1 would
    // show as 1024.
    EXPECT_EQ(DisplayDialogProcedure(0, Id::Cancel, controls), DisplayDialogCancelled);
    EXPECT_EQ(settings.display.screenWidth, 800);
    EXPECT_EQ(DisplayDialogProcedure(0, Id::Fullscreen, controls), DialogStaysOpen);
    EXPECT_EQ(DisplayDialogProcedure(0, Id::Ok, controls), DisplayDialogAccepted);
    EXPECT_EQ(settings.display.screenWidth, 1024);
}

TEST(DisplayDialog, DontAskAgainStartsFromTheRememberedChoiceAndIsStoredOnOk)
{
    for (const bool ask : {true, false})
    {
        settings = CSettings();
        settings.display.askDisplaySettings = ask;
        DialogControls controls = FillDisplayDialog();
        // The box is the inverse of the setting: asking is on while the box is clear.
        EXPECT_EQ(controls.at(Id::DontAskAgain).checked, !ask);
        // Flips the box. With ask true it was clear and is now checked, so OK stores false.
        controls[Id::DontAskAgain].checked = ask;
        ASSERT_TRUE(ApplyDisplayDialog(controls));
        EXPECT_EQ(settings.display.askDisplaySettings, !ask);
    }
    // Leaves the defaults behind, since the loop ends with a changed setting.
    settings = CSettings();
}
