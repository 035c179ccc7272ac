#pragma once
// The largest files as tab-separated lines, for scripts: per file its bytes,
// the space it takes on disk, and its path, in the order given.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct LargeFile;

// One line, ending with a line feed: the two figures as whole numbers, then
// the path escaped as the TSV report escapes paths (scan/PathEscape.h).
std::string largeFileLine(const LargeFile& file);

// The lines of `files`, handed to `write` in pieces of about a megabyte.
// Stops, returning false, as soon as `write` does.
bool writeLargestFiles(const std::vector<LargeFile>& files, const std::function<bool(std::string_view piece)>& write);
