// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory for the files one test writes, removed with everything in
// it when the test ends.
#pragma once

#include "support/asset_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

class CTempDir
{
  public:
    CTempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Several at once in one test each have their own.
        static int made = 0;
        std::string leaf = std::string("valdoran_") + (info ? info->name() : "test") + "_" +
                           std::to_string(getpid()) + "_" + std::to_string(++made);
        for (char& c : leaf)
        {
            c = c == '/' ? '_' : c;
        }
        root = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~CTempDir() { Remove(); }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // Removes the directory and everything in it now: for a child process
    // that ends with _exit, which runs no destructor.
    void Remove() const
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The path of `name` inside the directory, with '/' separators.
    std::string Path(const std::string& name) const { return (root / name).generic_string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = Path(name);
        WriteFile(path, bytes);
        return path;
    }

  private:
    std::filesystem::path root;
};
