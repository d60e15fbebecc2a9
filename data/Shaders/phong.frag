// SPDX-License-Identifier: GPL-3.0-or-later
// Phong lighting of the one light, textured by DiffuseMap. The variant built
// with SHADOW_FILTER (the program holder keeps one beside the plain one)
// shadows through ShadowMap; its test covers 4 x 4 texels of the map around
// the point, so shadow edges are soft. The light's and the material's
// colours come multiplied on the CPU, once per mesh.
#version 110

uniform vec4 LightPosition;  // eye space
uniform vec3 AmbientColour;  // (scene ambient + light ambient) x material ambient
uniform vec3 DiffuseColour;  // light diffuse x material diffuse
uniform vec3 SpecularColour; // light specular x material specular
uniform sampler2D DiffuseMap;

varying vec2 texCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;

#ifdef SHADOW_FILTER
uniform sampler2DShadow ShadowMap;
varying vec4 shadowCoord;
const float MapTexel = 1.0 / 512.0;
#endif

// The tone curve: light up to the knee is kept as it is, light above it is
// eased toward MaxWhite, so a highlight on white marble keeps its grain and
// nothing is clipped to pure white. Above the knee, with t the excess in
// units of the headroom, the headroom filled is (t^2 + 2t) / (t^2 + 2t + 2):
// slope 1 at the knee and MaxWhite as the limit, like 1 - exp(-t) (within
// 0.017 of the headroom wherever light reaches) at a fraction of its cost.
const float Knee = 0.7;
const float MaxWhite = 0.96;
const float Headroom = MaxWhite - Knee;

vec3 ToneCurve(vec3 c)
{
    vec3 over = max(c - Knee, 0.0);
    vec3 t = over * (1.0 / Headroom);
    vec3 filled = t * (t + 2.0);
    return c - over + Headroom * filled / (filled + 2.0);
}

// The specular power, 128, as seven squarings.
float Shine(float x)
{
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

// The polish's sheen round the highlight, power 4: a broad, faint lobe
// under the sharp one that spreads the light's reflection over the
// polished stone, the lacquered wood and the dice, where fixed-function
// lighting shows none and the normal map's relief breaks it up.
const float SheenWeight = 0.2;

float Sheen(float x)
{
    x *= x;
    return x * x;
}

float Lit()
{
#ifdef SHADOW_FILTER
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    // The depth texture filters linearly, so each comparison weighs the 2 x 2
    // texels around its point: four of them a texel off the centre cover the
    // same 4 x 4 texels as sixteen point comparisons.
    float sum = shadow2D(ShadowMap, coord + vec3(-MapTexel, -MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(MapTexel, -MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(-MapTexel, MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(MapTexel, MapTexel, 0.0)).r;
    // Behind the light, beside the map or beyond its far plane is lit.
    bool outside = shadowCoord.w <= 0.0 || coord.x <= 0.0 || coord.y <= 0.0 || coord.x >= 1.0 ||
                   coord.y >= 1.0 || coord.z >= 1.0;
    return outside ? 1.0 : sum * 0.25;
#else
    return 1.0;
#endif
}

void main()
{
    vec3 n = normalize(eyeNormal);
    n = gl_FrontFacing ? n : -n;
    // Dot products of the unnormalised vectors to the light and to the eye,
    // scaled by their inverse lengths.
    vec3 toLight = LightPosition.xyz - eyePosition * LightPosition.w;
    float lightScale = inversesqrt(dot(toLight, toLight));
    float eyeScale = inversesqrt(dot(eyePosition, eyePosition));
    float nl = dot(n, toLight) * lightScale;
    float ne = -dot(n, eyePosition) * eyeScale;
    float le = -dot(toLight, eyePosition) * (lightScale * eyeScale);
    float diffuse = max(nl, 0.0);
    // The mirrored light direction against the eye direction:
    // reflect(-l, n) . e = 2 (n . l)(n . e) - l . e.
    float mirrored = max(2.0 * nl * ne - le, 0.0);
    float specular = nl > 0.0 ? Shine(mirrored) + SheenWeight * Sheen(mirrored) : 0.0;
    // In shadow only the ambient light is left.
    float lit = Lit();
    vec4 texel = texture2D(DiffuseMap, texCoord);
    vec3 colour = texel.rgb * (AmbientColour + (lit * diffuse) * DiffuseColour) +
                  (lit * specular) * SpecularColour;
    gl_FragColor = vec4(ToneCurve(colour), texel.a);
}
