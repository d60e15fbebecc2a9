// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_directory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Checks where FindDataDirectory finds the Assets folder, by building small trees under a
// temporary root and passing it the program's folder with a trailing slash.
void MakeFolder(const CTempDir& root, const std::string& name)
{
    std::filesystem::create_directories(root.Path(name));
}
} // namespace

TEST(DataDirectory, BesideTheProgramInTheBuildTree)
{
    CTempDir root;
    MakeFolder(root, "build/Assets");
    // Both places hold the data here, so the result also shows that the folder beside the program
    // wins.
    MakeFolder(root, "share/valdoran3d/Assets");
    EXPECT_EQ(FindDataDirectory(root.Path("build/")), root.Path("build/"));
}

TEST(DataDirectory, InTheInstalledPrefixWhereverItLies)
{
    CTempDir root;
    MakeFolder(root, "moved/prefix/bin");
    MakeFolder(root, "moved/prefix/share/valdoran3d/Assets");
    const std::string found = FindDataDirectory(root.Path("moved/prefix/bin/"));
    ASSERT_FALSE(found.empty());
    // The path may be spelled differently, say through "..", so the folders are compared, not the
    // strings.
    EXPECT_TRUE(std::filesystem::equivalent(found, root.Path("moved/prefix/share/valdoran3d")));
    EXPECT_EQ(found.back(), '/');
}

TEST(DataDirectory, NoneWhenNeitherHoldsTheData)
{
    CTempDir root;
    MakeFolder(root, "bin");
    // A file of that name is not the folder.
    root.Write("bin/Assets", Bytes{1});
    EXPECT_EQ(FindDataDirectory(root.Path("bin/")), "");
    EXPECT_EQ(FindDataDirectory(""), "");
}
