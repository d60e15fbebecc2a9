// SPDX-License-Identifier: GPL-3.0-or-later
// Per-pixel lighting: hands the eye-space position and normal and the
// texture coordinates on to the fragment shader, and in the variant built
// with SHADOW_FILTER the shadow map's coordinates too.
#version 110

varying vec2 texCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;

#ifdef SHADOW_FILTER
uniform mat4 EyeToLight;
varying vec4 shadowCoord;
#endif

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
#ifdef SHADOW_FILTER
    shadowCoord = EyeToLight * eye;
#endif
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
