// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene.h"

#include "assets/model_cache.h"

#include "common/gl_window.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"
#include "render/scene_cache.h"
#include "render/scene_preload.h"
#include "render/shadow_reach.h"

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
    while (!LoadNextSkyFace())
    {
    }
}

void ReleaseEnvironmentBox()
{
    DropSkyFaces();
    if (environmentBox != nullptr && environmentBox->contextGeneration != glContextGeneration)
    {
        environmentBox->Abandon(); // its textures went with their context
    }
    delete environmentBox;
    environmentBox = nullptr;
}

void PutSceneAtRest()
{
    turnAngle = 0.0;
    restAngle = 0.0;
    turnSign = 1.0;
    rollAngle = 0.0f;
}

void PlaceCamera(const Vec3& eye, const Vec3& target, const Vec3& up)
{
    if (camera != nullptr)
    {
        camera->Set(eye, target, up);
    }
}

void PlaceView(const Vec3& eye, const Vec3& target, const Vec3& up, const float (&light)[4])
{
    PlaceCamera(eye, target, up);
    for (int i = 0; i < 4; ++i)
    {
        lightPosition[i] = light[i];
    }
}
