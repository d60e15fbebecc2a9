// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the match record's reader: any bytes are read strictly
// and replayed through the rules; a record it accepts ends in a sound
// match, and what the writer makes of it reads back as the same record,
// the same text and the same match.
#include "game/match_record.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxMatchRecordBytes + 1)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    CMatchRecord record;
    CMatch final;
    CRecordError error;
    if (!ReadMatchRecord(text, &record, &final, &error))
    {
        if (error.line < 1 || error.column < 1 || error.expected.empty())
        {
            std::abort();
        }
        return 0;
    }
    if (!final.Soundness().empty())
    {
        std::abort();
    }
    const std::string written = FormatMatchRecord(record);
    CMatchRecord again;
    CMatch againFinal;
    if (!ReadMatchRecord(written, &again, &againFinal, &error) || !(again == record) ||
        !(againFinal == final) || FormatMatchRecord(again) != written)
    {
        std::abort();
    }
    return 0;
}
