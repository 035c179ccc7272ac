#pragma once
// Control characters in a path made visible. The report writes its paths this
// way, and the list and the message boxes show them the same way, so that no
// folder name can end a line, add a row or send a terminal sequence.

#include <string>
#include <string_view>

// Appends `path` with every control character written as "\n", "\r", "\t" or
// "\xHH" per byte (two upper-case hex digits):
// - the bytes 0x00 to 0x1F and 0x7F;
// - the C1 controls U+0080 to U+009F ("\xC2\x85" for NEL) and the line and
//   paragraph separators U+2028 and U+2029 ("\xE2\x80\xA8"), which end a
//   line for many readers;
// - a byte 0x80 to 0x9F that is no part of a valid UTF-8 character (an 8-bit
//   terminal takes 0x9B as the start of a control sequence).
// Every other byte is kept as it is, a backslash and bytes that are not UTF-8
// too. A character is escaped whole or not at all, so valid UTF-8 stays valid.
void appendEscaped(std::string& out, std::string_view path);

// `path` escaped as appendEscaped does.
std::string escapedPath(std::string_view path);

// Whether `path` holds a byte appendEscaped would escape.
bool hasControlBytes(std::string_view path);
