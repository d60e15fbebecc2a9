// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogues (GNU gettext, in the C library): where they lie,
// which languages they are looked up in, and the lookups themselves.
#pragma once

#include <string>

// The text domain of the program's catalogues, `<folder>/<lang>/LC_MESSAGES/valdoran3d.mo`.
constexpr const char* SysTextDomain = "valdoran3d";

// Binds the text domain to `localeDirectory` (absolute, with or without a
// trailing '/') with UTF-8 answers, and takes the messages' locale from the
// environment; a locale the system lacks (or "C") becomes C.UTF-8, under
// which the language list still chooses the catalogue. Only the messages'
// category changes: numbers and letter case keep the C locale's rules, so
// reading files and the wire stays the same in every language. May be
// called again (a test's restart) and then only binds the folder anew.
void SysStartTranslations(const std::string& localeDirectory);

// The languages the catalogues are looked up in, in order, as gettext's
// LANGUAGE list ("de_DE:de"); "en" gives the program's own English. Takes
// effect for the next lookup.
void SysSetTranslationLanguages(const std::string& languages);

// The value of the environment variable `name` as the program found it at
// its first call here (before SysSetTranslationLanguages wrote LANGUAGE);
// empty when unset.
std::string SysStartEnvironment(const char* name);

// The catalogue's text for `text` (the text itself when it has none); the
// answer lives as long as the catalogue.
const char* SysTranslate(const char* text);
// The catalogue's form of `singular`/`plural` for the count `count`.
const char* SysTranslatePlural(const char* singular, const char* plural, unsigned long count);
