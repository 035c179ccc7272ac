#pragma once
// Valid UTF-8 in raw bytes: where a character begins and how long it is, and
// a text made valid for readers that take nothing else.

#include <cstddef>
#include <functional>
#include <string_view>

// The length of the valid UTF-8 character that begins at `at` (1 for ASCII),
// or 0 when none does there: a continuation byte, a lead byte without its
// continuations, an overlong form, a surrogate or a code point past U+10FFFF.
std::size_t utf8CharacterLength(std::string_view text, std::size_t at);

// U+FFFD REPLACEMENT CHARACTER in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// `text` handed to `append` in pieces that together are valid UTF-8: its
// valid characters as they are, and U+FFFD for each byte that is no part of
// one (so "\xE3\x81" cut short gives two). No copy of the text is made.
void forEachValidUtf8Piece(std::string_view text, const std::function<void(std::string_view)>& append);
