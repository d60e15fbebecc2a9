// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model.h"

#include "common/log.h"
#include "support/log_scope.h"
#include "support/asset_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
// Tests the 3DS reader from chunk walk to ready model, and how models share and hand over what it
// built. Small chunk trees are put together in memory and passed to Read3DS, which leaves raw
// arrays, or written to disk for Load, which goes on to the vertex arrays. The reader keeps a
// current mesh, a current material and a pending colour while it walks, and many cases probe
// chunks that arrive without them or in an odd order. The sharing tests need BuildVertexArrays
// after Read, since the index arrays are what a sharer borrows.
TdsMesh Triangle(const std::string& name, const std::string& material = {})
{
    TdsMesh m;
    m.name = name;
    m.vertices = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    m.faces = {0, 1, 2};
    m.uvs = {0, 0, 1, 0, 0, 1};
    m.smoothing = {1};
    m.material = material;
    return m;
}

// Stops at the chunk walk, so rawVertices, rawFaces and the like can still be inspected; after
// Load, rawVertices is null. The name is used only for messages.
void Read(CModel& model, const Bytes& file)
{
    model.Read3DS(file.data(), file.size(), "m.3ds");
}

// The index must be below the number of materials. The result is the stored element itself, so its
// address can be compared with a mesh's material pointer.
const CMaterial& MaterialAt(const CModel& model, size_t i)
{
    return *std::next(model.materials.begin(), static_cast<ptrdiff_t>(i));
}

// A file of the main chunk, the editor chunk holding `editor`, then `after`.
Bytes Wrap(const Bytes& editor, const Bytes& after = {})
{
    // Nesting follows the Begin and End calls: the first End closes the editor chunk, which puts
    // `after` beside it inside the main chunk.
    CChunkWriter w;
    w.Begin(0x4D4D).Begin(0x3D3D).Raw(editor).End().Raw(after).End();
    return w.bytes;
}

// As Wrap, with a triangle named "drawn" after `editor`, for materials and
// stray chunks tested on their own (a model must hold something to draw).
Bytes WrapDrawable(const Bytes& editor)
{
    CChunkWriter w;
    w.Raw(editor);
    WriteMesh(w, Triangle("drawn"));
    return Wrap(w.bytes);
}

Bytes MaterialChunks(const TdsMaterial& m)
{
    CChunkWriter w;
    WriteMaterial(w, m);
    return w.bytes;
}
} // namespace

// The file's (x, y, z) becomes (x, z, -y), so (1, 2, 3) is read as (1, 3, -2). Texture coordinates
// and face order stay as stored.
TEST(TdsReader, ReadsMeshesTurnedToYUp)
{
    CModel model;
    Read(model, Build3DS({}, {Triangle("first"), Triangle("second")}));
    ASSERT_EQ(model.meshes.size(), 2u);
    const CMesh& mesh = model.meshes.front();
    EXPECT_STREQ(mesh.name, "first");
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.faceCount, 1);
    EXPECT_EQ(mesh.texCoordCount, 3);
    const float expected[] = {1, 3, -2, 4, 6, -5, 7, 10, -8};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(mesh.rawVertices[i], expected[i]);
    }
    EXPECT_EQ(mesh.rawTexCoords[2], 1.0f);
    EXPECT_EQ(mesh.smoothingGroups[0], 1u);
    EXPECT_EQ(mesh.vertexFaces[1], std::vector<uint16_t>{0});
    EXPECT_EQ(mesh.material, nullptr);
    // The walk leaves the last mesh current, which is why later face-list chunks can still reach
    // it.
    EXPECT_EQ(model.currentMesh, &model.meshes.back());
}

TEST(TdsReader, VertexFacesListOneEntryPerCornerInFileOrder)
{
    TdsMesh m = Triangle("quad");
    m.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    // The third face uses vertex 2 at two corners, so its number appears twice in that vertex's
    // list: faces 0, 1, 2, 2. Such a face is kept, not dropped.
    m.faces = {0, 1, 2, 0, 2, 3, 2, 2, 0};
    m.smoothing = {1, 1, 1};
    CModel model;
    Read(model, Build3DS({}, {m}));
    const CMesh& mesh = model.meshes.front();
    EXPECT_EQ(mesh.vertexFaces[0], (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(mesh.vertexFaces[2], (std::vector<uint16_t>{0, 1, 2, 2}));
    EXPECT_EQ(mesh.vertexFaces[3], (std::vector<uint16_t>{1}));
}

TEST(TdsReader, MaterialGroupsNameEarlierMaterials)
{
    const std::vector<TdsMaterial> materials = {{"wood", {1, 2, 3}, "wood.tga", ""},
                                                {"stone", {4, 5, 6}, "stone.tga", "stone_n.tga"}};
    // The second group wins; a group naming no known material changes nothing.
    TdsMesh twoGroups = Triangle("a", "wood");
    TdsMesh unknownFirst = Triangle("b", "glass");
    CChunkWriter extra;
    // \"Wood\" differs from \"wood\" in case only. Were the match to ignore case, this last group
    // would take the mesh back from \"stone\". A group of zero faces still sets the material,
    // because it applies to the whole mesh.
    extra.Begin(0x4130).Name("stone").U16(0).End().Begin(0x4130).Name("Wood").U16(0).End();
    CChunkWriter editor;
    for (const TdsMaterial& m : materials)
    {
        WriteMaterial(editor, m);
    }
    WriteMesh(editor, twoGroups);
    editor.Raw(extra.bytes); // face-list sub-chunks of the last mesh still act on it
    WriteMesh(editor, unknownFirst);

    CModel model;
    Read(model, Wrap(editor.bytes));
    ASSERT_EQ(model.meshes.size(), 2u);
    const CMesh& a = model.meshes.front();
    // Meshes point into the model's own list of materials and do not hold copies.
    EXPECT_EQ(a.material, &MaterialAt(model, 1));
    EXPECT_TRUE(a.hasTexture);
    EXPECT_TRUE(a.hasNormalMap);
    EXPECT_EQ(model.meshes.back().material, nullptr);
    EXPECT_FALSE(model.meshes.back().hasTexture);
    EXPECT_EQ(MaterialAt(model, 1).diffuse[2], 6);
    EXPECT_STREQ(MaterialAt(model, 1).normalMapFile, "stone_n.tga");
    // Names are counted, not materials: wood.tga, stone.tga and stone_n.tga.
    EXPECT_EQ(model.textureCount, 3u);
}

TEST(TdsReader, LongMapNameKeeps63CharactersAndTheWalkGoesOn)
{
    // The name is longer than is kept. The 7 characters left over must still be skipped, or the
    // walk would take them for the next chunk's header; the second material shows that it does
    // not.
    const std::string longName(70, 'n');
    CModel model;
    Read(model, Build3DS({{"first", {}, longName, ""}, {"second", {7, 8, 9}, "b.tga", ""}},
                         {Triangle("t")}));
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(std::string(MaterialAt(model, 0).textureFile), longName.substr(0, 63));
    EXPECT_STREQ(MaterialAt(model, 1).name, "second");
    EXPECT_EQ(MaterialAt(model, 1).diffuse[0], 7);
    EXPECT_STREQ(MaterialAt(model, 1).textureFile, "b.tga");
}

TEST(TdsReader, TakesThe24BitColourOverTheLinearOne)
{
    // Both orders are tried, since a reader that simply kept the first or the last colour would
    // pass one of them.
    for (const bool linearFirst : {false, true})
    {
        CChunkWriter w;
        // The diffuse chunk is left open here so that the colours land inside it; the End after
        // both conditions closes it.
        w.Begin(0xAFFF).Begin(0xA000).Name("m").End().Begin(0xA020);
        if (linearFirst)
        {
            w.Begin(0x0012).U8(99).U8(99).U8(99).End();
        }
        w.Begin(0x0011).U8(10).U8(20).U8(30).End();
        if (!linearFirst)
        {
            w.Begin(0x0012).U8(99).U8(99).U8(99).End();
        }
        w.End();
        // A float colour under ambient: skipped, so the ambient stays black.
        w.Begin(0xA010).Begin(0x0010).F32(1).F32(1).F32(1).End().End();
        w.Begin(0xA030).Begin(0x0011).U8(40).U8(50).U8(60).End().End().End();
        CModel model;
        Read(model, WrapDrawable(w.bytes));
        const CMaterial& m = model.materials.front();
        EXPECT_EQ((std::vector<int>{m.diffuse[0], m.diffuse[1], m.diffuse[2]}),
                  (std::vector<int>{10, 20, 30}));
        EXPECT_EQ((std::vector<int>{m.ambient[0], m.ambient[1], m.ambient[2]}),
                  (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(m.specular[2], 60);
        // A pointer left over from the last colour would let a later stray colour chunk write into
        // this material.
        EXPECT_EQ(m.pendingColour, nullptr);
    }
}

TEST(TdsReader, CountsOnlyTextureAndBumpMapNames)
{
    CChunkWriter w;
    w.Raw(MaterialChunks({"m", {}, "t.tga", "n.tga"}));
    // A second material with a reflection and an opacity map.
    w.Begin(0xAFFF).Begin(0xA000).Name("shiny").End();
    // These names use the same chunk id as texture names and differ only in the parent, so the
    // reader must remember which map it is in before it stores or counts a name.
    w.Begin(0xA220).Begin(0xA300).Name("sky.tga").End().End();
    w.Begin(0xA210).Begin(0xA300).Name("cut.tga").End().End().End();
    CModel model;
    Read(model, WrapDrawable(w.bytes));
    EXPECT_EQ(model.textureCount, 2u);
    EXPECT_STREQ(MaterialAt(model, 1).textureFile, "");
    EXPECT_STREQ(MaterialAt(model, 1).normalMapFile, "");
}

TEST(TdsReader, SkipsKeyFramesLightsAndOtherChunksWhole)
{
    CChunkWriter editor;
    WriteMesh(editor, Triangle("die"));
    // A light is a named object too, so it becomes a mesh without vertices or faces. Code that
    // goes over the meshes has to expect a null rawFaces.
    editor.Begin(0x4000).Name("lamp").Begin(0x4600).F32(1).F32(2).F32(3).End().End();
    CChunkWriter keyframes;
    // Key-frame data holding bytes that would be chunk ids if they were walked.
    keyframes.Begin(0xB000).Begin(0xB002).U16(0x4000).U32(7).Name("bogus").End().End();
    CModel model;
    Read(model, Wrap(editor.bytes, keyframes.bytes));
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.meshes.front().faceCount, 1);
    EXPECT_STREQ(model.meshes.back().name, "lamp");
    EXPECT_EQ(model.meshes.back().vertexCount, 0);
    EXPECT_EQ(model.meshes.back().rawFaces, nullptr);
}

// Each file has one kind of damage, and all must end in the same error. A refusal may leave meshes
// already read in the model, so those are checked as well.
TEST(TdsReader, RejectsDamagedFilesWithCode152)
{
    const Bytes good = Build3DS({{"m", {}, "t.tga", ""}}, {Triangle("t", "m")});
    auto badFaceVertex = Triangle("t");
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    badFaceVertex.faces = {0, 1, 3};
    auto nanVertex = Triangle("t");
    nanVertex.vertices[4] = std::nanf("");
    CChunkWriter shortChunk;
    // A length counts its own 6-byte header, so 5 cannot be true; stepping by it would land inside
    // the header.
    shortChunk.Begin(0x4D4D).U16(0x3D3D).U32(5).End();
    CChunkWriter pastEnd;
    // The chunk claims 1000 bytes where 10 are present.
    pastEnd.Begin(0x4D4D).U16(0xB000).U32(1000).U32(0).End();
    CChunkWriter countPastChunk;
    // 50 vertices need 600 bytes and 12 follow. The surrounding lengths are correct, so only a
    // check of the count against its own chunk finds this.
    countPastChunk.Begin(0x4000).Name("o").Begin(0x4110).U16(50).F32(1).F32(2).F32(3).End().End();
    CChunkWriter groupCountPast;
    groupCountPast.Begin(0x4000).Name("o").Begin(0x4130).Name("m").U16(9).U16(0).End().End();
    CChunkWriter nameCut;
    // Both lengths agree with the file: 6 + 3 = 9 inside 6 + 9 = 15. Only the name's closing zero
    // is absent, so the search for it must stop at the end of the data.
    nameCut.U16(0x4D4D).U32(15).U16(0x4000).U32(9).Raw({'a', 'b', 'c'});
    struct Case
    {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"not a 3ds file", BuildBMP(1, 1, 24, {1, 2, 3})},
        {"empty", {}},
        {"main header cut", Bytes{0x4D, 0x4D, 0x10}},
        {"trailing partial header",
         [&]
         {
             Bytes b = good;
             b.insert(b.end(), {1, 2, 3});
             return b;
         }()},
        {"chunk length below 6", shortChunk.bytes},
        {"chunk past the end", pastEnd.bytes},
        {"file cut inside a chunk", Bytes(good.begin(), good.end() - 7)},
        {"cut after the main chunk's header", Bytes(good.begin(), good.begin() + 6)},
        {"cut after the version chunk", Bytes(good.begin(), good.begin() + 16)},
        {"main chunk longer than the file",
         [&]
         {
             Bytes b = good;
             b[2] = static_cast<uint8_t>(b[2] + 1);
             return b;
         }()},
        {"main chunk length below 6", Bytes{0x4D, 0x4D, 5, 0, 0, 0}},
        {"nothing to draw", Build3DS({{"m", {}, "t.tga", ""}}, {})},
        {"vertex count past the chunk", Wrap(countPastChunk.bytes)},
        {"group face count past the chunk", Wrap(groupCountPast.bytes)},
        {"face vertex not below vertexCount", Build3DS({}, {badFaceVertex})},
        {"non-numeric vertex", Build3DS({}, {nanVertex})},
        {"name cut by the end of the file", nameCut.bytes},
    };
    for (const Case& c : cases)
    {
        LogScope scope;
        CLog& log = scope.log;
        CModel model;
        try
        {
            Read(model, c.file);
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (const CERROR& e)
        {
            EXPECT_EQ(e.code, 152) << c.what;
            EXPECT_EQ(e.message, "The file does not appear to have a valid 3ds format: m.3ds");
            EXPECT_EQ(*log.begin(), "The file does not appear to have a valid 3ds format");
        }
        messageLog = nullptr;
        for (const CMesh& mesh : model.meshes)
        {
            // rawFaces stays null when the walk ended before a face list, hence the test in the
            // loop condition. Where faces exist, every index must be below vertexCount even after
            // a refusal.
            for (size_t i = 0; mesh.rawFaces != nullptr && i < 3u * mesh.faceCount; ++i)
            {
                EXPECT_LT(mesh.rawFaces[i], mesh.vertexCount) << c.what;
            }
        }
    }
}

TEST(TdsReader, VertexListAfterTheFacesIsDamage)
{
    CChunkWriter w;
    w.Begin(0x4000).Name("o").Begin(0x4100);
    w.Begin(0x4110).U16(3);
    for (int i = 0; i < 9; ++i)
    {
        w.F32(static_cast<float>(i));
    }
    // One face: its three vertex numbers, then a flags word.
    w.End().Begin(0x4120).U16(1).U16(0).U16(1).U16(2).U16(0).End();
    // This list would cut the mesh to one vertex while its face still names 1 and 2. Indices are
    // checked against the count when the faces are read, so a later list cannot be let in.
    w.Begin(0x4110).U16(1).F32(0).F32(0).F32(0).End().End().End();
    CModel model;
    EXPECT_THROW(Read(model, Wrap(w.bytes)), CERROR);
}

TEST(TdsReader, ChunksWithoutTheirOwnerAreSkipped)
{
    // Each stray chunk is well formed and merely has nothing to act on. It is passed over without
    // an error, unlike the damage above.
    CChunkWriter w;
    // Mesh and material data before any object or material, and a colour and
    // a map name that nothing waits for.
    w.Begin(0x4110).U16(1).F32(0).F32(0).F32(0).End();
    w.Begin(0xA020).Begin(0x0011).U8(1).U8(2).U8(3).End().End();
    w.Begin(0xAFFF).Begin(0xA000).Name("m").End();
    w.Begin(0x0011).U8(1).U8(2).U8(3).End();
    w.Begin(0xA300).Name("stray.tga").End().End();
    CModel model;
    Read(model, WrapDrawable(w.bytes));
    ASSERT_EQ(model.meshes.size(), 1u); // only the triangle after them
    EXPECT_STREQ(model.meshes.front().name, "drawn");
    EXPECT_EQ(model.meshes.front().vertexCount, 3);
    ASSERT_EQ(model.materials.size(), 1u);
    // The stray map name is not counted, and below, the stray colour leaves the diffuse black.
    EXPECT_EQ(model.textureCount, 0u);
    EXPECT_EQ(model.materials.front().diffuse[0], 0);
}

TEST(ModelLoad, ChecksTheExtensionAndTheFile)
{
    CTempDir dir;
    const Bytes file = Build3DS({}, {Triangle("t")});
    struct Case
    {
        std::string name;
        int32_t code; // 0: loads
        std::string text;
    };
    // The bytes are the same in each row, so only the name decides. As with images, mixed case is
    // refused.
    const Case cases[] = {
        {"a.3ds", 0, ""},
        {"a.3DS", 0, ""},
        {"a.3Ds", 153, "Unsupported file extension"},
        {"a.obj", 153, "Unsupported file extension"},
    };
    for (const Case& c : cases)
    {
        LogScope scope;
        CLog& log = scope.log;
        const std::string path = dir.Write(c.name, file);
        CModel model;
        try
        {
            model.Load(path);
            EXPECT_EQ(c.code, 0) << c.name;
            EXPECT_EQ(*log.begin(), "done");
            // The directory keeps its closing slash, so a texture name can be appended directly.
            EXPECT_EQ(model.directory, dir.Path(""));
            // Load builds the index arrays and lets go of the raw ones, the opposite of what Read
            // leaves.
            EXPECT_EQ(model.meshes.front().rawVertices, nullptr);
            EXPECT_NE(model.meshes.front().indices, nullptr);
        }
        catch (const CERROR& e)
        {
            EXPECT_EQ(e.code, c.code) << c.name;
            EXPECT_EQ(e.message, c.text + ": " + path);
            EXPECT_EQ(*log.begin(), c.text);
            EXPECT_TRUE(model.meshes.empty());
        }
        messageLog = nullptr;
    }
    std::filesystem::create_directory(dir.Path("folder.3ds"));
    // A missing file and a folder give 151, apart from 152 for bad content and 153 for the
    // extension.
    for (const char* name : {"none.3ds", "folder.3ds"})
    {
        CModel missing;
        try
        {
            missing.Load(dir.Path(name));
            ADD_FAILURE() << name << " accepted";
        }
        catch (const CERROR& e)
        {
            EXPECT_EQ(e.code, 151);
            EXPECT_EQ(e.message, "Could not open the file: " + dir.Path(name));
        }
    }
}

TEST(ModelLoad, PathWithoutSlashLeavesTheDirectoryEmpty)
{
    CTempDir dir;
    dir.Write("plain.3ds", Build3DS({}, {Triangle("t")}));
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before anything is
    // checked.
    std::filesystem::current_path(dir.Path(""));
    CModel model;
    model.Load("plain.3ds");
    std::filesystem::current_path(previous);
    EXPECT_EQ(model.directory, "");
    EXPECT_EQ(model.meshes.size(), 1u);
}

TEST(ModelShare, SharingModelReleasesNothingAndTheSourceEmpties)
{
    CModel source;
    Read(source, Build3DS({{"m", {5, 6, 7}, "", ""}}, {Triangle("t", "m")}));
    source.BuildVertexArrays();
    CModel die;
    die.ShareFrom(source);
    ASSERT_EQ(die.meshes.size(), 1u);
    const CMesh& copy = die.meshes.front();
    EXPECT_TRUE(die.shared);
    // Index arrays and materials are borrowed from the source, while positions are copied, so a
    // sharer can change its positions alone. The source must outlive any use of the borrowed
    // parts.
    EXPECT_EQ(copy.indices, source.meshes.front().indices);
    EXPECT_EQ(copy.material, &source.materials.front());
    EXPECT_EQ(copy.positions, source.meshes.front().positions);
    EXPECT_NE(copy.positions.data(), source.meshes.front().positions.data());
    EXPECT_EQ(die.materials.front().diffuse[1], 6);

    // On a sharer Clear does nothing: the mesh stays, and the source's indices can still be read.
    die.Clear();
    EXPECT_EQ(die.meshes.size(), 1u);
    EXPECT_EQ(source.meshes.front().indices[2], copy.indices[2]);
    // Sharing from itself must not empty the model before copying from it.
    die.ShareFrom(die);
    EXPECT_EQ(die.meshes.size(), 1u);

    // The owner does release. From here on the indices and material pointer in `die` lead nowhere,
    // so only its flag is looked at.
    source.Clear();
    EXPECT_TRUE(source.meshes.empty());
    EXPECT_TRUE(source.materials.empty());
    EXPECT_FALSE(source.shared);
    EXPECT_EQ(source.currentMesh, nullptr);
    EXPECT_TRUE(die.shared);
}

TEST(ModelShare, MovingHandsOverOwnershipAndKeepsSharersValid)
{
    CModel source;
    Read(source, Build3DS({{"m", {5, 6, 7}, "", ""}}, {Triangle("t", "m")}));
    source.BuildVertexArrays();
    CModel die;
    die.ShareFrom(source);
    // Taken before the move, to show that the array changes owner without being copied.
    const uint32_t* indices = source.meshes.front().indices;

    CModel moved(std::move(source));
    EXPECT_TRUE(source.meshes.empty());
    EXPECT_EQ(moved.meshes.front().indices, indices);
    // The materials keep their addresses through the move, so a sharer made earlier still points
    // at live ones, now owned by `moved`.
    EXPECT_EQ(die.meshes.front().material, &moved.materials.front());
    EXPECT_EQ(moved.currentMesh, &moved.meshes.front());

    // A shared model moved over drops its copies without releasing the arrays.
    CModel other;
    other.ShareFrom(moved);
    other = std::move(die);
    EXPECT_TRUE(other.shared);
    EXPECT_EQ(moved.meshes.front().indices, indices);
    // Reads through the pointer as well as comparing it, so that an array released by the
    // assignment would show under a memory checker.
    EXPECT_EQ(moved.meshes.front().indices[0], indices[0]);
}
