#pragma once
// The settings file's text, in the INI form that QSettings reads and writes
// (earlier versions kept the window's geometry through it, and a settings
// file they wrote is read the same), for the one kind of value the window
// keeps: a byte array under a key in a group ("[window]", "geometry=").

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

// The byte array `key` holds in `group` of the settings text `text`, as
// "@ByteArray(...)" with QSettings' escapes; nothing when it is absent or
// not such a value.
std::optional<QByteArray> settingsByteArray(std::string_view text, std::string_view group, std::string_view key);

// A settings text that holds `value` under `key` in `group`, and nothing
// else, readable by QSettings and by settingsByteArray.
std::string settingsTextWith(std::string_view group, std::string_view key, const QByteArray& value);
