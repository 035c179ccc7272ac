#pragma once
// Facts about the volume that holds a folder.

#include <cstdint>
#include <string_view>

#include "platform/FolderListing.h"

namespace platform {

// The unit used when a volume is remote or cannot be asked.
constexpr std::int32_t kFallbackAllocationUnit = 2048;

// The allocation unit in bytes of the volume holding `path`: its fundamental
// block size; kFallbackAllocationUnit for a remote volume or when it cannot be asked.
std::int32_t allocationUnit(std::string_view path);
// The same for the volume holding the open folder `folder`.
std::int32_t allocationUnit(FolderHandle folder);

// True for file-system type names (as /proc/self/mountinfo spells them, e.g.
// "nfs4", "cifs", "fuse.sshfs") whose data lives on another machine.
bool isRemoteFileSystemType(std::string_view typeName);

// True when the open folder lies on one of the kernel's pseudo file systems
// (proc, sysfs, the cgroup trees, debugfs, tracefs, devpts, ...): views of
// the kernel's state whose files are not storage and claim sizes they do not
// hold (/proc/kcore: 128 TiB). Told by the file system's type number, never
// by a path. False when it cannot be asked.
bool isKernelFileSystem(FolderHandle folder);

}  // namespace platform
