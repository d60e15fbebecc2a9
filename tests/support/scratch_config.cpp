// SPDX-License-Identifier: GPL-3.0-or-later
// Every test of this binary runs with XDG_CONFIG_HOME (and XDG_DATA_HOME
// inside it, inherited by the programs the tests start) pointing at a scratch
// folder of its own, so that nothing a test does (a dialog's OK, the program's
// start and exit) reads or writes the settings file of the user running the
// tests. Tests that look at the settings file set their own folder and put
// this one back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
std::filesystem::path scratchData; // the data folder inside the scratch folder

class ScratchConfigEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("valdoran_config_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        // The saved match too: a test that plays a move saves it here.
        scratchData = folder / "data";
        setenv("XDG_DATA_HOME", scratchData.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

  private:
    std::filesystem::path folder;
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

[[maybe_unused]] ::testing::Environment* const scratchConfig =
    ::testing::AddGlobalTestEnvironment(new ScratchConfigEnvironment);
} // namespace
