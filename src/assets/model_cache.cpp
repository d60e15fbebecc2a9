// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model_cache.h"

#include "common/gl_window.h"
#include "common/log.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace
{
// A kept model and the file it was read from, as it was then. A model read
// in slices is kept before its textures are all loaded: `maps` lists them,
// the first `mapsLoaded` are loaded.
struct CKeptModel
{
    std::filesystem::file_time_type writeTime;
    std::uintmax_t size = 0;
    CModel model;
    std::vector<CModel::MapLoad> maps;
    size_t mapsLoaded = 0;

    bool Whole() const { return mapsLoaded == maps.size(); }
};

// The kept models by absolute path, and the GL context their textures
// belong to (glContextGeneration when they were loaded).
struct CKeptModels
{
    std::map<std::string, CKeptModel> byPath;
    uint32_t generation = 0;
};

CKeptModels cache;

// The file's absolute path, time of last write and size; false when it is
// not there (the loader then reports it).
bool Identify(const std::string& path, std::string& key, std::filesystem::file_time_type& time,
              std::uintmax_t& size)
{
    std::error_code error;
    key = std::filesystem::absolute(path, error).lexically_normal().string();
    time = std::filesystem::last_write_time(path, error);
    if (error)
    {
        return false;
    }
    size = std::filesystem::file_size(path, error);
    return !error;
}

void Drop(const std::string& key)
{
    const auto found = cache.byPath.find(key);
    if (found != cache.byPath.end())
    {
        found->second.model.Clear();
        cache.byPath.erase(found);
    }
}

// Drops a model whose textures belong to a context that is gone: its GL names
// mean nothing now (or another context's objects), so none is deleted.
void Abandon(CModel& model)
{
    delete[] model.textures;
    model.textures = nullptr;
    model.textureCount = 0;
    model.Clear();
}

void ForgetOlderContext()
{
    if (cache.generation == glContextGeneration)
    {
        return;
    }
    for (auto& [path, kept] : cache.byPath)
    {
        Abandon(kept.model);
    }
    cache.byPath.clear();
    cache.generation = glContextGeneration;
}

// A file as it is now: its key in the kept models, write time and size.
struct FileIdentity
{
    std::string key;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
};

// The kept model of `path` as the file is now, read in part or whole; null
// when there is none (one of a file changed or gone since it was read is
// dropped). Fills `file` either way.
CKeptModel* Kept(const std::string& path, FileIdentity& file)
{
    ForgetOlderContext();
    const bool present = Identify(path, file.key, file.time, file.size);
    const auto found = cache.byPath.find(file.key);
    if (present && found != cache.byPath.end() && found->second.writeTime == file.time &&
        found->second.size == file.size)
    {
        return &found->second;
    }
    Drop(file.key);
    return nullptr;
}

// A new, empty entry for the file.
CKeptModel& Begin(const FileIdentity& file)
{
    CKeptModel& kept = cache.byPath[file.key];
    kept.writeTime = file.time;
    kept.size = file.size;
    return kept;
}

// Runs one step of reading the kept model of `key`; a failure drops it.
template <typename Step> void Guarded(const std::string& key, Step step)
{
    try
    {
        step();
    }
    catch (const CERROR&)
    {
        Drop(key);
        throw;
    }
}

void LoadNextMap(const std::string& key, CKeptModel& kept)
{
    Guarded(key, [&] { kept.model.LoadMap(kept.maps[kept.mapsLoaded]); });
    ++kept.mapsLoaded;
    if (kept.Whole())
    {
        LogLine("done");
    }
}
} // namespace

const CModel& CachedModel(const std::string& path)
{
    FileIdentity file;
    if (CKeptModel* kept = Kept(path, file))
    {
        while (!kept->Whole())
        {
            LoadNextMap(file.key, *kept);
        }
        return kept->model;
    }
    CKeptModel& kept = Begin(file);
    Guarded(file.key, [&] { kept.model.Load(path); });
    return kept.model;
}

bool PreloadModelSlice(const std::string& path)
{
    FileIdentity file;
    if (CKeptModel* kept = Kept(path, file))
    {
        if (!kept->Whole())
        {
            LoadNextMap(file.key, *kept);
        }
        return kept->Whole();
    }
    CKeptModel& kept = Begin(file);
    Guarded(file.key,
            [&]
            {
                kept.model.LoadGeometry(path);
                kept.maps = kept.model.PrepareTextures();
            });
    if (kept.Whole())
    {
        LogLine("done");
    }
    return kept.Whole();
}

void ForgetModel(CModel& model)
{
    if (model.shared)
    {
        model = CModel(); // a shared model moved over drops its copies only
    }
    else
    {
        model.Clear();
    }
}

void ReleaseModelCache()
{
    const bool contextGone = cache.generation != glContextGeneration || mainWindow == nullptr;
    for (auto& [path, kept] : cache.byPath)
    {
        if (contextGone)
        {
            Abandon(kept.model);
        }
        kept.model.Clear();
    }
    cache.byPath.clear();
}
