#pragma once
// Reading an ncdu export (`ncdu -o`, `gdu -o`) into a tree a run can show.

#include <memory>
#include <string>
#include <string_view>

#include "scan/ImportTree.h"

struct NcduImport {
    std::shared_ptr<const ImportTree> tree;  // none when it could not be read
    bool unreadable = false;                 // the file itself could not be read (else: not a valid export)
    std::string reason;                      // why not, with where for a bad export: "line 3, column 17 (byte 52): ..."
};

// Reads `file` (raw bytes; "-" is standard input) whole. Nothing is written anywhere.
NcduImport readNcduExport(std::string_view file);
