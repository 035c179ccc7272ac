#include "platform/FileManager.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FolderListing.h"

namespace platform {

bool openInFileManager(std::string_view folder) {
    if (folder.empty() || folder.find('\0') != std::string_view::npos)
        return false;
    // The opener opens a file with whatever program the desktop gives it,
    // and a path from an export may name anything here: folders only.
    if (!folderExists(folder))
        return false;
    // A relative path is anchored with "./" so that it can never be taken for
    // an option or a URL by the opener.
    std::string argument(folder);
    if (argument.front() != '/')
        argument.insert(0, "./");
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};

    // Fork twice so that the opener is adopted by init and never left a zombie.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execvp(program, argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return true;  // already reaped elsewhere; the opener was started
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
