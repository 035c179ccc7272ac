#pragma once
// The settings file's text, in the INI form that QSettings reads and writes
// (earlier versions kept the window's geometry through it, and a settings
// file they wrote is read the same): values under keys in groups
// ("[window]", "geometry=@ByteArray(...)", "language=en").

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

// The byte array `key` holds in `group` of the settings text `text`, as
// "@ByteArray(...)" with QSettings' escapes; nothing when it is absent or
// not such a value.
std::optional<QByteArray> settingsByteArray(std::string_view text, std::string_view group, std::string_view key);

// The text `key` holds in `group`, unescaped; nothing when it is absent or a list.
std::optional<QString> settingsString(std::string_view text, std::string_view group, std::string_view key);

// A settings text that holds `value` under `key` in `group`, and nothing
// else, readable by QSettings and by settingsByteArray.
std::string settingsTextWith(std::string_view group, std::string_view key, const QByteArray& value);

// `value` as the settings file writes it: "@ByteArray(...)" with the escapes
// QSettings reads back.
std::string byteArrayValueText(const QByteArray& value);

// `text` with `key` in `group` holding `valueText` (as the file writes it):
// the key's line replaced, else one added at the end of the group, else the
// group added at the end of the text; every other line as it was, so that
// one value is saved without losing the others.
std::string settingsTextSetting(std::string_view text, std::string_view group, std::string_view key,
                                std::string_view valueText);
