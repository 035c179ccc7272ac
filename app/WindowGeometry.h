#pragma once
// The main window's size and place, kept between starts in the user's
// settings, so that it opens where it was closed. Only the window asks for
// them: the command line's report reads and writes no settings.

#include <memory>

class QSettings;
class QWidget;

// The user's settings file of the program (~/.config/pelnaro/pelnaro.conf,
// or under $XDG_CONFIG_HOME).
std::unique_ptr<QSettings> userSettings();

// Gives `window` the size and place `settings` hold, moved into sight where
// they lie off every screen; false, and `window` unchanged, when nothing
// usable is saved.
bool restoreWindowGeometry(QWidget& window, QSettings& settings);
void saveWindowGeometry(const QWidget& window, QSettings& settings);
