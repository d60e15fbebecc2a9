// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/render_state.h"

#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/move_marks.h"
#include "render/program_light.h"
#include "render/reflections.h"
#include "render/scene.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "render/shadow_reach.h"
#include "render/view_placement.h"

#include <algorithm>
#include <iterator>

// Puts the renderer's shared state back to its starting values: models, sky box, camera and GL
// images are released first, then the plain globals that the drawing code reads are overwritten or
// cleared.
void ResetRenderState()
{
    ReleasePieceModels();
    ReleaseSceneModels();
    ReleaseEnvironmentBox();
    ResetPreload();
    delete camera;
    // The null matters: AppendIfStanding tests this pointer and measures from the origin when no
    // camera exists, so a dangling value would be read.
    camera = nullptr;
    DeleteShadowMapTexture();
    ReleaseSceneImage();
    InvalidateShadowMap();
    std::copy(std::begin(StartLightPosition), std::end(StartLightPosition), lightPosition);
    matchAnimation = CMatchAnimation();
    hoveredPiece = CHoveredPiece();
    ResetViewPlacement();
    std::fill(std::begin(eyeToLight), std::end(eyeToLight), 0.0f);
    std::fill(std::begin(lightProjection), std::end(lightProjection), 0.0f);
    std::fill(std::begin(lightView), std::end(lightView), 0.0f);
    reflectionList.clear();
    boardShadowSplit = true;
    shadowMapFramebuffer = true;
}
