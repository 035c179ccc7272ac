#pragma once
// The main window's size and place, kept between starts in the user's
// settings file (app/SettingsFile.h), so that it opens where it was closed.

#include <string>

class QWidget;

// Gives `window` the size and place the settings file `settingsFile` holds,
// moved into sight where they lie off every screen; false, and `window`
// unchanged, when nothing whole is saved there. Only a regular file is read,
// opened without waiting: a FIFO or device in its place is no settings file.
bool restoreWindowGeometry(QWidget& window, const std::string& settingsFile);
// Writes the window's size and place to `settingsFile` (saveSetting), the
// other settings kept.
void saveWindowGeometry(const QWidget& window, const std::string& settingsFile);
