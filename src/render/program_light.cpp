// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/program_light.h"

#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/shadow_map.h"

#include <GL/gl.h>
#include <GL/glext.h>

float eyeToLight[16] = {};

namespace
{
// Maps -1..1 to 0..1 on x, y and z.
const GLfloat BiasMatrix[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};

// The light's colours, as the fixed-function light has them.
constexpr float LightAmbient = 0.2f;
constexpr float LightDiffuse = 0.8f;
constexpr float LightSpecular = 0.8f;
constexpr float ByteToUnit = 1.0f / 255.0f;

// The scene's ambient light (gl_LightModel), read once a frame: the
// fixed-function lighting adds it to the light's own.
GLfloat sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};

// The light in eye space: the camera's view applied to lightPosition.
void EyeLightPosition(float out[4])
{
    const float* m = camera->viewMatrix;
    const float* l = lightPosition;
    out[0] = l[0] * m[0] + l[1] * m[4] + l[2] * m[8] + m[12];
    out[1] = l[0] * m[1] + l[1] * m[5] + l[2] * m[9] + m[13];
    out[2] = l[0] * m[2] + l[1] * m[6] + l[2] * m[10] + m[14];
    out[3] = l[3];
}

void BindShadowMap()
{
    glext::glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
}

// bias x light projection x light view x the camera's inverse view, built on
// the texture matrix stack, which is left as the identity.
void ComputeEyeToLight()
{
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(BiasMatrix);
    glMultMatrixf(lightProjection);
    glMultMatrixf(lightView);
    glMultMatrixf(camera->InverseViewMatrix());
    glGetFloatv(GL_TEXTURE_MATRIX, eyeToLight);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// The frame's uniforms of the variant in use; a uniform the variant lacks
// (location -1) is skipped by the GL.
void SetVariantUniforms(const float light[4])
{
    const CProgramUniforms& u = ProgramUniforms();
    glext::glUniform4fARB(u.lightPosition, light[0], light[1], light[2], light[3]);
    glext::glUniform1iARB(u.diffuseMap, 0);
    glext::glUniform1iARB(u.normalMap, 1);
    glext::glUniform1iARB(u.shadowMap, 2);
    glext::glUniformMatrix4fv(u.eyeToLight, 1, GL_FALSE, eyeToLight);
}
} // namespace

void SetUpProgramLight()
{
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
    float light[4];
    EyeLightPosition(light);
    // Without shadows the variants read no shadow map.
    if (settings.graphics.shadows)
    {
        BindShadowMap();
        ComputeEyeToLight();
    }
    // Every variant the frame may draw with: its own, its meshes' without a
    // normal map, the mirrored pieces' and, with shadows, the ones without
    // the filter for the table round the board's shadow.
    const int mode = settings.graphics.shaderMode;
    const int frameVariant = shaderProgram->current;
    const int variants[] = {
        frameVariant,
        MeshVariant(mode, settings.graphics.shadows, false),
        settings.graphics.reflections ? static_cast<int>(PhongVariant) : frameVariant,
        settings.graphics.shadows ? MeshVariant(mode, false, true) : frameVariant,
        settings.graphics.shadows ? MeshVariant(mode, false, false) : frameVariant,
    };
    shaderProgram->Use();
    for (int variant : variants)
    {
        shaderProgram->MakeCurrent(variant);
        SetVariantUniforms(light);
    }
    shaderProgram->MakeCurrent(frameVariant);
}

void SetProgramMaterial(const uint8_t ambient[3], const uint8_t diffuse[3],
                        const uint8_t specular[3])
{
    const CProgramUniforms& u = ProgramUniforms();
    float a[3];
    float d[3];
    float s[3];
    for (int i = 0; i < 3; ++i)
    {
        a[i] = (sceneAmbient[i] + LightAmbient) * ambient[i] * ByteToUnit;
        d[i] = LightDiffuse * diffuse[i] * ByteToUnit;
        s[i] = LightSpecular * specular[i] * ByteToUnit;
    }
    glext::glUniform3fARB(u.ambientColour, a[0], a[1], a[2]);
    glext::glUniform3fARB(u.diffuseColour, d[0], d[1], d[2]);
    glext::glUniform3fARB(u.specularColour, s[0], s[1], s[2]);
}
