// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small readers for the generated art, independent of the game's loaders:
// they follow the writers' conventions (TGA rows bottom-up, 3DS chunks with
// materials before the objects that name them) and check every length.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace artfiles
{
// A file that cannot be opened gives an empty vector, which DecodeTga and ChunkWalker::Walk both
// turn down by their length checks.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Tga
{
    int type = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int descriptor = 0;
    std::vector<std::uint8_t> pixels; // bottom row first, B G R (A)
    // False when more bytes follow the pixel data.
    bool dataEndsAtFileEnd = false;

    // There is no range check, so x and the row must lie inside the picture. With width 4 and 3
    // bytes per pixel, x 1 in row 2 starts at byte (2 * 4 + 1) * 3 = 27.
    const std::uint8_t* Pixel(int x, int rowFromBottom) const
    {
        return &pixels[(static_cast<std::size_t>(rowFromBottom) * width + x) * bytesPerPixel];
    }
    // Top-down addressing, as the picture is seen.
    const std::uint8_t* PixelTop(int x, int y) const { return Pixel(x, height - 1 - y); }
};

// Decodes types 2, 3, 10 and 11; nullopt for anything else or a short file.
inline std::optional<Tga> DecodeTga(const std::vector<std::uint8_t>& d)
{
    // The fixed header is 18 bytes long, so the reads up to d[17] below stay inside the data.
    if (d.size() < 18)
        return std::nullopt;
    Tga t;
    t.type = d[2];
    // Sizes are stored low byte first: the bytes 0 and 4 give 4 << 8 = 1024.
    t.width = d[12] | d[13] << 8;
    t.height = d[14] | d[15] << 8;
    t.bytesPerPixel = d[16] / 8;
    t.descriptor = d[17];
    if (t.type != 2 && t.type != 3 && t.type != 10 && t.type != 11)
        return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(t.width) * t.height * t.bytesPerPixel;
    // The first header byte gives the length of an optional field between the header and the
    // pixels, which is skipped here.
    std::size_t pos = 18u + d[0];
    if (t.type == 2 || t.type == 3)
    {
        if (pos + size > d.size())
            return std::nullopt;
        t.pixels.assign(d.begin() + static_cast<std::ptrdiff_t>(pos),
                        d.begin() + static_cast<std::ptrdiff_t>(pos + size));
        t.dataEndsAtFileEnd = pos + size == d.size();
        return t;
    }
    const std::size_t bpp = static_cast<std::size_t>(t.bytesPerPixel);
    while (t.pixels.size() < size)
    {
        if (pos >= d.size())
            return std::nullopt;
        const std::uint8_t header = d[pos++];
        // The low seven bits hold the count less one, and the top bit marks a run. 0x83 means one
        // stored pixel repeated four times, 0x03 four separate pixels.
        const std::size_t count = (header & 0x7Fu) + 1u;
        const bool run = (header & 0x80u) != 0;
        const std::size_t need = run ? bpp : bpp * count;
        // A packet may neither read past the file nor overshoot the picture, so the loop can only
        // end with exactly size bytes. Packets may cross row ends, as only the total is checked.
        if (pos + need > d.size() || t.pixels.size() + count * bpp > size)
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i)
        {
            // A run reads the same stored pixel on every pass; otherwise each pass takes the next
            // one.
            const std::size_t from = run ? pos : pos + i * bpp;
            t.pixels.insert(t.pixels.end(), d.begin() + static_cast<std::ptrdiff_t>(from),
                            d.begin() + static_cast<std::ptrdiff_t>(from + bpp));
        }
        pos += need;
    }
    t.dataEndsAtFileEnd = pos == d.size();
    return t;
}

struct Material
{
    std::string name, texture, bump;
    std::array<std::uint8_t, 3> diffuse{};
};

struct Mesh
{
    std::string name, material;
    std::vector<std::array<float, 3>> positions; // y-up, as the game's reader turns them
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<std::uint16_t, 3>> faces;
    // Filled from a chunk that must hold one 32-bit value for each face read so far.
    std::vector<std::uint32_t> smoothing;
};

struct Model
{
    bool valid = false; // every chunk lay inside its parent and the file
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
};

// Reads the nested chunks by recursion: WalkRange splits a byte range into chunks, Chunk handles
// the containers and materials and walks their contents, and MeshChunk takes what belongs to a
// mesh. New data goes to the last material or mesh, so the order in the file matters. The walker
// only refers to the bytes, which must outlive it.
class ChunkWalker
{
  public:
    explicit ChunkWalker(const std::vector<std::uint8_t>& bytes) : d(bytes) {}

    Model Walk()
    {
        Model model;
        // The outermost chunk must claim exactly the whole file, so a cut or padded file is
        // refused before any walking.
        if (d.size() < 6 || U16(0) != 0x4D4D || U32(2) != d.size())
            return model;
        // A failed walk still returns what was read up to that point, so callers must look at
        // valid first.
        model.valid = WalkRange(model, 6, d.size());
        return model;
    }

  private:
    const std::vector<std::uint8_t>& d;
    // Where the next map file name goes, set by the enclosing texture or bump chunk.
    std::string* pendingMap = nullptr;
    // Where the next colour goes; null when the colour belongs to a property that is not kept.
    std::array<std::uint8_t, 3>* pendingColour = nullptr;

    std::uint16_t U16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const
    {
        // The top byte is made unsigned before the shift, as 128 or more shifted by 24 would not
        // fit an int.
        return static_cast<std::uint32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16) |
               static_cast<std::uint32_t>(d[at + 3]) << 24;
    }
    float F32(std::size_t at) const
    {
        // The bits are copied with memcpy because reading them through a cast float pointer would
        // break the aliasing rules.
        const std::uint32_t bits = U32(at);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Moves the caller's position past the closing zero, so what follows the name can be read from
    // there. Fails if no zero comes before the end of the chunk.
    bool Name(std::size_t& at, std::size_t end, std::string& out) const
    {
        out.clear();
        while (at < end && d[at] != 0)
            out.push_back(static_cast<char>(d[at++]));
        if (at >= end)
            return false;
        ++at;
        return true;
    }

    // Succeeds only if the chunks fill the range exactly; an empty range is fine.
    bool WalkRange(Model& model, std::size_t at, std::size_t end)
    {
        while (at < end)
        {
            if (at + 6 > end)
                return false;
            const std::uint16_t id = U16(at);
            const std::uint32_t length = U32(at + 2);
            // The length counts the chunk's own six header bytes. Without the lower limit, a
            // length of 0 would keep the loop on the same chunk for ever.
            if (length < 6 || at + length > end)
                return false;
            if (!Chunk(model, id, at + 6, at + length))
                return false;
            at += length;
        }
        return true;
    }

    bool Chunk(Model& model, std::uint16_t id, std::size_t at, std::size_t end);
    bool MeshChunk(Model& model, std::uint16_t id, std::size_t at, std::size_t end);
};

inline bool ChunkWalker::Chunk(Model& model, std::uint16_t id, std::size_t at, std::size_t end)
{
    switch (id)
    {
    case 0x3D3D:
    case 0xAFFF:
    case 0x4100:
        return WalkRange(model, at, end);
    case 0x4000:
        model.meshes.emplace_back();
        // The name comes first and moves the position on, so the walk starts at the first chunk
        // inside the object.
        return Name(at, end, model.meshes.back().name) && WalkRange(model, at, end);
    case 0xA000:
        model.materials.emplace_back();
        return Name(at, end, model.materials.back().name);
    case 0xA020:
        pendingColour = model.materials.empty() ? nullptr : &model.materials.back().diffuse;
        return WalkRange(model, at, end);
    // Clearing the target lets the colours inside these chunks be checked for length but not
    // stored over the diffuse one.
    case 0xA010:
    case 0xA030:
        pendingColour = nullptr;
        return WalkRange(model, at, end);
    case 0x0011:
        if (pendingColour && end - at == 3)
            std::memcpy(pendingColour->data(), &d[at], 3);
        // Cleared after use, so a second colour in the same parent cannot replace the first.
        pendingColour = nullptr;
        return end - at == 3;
    case 0xA200:
    case 0xA230:
        if (model.materials.empty())
            return false;
        pendingMap = id == 0xA200 ? &model.materials.back().texture : &model.materials.back().bump;
        return WalkRange(model, at, end);
    case 0xA300:
        // The name must sit inside a map chunk and fill its own chunk to the last byte.
        return pendingMap && Name(at, end, *pendingMap) && at == end;
    default:
        return MeshChunk(model, id, at, end);
    }
}

inline bool ChunkWalker::MeshChunk(Model& model, std::uint16_t id, std::size_t at, std::size_t end)
{
    if (id != 0x4110 && id != 0x4120 && id != 0x4130 && id != 0x4140 && id != 0x4150)
        return false; // the writers emit no other chunk
    if (model.meshes.empty())
        return false;
    Mesh& mesh = model.meshes.back();
    // After the material name come a count and that many 16-bit face numbers, which are checked
    // for length but not kept. With 5 faces, 2 + 10 = 12 bytes must follow the name.
    if (id == 0x4130)
        return Name(at, end, mesh.material) && at + 2 + 2u * U16(at) == end;
    // This chunk carries no count of its own, so the faces must already be read: 12 faces need
    // exactly 48 bytes.
    if (id == 0x4150)
    {
        if (end - at != 4 * mesh.faces.size())
            return false;
        for (std::size_t i = 0; i < mesh.faces.size(); ++i)
            mesh.smoothing.push_back(U32(at + 4 * i));
        return true;
    }
    if (at + 2 > end)
        return false;
    const std::size_t count = U16(at);
    at += 2;
    if (id == 0x4110)
    {
        if (at + 12 * count != end)
            return false;
        // Turns the file's z-up axes to y-up: (1, 2, 3) becomes (1, 3, -2).
        for (std::size_t i = 0; i < count; ++i, at += 12)
            mesh.positions.push_back({F32(at), F32(at + 8), -F32(at + 4)});
        return true;
    }
    if (id == 0x4140)
    {
        if (at + 8 * count != end)
            return false;
        for (std::size_t i = 0; i < count; ++i, at += 8)
            mesh.uvs.push_back({F32(at), F32(at + 4)});
        return true;
    }
    // Unlike the positions and uvs, the face list may end before its chunk does, since further
    // chunks can follow it inside.
    if (at + 8 * count > end)
        return false;
    // Each face takes 8 bytes: three vertex numbers and a fourth 16-bit value that is skipped.
    for (std::size_t i = 0; i < count; ++i, at += 8)
        mesh.faces.push_back({U16(at), U16(at + 2), U16(at + 4)});
    // Material and smoothing chunks nested here come back to this method through Chunk, with the
    // faces already in place.
    return WalkRange(model, at, end);
}

struct ExpectedImage
{
    const char* path;
    int width, height, bytesPerPixel;
};

// Every picture the generator writes, with the size the game draws it at.
inline const ExpectedImage kGeneratedImages[] = {
    {"Assets/pos_x.tga", 1024, 1024, 3},       {"Assets/neg_x.tga", 1024, 1024, 3},
    {"Assets/neg_z.tga", 1024, 1024, 3},       {"Assets/pos_z.tga", 1024, 1024, 3},
    {"Assets/pos_y.tga", 1024, 1024, 3},       {"Assets/neg_y.tga", 1024, 1024, 3},
    {"Assets/redavatar.tga", 512, 256, 4},   {"Assets/greenavatar.tga", 512, 256, 4},
    {"Assets/remote.tga", 256, 256, 3},      {"Avatars/tolvane.tga", 256, 256, 3},
    {"Avatars/quirro.tga", 256, 256, 3},     {"Assets/menubgr.tga", 1024, 1024, 3},
    {"Assets/mainmenu.tga", 512, 512, 4},    {"Assets/ingamemenu.tga", 512, 512, 4},
    {"Assets/strengthmenu.tga", 512, 512, 4}, {"Assets/networkmenu.tga", 512, 512, 4},
    {"Assets/arrow.tga", 64, 64, 4},         {"Assets/icon.tga", 32, 32, 3},
    {"Assets/reddie.tga", 1024, 512, 3},     {"Assets/greendie.tga", 1024, 512, 3},
    {"Assets/die_normal.tga", 1024, 512, 3}, {"Assets/redkey.tga", 1024, 512, 3},
    {"Assets/greenkey.tga", 1024, 512, 3},   {"Assets/key_normal.tga", 1024, 512, 3},
    {"Assets/bluedie.tga", 1024, 512, 3},    {"Assets/orangedie.tga", 1024, 512, 3},
    {"Assets/bluekey.tga", 1024, 512, 3},    {"Assets/orangekey.tga", 1024, 512, 3},
    {"Assets/boardwood.tga", 1024, 1024, 3}, {"Assets/boardwood_normal.tga", 1024, 1024, 3},
    {"Assets/boardtop.tga", 1024, 1024, 4},  {"Assets/boardtop_normal.tga", 1024, 1024, 3},
    {"Assets/selector.tga", 256, 256, 4},    {"Assets/table.tga", 1024, 1024, 3},
};

inline const char* const kGeneratedModels[] = {
    "Assets/reddie.3ds", "Assets/greendie.3ds", "Assets/redkey.3ds",  "Assets/greenkey.3ds",
    "Assets/board.3ds",  "Assets/boardtop.3ds", "Assets/selector.3ds", "Assets/bluedie.3ds",
    "Assets/orangedie.3ds", "Assets/bluekey.3ds", "Assets/orangekey.3ds"};

// The temporary byte vector lives until Walk has returned, and the model holds its own copies. A
// missing file gives a model with valid false.
inline Model ReadModel(const std::string& path)
{
    return ChunkWalker(ReadBytes(path)).Walk();
}
} // namespace artfiles
