#include "scan/DiskSource.h"

#include <algorithm>

#include "platform/ScanRoot.h"
#include "platform/WalkThreads.h"
#include "scan/FolderWalker.h"
#include "scan/ReadAheadWalker.h"
#include "scan/ScanHost.h"
#include "scan/WalkRequest.h"

namespace {

// The threads to read the folder at `root` with, as `request` asks.
int threadsFor(const WalkRequest& request, platform::FolderHandle root) {
    if (request.options.threads > 0)
        return request.options.threads;
    if (platform::isOnRotatingDisk(root))
        return 1;
    return std::max(1, std::min(platform::processorsAvailable(), static_cast<int>(request.mostThreads)));
}

}  // namespace

DiskSource::DiskSource(std::string_view path, platform::ScanRoot* root, std::int32_t cluster)
    : path_(path), root_(root), cluster_(cluster) {}

bool DiskSource::walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) {
    ranOutOfDescriptors_ = false;
    if (!root_ && !host.isRunning())
        return false;  // nothing opened for it
    // The root is handed over (and closed) even to a walk that does nothing:
    // a later walk finds the folder by its path again.
    const platform::FolderHandle folder = root_ ? root_->forWalk() : platform::openFolder(path_);
    const int threads = threadsFor(request, folder);
    if (threads > 1) {
        ReadAheadWalker walker(host, figures, threads);
        const bool visited = walker.walk(folder, path_, request, cluster_, sink);
        ranOutOfDescriptors_ = walker.ranOutOfDescriptors();
        return visited;
    }
    FolderWalker walker(host, figures);
    const bool visited = walker.walk(folder, path_, request, cluster_, sink);
    ranOutOfDescriptors_ = walker.ranOutOfDescriptors();
    return visited;
}
