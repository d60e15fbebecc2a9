// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_state.h"

#include <algorithm>

#include "ai/computer_player.h"
#include "app/console_commands.h"
#include "app/entry.h"
#include "app/frame_pacing.h"
#include "app/game_dialog.h"
#include "app/lan_browser.h"
#include "app/layers.h"
#include "app/lobby_client.h"
#include "app/match_autosave.h"
#include "app/settings_file.h"
#include "assets/model_cache.h"
#include "audio/sound_player.h"
#include "common/common_state.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "common/translate.h"
#include "gpu/shader_program.h"
#include "input/input_state.h"
#include "input/key_dispatch.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "render/camera.h"
#include "render/render_state.h"
#include "ui/console.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "ui/waiting_screen.h"

#include <cstdint>
#include <memory>

// Lets go of the match, the renderer, the kept models, the interface and last the shader program.
// A failed start-up comes through here twice, first from the catch in the CProgramObjects
// constructor and then from ~CProgram, which finds no objects to reset, so each step must stand
// being repeated.
void ReleaseProgramObjects()
{
    ResetMatchState();
    ResetRenderState();  // the pieces' models and the animation too
    ReleaseModelCache(); // after the scene stopped showing the kept models
    ResetUiState();
    ReleaseShaderProgram();
}

void ResetProgramState()
{
    CloseGameSettingsDialog();
    ResetLanGames();
    ResetLobby();
    ForgetExitQuestion();
    ResetComputerPlayers();
    StopSound();
    ReleaseProgramObjects();
    // Clears the name only; the log itself stays with its owner. Everything above this line can
    // still write to the log.
    messageLog = nullptr;
    ResetNetState();
    ResetInputState();
    ResetCommonState();
    ForgetMatchRecord();
    SetRememberedSettings(CSettings());
    ApplyLanguage(settings.display.language);
    SysDiscardPostedMessages();
    InvalidateFrame();
    // Sets the same hooks that CProgram::Initialise sets, so whatever runs next finds them in
    // place.
    ConnectLayers();
}
