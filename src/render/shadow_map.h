// Shadow mapping: once per frame in the program lighting modes, the pieces and
// the board are drawn from the light into the corner of the back buffer with
// colour writes off, and the depths are copied into the shadow texture
// (shadowMapTexture, app/entry.h). The frame then compares against it through
// EyeToLight.
#pragma once

constexpr int ShadowMapPixels = 512;

// The light's frustum and view of the last pass, column-major as GL returns
// them; the frame builds EyeToLight from them.
extern float lightProjection[16];
extern float lightView[16];

// Needs the camera's view applied; leaves the model-view matrix holding the
// light's view and the board turn (the frame loads its own right after).
void RenderShadowMap();
