#pragma once
// Showing a folder in the desktop's file manager.

#include <string_view>

namespace platform {

// Starts the desktop's file manager on `folder` (raw path bytes), detached and
// not waited for. The path is passed as one argument, never through a shell.
// Returns false when the program could not be started, and starts nothing
// when `folder` is not a folder on this machine (a link to one is).
bool openInFileManager(std::string_view folder);

}  // namespace platform
