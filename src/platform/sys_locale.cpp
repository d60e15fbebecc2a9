// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_locale.h"

#include <libintl.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace
{
// Keeps the locale variables as the program found them and steers gettext afterwards. The first
// call through Start() copies them, and SysStartTranslations makes that call before it touches the
// locale, because SysSetTranslationLanguages later overwrites LANGUAGE. Lookups name the text
// domain themselves, so they depend on the folder bound at the start and on the language list set
// last.
constexpr std::array<const char*, 4> LocaleVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                        "LANG"};

struct StartEnvironment
{
    bool read = false;
    std::array<std::string, LocaleVariables.size()> values;
};

StartEnvironment& Start()
{
    // One copy for the whole run: later changes to these variables don't reach it. Unset and empty
    // variables both become "".
    static StartEnvironment start;
    if (!start.read)
    {
        for (size_t i = 0; i < LocaleVariables.size(); ++i)
        {
            const char* value = std::getenv(LocaleVariables[i]);
            start.values[i] = value != nullptr ? value : "";
        }
        start.read = true;
    }
    return start;
}

bool PlainLocale(const char* name)
{
    // setlocale answers null when the system lacks the locale asked for, which counts as plain
    // here.
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}
} // namespace

std::string SysStartEnvironment(const char* name)
{
    const StartEnvironment& start = Start();
    for (size_t i = 0; i < LocaleVariables.size(); ++i)
    {
        if (std::strcmp(LocaleVariables[i], name) == 0)
        {
            return start.values[i];
        }
    }
    // A name outside the list is read live, so it shows later changes.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void SysStartTranslations(const std::string& localeDirectory)
{
    Start();
    // gettext ignores the language list under the plain "C" locale.
    if (PlainLocale(std::setlocale(LC_MESSAGES, "")))
    {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    bindtextdomain(SysTextDomain, localeDirectory.c_str());
    bind_textdomain_codeset(SysTextDomain, "UTF-8");
    textdomain(SysTextDomain);
}

void SysSetTranslationLanguages(const std::string& languages)
{
    setenv("LANGUAGE", languages.c_str(), 1);
    // Setting the domain again empties gettext's cache of answers.
    textdomain(SysTextDomain);
}

const char* SysTranslate(const char* text)
{
    return dgettext(SysTextDomain, text);
}

const char* SysTranslatePlural(const char* singular, const char* plural, unsigned long count)
{
    return dngettext(SysTextDomain, singular, plural, count);
}
