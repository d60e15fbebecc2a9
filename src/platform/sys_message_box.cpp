// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_message_box.h"

#include "platform/sys_events.h"
#include "platform/sys_local.h"
#include "platform/sys_state.h"

#include <algorithm>
#include <cstdio>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <set>
#include <vector>

namespace
{
// The boxes in gtk_dialog_run now, innermost last.
std::vector<GtkDialog*> runningBoxes;

// A close request by signal came: every box running ends as its close box
// would; a modal dialog's own loop sees the request itself.
gboolean OnCloseRequest(gint, GIOCondition, gpointer)
{
    for (GtkDialog* box : runningBoxes)
    {
        gtk_dialog_response(box, GTK_RESPONSE_DELETE_EVENT);
    }
    return G_SOURCE_REMOVE; // the descriptor stays readable; once is enough
}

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
    return GTK_MESSAGE_INFO;
}
} // namespace

bool SysDialogsAvailable()
{
    SysGtkState& gtkState = SysState().gtkState;
    if (gtkState == SysGtkState::Untried)
    {
        // A later call opens the display again when an earlier one failed.
        gtkState = SysGtkState::Unavailable;
        for (int attempt = 1; attempt <= DisplayOpenTries; ++attempt)
        {
            if (gtk_init_check(nullptr, nullptr))
            {
                gtkState = SysGtkState::Up;
                break;
            }
            if (attempt < DisplayOpenTries)
            {
                g_usleep(DisplayOpenRetryMilliseconds * 1000);
            }
        }
        if (gtkState == SysGtkState::Up && SysCloseWakeDescriptor() >= 0)
        {
            g_unix_fd_add(SysCloseWakeDescriptor(), G_IO_IN, OnCloseRequest, nullptr);
        }
        if (gtkState == SysGtkState::Unavailable)
        {
            const char* const display = g_getenv("DISPLAY");
            SysTellTerminal(std::string("The dialogs cannot be shown: the display ") +
                            (display != nullptr ? display : "(DISPLAY is not set)") +
                            " cannot be opened.");
        }
    }
    return gtkState == SysGtkState::Up;
}

void SysTellTerminal(const std::string& text)
{
    static std::set<std::string> told;
    if (told.insert(text).second)
    {
        std::fprintf(stderr, "valdoran3d: %s\n", text.c_str());
        std::fflush(stderr);
    }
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
    if (SysState().gtkState != SysGtkState::Up || !gtk_events_pending())
    {
        return false;
    }
    gtk_main_iteration_do(FALSE);
    return true;
}

bool SysDialogShowing()
{
    if (SysState().gtkState != SysGtkState::Up)
    {
        return false;
    }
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
    const bool shown = SysDialogsAvailable();
    if (!shown || icon != SysIcon::Information)
    {
        SysTellTerminal(title + ": " + text);
    }
    if (!shown)
    {
        return;
    }
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeFor(icon),
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    SysRunDialogBox(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    SysFlushDialogEvents();
    SysPostEnable();
}

int SysRunDialogBox(GtkDialog* box)
{
    if (SysCloseRequested())
    {
        return GTK_RESPONSE_DELETE_EVENT;
    }
    runningBoxes.push_back(box);
    const int response = gtk_dialog_run(box);
    runningBoxes.erase(std::find(runningBoxes.begin(), runningBoxes.end(), box));
    return response;
}
