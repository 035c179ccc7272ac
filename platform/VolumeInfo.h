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

}  // namespace platform
