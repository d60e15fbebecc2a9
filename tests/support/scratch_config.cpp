// SPDX-License-Identifier: GPL-3.0-or-later
// Every test of this binary runs with the temporary folder (TMPDIR) pointing
// at a fresh folder of this process's own, and XDG_CONFIG_HOME (with
// XDG_DATA_HOME inside it) and XDG_RUNTIME_DIR, inherited by the programs
// the tests start, at scratch folders inside that, so that nothing a test does (a dialog's OK, the
// program's start and exit, a move that saves the match) reads or writes the
// files of the user running the tests, and so that whatever a test, or a
// program it started, leaves in the temporary folder can be seen. Tests that
// look at the settings file set their own folder and put this one back.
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
std::filesystem::path scratchData; // the data folder inside the scratch folder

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
        // The saved match too: a test that plays a move saves it here.
        scratchData = config / "data";
        setenv("XDG_DATA_HOME", scratchData.c_str(), 1);
        // A login session's runtime folder, which the sound library of the
        // programs the tests start looks for: without one it makes a folder
        // of its own in the temporary folder and leaves it there.
        runtime = root / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    void TearDown() override
    {
        if (root.empty())
        {
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
        std::filesystem::remove_all(runtime, ignored);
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
    std::filesystem::path runtime;
};

// Each test starts with an empty data folder: no match saved by an earlier
// test is offered for resume.
class FreshDataFolder : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!scratchData.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(scratchData, ignored);
        }
    }
};

struct ListenerInstaller
{
    ListenerInstaller()
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolder);
    }
};
[[maybe_unused]] const ListenerInstaller freshDataFolder;

[[maybe_unused]] ::testing::Environment* const scratchFolders =
    ::testing::AddGlobalTestEnvironment(new ScratchFoldersEnvironment);
} // namespace
