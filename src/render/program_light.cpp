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

void SetLightProgramUniforms()
{
    // The light in eye space: the camera's view applied to lightPosition.
    const float* m = camera->viewMatrix;
    const float* l = lightPosition;
    const float x = l[0] * m[0] + l[1] * m[4] + l[2] * m[8] + m[12];
    const float y = l[0] * m[1] + l[1] * m[5] + l[2] * m[9] + m[13];
    const float z = l[0] * m[2] + l[1] * m[6] + l[2] * m[10] + m[14];
    glext::glUniform4fARB(ProgramUniforms().lightPosition, x, y, z, l[3]);
    glext::glUniform4fARB(ProgramUniforms().lightAmbient, 0.2f, 0.2f, 0.2f, 1.0f);
    glext::glUniform4fARB(ProgramUniforms().lightDiffuse, 0.8f, 0.8f, 0.8f, 1.0f);
    glext::glUniform4fARB(ProgramUniforms().lightSpecular, 0.8f, 0.8f, 0.8f, 1.0f);
}

void BindShadowMap()
{
    glext::glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
    glext::glUniform1iARB(ProgramUniforms().shadowMap, 2);
}

// bias x light projection x light view x the camera's inverse view, built on
// the texture matrix stack, which is left as the identity.
void SetEyeToLight()
{
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(BiasMatrix);
    glMultMatrixf(lightProjection);
    glMultMatrixf(lightView);
    glMultMatrixf(camera->InverseViewMatrix());
    glGetFloatv(GL_TEXTURE_MATRIX, eyeToLight);
    glext::glUniformMatrix4fv(ProgramUniforms().eyeToLight, 1, GL_FALSE, eyeToLight);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
} // namespace

void SetUpProgramLight()
{
    shaderProgram->Use();
    SetLightProgramUniforms();
    glext::glUniform1iARB(ProgramUniforms().diffuseMap, 0);
    if (settings.shaderMode == NormalMapMode)
    {
        glext::glUniform1iARB(ProgramUniforms().normalMap, 1);
    }
    // Without shadows the program's variant reads no shadow map.
    if (settings.shadows)
    {
        BindShadowMap();
        SetEyeToLight();
    }
    glext::glUniform1iARB(ProgramUniforms().shadow, settings.shadows ? 1 : 0);
}
