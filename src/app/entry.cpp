#include "app/entry.h"

#include "app/display_dialog.h"
#include "app/frame_timer.h"
#include "app/gl_window.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "common/error.h"
#include "gpu/shader_program.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "platform/sys_message_box.h"
#include "platform/sys_paths.h"
#include "platform/sys_time.h"
#include "render/camera.h"
#include "ui/log.h"

#include <vector>

GLuint shadowMapTexture = 0;

namespace
{
constexpr int ColourBits = 32;
constexpr double NearPlane = 0.1;
constexpr double FarPlane = 600.0;
} // namespace

void Initialise()
{
    // 1. The message log, first, so that every later step can write to it.
    messageLog = new CLog();

    // 2. The main window and its GL context.
    mainWindow = new CGLWindow("Valdoran3D", settings.screenWidth, settings.screenHeight,
                               ColourBits, NearPlane, FarPlane, settings.fullscreen, MainWndProc);
    mainWindow->Create();

    // 3. The optional GL extensions.
    settings.LoadExtensions();

    // 4. The camera.
    camera = new CCamera({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});

    // 8. The cursor starts at the centre of the window.
    SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);

    // 9. The shader-program holder; no program is loaded until a mode is chosen.
    shaderProgram = new CShaderProgram();
}

void Shutdown()
{
    if (messageLog != nullptr)
    {
        messageLog->RemoveAll();
        delete messageLog;
        messageLog = nullptr;
    }
    delete camera;
    camera = nullptr;
    if (shaderProgram != nullptr && settings.glExtensions)
    {
        shaderProgram->DeleteProgram();
    }
    delete shaderProgram;
    shaderProgram = nullptr;
    if (shadowMapTexture != 0 && mainWindow != nullptr && mainWindow->hglrc != nullptr)
    {
        glDeleteTextures(1, &shadowMapTexture);
    }
    shadowMapTexture = 0;
    if (mainWindow != nullptr)
    {
        mainWindow->Destroy();
        delete mainWindow;
        mainWindow = nullptr;
    }
}

void CreateShadowMapTexture()
{
    const std::vector<GLuint> zeros(static_cast<size_t>(ShadowMapSize) * ShadowMapSize, 0u);
    glGenTextures(1, &shadowMapTexture);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, ShadowMapSize, ShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void RunFrame()
{
    frameTimer.Update();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    mainWindow->SwapBuffers();
}

int RunFrameLoop()
{
    for (;;)
    {
        SysMessage message;
        if (SysPollMessage(&message))
        {
            if (message.type == SysMessageType::Quit)
            {
                return message.a;
            }
            MainWndProc(message);
            continue;
        }
        RunFrame();
    }
}

int RunProgram()
{
    // The data folders lie beside the program, whatever directory it was
    // started from.
    SysChangeDirectory(SysProgramDirectory());

    // 1. The display dialog, before any window exists.
    if (RunDisplayDialog() == DisplayDialogCancelled)
    {
        return 0;
    }

    try
    {
        Initialise();
    }
    catch (const CERROR& error)
    {
        SysMessageBox(error.message, "Initialization Failed", SysIcon::Error);
        Shutdown();
        return 1;
    }

    CreateShadowMapTexture();
    frameTimer.lastTime = SysMilliseconds();
    const int exitCode = RunFrameLoop();
    Shutdown();
    return exitCode;
}
