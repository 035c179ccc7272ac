#pragma once
// Control characters in a path made visible. The report writes its paths this
// way, and the list shows them the same way, so that no folder name can end a
// line, add a row or send a terminal sequence.

#include <string>
#include <string_view>

// Appends `path` with every control character (0x00 to 0x1F, 0x7F) written
// as "\n", "\r", "\t" or "\xHH" (two upper-case hex digits); every other byte
// as it is, a backslash too. Works on bytes: a control byte is never part of
// a longer UTF-8 sequence, so valid UTF-8 stays valid.
void appendEscaped(std::string& out, std::string_view path);

// `path` escaped as appendEscaped does.
std::string escapedPath(std::string_view path);

// Whether `path` holds a byte appendEscaped would escape.
bool hasControlBytes(std::string_view path);
