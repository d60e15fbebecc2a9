#include "render/scene.h"

#include "common/gl_window.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "render/placed_model.h"

void LoadSceneModels()
{
    boardModel.model.Clear();
    boardModel.model.Load(BoardModelFile);
    boardModel.position = {0.0f, 0.0f, 0.0f};
    boardTopModel.model.Clear();
    boardTopModel.model.Load(BoardTopModelFile);
    boardTopModel.position = {0.0f, 0.0f, 0.0f};
    selectorModel.model.Clear();
    selectorModel.model.Load(SelectorModelFile);
}

void ReleaseSceneModels()
{
    boardModel.model.Clear();
    boardTopModel.model.Clear();
    selectorModel.model.Clear();
}

void PutSceneAtRest()
{
    turnAngle = 0.0;
    restAngle = 0.0;
    turnSign = 1.0;
    rollAngle = 0.0f;
}

void CreateEnvironmentBox()
{
    if (mainWindow == nullptr)
    {
        return;
    }
    ReleaseEnvironmentBox();
    environmentBox =
        new CEnvironmentBox(0.0f, 0.0f, 0.0f, EnvironmentBoxSize, EnvironmentFaceFiles);
}

void ReleaseEnvironmentBox()
{
    delete environmentBox;
    environmentBox = nullptr;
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
