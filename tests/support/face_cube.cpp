// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/face_cube.h"

#include <cstdlib>

namespace
{
constexpr float Half = 2.75f;

struct FaceLayout
{
    int face;
    float normal[3];
    float u[3]; // two edge directions spanning the face, u x v = normal
    float v[3];
};

// Listed in no order of face numbers, so a face's colour is found through `face`, not through its
// place here.
constexpr FaceLayout Faces[6] = {
    {5, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {2, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {3, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {6, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Indexed by face - 1. Any two of these differ by 255 in at least one channel, far more than
// FaceOfColour's tolerance.
constexpr Rgb Colours[6] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
};
} // namespace

Rgb FaceColour(int face)
{
    return Colours[face - 1];
}

int FaceOfColour(Rgb colour)
{
    for (int face = 1; face <= 6; ++face)
    {
        const Rgb c = FaceColour(face);
        // Allows for rounding in drawing: a channel of 248 still matches 255, while 247 does not.
        if (std::abs(c.r - colour.r) < 8 && std::abs(c.g - colour.g) < 8 &&
            std::abs(c.b - colour.b) < 8)
        {
            return face;
        }
    }
    return 0;
}

void BuildFaceCube(CModel* model)
{
    for (const FaceLayout& layout : Faces)
    {
        CMaterial& material = model->materials.emplace_back();
        const Rgb colour = FaceColour(layout.face);
        material.diffuse[0] = colour.r;
        material.diffuse[1] = colour.g;
        material.diffuse[2] = colour.b;

        CMesh& mesh = model->meshes.emplace_back();
        mesh.material = &material;
        mesh.faceCount = 2;
        mesh.indices = new uint32_t[6]{0, 1, 2, 0, 2, 3};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // As u x v is the normal, the corners run counter-clockwise seen from outside. Face 5's
        // first corner is 2.75 * ((0, 1, 0) - (0, 0, 1) - (1, 0, 0)) = (-2.75, 2.75, -2.75).
        for (const auto& corner : corners)
        {
            for (int k = 0; k < 3; ++k)
            {
                mesh.positions.push_back(
                    Half * (layout.normal[k] + corner[0] * layout.u[k] + corner[1] * layout.v[k]));
                // All four corners carry the face's own normal, so the edges stay sharp.
                mesh.normals.push_back(layout.normal[k]);
            }
        }
    }
}
