// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_message_box.h"

#include "platform/sys_events.h"
#include "platform/sys_local.h"

#include <cstdio>
#include <gtk/gtk.h>

namespace
{
// Shows GTK message boxes and lets code without a GTK main loop keep GTK's windows alive. The
// first SysDialogsAvailable call tries to start GTK and its answer is kept here for the run.
// SysPumpDialogEvent and SysDialogShowing read that answer without starting GTK themselves, so
// they cost little before any dialog was asked for.
enum class GtkState
{
    Untried,
    Up,
    Unavailable,
};
GtkState gtkState = GtkState::Untried;

GtkMessageType MessageTypeFor(SysIcon icon)
{
    switch (icon)
    {
    case SysIcon::Error:
        return GTK_MESSAGE_ERROR;
    case SysIcon::Exclamation:
        return GTK_MESSAGE_WARNING;
    case SysIcon::Information:
        return GTK_MESSAGE_INFO;
    }
    // Reached only by a value outside the enumeration.
    return GTK_MESSAGE_INFO;
}
} // namespace

bool SysDialogsAvailable()
{
    if (gtkState == GtkState::Untried)
    {
        // GTK would set every category of the locale from the environment:
        // the program keeps the C rules for numbers and sets the messages'
        // category itself (sys_locale.h).
        gtk_disable_setlocale();
        gtkState = gtk_init_check(nullptr, nullptr) ? GtkState::Up : GtkState::Unavailable;
    }
    return gtkState == GtkState::Up;
}

void SysFlushDialogEvents()
{
    while (gtk_events_pending())
    {
        gtk_main_iteration_do(FALSE);
    }
}

bool SysPumpDialogEvent()
{
    if (gtkState != GtkState::Up || !gtk_events_pending())
    {
        return false;
    }
    gtk_main_iteration_do(FALSE);
    return true;
}

bool SysDialogShowing()
{
    if (gtkState != GtkState::Up)
    {
        return false;
    }
    // The list belongs to the caller but the windows in it don't, so only the list is freed below.
    GList* const windows = gtk_window_list_toplevels();
    bool showing = false;
    for (GList* w = windows; w != nullptr && !showing; w = w->next)
    {
        showing = gtk_widget_get_visible(GTK_WIDGET(w->data)) != FALSE;
    }
    g_list_free(windows);
    return showing;
}

void SysMessageBox(const std::string& text, const std::string& title, SysIcon icon)
{
    if (!SysDialogsAvailable())
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    // The text goes in through "%s", so a percent sign in it isn't taken as a format.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeFor(icon),
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    // Destroying the box only queues part of the work; without this the closed box could stay on
    // the screen until GTK events are next run.
    SysFlushDialogEvents();
    SysPostEnable();
}
