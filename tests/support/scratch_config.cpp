// SPDX-License-Identifier: GPL-3.0-or-later
// Every test of this binary runs with the temporary folder (TMPDIR) pointing
// at a fresh folder of this process's own, and XDG_CONFIG_HOME at a scratch
// folder inside it, so that nothing a test does (a dialog's OK, the
// program's start and exit) reads or writes the settings file of the user
// running the tests, and so that whatever a test, or a program it started,
// leaves in the temporary folder can be seen. Tests that look at the
// settings file set their own folder and put this one back.
//
// When the last test has run, the temporary folder must hold nothing but the
// scratch configuration: anything else left there fails the run, by name.
// Then the folder goes, with everything in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class ScratchFoldersEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        // A death test's child, started anew for the one statement, keeps
        // the folders of the run that started it: that run checks them.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        {
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "valdoran-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            FAIL() << "no temporary folder could be made in "
                   << std::filesystem::temp_directory_path();
        }
        root = pattern;
        setenv("TMPDIR", root.c_str(), 1);
        config = root / "config";
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    void TearDown() override
    {
        if (root.empty())
        {
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
        std::string left;
        for (const auto& entry : std::filesystem::directory_iterator(root, ignored))
        {
            left += "\n  " + entry.path().filename().string();
        }
        EXPECT_TRUE(left.empty()) << "the tests left behind in the temporary folder:" << left;
        std::filesystem::remove_all(root, ignored);
    }

  private:
    std::filesystem::path root;
    std::filesystem::path config;
};

[[maybe_unused]] ::testing::Environment* const scratchFolders =
    ::testing::AddGlobalTestEnvironment(new ScratchFoldersEnvironment);
} // namespace
