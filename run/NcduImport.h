#pragma once
// Reading an ncdu export (`ncdu -o`, `gdu -o`) into a tree a run can show.

#include <memory>
#include <string>
#include <string_view>

#include "platform/InputFile.h"
#include "scan/ImportTree.h"

struct NcduImport {
    std::shared_ptr<const ImportTree> tree;  // none when it could not be read
    bool unreadable = false;                 // the file itself could not be read (else: not a valid export)
    bool stopped = false;                    // a stop signal ended the read: nothing to tell but that
    std::string reason;                      // why not, with where for a bad export: "line 3, column 17 (byte 52): ..."
};

// Reads `file` (raw bytes; "-" is standard input where the user named it)
// whole. `origin`: what the file may be (see InputFile). Nothing is written
// anywhere.
NcduImport readNcduExport(std::string_view file, platform::InputOrigin origin);
