#pragma once
// The main window's size and place, kept between starts in the user's
// settings, so that it opens where it was closed. Only the window asks for
// them: the command line's report reads and writes no settings.

#include <string>

class QWidget;

// The user's settings file of the program (raw bytes):
// ~/.config/pelnaro/pelnaro.conf, or under $XDG_CONFIG_HOME.
std::string userSettingsFile();

// Gives `window` the size and place the settings file `settingsFile` holds,
// moved into sight where they lie off every screen; false, and `window`
// unchanged, when nothing whole is saved there. Only a regular file is read,
// opened without waiting: a FIFO or device in its place is no settings file.
bool restoreWindowGeometry(QWidget& window, const std::string& settingsFile);
// Writes the window's size and place to `settingsFile` as a report is
// written (a regular file or a new one, never a device or FIFO a link leads
// to; the old file whole on failure); when it cannot be written, nothing is
// saved and nothing else happens.
void saveWindowGeometry(const QWidget& window, const std::string& settingsFile);
