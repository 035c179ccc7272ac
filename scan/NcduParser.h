#pragma once
// Reads ncdu's JSON export (format 1.x, as ncdu 1.9 and later and gdu write
// it) into an ImportTree, as it streams in.
//
// The export: [1, minor, {metadata}, [{root}, [{folder}, ...], {file}, ...]].
// A folder is an array whose first element is its entry, a file is an entry
// alone. Of an entry only "name", "asize" (the bytes it holds; a file's
// only), "dsize" (the space it takes, a folder's own too; 0 when missing, as
// ncdu reads it: the tools leave a 0 out)
// and "excluded" are read, and of a folder whether the tool could read it
// ("read_error": true); every other key, of any type, is passed over. An
// entry excluded as on another or a kernel file system ("othfs", "otherfs",
// "kernfs") is a folder with nothing in it, also when it comes as an entry
// alone; one excluded for any other reason ("pattern", "frmlnk") is left out
// with all below it, as a scan with that pattern leaves it out. The parser
// keeps its own stack: no nesting can exhaust the call stack.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "scan/WalkListener.h"

class ImportTree;

class NcduParser {
public:
    // Fills `into` with up to `room` bytes and returns how many: 0 at the end.
    using Read = std::function<std::size_t(char* into, std::size_t room)>;

    NcduParser(Read read, ImportTree& tree);

    // Reads the whole export into the tree. False, with error() saying what
    // and where, when it is not a whole and valid export.
    bool parse();
    // "line 3, column 17 (byte 52): ..."; empty after a parse that worked.
    const std::string& error() const { return error_; }

private:
    int peek();
    int take();
    void skipBlanks();
    bool expect(char wanted, const char* what);
    bool expectNext(char wanted, const char* what);
    bool fail(const std::string& what);
    void markHere();

    bool parseHeader();
    bool parseTree();
    bool parseEntry(bool isFolder, bool isRoot);
    bool parseKey(std::string& key);
    bool parseString(std::string& out);
    bool parseEscape(std::string& out);
    bool parseHex4(std::uint32_t& unit);
    bool parseWholeNumber(std::uint64_t& value, const char* key);
    bool skipNumber();
    bool skipLiteral();
    bool skipValue();
    bool checkName(std::string_view name, bool isRoot);
    bool parseExcluded(FolderReading& reading, bool& leftOut);
    bool parseReadError(FolderReading& reading);

    Read read_;
    ImportTree& tree_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    // Where the parser is: bytes taken, the line and where that line began.
    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t lineStart_ = 0;
    // Where the value being read began, for its error.
    std::uint64_t markOffset_ = 0;
    std::uint64_t markLine_ = 1;
    std::uint64_t markColumn_ = 1;
    std::uint64_t leftOutFolders_ = 0;  // open folders that were left out (see parseExcluded)
    std::string name_;                  // reused for every entry
    std::string key_;
    std::string error_;
};
