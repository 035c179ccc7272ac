#pragma once
// A folder of an export read into memory as a walk's source (ImportWalker):
// no disk is read.

#include <memory>
#include <string>

#include "scan/ImportTree.h"
#include "scan/WalkSource.h"

class ExportSource : public WalkSource {
public:
    ExportSource(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder);

    const std::string& path() const override { return path_; }
    bool walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) override;

    const std::shared_ptr<const ImportTree>& tree() const { return tree_; }
    ImportTree::Folder folder() const { return folder_; }

private:
    std::shared_ptr<const ImportTree> tree_;
    ImportTree::Folder folder_;
    std::string path_;
};
