#pragma once
// Which folder of an export each row names, noted as a walk of the export
// makes the rows: a listener told after the rows' own (RowSink).
//
// The export's folders are numbered in its order, and the walk begins them in
// that order from the folder it walks, so the n-th folder begun is that one's
// number plus n. (A walk that stops begins no folder after it skipped one.)

#include <cstdint>
#include <string_view>
#include <vector>

#include "scan/ImportTree.h"
#include "scan/WalkListener.h"

class ResultTable;

class ImportFolderRows : public WalkListener {
public:
    // `nodeFolders` receives, for every path of a row the walk of `first`
    // adds to `table`, the folder it names (indexed by the path's node).
    ImportFolderRows(const ResultTable& table, ImportTree::Folder first, std::vector<ImportTree::Folder>& nodeFolders);

    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override;
    void file(std::string_view, std::uint64_t, std::uint64_t, const EntryIdentity&) override {}
    void folderEnds() override {}

private:
    const ResultTable& table_;
    ImportTree::Folder next_;
    std::size_t rowsSeen_;
    std::vector<ImportTree::Folder>& nodeFolders_;
};
