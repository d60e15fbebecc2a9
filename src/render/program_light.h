// The light for the per-pixel programs (shading modes 1 and 2): the program
// in use, the light's uniforms, the texture units of the maps and the shadow
// comparison through EyeToLight.
#pragma once

// Takes a camera eye-space point to the shadow map's s, t (0..1) and depth r.
extern float eyeToLight[16];

// Needs the camera's view on the model-view matrix and, with shadows on, a
// current shadow map (render/shadow_map.h). Leaves the program in use; with
// shadows on texture unit 2 is active with the shadow map bound, with them
// off the map and EyeToLight are left alone, since the program's variant
// reads neither.
void SetUpProgramLight();
