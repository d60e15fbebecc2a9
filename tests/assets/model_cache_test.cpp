// SPDX-License-Identifier: GPL-3.0-or-later
// The models kept from one game to the next: read once, read again when the
// file changed or went, nothing kept of a file that failed.
#include "assets/model_cache.h"
#include "common/error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
Bytes ModelWithMeshes(const std::vector<std::string>& names)
{
    std::vector<TdsMesh> meshes;
    for (const std::string& name : names)
    {
        meshes.push_back(OneTriangle(name, "m"));
    }
    return Build3DS({{"m", {5, 6, 7}, "", ""}}, meshes);
}

class ModelCache : public ::testing::Test
{
  protected:
    void SetUp() override { ReleaseModelCache(); }
    void TearDown() override { ReleaseModelCache(); }
    CTempDir dir;
};
} // namespace

TEST_F(ModelCache, ReadsOnceAndAgainWhenTheFileChangedOrWent)
{
    const std::string path = dir.Path("piece.3ds");
    WriteFile(path, ModelWithMeshes({"a"}));
    const CModel& first = CachedModel(path);
    EXPECT_EQ(first.meshes.size(), 1u);
    EXPECT_EQ(&CachedModel(path), &first); // kept: the same model, not read again

    WriteFile(path, ModelWithMeshes({"a", "b"})); // another size: read anew
    EXPECT_EQ(CachedModel(path).meshes.size(), 2u);

    std::filesystem::remove(path);
    EXPECT_THROW(CachedModel(path), CERROR);
    WriteFile(path, ModelWithMeshes({"c"}));
    EXPECT_EQ(CachedModel(path).meshes.size(), 1u); // nothing kept of the failure
}

TEST_F(ModelCache, ForgettingASharingModelLeavesTheKeptOneWhole)
{
    const std::string path = dir.Path("piece.3ds");
    WriteFile(path, ModelWithMeshes({"a"}));
    CModel piece;
    piece.ShareFrom(CachedModel(path));
    ForgetModel(piece);
    EXPECT_TRUE(piece.meshes.empty());
    EXPECT_FALSE(piece.shared);
    const CModel& kept = CachedModel(path);
    ASSERT_EQ(kept.meshes.size(), 1u);
    EXPECT_NE(kept.meshes.front().indices, nullptr);
}
