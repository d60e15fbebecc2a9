// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh_builder.h"

#include <array>
#include <vector>

// Measures shared by the models and their textures.
namespace layout
{
constexpr float kDieHalf = 2.75f;   // a die is one 5.5 square wide
constexpr float kDieBevel = 0.5f;   // radius of the rounded edges
constexpr int kDieAtlasColumns = 4; // die texture: 4 x 2 cells, one per face
constexpr int kDieAtlasRows = 2;
constexpr float kPipOffset = 1.45f; // pip centres from the face centre
constexpr float kPipRadius = 0.52f;
constexpr float kOnePipRadius = 0.78f;

constexpr float kKeyChamfer = 1.0f; // the key: a cube with wide 45-degree facets

// The selector's glow: a fin in the plane of each face, just inside the face,
// reaching from the die's edge this far out. The fin under the die lies on the
// board as a ring of light round the die's base.
constexpr float kSelectorPlane = 2.7f;
constexpr float kSelectorGlow = 1.2f;

constexpr float kSquare = 5.5f;
constexpr int kRows = 8;                                 // along x
constexpr int kColumns = 9;                              // along z
constexpr float kBoardHalfX = kRows * kSquare * 0.5f;    // 22
constexpr float kBoardHalfZ = kColumns * kSquare * 0.5f; // 24.75
constexpr float kBoardTopY = 2.5f;

// The round table the board stands on: felt top just under the board's base
// (y = 0), a rounded wooden rim. Round, so the board's half turn, which turns
// it too, changes nothing one can see.
constexpr float kTableRadius = 50.0f;
constexpr float kTableTopY = -0.05f;
// The table texture is a disc: the felt out to this fraction of the half
// width, the rim's wood in the band outside it.
constexpr float kTableFeltEdge = 0.94f;

// One face of a cube in the rest layout: face 5 on top (+y), 4 toward -x,
// 1 toward +z, opposite faces adding up to 7. u and v run along eu and ev,
// and eu x ev is the outward normal.
struct CubeFace
{
    int value;
    Vec3f normal;
    Vec3f eu;
    Vec3f ev;
};

const std::array<CubeFace, 6>& CubeFaces();

// Pip centres of a face value, in face units (u, v) from the face centre.
std::vector<std::array<float, 2>> PipCentres(int value);

// The die texture cell of a face value: lower-left corner in (u, v).
std::array<float, 2> DieCellOrigin(int value);

// Profile of the board frame, swept around the playing area: (distance out
// from the playing area's edge, height).
struct ProfilePoint
{
    float out;
    float y;
};
const std::vector<ProfilePoint>& FrameProfile();
// v of each profile point in the frame texture (arc length, 0 at the first).
std::vector<float> FrameProfileV();
} // namespace layout
