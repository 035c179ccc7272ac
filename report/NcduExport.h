#pragma once
// The walked tree as ncdu's JSON export (format 1.2), which `ncdu -f` and
// `gdu -f` read:
//
//   [1,2,{"progname":"pelnaro","progver":"1.2","timestamp":1797382890},
//   [{"name":"/the/folder"},
//   {"name":"file","asize":5,"dsize":4096},
//   [{"name":"sub"},
//   {"name":"inner","asize":5000,"dsize":8192}],
//   [{"name":"locked","read_error":true}]]]
//
// The text is streamed to a byte sink as the walk tells of each entry, a
// megabyte at a time; nothing is kept per file or per folder, so the whole
// text is never held. Names are written as ncdu writes them: their bytes as
// they are (bytes that are not UTF-8 too), with only the quote, the backslash
// and the control characters 0x00 to 0x1F and 0x7F escaped. A file's "dsize"
// is the space on disk the walk counts for it (WalkListener::file's alloc). A
// folder carries a "dsize" only when the walk counts space of its own for it
// (its blocks, with blocks counted), as ncdu writes a folder's; no "asize",
// as the bytes a folder holds are never summed.
//
// Anything that walks a tree (the walker, or a replay of an imported one) can
// drive it: the text is complete, and handed over in full, once the first
// folder that began has ended. One tree per export: what is told after that
// is not written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "scan/WalkListener.h"

// What the export's metadata block says.
struct NcduHeader {
    std::string progname;
    std::string progver;
    std::int64_t timestamp = 0;  // seconds since 1970
};

class NcduExport : public WalkListener {
public:
    // Takes each piece of the text; false when it could not be written.
    using ByteSink = std::function<bool(std::string_view piece)>;

    NcduExport(ByteSink sink, NcduHeader header);

    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override;
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override;
    void folderEnds() override;

    // The sink refused a piece: nothing more is written (a walk may stop).
    bool failed() const { return failed_; }
    // The whole text went to the sink: the first folder ended, no piece refused.
    bool complete() const { return complete_; }

private:
    void put(std::string_view text);
    void flush();

    ByteSink sink_;
    NcduHeader header_;
    std::string piece_;
    std::uint64_t openFolders_ = 0;
    bool begun_ = false;
    bool failed_ = false;
    bool complete_ = false;
};

// `name` as a JSON string in quotes, escaped as ncdu escapes it, appended.
void appendNcduName(std::string& out, std::string_view name);
