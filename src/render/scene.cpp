// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene.h"

#include "assets/model_cache.h"

#include "common/error.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/settings.h"
#include "render/environment_box.h"
#include "render/mirror_detail.h"
#include "render/placed_model.h"
#include "render/scene_cache.h"
#include "render/scene_preload.h"
#include "render/shadow_reach.h"

// Fills and empties the global models and the sky box that the drawing code reads. Models are
// shared from the cache by file name, the pieces' files being picked by side and palette setting.
// Loading or releasing models first invalidates the kept scene image, whose comparison does not
// see a model change.
void LoadSceneModels()
{
    InvalidateSceneCache();
    ForgetShadowReachMeshes();
    ForgetModel(boardModel.model);
    boardModel.model.ShareFrom(CachedModel(BoardModelFile));
    boardModel.position = {0.0f, 0.0f, 0.0f};
    ForgetModel(boardTopModel.model);
    boardTopModel.model.ShareFrom(CachedModel(BoardTopModelFile));
    boardTopModel.position = {0.0f, 0.0f, 0.0f};
    ForgetModel(selectorModel.model);
    selectorModel.model.ShareFrom(CachedModel(SelectorModelFile));
}

void ReleaseSceneModels()
{
    InvalidateSceneCache();
    ForgetShadowReachMeshes();
    ForgetModel(boardModel.model);
    ForgetModel(boardTopModel.model);
    ForgetModel(selectorModel.model);
}

CModel dieModels[2];
CModel keyModels[2];

namespace
{
bool piecesLoaded = false; // between LoadPieceModels and ReleasePieceModels
} // namespace

CModel& PieceModel(int side, int index)
{
    // Any side but green counts as red, which keeps the array index in range; an index other than
    // KeyIndex gives a die.
    const int s = side == GreenSide ? GreenSide : RedSide;
    return index == KeyIndex ? keyModels[s] : dieModels[s];
}

void LoadPieceModels()
{
    InvalidateSceneCache();
    ReleasePieceModels();
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        dieModels[side].ShareFrom(CachedModel(DieModelFile(side)));
        keyModels[side].ShareFrom(CachedModel(KeyModelFile(side)));
    }
    BuildMirrorDetail();
    // Set last: if a load throws, the flag keeps the false that ReleasePieceModels gave it.
    piecesLoaded = true;
}

const char* DieModelFile(int side)
{
    const int s = side == GreenSide ? GreenSide : RedSide;
    return settings.graphics.colourBlindPalette ? ColourBlindDieModelFiles[s] : DieModelFiles[s];
}

const char* KeyModelFile(int side)
{
    const int s = side == GreenSide ? GreenSide : RedSide;
    return settings.graphics.colourBlindPalette ? ColourBlindKeyModelFiles[s] : KeyModelFiles[s];
}

// Reloads the pieces for the palette now in the settings. A loader error ends here as a log line
// and false, not as an exception for the caller.
bool ShowPiecePalette()
{
    if (!piecesLoaded)
    {
        return true; // no match shows its pieces: the next one loads them
    }
    try
    {
        LoadPieceModels();
        return true;
    }
    catch (const CERROR& error)
    {
        LogLine("The pieces of that palette could not be loaded: " + error.message);
        return false;
    }
}

void ReleasePieceModels()
{
    InvalidateSceneCache();
    piecesLoaded = false;
    ForgetMirrorDetail();
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        ForgetModel(dieModels[side]);
        ForgetModel(keyModels[side]);
    }
}

void CreateEnvironmentBox()
{
    if (mainWindow == nullptr)
    {
        return;
    }
    // A box of this context is kept from the last game.
    if (environmentBox != nullptr && environmentBox->contextGeneration == glContextGeneration)
    {
        return;
    }
    // The work happens in the condition: the loop repeats until a call returns true, and an
    // exception leaves it for the caller.
    while (!LoadNextSkyFace())
    {
    }
}

void ReleaseEnvironmentBox()
{
    DropSkyFaces();
    // Texture names belong to the context that made them; in a newer one the same number may name
    // another texture, so Abandon must come before the reset.
    if (environmentBox != nullptr && environmentBox->contextGeneration != glContextGeneration)
    {
        environmentBox->Abandon(); // its textures went with their context
    }
    environmentBox.reset();
}
