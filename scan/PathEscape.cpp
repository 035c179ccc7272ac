#include "scan/PathEscape.h"

#include <algorithm>

namespace {

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view path) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t plain = 0;  // bytes up to here are appended already
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (!isControl(byte))
            continue;
        out.append(path.substr(plain, i - plain));
        plain = i + 1;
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
    out.append(path.substr(plain));
}

std::string escapedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    appendEscaped(out, path);
    return out;
}

bool hasControlBytes(std::string_view path) {
    return std::any_of(path.begin(), path.end(), [](char byte) { return isControl(static_cast<unsigned char>(byte)); });
}
