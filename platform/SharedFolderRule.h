#pragma once
// A folder where anyone may add a name but only its owner may take one away
// (sticky and writable by all, as /tmp): there a name belongs to whoever put
// it there, and another user may have planted it for us to write through.
// The kernel refuses to follow such a link (fs.protected_symlinks) or to
// create-open such a file (fs.protected_regular) on a path it resolves
// itself; the writer looks at names without the kernel resolving them, so it
// applies the same rule itself.

#include <cstdint>

namespace platform {

// True when an entry (a link to follow, an existing file to replace) owned by
// `entryOwner` in a folder with permission bits `folderMode` owned by
// `folderOwner` may be used by the user `user`: always outside a sticky
// folder writable by all; there, only an entry of that user or of the
// folder's owner.
bool sharedFolderTrusts(std::uint32_t folderMode, std::uint32_t folderOwner, std::uint32_t entryOwner,
                        std::uint32_t user);

}  // namespace platform
