// SPDX-License-Identifier: GPL-3.0-or-later
// CERROR: the program's one exception type, thrown by value. Asset loaders log
// the bare text first and throw it followed by ": " and the file path; window,
// context and font failures throw the bare text without logging it.
//
// Where it ends: start-up (RunProgram, app/entry: the "Initialization Failed"
// box) and game start (CGame::StartGame, game/game_session: back to the menu
// with the log in view) are the two places that report it. Four places catch
// it on purpose without reporting: the window icon (app/window_icon: the
// window keeps the system's icon), the frame-rate font (app/entry: no frame
// rate is drawn), and the HUD's font resizing (ui/hud: the font keeps its
// old size). The environment box and the HUD catch it only to release what
// they made, and throw it on.
#pragma once

#include <cstdint>
#include <string>

struct CERROR
{
    int32_t code = 0;
    std::string message;

    CERROR() = default;
    CERROR(int32_t errorCode, std::string text) : code(errorCode), message(std::move(text)) {}
};

// The error codes, by the subsystem that throws them.
namespace ErrorCode
{
// Window and GL context (common/gl_window).
constexpr int32_t RegisterClass = 51;
constexpr int32_t CreateWindow = 52;
constexpr int32_t DeviceContext = 53;
constexpr int32_t ChoosePixelFormat = 54;
constexpr int32_t SetPixelFormat = 55;
constexpr int32_t CreateContext = 56;
constexpr int32_t MakeCurrent = 57;
// Fonts use 1..3, images 101..104, models 151 and 152, and an unsupported
// file extension 153; each loader names its own codes beside its code.
} // namespace ErrorCode
