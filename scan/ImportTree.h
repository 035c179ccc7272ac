#pragma once
// A folder tree read from an export another tool wrote, kept in memory to be
// shown and walked again without the disk: every folder and file in the
// export's order, with the files' names and their two sizes.
//
// The entries are one byte stream in the export's order (a folder's begin,
// its entries, its end), names as their bytes and sizes as variable-length
// numbers (a folder's begin carries its own space on disk), so an entry costs
// its name and a few bytes; each folder has a
// small record as well (where it begins and ends in the stream, its parent),
// so any folder's subtree can be replayed on its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/WalkListener.h"

class ImportTree {
public:
    using Folder = std::uint32_t;
    static constexpr Folder kRoot = 0;
    static constexpr Folder kNoFolder = UINT32_MAX;

    // Building, in the export's order. The first folder is the root; its
    // name is the path it was read from. `reading`: whether the tool that
    // wrote the export read the folder (for a listener; it counts the same);
    // `ownAlloc`: the space on disk it gave the folder itself.
    void beginFolder(std::string_view name, FolderReading reading = FolderReading::Read, std::uint64_t ownAlloc = 0);
    void addFile(std::string_view name, std::uint64_t bytes, std::uint64_t alloc);
    void endFolder();
    // Folders begun and not yet ended.
    std::size_t openFolders() const { return open_.size(); }
    // The stream's spare room given back once the tree is whole.
    void finishBuilding();

    std::size_t folderCount() const { return folders_.size(); }
    std::uint64_t fileCount() const { return files_; }
    Folder parent(Folder folder) const { return folders_[folder].parent; }
    // A folder's own name; the root's is its whole path.
    std::string_view name(Folder folder) const;
    // The whole path: the root's path and the names below it.
    std::string path(Folder folder) const;
    // The first subfolder of `folder` named `name`, or kNoFolder.
    Folder child(Folder folder, std::string_view name) const;

    // One entry met walking a folder's subtree.
    struct Entry {
        enum Kind { FolderBegins, File, FolderEnds } kind = FolderEnds;
        std::string_view name;
        std::uint64_t bytes = 0;
        std::uint64_t alloc = 0;                      // of a file; of a folder that begins, its own
        Folder folder = kNoFolder;                    // the folder that begins
        FolderReading reading = FolderReading::Read;  // of the folder that begins
    };

    // Walks the subtree of one folder, in the export's order.
    class Cursor {
    public:
        Cursor(const ImportTree& tree, Folder folder);
        // The next entry; false after the subtree's own end.
        bool next(Entry& entry);
        // After a folder began: passes over its whole subtree, its end included.
        void skipFolder(Folder folder);

    private:
        const ImportTree& tree_;
        std::size_t at_;
        std::size_t end_;
        Folder nextFolder_;
    };

    // Tells `listener` of every folder and file below `folder`, as a walk of
    // it would: `folder` begins under its whole path.
    void replay(Folder folder, WalkListener& listener) const;

private:
    struct FolderRecord {
        std::uint64_t begin = 0;  // its begin in the stream
        std::uint64_t end = 0;    // just after its end
        Folder parent = kNoFolder;
        Folder afterSubtree = 0;  // the first folder not below it
    };

    void appendName(std::string_view name);

    std::string stream_;
    std::vector<FolderRecord> folders_;
    std::vector<Folder> open_;
    std::uint64_t files_ = 0;
};
