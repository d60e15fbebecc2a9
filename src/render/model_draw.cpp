// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a loaded model: every mesh from client-side vertex arrays with one
// indexed triangle call, textured on unit 0 or coloured by its material; with
// a shader program lighting the scene, each textured mesh picks the
// program variant for it (with or without a normal map), the material's
// colours go to that program, and in normal-map mode the normal map (unit 1)
// and the tangent frame go with them.
#include "assets/model.h"
#include "common/settings.h"
#include "gpu/extensions.h"
#include "gpu/shader_program.h"
#include "render/placed_model.h"
#include "render/program_light.h"

#include <GL/gl.h>

CPlacedModel boardModel;
CPlacedModel selectorModel;
CPlacedModel boardTopModel;

namespace
{
// A mesh is drawn only when it has a material and triangles whose draw
// arrays are there; a textured mesh whose texture slot lies outside the
// model's table is drawn in its colour instead.
bool Drawable(const CMesh& mesh)
{
    return mesh.material != nullptr && mesh.faceCount > 0 && mesh.indices != nullptr &&
           !mesh.positions.empty() && !mesh.normals.empty();
}

bool Textured(const CModel& model, const CMesh& mesh)
{
    return mesh.hasTexture && model.textures != nullptr &&
           mesh.material->textureIndex < model.textureCount && !mesh.texCoords.empty();
}

// Normal mapping needs the program of mode 2, the map in the slot after the
// texture map, and the tangent frame arrays; the mirrored pieces go without.
bool NormalMapped(const CModel& model, const CMesh& mesh)
{
    return mesh.hasNormalMap && settings.graphics.shaderMode == NormalMapMode && ProgramInUse() &&
           !shaderProgram->mirrored && mesh.material->textureIndex + 1 < model.textureCount &&
           !mesh.tangents.empty() && !mesh.bitangents.empty();
}

// An attribute the program lacks (location -1) is left alone.
void EnableAttributeArray(GLint location, const std::vector<float>& values)
{
    if (location >= 0)
    {
        const GLuint index = static_cast<GLuint>(location);
        glext::glEnableVertexAttribArrayARB(index);
        glext::glVertexAttribPointerARB(index, 3, GL_FLOAT, GL_FALSE, 0, values.data());
    }
}

void DisableAttributeArray(GLint location)
{
    if (location >= 0)
    {
        glext::glDisableVertexAttribArrayARB(static_cast<GLuint>(location));
    }
}

void BindNormalMap(const CModel& model, const CMesh& mesh)
{
    glext::glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, model.textures[mesh.material->textureIndex + 1]);
    const CProgramVariant& variant = shaderProgram->Current();
    EnableAttributeArray(variant.tangentLocation, mesh.tangents);
    EnableAttributeArray(variant.bitangentLocation, mesh.bitangents);
}

void UnbindNormalMap()
{
    glext::glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    const CProgramVariant& variant = shaderProgram->Current();
    DisableAttributeArray(variant.tangentLocation);
    DisableAttributeArray(variant.bitangentLocation);
}

// The texture map on unit 0; with program lighting also the mesh's variant,
// the material's uniforms and, in normal-map mode, the normal map. An
// untextured mesh changes neither variant nor uniforms, so the program keeps
// the last textured mesh's values.
void BindTextureMap(const CModel& model, const CMesh& mesh, bool normalMapped)
{
    glColor3ub(255, 255, 255);
    if (settings.graphics.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, model.textures[mesh.material->textureIndex]);
    if (ProgramInUse())
    {
        UseMeshVariant(normalMapped);
        SetProgramMaterial(mesh.material->ambient, mesh.material->diffuse,
                           mesh.material->specular);
        if (normalMapped)
        {
            BindNormalMap(model, mesh);
        }
    }
    if (settings.graphics.glExtensions)
    {
        glext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
}

void UnbindTextureMap(bool normalMapped)
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (settings.graphics.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisable(GL_TEXTURE_2D);
    if (normalMapped)
    {
        UnbindNormalMap();
    }
}

void DrawMesh(const CModel& model, const CMesh& mesh, const uint32_t* indices, size_t faceCount)
{
    const bool textured = Textured(model, mesh);
    const bool normalMapped = textured && NormalMapped(model, mesh);
    if (textured)
    {
        BindTextureMap(model, mesh, normalMapped);
    }
    else
    {
        glColor3ubv(mesh.material->diffuse);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(faceCount) * 3, GL_UNSIGNED_INT, indices);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (textured)
    {
        UnbindTextureMap(normalMapped);
    }
}
} // namespace

void CModel::Draw()
{
    for (const CMesh& mesh : meshes)
    {
        DrawMesh(mesh);
    }
}

void CModel::DrawMesh(const CMesh& mesh)
{
    if (Drawable(mesh))
    {
        ::DrawMesh(*this, mesh, mesh.indices, mesh.faceCount);
    }
}

void CModel::DrawMeshFaces(const CMesh& mesh, const uint32_t* indices, size_t faceCount)
{
    if (Drawable(mesh) && faceCount <= mesh.faceCount)
    {
        ::DrawMesh(*this, mesh, indices, faceCount);
    }
}

void CPlacedModel::DrawDepthOnly()
{
    const bool program = ProgramInUse();
    if (program)
    {
        shaderProgram->StopUsing();
    }
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const CMesh& mesh : model.meshes)
    {
        if (Drawable(mesh))
        {
            glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.faceCount) * 3, GL_UNSIGNED_INT,
                           mesh.indices);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glPopAttrib();
    if (program)
    {
        shaderProgram->Use();
    }
}

void CPlacedModel::Draw()
{
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    model.Draw();
    glPopMatrix();
}
