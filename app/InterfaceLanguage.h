#pragma once
// The window's language: Japanese, the program's own, in every locale, or
// English when asked for (--language en). The choice is kept in the settings
// file, so that a later start opens in it.

#include <optional>
#include <string>
#include <string_view>

enum class InterfaceLanguage { Japanese, English };

// "ja" or "en": the code of --language and of the settings file; nothing for another.
std::optional<InterfaceLanguage> languageNamed(std::string_view code);
std::string_view languageCode(InterfaceLanguage language);

// The language kept in `settingsFile`; Japanese when none is, or an unknown one.
InterfaceLanguage savedLanguage(const std::string& settingsFile);
// Keeps `language` in `settingsFile`, the other settings as they were.
void saveLanguage(const std::string& settingsFile, InterfaceLanguage language);
