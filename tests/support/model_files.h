// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch data directory for tests that start a game without the real
// data files: a fresh temporary folder holding Assets/ with the model files a
// game start loads, each the smallest model the reader accepts (one triangle
// without a material, so no texture and no GL context is needed), and the
// pictures of the HUD and the sky box, small grey ones (those displays are
// made only with a window). The working
// directory moves there for the object's lifetime.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ScratchModelFiles
{
  public:
    // Every model and picture file a game start reads.
    ScratchModelFiles();
    // Only the given files, paths relative to the scratch folder.
    explicit ScratchModelFiles(const std::vector<std::string>& files);
    ~ScratchModelFiles();

    ScratchModelFiles(const ScratchModelFiles&) = delete;
    ScratchModelFiles& operator=(const ScratchModelFiles&) = delete;

    // Writes one more such model file.
    void Add(const std::string& file) const;

  private:
    std::filesystem::path previous;
    std::filesystem::path root;
};
