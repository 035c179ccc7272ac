#include "scan/ImportFolderRows.h"

#include "scan/ResultTable.h"

ImportFolderRows::ImportFolderRows(const ResultTable& table, ImportTree::Folder first,
                                   std::vector<ImportTree::Folder>& nodeFolders)
    : table_(table), next_(first), rowsSeen_(table.size()), nodeFolders_(nodeFolders) {}

void ImportFolderRows::folderBegins(std::string_view, FolderReading, std::uint64_t, const EntryIdentity&) {
    const ImportTree::Folder folder = next_++;
    if (table_.size() == rowsSeen_)
        return;  // the depth limit gave it no row
    rowsSeen_ = table_.size();
    const PathStore::Node node = table_.row(rowsSeen_ - 1).path;
    if (nodeFolders_.size() <= node)
        nodeFolders_.resize(node + 1, ImportTree::kNoFolder);
    nodeFolders_[node] = folder;
}
