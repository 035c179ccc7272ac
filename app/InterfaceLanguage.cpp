/*
 * Turns the language to and from its short code and keeps that code as one entry of the settings
 * file. Reading goes through the same code table as languageNamed, so a code it does not know
 * counts as no choice.
 */
#include "app/InterfaceLanguage.h"

#include <QString>

#include "app/SettingsFile.h"
#include "app/SettingsText.h"

namespace {

constexpr char kGroup[] = "window";
constexpr char kLanguageKey[] = "language";

}  // namespace

std::optional<InterfaceLanguage> languageNamed(std::string_view code) {
    if (code == "ja")
        return InterfaceLanguage::Japanese;
    if (code == "en")
        return InterfaceLanguage::English;
    return std::nullopt;
}

std::string_view languageCode(InterfaceLanguage language) {
    // Whatever is not English gives "ja", the same default as in reading.
    return language == InterfaceLanguage::English ? "en" : "ja";
}

InterfaceLanguage savedLanguage(const std::string& settingsFile) {
    const std::optional<QString> code = settingsString(readSettingsText(settingsFile), kGroup, kLanguageKey);
    if (!code)
        return InterfaceLanguage::Japanese;
    return languageNamed(code->toStdString()).value_or(InterfaceLanguage::Japanese);
}

void saveLanguage(const std::string& settingsFile, InterfaceLanguage language) {
    saveSetting(settingsFile, kGroup, kLanguageKey, languageCode(language));
}
