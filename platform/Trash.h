#pragma once
// Moving a folder or file to the desktop's trash (the one file managers
// share: the home trash, or the volume's own .Trash-$UID), never
// deleting it. What moves must still be what a walk saw there.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What the path must name: a folder, or anything that is not one.
enum class TrashedKind { Folder, File };

enum class TrashOutcome {
    Moved,
    SystemError,       // the system refused (no permission, a read-only volume, ...): `reason` tells
    NoTrashOnVolume,   // no trash on the volume and none to be made there: `reason` as the system put it
    NotWhatWasSeen,    // gone, a link now, another object, or not of its kind
    KernelFileSystem,  // one of the kernel's pseudo file systems: nothing there is storage
};

struct TrashResult {
    TrashOutcome outcome = TrashOutcome::SystemError;
    std::string reason;  // the system's text, for SystemError
};

// Moves `path` (raw bytes) to the trash when it is, without following a
// link, the `kind` of object with `device` and `inode`: checked just before
// the move. Anything else, or any failure, leaves everything where it was.
TrashResult moveToTrash(std::string_view path, TrashedKind kind, std::uint64_t device, std::uint64_t inode);

// True when `path` (a link as its last component not followed) lies on one
// of the kernel's pseudo file systems; false when it cannot be asked.
bool isOnKernelFileSystem(std::string_view path);

}  // namespace platform
