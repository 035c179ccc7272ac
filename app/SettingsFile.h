#pragma once
// The user's settings file of the program: the window's size and place and
// its language, kept between starts. Only the window reads and writes it:
// the command line's report reads and writes no settings.

#include <string>
#include <string_view>

// ~/.config/pelnaro/pelnaro.conf, or under $XDG_CONFIG_HOME (raw bytes).
std::string userSettingsFile();

// The settings text of `settingsFile`; empty when there is none. Only a
// regular file is read, opened without waiting: a FIFO or device in its
// place is no settings file.
std::string readSettingsText(const std::string& settingsFile);

// Sets `key` in `group` of `settingsFile` to `valueText` (as the file writes
// it), keeping every other value, written as a report is written (a regular
// file or a new one, never a device or FIFO a link leads to; the old file
// whole on failure); when it cannot be written, nothing else happens.
void saveSetting(const std::string& settingsFile, std::string_view group, std::string_view key,
                 std::string_view valueText);
