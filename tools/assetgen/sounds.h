// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound effects, synthesised from code: one function per file
// of the sound bank (src/audio/sound_effects.h names them). Change a sound
// here; the build writes it into Sounds/ beside the program.
#pragma once

#include "audio/sound_effects.h"
#include "wav_writer.h"

// The effect's sound, mono 16-bit at SoundFileRate.
WavSound SynthesiseEffect(SoundEffect effect);
