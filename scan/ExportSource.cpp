/*
 * Walks one folder of a shared in-memory tree, with a new ImportWalker for each walk.
 */
#include "scan/ExportSource.h"

#include "scan/ImportWalker.h"

// path_ reads tree_, since the parameter is already moved from.
ExportSource::ExportSource(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder)
    : tree_(std::move(tree)), folder_(folder), path_(tree_->path(folder)) {}

bool ExportSource::walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) {
    ImportWalker walker(host, figures);
    return walker.walk(*tree_, folder_, request, sink);
}
