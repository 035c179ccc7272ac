#pragma once
// The patterns of --exclude and --exclude-from: each matches one name, so a
// pattern holding "/" is refused rather than silently matching nothing.

#include <QString>
#include <string>
#include <vector>

// Adds the pattern given to --exclude; an empty text when it is taken, else
// why it is refused.
QString addExcludePattern(std::vector<std::string>& patterns, const std::string& pattern);

// Adds the patterns of the file `path` (raw bytes) given to --exclude-from:
// one a line; blanks, tabs and a carriage return at a line's end are dropped
// (as du drops them), and a line left empty holds no pattern. An empty text
// when all are taken, else why not: a file that cannot be read, or the first
// pattern refused, with its line number.
QString addExcludeFile(std::vector<std::string>& patterns, const std::string& path);
