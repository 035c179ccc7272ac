#pragma once
// The patterns of --exclude and --exclude-from: each matches one name, so a
// pattern holding "/" is refused rather than silently matching nothing.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

// Adds the pattern given to --exclude; an empty text when it is taken, else
// why it is refused.
QString addExcludePattern(std::vector<std::string>& patterns, const std::string& pattern);

// The bounds of an --exclude-from file: a list a user keeps is far smaller,
// and a file without end (/dev/zero) must not take all memory. A name is at
// most 255 bytes; a pattern for one, with brackets, may be longer.
inline constexpr std::size_t kMaxExcludeFileBytes = 1 << 20;
inline constexpr std::size_t kMaxPatternBytes = 4096;

// Adds the patterns of the file `path` (raw bytes) given to --exclude-from:
// one a line; blanks, tabs and a carriage return at a line's end are dropped
// (as du drops them), and a line left empty holds no pattern. An empty text
// when all are taken, else why not: a file that cannot be read or is larger
// than kMaxExcludeFileBytes, or the first pattern refused (longer than
// kMaxPatternBytes, among others), with its line number.
QString addExcludeFile(std::vector<std::string>& patterns, const std::string& path);
