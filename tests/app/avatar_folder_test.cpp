// SPDX-License-Identifier: GPL-3.0-or-later
// Where the avatar buttons start: the program's own Avatars/ when a player
// may add pictures there, the user's pictures folder when not (an installed
// game, whose data folders belong to the system).
#include "app/game_dialog.h"
#include "platform/sys_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// Runs the test in a scratch current directory and returns to the old one.
class AvatarFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratch.Path(""));
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    CTempDir scratch;
    std::filesystem::path previous;
};
} // namespace

TEST_F(AvatarFolder, TheProgramsAvatarsWhenWritableElseThePicturesFolder)
{
    const std::string pictures = SysPicturesDirectory();
    EXPECT_EQ(AvatarStartFolder(), pictures);
    if (std::getenv("HOME") != nullptr)
    {
        EXPECT_FALSE(pictures.empty());
        EXPECT_TRUE(SysIsDirectory(pictures)) << pictures;
    }

    std::filesystem::create_directories(scratch.Path("Avatars"));
    EXPECT_EQ(AvatarStartFolder(), "./Avatars/");
    if (getuid() != 0) // root may write anywhere
    {
        std::filesystem::permissions(scratch.Path("Avatars"),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_exec);
        EXPECT_EQ(AvatarStartFolder(), pictures);
    }
}
