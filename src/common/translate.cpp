// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/translate.h"

#include "platform/sys_locale.h"

// Looks up texts in the player's language and fills the arguments into translated patterns. A
// change of language runs through ApplyLanguage: TranslationLanguages turns the setting and the
// start environment into a language list, which goes to the platform layer. The only state kept
// here is a counter raised with each such change.
const char* _(const char* text)
{
    // The empty text must stop here: a lookup would answer it with the catalogue's header, which
    // CatalogueLanguage fetches by calling SysTranslate directly.
    return text == nullptr || *text == '\0' ? "" : SysTranslate(text);
}

const char* P_(const char* singular, const char* plural, int64_t count)
{
    // A count of -3 chooses the form for 3. Subtracting as unsigned avoids the signed overflow of
    // negating the smallest int64_t.
    const unsigned long magnitude = count < 0 ? 0UL - static_cast<unsigned long>(count)
                                              : static_cast<unsigned long>(count);
    return SysTranslatePlural(singular, plural, magnitude);
}

std::string TextFormatList(std::string_view pattern, const std::string* arguments, size_t count)
{
    std::string text;
    text.reserve(pattern.size() + 16);
    size_t next = 0;
    size_t i = 0;
    while (i < pattern.size())
    {
        if (pattern[i] != '%')
        {
            text += pattern[i++];
            continue;
        }
        const std::string_view rest = pattern.substr(i + 1);
        if (!rest.empty() && rest[0] == '%')
        {
            text += '%';
            i += 2;
            continue;
        }
        size_t argument = next;
        size_t length = 0; // of the directive after '%', its letter included
        if (rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '$')
        {
            argument = static_cast<size_t>(rest[0] - '1');
            length = 3;
        }
        else if (!rest.empty())
        {
            length = 1;
        }
        const char letter = length > 0 ? rest[length - 1] : '\0';
        if (letter != 's' && letter != 'd')
        {
            // Only the '%' is copied; what follows passes through as plain characters, so "%1$x"
            // and a final '%' come out unchanged.
            text += pattern[i++]; // not a directive: kept as written
            continue;
        }
        // A numbered directive leaves `next` alone: "%2$s %s" with the arguments a and b gives "b
        // a".
        if (length == 1)
        {
            ++next;
        }
        if (argument < count)
        {
            text += arguments[argument];
        }
        i += 1 + length;
    }
    return text;
}

int32_t LanguageChoiceIndex(const std::string& code)
{
    for (int32_t i = 0; i < LanguageChoiceCount; ++i)
    {
        if (code == LanguageChoices[i].code)
        {
            return i;
        }
    }
    return -1;
}

namespace
{
// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" -> "".
std::string LocaleLanguage(const std::string& locale)
{
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}
} // namespace

std::string TranslationLanguages(const std::string& code, const std::string& language,
                                 const std::string& all, const std::string& messages,
                                 const std::string& lang)
{
    if (!code.empty())
    {
        return code;
    }
    // LANGUAGE counts even beside the plain locale (where gettext itself
    // would ignore it): the messages' locale is C.UTF-8 then.
    if (!language.empty())
    {
        return language;
    }
    // The first non-empty variable decides, even when it names no language: LC_ALL "C" beside LANG
    // "de_DE" gives "en".
    const std::string& locale = !all.empty() ? all : !messages.empty() ? messages : lang;
    const std::string fromLocale = LocaleLanguage(locale);
    return fromLocale.empty() ? std::string("en") : fromLocale;
}

void StartTranslations(const std::string& localeDirectory, const std::string& code)
{
    SysStartTranslations(localeDirectory);
    ApplyLanguage(code);
}

namespace
{
int32_t languageGeneration = 0;
} // namespace

int32_t LanguageGeneration()
{
    return languageGeneration;
}

std::string CatalogueLanguage()
{
    // gettext answers the empty text with the catalogue's header.
    const std::string header = SysTranslate("");
    constexpr std::string_view Field = "Language: ";
    const size_t start = header.find(Field);
    if (start == std::string::npos)
    {
        return std::string();
    }
    const size_t from = start + Field.size();
    // With no line end after the field, the count wraps from npos to a huge value and substr stops
    // at the header's end.
    return header.substr(from, header.find('\n', from) - from);
}

void ApplyLanguage(const std::string& code)
{
    // Counts a repeated choice of the same language too, so equal numbers mean that no call came
    // between.
    ++languageGeneration;
    SysSetTranslationLanguages(TranslationLanguages(
        code, SysStartEnvironment("LANGUAGE"), SysStartEnvironment("LC_ALL"),
        SysStartEnvironment("LC_MESSAGES"), SysStartEnvironment("LANG")));
}
