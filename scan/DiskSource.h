#pragma once
// A folder on disk as a walk's source (FolderWalker).

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/WalkSource.h"

namespace platform {
class ScanRoot;
}

class DiskSource : public WalkSource {
public:
    // The folder at `path`, walked from `root` (opened once, see
    // platform::ScanRoot) when one is given, else opened by its path as the
    // walk begins; `cluster` is its volume's allocation unit.
    DiskSource(std::string_view path, platform::ScanRoot* root, std::int32_t cluster);

    const std::string& path() const override { return path_; }
    bool walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) override;
    bool ranOutOfDescriptors() const override { return ranOutOfDescriptors_; }

private:
    std::string path_;
    platform::ScanRoot* root_;
    std::int32_t cluster_;
    bool ranOutOfDescriptors_ = false;
};
