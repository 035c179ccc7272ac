#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/FolderListing.h"
#include "platform/VolumeInfo.h"

namespace platform {

namespace {

TrashResult systemError(int error) {
    return TrashResult{TrashOutcome::SystemError, std::strerror(error)};
}

// What `path` names now, asked through a descriptor of the name itself
// (a link is not followed): whether it is still the object the walk saw.
TrashResult checkStillSeen(const std::string& path, TrashedKind kind, std::uint64_t device, std::uint64_t inode) {
    const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? TrashResult{TrashOutcome::NotWhatWasSeen, {}} : systemError(errno);
    struct stat status;
    const bool asked = fstat(fd, &status) == 0;
    const int askError = errno;
    const bool kernel = asked && isKernelFileSystem(FolderHandle{fd});
    // On a read-only volume the trash would fall back to the home trash and
    // fail as a move across volumes: the volume's own state is the reason.
    struct statvfs volume;
    const bool readOnly = asked && fstatvfs(fd, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
    close(fd);
    if (!asked)
        return systemError(askError);
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder != (kind == TrashedKind::Folder) || status.st_dev != device || status.st_ino != inode ||
        (device == 0 && inode == 0))
        return TrashResult{TrashOutcome::NotWhatWasSeen, {}};
    if (kernel)
        return TrashResult{TrashOutcome::KernelFileSystem, {}};
    if (readOnly)
        return systemError(EROFS);
    return TrashResult{TrashOutcome::Moved, {}};
}

}  // namespace

bool isOnKernelFileSystem(std::string_view path) {
    if (path.find('\0') != std::string_view::npos)
        return false;
    const std::string terminated(path);
    const int fd = open(terminated.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool kernel = isKernelFileSystem(FolderHandle{fd});
    close(fd);
    return kernel;
}

TrashResult moveToTrash(std::string_view path, TrashedKind kind, std::uint64_t device, std::uint64_t inode) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return systemError(EINVAL);
    const std::string terminated(path);
    // The trash is reached by a name as text: one the text would not give
    // back byte for byte might lead to another object, so it is not moved.
    const QString name = QFile::decodeName(QByteArray(terminated.data(), static_cast<qsizetype>(terminated.size())));
    if (QFile::encodeName(name).toStdString() != terminated)
        return systemError(EILSEQ);
    TrashResult checked = checkStillSeen(terminated, kind, device, inode);
    if (checked.outcome != TrashOutcome::Moved)
        return checked;
    // The move is a rename of the name itself: were it swapped for a link
    // in this last moment, the link would move, never what it points to.
    QFile file(name);
    if (!file.moveToTrash()) {
        // A volume whose own trash cannot be made, off the home trash's
        // volume, fails as a move across volumes.
        const std::string reason = file.errorString().toStdString();
        return TrashResult{reason == std::strerror(EXDEV) ? TrashOutcome::NoTrashOnVolume : TrashOutcome::SystemError,
                           reason};
    }
    return TrashResult{TrashOutcome::Moved, {}};
}

}  // namespace platform
