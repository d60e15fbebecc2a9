#include "assets/model_cache.h"

#include "common/gl_window.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace
{
// A kept model and the file it was read from, as it was then.
struct CKeptModel
{
    std::filesystem::file_time_type writeTime;
    std::uintmax_t size = 0;
    CModel model;
};

std::map<std::string, CKeptModel> keptModels;
uint32_t keptGeneration = 0;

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
    const auto found = keptModels.find(key);
    if (found != keptModels.end())
    {
        found->second.model.Clear();
        keptModels.erase(found);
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
    if (keptGeneration == glContextGeneration)
    {
        return;
    }
    for (auto& [path, kept] : keptModels)
    {
        Abandon(kept.model);
    }
    keptModels.clear();
    keptGeneration = glContextGeneration;
}
} // namespace

const CModel& CachedModel(const std::string& path)
{
    ForgetOlderContext();
    std::string key;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    const bool present = Identify(path, key, time, size);
    const auto found = keptModels.find(key);
    if (present && found != keptModels.end() && found->second.writeTime == time &&
        found->second.size == size)
    {
        return found->second.model;
    }
    // A file changed or gone since it was read is read again.
    Drop(key);
    CKeptModel& kept = keptModels[key];
    kept.writeTime = time;
    kept.size = size;
    try
    {
        kept.model.Load(path);
    }
    catch (const CERROR&)
    {
        Drop(key);
        throw;
    }
    return kept.model;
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
    const bool contextGone = keptGeneration != glContextGeneration || mainWindow == nullptr;
    for (auto& [path, kept] : keptModels)
    {
        if (contextGone)
        {
            Abandon(kept.model);
        }
        kept.model.Clear();
    }
    keptModels.clear();
}
