#pragma once
// Puts the process's current folder back when a test ends, however it ends: a
// report saved through the dialog, and some fixtures, make another folder the
// current one.

#include <filesystem>
#include <system_error>

struct CurrentFolderGuard {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CurrentFolderGuard() {
        std::error_code ignored;  // a destructor must not throw; the folder may be gone
        std::filesystem::current_path(saved, ignored);
    }
};
