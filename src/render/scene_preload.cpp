// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene_preload.h"

#include "assets/model_cache.h"
#include "assets/texture.h"
#include "common/error.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "render/environment_box.h"
#include "render/placed_model.h"
#include "render/scene.h"

#include <algorithm>
#include <iterator>

namespace
{
// The sky box's faces loaded so far, in the GL context of `skyGeneration`.
GLuint skyFaces[EnvironmentFaces] = {};
bool skyNamesMade = false;
int skyFacesLoaded = 0;
uint32_t skyGeneration = 0;

void ForgetSkyFaces()
{
    std::fill(std::begin(skyFaces), std::end(skyFaces), 0u);
    skyNamesMade = false;
    skyFacesLoaded = 0;
}

// What a game start loads, in the order preloading reads it: the models
// (each file, then its textures one by one), then the sky box.
constexpr int ModelItems = 7;
constexpr int SkyBoxItem = ModelItems;
constexpr int PreloadItems = SkyBoxItem + 1;

const char* ModelItemFile(int item)
{
    switch (item)
    {
    case 0:
        return BoardModelFile;
    case 1:
        return BoardTopModelFile;
    case 2:
        return SelectorModelFile;
    case 3:
        return DieModelFiles[RedSide];
    case 4:
        return KeyModelFiles[RedSide];
    case 5:
        return DieModelFiles[GreenSide];
    default:
        return KeyModelFiles[GreenSide];
    }
}

// Where preloading stands in the GL context of `preloadGeneration` (0: not
// begun in any): the items before `nextItem` are kept or have failed.
uint32_t preloadGeneration = 0;
int nextItem = 0;

bool SkyBoxKept()
{
    return environmentBox != nullptr && environmentBox->contextGeneration == glContextGeneration;
}

// One slice of the current item; true when the item is finished.
bool PreloadSlice(int item)
{
    if (item < ModelItems)
    {
        return PreloadModelSlice(ModelItemFile(item));
    }
    return SkyBoxKept() || LoadNextSkyFace();
}
} // namespace

bool LoadNextSkyFace()
{
    if (skyGeneration != glContextGeneration)
    {
        ForgetSkyFaces(); // their names mean nothing in this context
        skyGeneration = glContextGeneration;
    }
    if (!skyNamesMade)
    {
        glGenTextures(EnvironmentFaces, skyFaces);
        skyNamesMade = true;
    }
    try
    {
        LoadTexture(skyFaces[skyFacesLoaded], EnvironmentFaceFiles[skyFacesLoaded],
                    static_cast<GLint>(settings.minFilter), static_cast<GLint>(settings.magFilter),
                    GL_CLAMP_TO_EDGE);
    }
    catch (const CERROR&)
    {
        DropSkyFaces();
        throw;
    }
    if (++skyFacesLoaded < EnvironmentFaces)
    {
        return false;
    }
    if (environmentBox != nullptr && environmentBox->contextGeneration != glContextGeneration)
    {
        environmentBox->Abandon();
    }
    delete environmentBox;
    environmentBox =
        new CEnvironmentBox(0.0f, 0.0f, 0.0f, EnvironmentBoxSize, skyFaces); // owns them now
    ForgetSkyFaces();
    return true;
}

void DropSkyFaces()
{
    if (skyNamesMade && mainWindow != nullptr && skyGeneration == glContextGeneration)
    {
        glDeleteTextures(EnvironmentFaces, skyFaces);
    }
    ForgetSkyFaces();
}

bool PreloadPending()
{
    if (mainWindow == nullptr || screen.mode != MainMenu)
    {
        return false;
    }
    return preloadGeneration != glContextGeneration || nextItem < PreloadItems;
}

bool AdvancePreload()
{
    if (!PreloadPending())
    {
        return false;
    }
    if (preloadGeneration != glContextGeneration)
    {
        preloadGeneration = glContextGeneration; // a new context keeps nothing of an older one
        nextItem = 0;
    }
    try
    {
        if (PreloadSlice(nextItem))
        {
            ++nextItem;
        }
    }
    catch (const CERROR&)
    {
        ++nextItem; // the game start tries again and reports it
    }
    return true;
}

void ResetPreload()
{
    preloadGeneration = 0;
    nextItem = 0;
}
