// The light for the per-pixel programs (shading modes 1 and 2): the program
// in use, the light's uniforms, the texture units of the maps and the shadow
// comparison through EyeToLight.
#pragma once

// Takes a camera eye-space point to the shadow map's s, t (0..1) and depth r.
extern float eyeToLight[16];

// Needs the camera's view on the model-view matrix and a shadow pass made this
// frame (render/shadow_map.h). Leaves the program in use and texture unit 2
// active with the shadow map bound.
void SetUpProgramLight();
