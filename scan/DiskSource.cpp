#include "scan/DiskSource.h"

#include "platform/ScanRoot.h"
#include "scan/FolderWalker.h"
#include "scan/ScanHost.h"

DiskSource::DiskSource(std::string_view path, platform::ScanRoot* root, std::int32_t cluster)
    : path_(path), root_(root), cluster_(cluster) {}

bool DiskSource::walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) {
    ranOutOfDescriptors_ = false;
    if (!root_ && !host.isRunning())
        return false;  // nothing opened for it
    FolderWalker walker(host, figures);
    // The root is handed over (and closed) even to a walk that does nothing:
    // a later walk finds the folder by its path again.
    const platform::FolderHandle folder = root_ ? root_->forWalk() : platform::openFolder(path_);
    const bool visited = walker.walk(folder, path_, request, cluster_, sink);
    ranOutOfDescriptors_ = walker.ranOutOfDescriptors();
    return visited;
}
