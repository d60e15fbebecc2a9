// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program: `cmake --install` into a scratch prefix, the prefix
// moved elsewhere, and the program started from an unrelated folder.
#include "support/program_driver.h"
#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of the key name in a desktop entry; empty when it has none.
std::string ReadDesktopKey(const std::string& desktopFile, const std::string& name)
{
    std::ifstream in(desktopFile);
    const std::string key = name + "=";
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(key, 0) == 0)
        {
            return line.substr(key.size());
        }
    }
    return std::string();
}
} // namespace

TEST(Install, TheInstalledProgramMovedAndStartedFromElsewhereReachesItsMenuAndEndsWithZero)
{
    if (!CanDriveDialogs())
    {
        GTEST_SKIP() << "needs a display and xdotool";
    }
    CTempDir scratch;
    const std::string installed = scratch.Path("prefix");
    const std::string output =
        Program::Run(std::string(VALDORAN_CMAKE) + " --install '" + VALDORAN_BUILD_DIR +
                     "' --prefix '" + installed + "' 2>&1 && echo installed");
    ASSERT_NE(output.find("installed\n"), std::string::npos) << output;

    // The tree works from wherever it is put.
    const std::string prefix = scratch.Path("moved");
    std::filesystem::rename(installed, prefix);
    const std::string appId = VALDORAN_APP_ID;
    for (const std::string& file : {
             std::string("bin/valdoran3d"),
             std::string("share/valdoran3d/Assets/mainmenu.tga"),
             std::string("share/valdoran3d/Shaders/phong.frag"),
             std::string("share/valdoran3d/Avatars/tolvane.tga"),
             std::string("share/valdoran3d/Sounds/knock_dark.wav"),
             std::string("share/valdoran3d/Sounds/win.wav"),
             std::string("share/man/man6/valdoran3d.6.gz"),
             "share/applications/" + appId + ".desktop",
             "share/metainfo/" + appId + ".metainfo.xml",
             "share/mime/packages/" + appId + ".xml",
             "share/icons/hicolor/48x48/apps/" + appId + ".png",
             "share/icons/hicolor/256x256/apps/" + appId + ".png",
         })
    {
        EXPECT_TRUE(Exists(prefix + "/" + file)) << file;
    }
    // In bin/ the program is started by its name, wherever the tree lies.
    const std::string desktopFile = prefix + "/share/applications/" + appId + ".desktop";
    // The file manager passes a match record as %f.
    EXPECT_EQ(ReadDesktopKey(desktopFile, "Exec"), "valdoran3d --open %f");
    EXPECT_EQ(ReadDesktopKey(desktopFile, "MimeType"), "application/x-valdoran3d-match;");

    std::filesystem::create_directories(scratch.Path("elsewhere"));
    ProgramOptions options;
    options.program = prefix + "/bin/valdoran3d";
    options.configHome = scratch.Path("config");
    options.workingDirectory = scratch.Path("elsewhere");
    options.arguments = {"--log-file", "run.log"};
    // Its sounds through the disk driver, so that the bank's loading shows
    // in the log on a machine without a sound device too.
    options.environment = {"SDL_AUDIODRIVER=disk",
                           "SDL_DISKAUDIOFILE=" + scratch.Path("mixed.raw")};
    Program program(options);
    // The main window opens only once the menu's pictures are loaded.
    const bool windowShown = program.ConfirmDisplayDialog();
    // The desktop matches the window to its entry by the window's class,
    // which the entry names as StartupWMClass. (Searched more than once: other
    // tests' windows vanishing during a search make it come back empty.)
    constexpr std::chrono::milliseconds ClassSearch{5000};
    const std::string byClass =
        windowShown
            ? program.FindMainWindow(ClassSearch, ReadDesktopKey(desktopFile, "StartupWMClass"))
            : std::string();
    program.Terminate();
    const ProgramRun run = program.Finish();
    ASSERT_TRUE(windowShown) << "no display dialog, or Enter did not open the window; "
                             << run.Describe();
    EXPECT_FALSE(byClass.empty()) << "no window of the desktop entry's StartupWMClass";
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::string log = ReadText(scratch.Path("elsewhere/run.log"));
    EXPECT_NE(log.find("No settings file yet"), std::string::npos) << log;
    EXPECT_EQ(log.find("were not found"), std::string::npos) << log;
    EXPECT_NE(log.find("Sound through the disk driver"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be read"), std::string::npos) << log;
    EXPECT_TRUE(Exists(scratch.Path("config/valdoran3d/settings.ini")));
}
