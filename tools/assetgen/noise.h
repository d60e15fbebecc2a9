// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Deterministic lattice noise (value noise with quintic fade), in [0, 1).
// The periodic forms repeat every `period` units along x and y, for textures
// that tile.
float Hash01(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed);
float Noise3(float x, float y, float z, std::uint32_t seed);
float Noise2Periodic(float x, float y, int periodX, int periodY, std::uint32_t seed);
float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed);
float Fbm2Periodic(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed);
