#include "scan/PathEscape.h"

#include "scan/Utf8Text.h"

namespace {

// The piece of a path at some position: its length in bytes, and whether it
// is written escaped.
struct Piece {
    std::size_t length;
    bool escaped;
};

// The piece at `at`, whose first byte is 0x80 or above.
Piece wideCharacterAt(std::string_view path, std::size_t at) {
    const auto lead = static_cast<unsigned char>(path[at]);
    const std::size_t length = utf8CharacterLength(path, at);
    if (length == 0)  // a byte that is no part of a character
        return {1, lead <= 0x9F};
    const auto second = static_cast<unsigned char>(path[at + 1]);
    const bool c1Control = lead == 0xC2 && second <= 0x9F;
    const bool lineSeparator = lead == 0xE2 && second == 0x80 && (path[at + 2] == '\xA8' || path[at + 2] == '\xA9');
    return {length, c1Control || lineSeparator};
}

bool isPlainAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

// The next piece at or after `from` that is written escaped, scanning plain
// ASCII a byte at a time; `at` gets its start. Returns a piece of length 0
// when there is none.
Piece nextEscaped(std::string_view path, std::size_t from, std::size_t& at) {
    for (at = from; at < path.size();) {
        const auto byte = static_cast<unsigned char>(path[at]);
        if (isPlainAscii(byte)) {
            ++at;
            continue;
        }
        const Piece piece = byte < 0x80 ? Piece{1, true} : wideCharacterAt(path, at);
        if (piece.escaped)
            return piece;
        at += piece.length;
    }
    return {0, false};
}

void appendByteEscaped(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += '\\';
    if (byte == '\n')
        out += 'n';
    else if (byte == '\r')
        out += 'r';
    else if (byte == '\t')
        out += 't';
    else {
        out += 'x';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

}  // namespace

void appendEscaped(std::string& out, std::string_view path) {
    std::size_t plain = 0;  // bytes up to here are appended already
    std::size_t at = 0;
    for (Piece piece = nextEscaped(path, 0, at); piece.length > 0; piece = nextEscaped(path, plain, at)) {
        out.append(path.substr(plain, at - plain));
        for (std::size_t i = 0; i < piece.length; ++i)
            appendByteEscaped(out, static_cast<unsigned char>(path[at + i]));
        plain = at + piece.length;
    }
    out.append(path.substr(plain));
}

std::string escapedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    appendEscaped(out, path);
    return out;
}

bool hasControlBytes(std::string_view path) {
    std::size_t at = 0;
    return nextEscaped(path, 0, at).length > 0;
}
