// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a player reads, in the player's language: `_("Your move")` is
// the catalogue's text for the current language, `N_("...")` marks a text
// kept in a table and translated where it is shown, `P_(one, many, n)`
// chooses the plural form for a count, and TextFormat fills in a translated
// pattern's arguments. The build gathers every marked text into the
// catalogues' template (po/).
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

// The catalogue's text for `text`; lives as long as the program.
const char* _(const char* text);
// Marks a text for the catalogues without translating it here.
constexpr const char* N_(const char* text)
{
    return text;
}
// The form of `singular` / `plural` for `count`, in the current language.
const char* P_(const char* singular, const char* plural, int64_t count);

// `pattern` with its directives replaced by `arguments` as text: "%s" and
// "%d" take the next argument, "%1$s" ... "%9$s" (or "$d") a numbered one,
// so that a language may put them in its own order; "%%" is a percent sign.
// A directive without an argument is left out.
std::string TextFormatList(std::string_view pattern, const std::string* arguments, size_t count);

inline std::string TextArgument(const std::string& text)
{
    return text;
}
inline std::string TextArgument(const char* text)
{
    return text;
}
inline std::string TextArgument(std::string_view text)
{
    return std::string(text);
}
template <typename Number> std::string TextArgument(Number number)
{
    return std::to_string(number);
}

template <typename... Arguments>
std::string TextFormat(std::string_view pattern, const Arguments&... arguments)
{
    const std::string list[] = {std::string(), TextArgument(arguments)...};
    return TextFormatList(pattern, list + 1, sizeof...(arguments));
}

// The languages a player may choose: the settings' code, and the name the
// choice is shown by (each in its own language). Code "" is Automatic, the
// desktop's language.
struct LanguageChoice
{
    const char* code;
    const char* name;
};
constexpr LanguageChoice LanguageChoices[] = {
    {"", N_("Automatic")}, {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}};
constexpr int32_t LanguageChoiceCount = 5;
// The index of `code` in LanguageChoices; -1 for none.
int32_t LanguageChoiceIndex(const std::string& code);

// The gettext language list for the setting `code` ("" is Automatic) with
// the start environment's LANGUAGE, LC_ALL, LC_MESSAGES and LANG: LANGUAGE
// when set, else the first set of the other three as a language
// ("de_DE.UTF-8" gives "de_DE"); "C", "POSIX" and nothing give "en".
std::string TranslationLanguages(const std::string& code, const std::string& language,
                                 const std::string& all, const std::string& messages,
                                 const std::string& lang);

// Binds the catalogues in `localeDirectory` (once a run; a test may call it
// again) and applies the setting `code`.
void StartTranslations(const std::string& localeDirectory, const std::string& code);
// Looks the texts up in the language the setting `code` names from now on.
void ApplyLanguage(const std::string& code);
// Counts the ApplyLanguage calls: what keeps texts or pictures made in one
// language compares it to know when to make them again.
int32_t LanguageGeneration();
// The language of the catalogue in use ("de"), as its header names it;
// empty for the program's own English.
std::string CatalogueLanguage();
