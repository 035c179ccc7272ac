/*
 * Splits text into runs of well-formed characters, passing ASCII in the loop itself and asking the
 * length check only about other bytes.
 */
#include "scan/Utf8Text.h"

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `at` must be below text.size(): the lead byte is read unchecked.
std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)  // a continuation byte, or the lead of an overlong form
        return 0;
    // For "\xE3\x81" the lead asks for 3 bytes and 2 are left, so the result is 0.
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() - at < length)
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // The second byte's range narrows after E0, ED, F0 and F4.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    // ED A0 would begin the surrogate D800, and F4 90 would be U+110000.
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    return length;
}

void forEachValidUtf8Piece(std::string_view text, const std::function<void(std::string_view)>& append) {
    std::size_t valid = 0;  // bytes up to here are handed on already
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = utf8CharacterLength(text, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // The pending run goes out before the replacement, which keeps the order: "a\xFFb" gives
        // "a", U+FFFD, "b".
        if (at > valid)
            append(text.substr(valid, at - valid));
        append(kReplacementCharacter);
        // Only one byte is given up, so the next one is tested as a possible start.
        valid = ++at;
    }
    if (at > valid)
        append(text.substr(valid, at - valid));
}
