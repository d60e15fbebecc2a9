// SPDX-License-Identifier: GPL-3.0-or-later
// Preloading a game's models, textures and sky box while the main menu shows:
// in bounded slices, found kept by the first start, finished (not repeated)
// by a start made halfway, a missing file still reported by the start, and
// nothing of it left after a program reset.
#include "app/match_start.h"
#include "assets/model_cache.h"
#include "common/log.h"
#include "common/match_state.h"
#include "input/screens_fixture.h"
#include "render/environment_box.h"
#include "render/placed_model.h"
#include "render/scene.h"
#include "support/asset_builder.h"

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const SkyFace = "Assets/neg_z.tga";
const char* const DieTexture = "Assets/die.tga";
const char* const DieNormalMap = "Assets/die_n.tga";

int Count(const std::string& line)
{
    return static_cast<int>(std::count(messageLog->begin(), messageLog->end(), line));
}

// Starts a game; whether the start failed, the loader having logged why,
// and closed the game again.
bool StartFailed()
{
    const int closed = Count("Closing game");
    StartGame();
    return Count("Closing game") > closed;
}

int ImagesLoaded()
{
    return static_cast<int>(std::count_if(messageLog->begin(), messageLog->end(),
                                          [](const std::string& line)
                                          { return line.rfind("Loading image: ", 0) == 0; }));
}

// The start-up objects and the scratch data of the key-handling tests, and
// red's die textured with a map and a normal map, so that preloading has
// textures of a model to spread over slices.
class Preload : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        const Bytes grey = BuildTGA(2, 4, 4, 24, Bytes(48, 90));
        WriteFile(DieTexture, grey);
        WriteFile(DieNormalMap, grey);
        WriteFile(DieModelFiles[RedSide],
                  Build3DS({{"die", {}, "die.tga", "die_n.tga"}}, {OneTriangle("d", "die")}));
    }

    // Slices until none is left; the number of slices. Each loads one
    // picture at most.
    static int PreloadAll()
    {
        int slices = 0;
        while (AdvancePreload())
        {
            const int before = ImagesLoaded();
            ++slices;
            EXPECT_LE(ImagesLoaded() - before, 1) << "slice " << slices;
            if (slices > 100)
            {
                ADD_FAILURE() << "preloading does not end";
                break;
            }
        }
        return slices;
    }
};
} // namespace

TEST_F(Preload, TheFirstStartFindsEverythingKept)
{
    ASSERT_TRUE(PreloadPending());
    // Seven model files, red die's two maps and six sky faces, one a slice.
    EXPECT_GE(PreloadAll(), 7 + 2 + EnvironmentFaces);
    EXPECT_FALSE(PreloadPending());
    ASSERT_NE(environmentBox, nullptr);
    const GLuint dieTexture = CachedModel(DieModelFiles[RedSide]).textures[0];
    messageLog->AddLine("-- start --");

    EXPECT_FALSE(StartFailed());
    ASSERT_EQ(screen.mode, Playing);
    const auto start = std::find(messageLog->begin(), messageLog->end(), "-- start --");
    EXPECT_EQ(std::count_if(messageLog->begin(), start,
                            [](const std::string& line)
                            { return line.rfind("Loading model: ", 0) == 0; }),
              0);
    // The HUD's pictures are the start's own; no model texture or sky face
    // is loaded again.
    for (const std::string& file :
         {std::string(DieTexture), std::string(DieNormalMap), std::string(SkyFace)})
    {
        EXPECT_EQ(Count("Loading image: " + file), 1) << file;
    }
    EXPECT_EQ(PieceModel(RedSide, 0).textures[0], dieTexture);
    EXPECT_TRUE(glIsTexture(dieTexture));
}

TEST_F(Preload, AStartMadeHalfwayFinishesWhatIsLeftAndLoadsNothingTwice)
{
    struct Case
    {
        const char* stopAfter; // the last picture preloaded before the start
    };
    const Case cases[] = {{DieTexture}, {"Assets/pos_x.tga"}, {"Assets/pos_z.tga"}};
    for (const Case& c : cases)
    {
        ResetProgramState();
        messageLog = new CLog();
        while (Count(std::string("Loading image: ") + c.stopAfter) == 0 && AdvancePreload())
        {
        }
        ASSERT_TRUE(PreloadPending()) << c.stopAfter;
        EXPECT_FALSE(StartFailed()) << c.stopAfter;
        ASSERT_EQ(screen.mode, Playing) << c.stopAfter;
        for (const char* file :
             {DieTexture, DieNormalMap, "Assets/pos_x.tga", "Assets/pos_z.tga", SkyFace})
        {
            EXPECT_EQ(Count(std::string("Loading image: ") + file), 1)
                << c.stopAfter << ": " << file;
        }
        EXPECT_EQ(Count(std::string("Loading model: ") + DieModelFiles[RedSide]), 1) << c.stopAfter;
        EXPECT_EQ(Count(std::string("Loading model: ") + KeyModelFiles[GreenSide]), 1)
            << c.stopAfter;
        EXPECT_FALSE(PreloadPending()) << c.stopAfter << ": nothing to preload while playing";
        CloseGame();
    }
}

TEST_F(Preload, AFileMissingWhilePreloadingIsReportedByTheStart)
{
    const char* const missing[] = {KeyModelFiles[GreenSide], DieNormalMap, SkyFace};
    for (const char* file : missing)
    {
        ResetProgramState();
        messageLog = new CLog();
        const std::string kept = std::string(file) + ".kept";
        std::filesystem::rename(file, kept);
        PreloadAll();
        EXPECT_FALSE(PreloadPending()) << file << ": preloading goes past the failure";
        // A start that fails logs its close; preloading only the loader's lines.
        EXPECT_EQ(Count("Closing game"), 0) << file << ": preloading reports nothing itself";
        messageLog->RemoveAll();

        EXPECT_TRUE(StartFailed()) << file;
        EXPECT_EQ(screen.mode, MainMenu) << file;
        // The start tried the file again and logged why it failed.
        EXPECT_EQ(Count(std::string("Loading model: ") + file) +
                      Count(std::string("Loading image: ") + file),
                  1)
            << file;
        EXPECT_EQ(Count("Could not open the file"), 1) << file;
        std::filesystem::rename(kept, file);
        StartGame(); // the file is back: the start reads it and plays
        EXPECT_EQ(screen.mode, Playing) << file;
        CloseGame();
    }
}

TEST_F(Preload, AResetDropsWhatWasPreloaded)
{
    PreloadAll();
    ASSERT_NE(environmentBox, nullptr);
    const GLuint dieTexture = CachedModel(DieModelFiles[RedSide]).textures[0];
    const GLuint face = environmentBox->faceTextures[0];
    ASSERT_TRUE(glIsTexture(dieTexture));

    ResetProgramState();
    EXPECT_EQ(environmentBox, nullptr);
    EXPECT_FALSE(glIsTexture(dieTexture));
    EXPECT_FALSE(glIsTexture(face));
    messageLog = new CLog();
    EXPECT_TRUE(PreloadPending()) << "preloading begins again";
    PreloadAll();
    EXPECT_EQ(Count(std::string("Loading model: ") + BoardModelFile), 1);
    EXPECT_NE(environmentBox, nullptr);
}

TEST_F(Preload, FacesLoadedBeforeAResetAreDeleted)
{
    while (Count("Loading image: Assets/neg_x.tga") == 0 && AdvancePreload())
    {
    }
    // The face just loaded is the texture left bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    ASSERT_TRUE(glIsTexture(static_cast<GLuint>(bound)));
    ResetProgramState();
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(bound)));
    EXPECT_EQ(environmentBox, nullptr);
}

TEST_F(Preload, WaitsForTheMainMenuAndAWindow)
{
    screen.mode = Playing;
    EXPECT_FALSE(PreloadPending());
    EXPECT_FALSE(AdvancePreload());
    screen.mode = MainMenu;
    mainWindow = nullptr;
    EXPECT_FALSE(AdvancePreload());
    mainWindow = window.get();
    EXPECT_TRUE(AdvancePreload());
}
