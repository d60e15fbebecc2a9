// SPDX-License-Identifier: GPL-3.0-or-later
// The light for the per-pixel programs (shading modes 1 and 2): the
// programs' light uniforms, the texture units of the maps, the shadow
// comparison through EyeToLight, and the material's colours multiplied by
// the light's for each mesh.
#pragma once

#include <cstdint>

// Takes a camera eye-space point to the shadow map's s, t (0..1) and depth r.
extern float eyeToLight[16];

// Needs the camera's view on the model-view matrix, the frame's variant
// current (SelectShaderVariant) and, with shadows on, a current shadow map
// (render/shadow_map.h). Sets the light's uniforms on every variant the
// frame draws with: the mode's variants for meshes with and without a normal
// map and, with reflections on, the mirrored pieces' variant
// (UseMirroredVariant in gpu/shader_program.h). Leaves the frame's variant
// in use; with shadows on texture unit 2 is active with the shadow map
// bound, with them off the map and EyeToLight are left alone, since those
// variants read neither.
void SetUpProgramLight();

// The colours of a mesh's material (bytes, as the model holds them) for the
// program in use, multiplied by the light's colours and, for ambient, the
// scene's ambient light read by the last SetUpProgramLight.
void SetProgramMaterial(const uint8_t ambient[3], const uint8_t diffuse[3],
                        const uint8_t specular[3]);
