// SPDX-License-Identifier: GPL-3.0-or-later
// Per-pixel lighting with normal maps: as the Phong vertex shader, and the
// tangent frame in eye space.
#version 110

attribute vec3 Tangent;
attribute vec3 Bitangent;

varying vec2 texCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec3 eyeBitangent;

#ifdef SHADOW_FILTER
uniform mat4 EyeToLight;
varying vec4 shadowCoord;
#endif

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = gl_NormalMatrix * Tangent;
    eyeBitangent = gl_NormalMatrix * Bitangent;
#ifdef SHADOW_FILTER
    shadowCoord = EyeToLight * eye;
#endif
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
