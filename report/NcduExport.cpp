#include "report/NcduExport.h"

#include <charconv>
#include <utility>

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

void appendNumber(std::string& out, std::uint64_t number) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void appendNumber(std::string& out, std::int64_t number) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The flag a folder that is not read carries; none for one that is.
std::string_view readingFlag(FolderReading reading) {
    switch (reading) {
        case FolderReading::Read:
            return {};
        case FolderReading::Unreadable:
            return ",\"read_error\":true";
        case FolderReading::OtherFileSystem:
            return ",\"excluded\":\"otherfs\"";
        case FolderReading::KernelFileSystem:
            return ",\"excluded\":\"kernfs\"";
    }
    return {};
}

// ncdu's short escapes; other control characters become \u00XX.
char shortEscape(unsigned char byte) {
    switch (byte) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        default:
            return 0;
    }
}

bool needsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\';
}

}  // namespace

void appendNcduName(std::string& out, std::string_view name) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (!needsEscape(byte))
            continue;
        out.append(name, plainFrom, at - plainFrom);
        plainFrom = at + 1;
        out += '\\';
        if (const char letter = shortEscape(byte)) {
            out += letter;
            continue;
        }
        out += "u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    out.append(name, plainFrom);
    out += '"';
}

NcduExport::NcduExport(ByteSink sink, NcduHeader header) : sink_(std::move(sink)), header_(std::move(header)) {
    piece_.reserve(kPieceBytes + 4096);
}

// The metadata block goes out with the first folder, so that a replay and a
// walk make the same text whenever they begin.
// The identities are this machine's, meaningless where the export is read.
void NcduExport::folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                              const EntryIdentity&) {
    if (begun_ && openFolders_ == 0)
        return;  // one tree per export: the text is closed
    if (!begun_) {
        begun_ = true;
        piece_ += "[1,2,{\"progname\":";
        appendNcduName(piece_, header_.progname);
        piece_ += ",\"progver\":";
        appendNcduName(piece_, header_.progver);
        piece_ += ",\"timestamp\":";
        appendNumber(piece_, header_.timestamp);
        piece_ += "},\n[{\"name\":";
    } else {
        piece_ += ",\n[{\"name\":";
    }
    appendNcduName(piece_, name);
    if (ownAlloc > 0) {  // left out when 0, as ncdu leaves it out
        piece_ += ",\"dsize\":";
        appendNumber(piece_, ownAlloc);
    }
    piece_ += readingFlag(reading);
    piece_ += '}';
    ++openFolders_;
    flush();
}

void NcduExport::file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity&) {
    if (openFolders_ == 0)
        return;  // a file belongs in a folder
    piece_ += ",\n{\"name\":";
    appendNcduName(piece_, name);
    piece_ += ",\"asize\":";
    appendNumber(piece_, bytes);
    piece_ += ",\"dsize\":";
    appendNumber(piece_, alloc);
    piece_ += '}';
    flush();
}

void NcduExport::folderEnds() {
    if (openFolders_ == 0)
        return;  // no folder is open: nothing to close
    piece_ += ']';
    if (--openFolders_ > 0) {
        flush();
        return;
    }
    piece_ += "]\n";  // the top-level array
    put(piece_);
    piece_.clear();
    complete_ = !failed_;
}

// Hands the piece over once it holds a megabyte.
void NcduExport::flush() {
    if (piece_.size() < kPieceBytes)
        return;
    put(piece_);
    piece_.clear();
}

void NcduExport::put(std::string_view text) {
    if (!failed_ && !sink_(text))
        failed_ = true;
}
