// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the settings file's reader: any bytes read into a record,
// and what the writer then makes of the record reads back without a single
// complaint into the same record.
#include "app/settings_file.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxSettingsFileBytes)
    {
        return 0;
    }
    CSettings record;
    std::vector<std::string> report;
    ParseSettingsFile(std::string(reinterpret_cast<const char*>(data), size), record, report);

    const std::string written = FormatSettingsFile(record);
    CSettings again;
    std::vector<std::string> secondReport;
    ParseSettingsFile(written, again, secondReport);
    if (!secondReport.empty() || FormatSettingsFile(again) != written)
    {
        std::abort();
    }
    return 0;
}
