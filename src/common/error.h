// CERROR: the program's one exception type, thrown by value and caught in two
// places only: start-up (app/entry) and game start (game/). Asset loaders log
// the bare text first and throw it followed by ": " and the file path; window,
// context and font failures throw the bare text without logging it.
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
// Window and GL context (app/gl_window).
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
