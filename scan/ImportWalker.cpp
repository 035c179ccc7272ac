#include "scan/ImportWalker.h"

#include "scan/RefreshPoints.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkListener.h"

ImportWalker::ImportWalker(ScanHost& host, RunFigures& figures) : host_(host), figures_(figures) {}

bool ImportWalker::walk(const ImportTree& tree, ImportTree::Folder folder, const WalkRequest&, WalkListener& sink) {
    if (!host_.isRunning())
        return false;
    filesSinceRefresh_.clear();
    filesSinceClockCheck_ = 0;
    const std::string rootPath = tree.path(folder);
    const EntryIdentity none{};  // an export's entries are no objects of this machine's disk

    ImportTree::Cursor cursor(tree, folder);
    ImportTree::Entry entry;
    cursor.next(entry);  // the folder itself
    sink.folderBegins(rootPath, entry.reading, entry.alloc, none);
    filesSinceRefresh_.push_back(0);
    while (cursor.next(entry)) {
        switch (entry.kind) {
            case ImportTree::Entry::FolderBegins:
                refresh::entryMet(filesSinceClockCheck_, true, host_);
                // A visit begun after a stop request does nothing at all.
                if (host_.isRunning()) {
                    sink.folderBegins(entry.name, entry.reading, entry.alloc, none);
                    filesSinceRefresh_.push_back(0);
                } else {
                    cursor.skipFolder(entry.folder);
                }
                break;
            case ImportTree::Entry::File:
                refresh::entryMet(filesSinceClockCheck_, false, host_);
                sink.file(entry.name, entry.bytes, entry.alloc, none);
                refresh::fileCounted(filesSinceRefresh_.back(), host_, figures_);
                break;
            case ImportTree::Entry::FolderEnds:
                sink.folderEnds();
                refresh::folderFinished(figures_, host_);
                filesSinceRefresh_.pop_back();
                if (filesSinceRefresh_.empty())
                    return true;
                break;
        }
    }
    return true;  // not reached: the cursor ends with the folder's own end
}
