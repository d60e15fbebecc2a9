// SPDX-License-Identifier: GPL-3.0-or-later
// Small builders of 3DS, BMP and TGA files in memory, for tests, benchmarks and
// the fuzz corpus. Header-only so that every one of those can include it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Little-endian writer with nested chunks: Begin writes a chunk header whose
// length End fills in.
class CChunkWriter
{
  public:
    Bytes bytes;

    CChunkWriter& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    CChunkWriter& U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    CChunkWriter& U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        return U16(static_cast<uint16_t>(v >> 16));
    }
    CChunkWriter& F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    CChunkWriter& Name(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return U8(0);
    }
    CChunkWriter& Raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    CChunkWriter& Begin(uint16_t id)
    {
        open.push_back(bytes.size());
        U16(id);
        return U32(0);
    }
    CChunkWriter& End()
    {
        const size_t start = open.back();
        open.pop_back();
        const uint32_t length = static_cast<uint32_t>(bytes.size() - start);
        for (int i = 0; i < 4; ++i)
        {
            bytes[start + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
        }
        return *this;
    }

  private:
    std::vector<size_t> open;
};

struct TdsMaterial
{
    std::string name;
    std::array<uint8_t, 3> diffuse{};
    std::string textureFile; // empty: no texture map chunk
    std::string bumpFile;    // empty: no bump map chunk
};

struct TdsMesh
{
    std::string name;
    std::vector<float> vertices;     // x y z per vertex, in the file's z-up axes
    std::vector<uint16_t> faces;     // three vertex numbers per triangle
    std::vector<float> uvs;          // u v per vertex; empty: no chunk
    std::vector<uint32_t> smoothing; // one mask per face; empty: no chunk
    std::string material;            // empty: no material group
};

// One right triangle with texture coordinates and smoothing group 1: the
// least a model needs to be read.
inline TdsMesh OneTriangle(const std::string& name, const std::string& material = {})
{
    return {name, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1}, {1}, material};
}

// Chunks of one material entry (0xAFFF).
inline void WriteMaterial(CChunkWriter& w, const TdsMaterial& m)
{
    w.Begin(0xAFFF);
    w.Begin(0xA000).Name(m.name).End();
    w.Begin(0xA020).Begin(0x0011).U8(m.diffuse[0]).U8(m.diffuse[1]).U8(m.diffuse[2]).End().End();
    if (!m.textureFile.empty())
    {
        w.Begin(0xA200).Begin(0xA300).Name(m.textureFile).End().End();
    }
    if (!m.bumpFile.empty())
    {
        w.Begin(0xA230).Begin(0xA300).Name(m.bumpFile).End().End();
    }
    w.End();
}

// Chunks of one named object (0x4000) holding a triangle mesh.
inline void WriteMesh(CChunkWriter& w, const TdsMesh& m)
{
    w.Begin(0x4000).Name(m.name).Begin(0x4100);
    w.Begin(0x4110).U16(static_cast<uint16_t>(m.vertices.size() / 3));
    for (const float v : m.vertices)
    {
        w.F32(v);
    }
    w.End();
    if (!m.uvs.empty())
    {
        w.Begin(0x4140).U16(static_cast<uint16_t>(m.uvs.size() / 2));
        for (const float v : m.uvs)
        {
            w.F32(v);
        }
        w.End();
    }
    w.Begin(0x4120).U16(static_cast<uint16_t>(m.faces.size() / 3));
    for (size_t i = 0; i < m.faces.size(); i += 3)
    {
        w.U16(m.faces[i]).U16(m.faces[i + 1]).U16(m.faces[i + 2]).U16(0);
    }
    if (!m.material.empty())
    {
        const uint16_t faceCount = static_cast<uint16_t>(m.faces.size() / 3);
        w.Begin(0x4130).Name(m.material).U16(faceCount);
        for (uint16_t f = 0; f < faceCount; ++f)
        {
            w.U16(f);
        }
        w.End();
    }
    if (!m.smoothing.empty())
    {
        w.Begin(0x4150);
        for (const uint32_t s : m.smoothing)
        {
            w.U32(s);
        }
        w.End();
    }
    w.End().End().End(); // face list, triangle mesh, named object
}

inline Bytes Build3DS(const std::vector<TdsMaterial>& materials, const std::vector<TdsMesh>& meshes)
{
    CChunkWriter w;
    w.Begin(0x4D4D).Begin(0x0002).U32(3).End().Begin(0x3D3D);
    w.Begin(0x3D3E).U32(3).End();
    for (const TdsMaterial& m : materials)
    {
        WriteMaterial(w, m);
    }
    w.Begin(0x0100).F32(1.0f).End();
    for (const TdsMesh& m : meshes)
    {
        WriteMesh(w, m);
    }
    w.End().End();
    return w.bytes;
}

// A 24- or 32-bit uncompressed BMP of unpadded rows `pixels` (bottom-up),
// with an information header of `infoSize` bytes (40, 108 or 124).
inline Bytes BuildBMP(int32_t width, int32_t height, uint16_t bits, const Bytes& pixels,
                      uint32_t infoSize = 40, uint32_t compression = 0)
{
    const size_t rowSize = static_cast<size_t>(width) * (bits / 8);
    const size_t padding = (4 - rowSize % 4) % 4;
    const uint32_t offset = 14 + infoSize;
    CChunkWriter w;
    w.U16(0x4D42).U32(static_cast<uint32_t>(offset + (rowSize + padding) * height)).U16(0).U16(0);
    w.U32(offset)
        .U32(infoSize)
        .U32(static_cast<uint32_t>(width))
        .U32(static_cast<uint32_t>(height));
    w.U16(1).U16(bits).U32(compression).U32(0).U32(2835).U32(2835).U32(0).U32(0);
    w.bytes.resize(offset, 0);
    for (int32_t row = 0; row < height; ++row)
    {
        const auto first = pixels.begin() + static_cast<ptrdiff_t>(row * rowSize);
        w.bytes.insert(w.bytes.end(), first, first + static_cast<ptrdiff_t>(rowSize));
        w.bytes.resize(w.bytes.size() + padding, 0);
    }
    return w.bytes;
}

inline Bytes TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                       const std::string& id = {}, uint8_t descriptor = 0)
{
    CChunkWriter w;
    w.U8(static_cast<uint8_t>(id.size())).U8(0).U8(type);
    w.U16(0).U16(0).U8(0); // colour-map fields (none)
    w.U16(0).U16(0).U16(width).U16(height).U8(depth).U8(descriptor);
    w.bytes.insert(w.bytes.end(), id.begin(), id.end());
    return w.bytes;
}

// Run-length packets for `pixels` in file order: runs of equal pixels (up to
// 128) as run packets, the rest as raw packets; packets cross row ends.
inline Bytes EncodeRle(const Bytes& pixels, size_t bpp)
{
    Bytes out;
    const size_t count = pixels.size() / bpp;
    auto same = [&](size_t a, size_t b)
    { return std::memcmp(&pixels[a * bpp], &pixels[b * bpp], bpp) == 0; };
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
        {
            ++run;
        }
        if (run > 1)
        {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), pixels.begin() + i * bpp, pixels.begin() + (i + 1) * bpp);
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
        {
            ++raw;
        }
        out.push_back(static_cast<uint8_t>(raw - 1));
        out.insert(out.end(), pixels.begin() + i * bpp, pixels.begin() + (i + raw) * bpp);
        i += raw;
    }
    return out;
}

// A TGA of type 2 or 3 (raw) or 10 or 11 (run-length) holding `pixels`.
inline Bytes BuildTGA(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                      const Bytes& pixels, const std::string& id = {})
{
    Bytes out = TgaHeader(type, width, height, depth, id);
    const Bytes body = type >= 10 ? EncodeRle(pixels, depth / 8) : pixels;
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
