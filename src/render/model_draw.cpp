// Drawing a loaded model: every mesh from client-side vertex arrays with one
// indexed triangle call, textured on unit 0 or coloured by its material.
#include "app/settings.h"
#include "assets/model.h"
#include "gpu/extensions.h"
#include "render/placed_model.h"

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

void BindTextureMap(const CModel& model, const CMesh& mesh)
{
    glColor3ub(255, 255, 255);
    if (settings.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, model.textures[mesh.material->textureIndex]);
    if (settings.glExtensions)
    {
        glext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
}

void UnbindTextureMap()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (settings.glExtensions)
    {
        glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisable(GL_TEXTURE_2D);
}

void DrawMesh(const CModel& model, const CMesh& mesh)
{
    const bool textured = Textured(model, mesh);
    if (textured)
    {
        BindTextureMap(model, mesh);
    }
    else
    {
        glColor3ubv(mesh.material->diffuse);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.faceCount) * 3, GL_UNSIGNED_INT,
                   mesh.indices);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (textured)
    {
        UnbindTextureMap();
    }
}
} // namespace

void CModel::Draw()
{
    for (const CMesh& mesh : meshes)
    {
        if (Drawable(mesh))
        {
            DrawMesh(*this, mesh);
        }
    }
}

void CPlacedModel::Draw()
{
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    model.Draw();
    glPopMatrix();
}
