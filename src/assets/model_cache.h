// SPDX-License-Identifier: GPL-3.0-or-later
// Models read once and kept for later games: the first game start reads each
// model file with its textures; every later start shares what was read
// (CModel::ShareFrom), so a start uploads no texture again. The kept models
// belong to the GL context they were made in; in a newer context (a test's
// fresh window) they are forgotten without GL calls and read anew.
#pragma once

#include "assets/model.h"

#include <string>

// The kept model of `path`, read now when it is not kept yet, when the file
// has been written or has gone since it was read (kept by absolute path,
// write time and size), or when it was made in an older GL context. Throws
// the loader's CERROR and then keeps nothing of that file, so a later call
// tries again.
const CModel& CachedModel(const std::string& path);

// One bounded slice of reading `path` into the kept models ahead of its first
// use: the first call reads the file and its vertex arrays (no texture), each
// later one loads one of its textures. True once the model is kept whole,
// then at once on every call. A model read in part is finished, not read
// again, by CachedModel. Throws as CachedModel does, and then keeps nothing
// of that file.
bool PreloadModelSlice(const std::string& path);

// Empties `model` when it shows a kept model (or any shared one), releasing
// nothing of what it shows; a model of its own is cleared.
void ForgetModel(CModel& model);

// Releases every kept model and its textures; needs the GL context they were
// made in when that still exists (shutdown, before the window goes).
void ReleaseModelCache();
