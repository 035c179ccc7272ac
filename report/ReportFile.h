#pragma once
// Writing the report to a file.

#include <string>
#include <string_view>

enum class FileWriteResult { Written, CannotCreate, WriteFailed };

// Creates (or replaces) the file `path` (raw bytes) and writes `text` to it.
// A file that was created but not written in full stays with what was written.
FileWriteResult writeTextFile(const std::string& path, std::string_view text);
