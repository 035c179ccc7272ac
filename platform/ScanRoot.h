#pragma once
// The folder a run starts at, opened once. The walk starts from this very
// descriptor, and the folder's identity (which binds the report written into
// it later) and its volume's allocation unit are taken from it too: what is
// walked, what is probed and where the report may go are one folder, whatever
// its path leads to in between.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FolderListing.h"
#include "platform/SafeFileWrite.h"
#include "platform/VolumeInfo.h"

namespace platform {

class ScanRoot {
public:
    ScanRoot() = default;
    // Opens the folder at `path` for listing, a link followed as for any
    // start folder.
    explicit ScanRoot(std::string_view path);
    ~ScanRoot();
    ScanRoot(ScanRoot&& other) noexcept;
    ScanRoot& operator=(ScanRoot&& other) noexcept;
    ScanRoot(const ScanRoot&) = delete;
    ScanRoot& operator=(const ScanRoot&) = delete;

    // The folder for a walk to start from; the walk closes it. The first
    // walk gets the descriptor opened here, as it was opened (not open, or
    // short of descriptors, when that failed); a later one the folder at the
    // path only while it is still this folder.
    FolderHandle forWalk();
    // Which folder it is, from the descriptor itself; not found, with the
    // reason, when the folder could not be opened for listing.
    const NotedFolder& identity() const { return identity_; }
    // Its volume's allocation unit, from the descriptor; a folder that cannot
    // be listed is asked by its path. kFallbackAllocationUnit for a remote
    // volume or one that cannot be asked.
    std::int32_t allocationUnit() const { return allocationUnit_; }

private:
    std::string path_;
    FolderHandle folder_;
    bool handedOver_ = false;
    NotedFolder identity_;
    std::int32_t allocationUnit_ = kFallbackAllocationUnit;
};

}  // namespace platform
