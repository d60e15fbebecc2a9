// Phong lighting of the one light, textured by DiffuseMap, shadowed through
// ShadowMap when Shadow is 1 in the variant built with SHADOW_FILTER (the
// program holder defines it only while shadows are on). The shadow test
// covers 4 x 4 texels of the map around the point, so shadow edges are soft.
#version 110

struct LightInfo
{
    vec4 Position; // eye space
    vec4 Ambient;
    vec4 Diffuse;
    vec4 Specular;
};

struct MaterialInfo
{
    vec4 Ambient;
    vec4 Diffuse;
    vec4 Specular;
    float Shininess;
};

uniform LightInfo Light;
uniform MaterialInfo Material;
uniform sampler2D DiffuseMap;
uniform sampler2DShadow ShadowMap;
uniform int Shadow;

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;

const float MapTexel = 1.0 / 512.0;

// The tone curve: light up to the knee is kept as it is, light above it is
// eased toward MaxWhite, so a highlight on white marble keeps its grain and
// nothing is clipped to pure white.
const float Knee = 0.7;
const float MaxWhite = 0.96;

vec3 ToneCurve(vec3 c)
{
    vec3 over = max(c - Knee, 0.0);
    return min(c, Knee) + (MaxWhite - Knee) * (1.0 - exp(-over / (MaxWhite - Knee)));
}

float Lit()
{
#ifdef SHADOW_FILTER
    if (Shadow != 1 || shadowCoord.w <= 0.0)
    {
        return 1.0;
    }
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0)
    {
        return 1.0;
    }
    // The depth texture filters linearly, so each comparison weighs the 2 x 2
    // texels around its point: four of them a texel off the centre cover the
    // same 4 x 4 texels as sixteen point comparisons.
    float sum = shadow2D(ShadowMap, coord + vec3(-MapTexel, -MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(MapTexel, -MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(-MapTexel, MapTexel, 0.0)).r;
    sum += shadow2D(ShadowMap, coord + vec3(MapTexel, MapTexel, 0.0)).r;
    return sum / 4.0;
#else
    return 1.0;
#endif
}

void main()
{
    vec3 n = normalize(eyeNormal);
    if (!gl_FrontFacing)
    {
        n = -n;
    }
    vec3 toLight = normalize(Light.Position.xyz - eyePosition * Light.Position.w);
    vec3 toEye = normalize(-eyePosition);
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0)
    {
        specular = pow(max(dot(reflect(-toLight, n), toEye), 0.0), Material.Shininess);
    }
    // In shadow only the ambient light is left.
    float lit = Lit();
    vec4 texel = texture2D(DiffuseMap, gl_TexCoord[0].st);
    // The scene's ambient light (gl_LightModel) as well as the light's own,
    // as the fixed-function lighting adds them.
    vec4 ambient = (gl_LightModel.ambient + Light.Ambient) * Material.Ambient;
    vec4 colour = texel * (ambient + lit * diffuse * Light.Diffuse * Material.Diffuse);
    colour += lit * specular * Light.Specular * Material.Specular;
    gl_FragColor = vec4(ToneCurve(colour.rgb), texel.a);
}
