/*
 * Formats files as escaped, tab-separated lines and gathers them in one buffer, which goes to the
 * caller's writer whenever it is large enough and once more at the end.
 */
#include "report/LargestFilesReport.h"

#include <charconv>

#include "scan/LargestFiles.h"
#include "scan/PathEscape.h"

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

void appendNumber(std::string& out, std::uint64_t value) {
    // Room enough for the 20 digits of the largest 64-bit value.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendLine(std::string& out, const LargeFile& file) {
    appendNumber(out, file.bytes);
    out += '\t';
    appendNumber(out, file.alloc);
    out += '\t';
    appendEscaped(out, file.path);
    out += '\n';
}

}  // namespace

std::string largeFileLine(const LargeFile& file) {
    std::string line;
    appendLine(line, file);
    return line;
}

bool writeLargestFiles(const std::vector<LargeFile>& files, const std::function<bool(std::string_view piece)>& write) {
    std::string piece;
    for (const LargeFile& file : files) {
        appendLine(piece, file);
        // Checked after a whole line, so no piece splits one.
        if (piece.size() >= kPieceBytes) {
            if (!write(piece))
                return false;
            piece.clear();
        }
    }
    // An empty list succeeds without calling the writer.
    return piece.empty() || write(piece);
}
