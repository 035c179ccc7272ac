#include "report/TsvReport.h"

#include <charconv>

#include "report/ReportText.h"
#include "scan/NumberText.h"
#include "scan/PathCursor.h"
#include "scan/PathEscape.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

// The share as the text report writes it ("37.52%", "100.00%" on the root
// row, the same rounding), with a point for the locale's decimal separator and
// neither blanks nor the per cent sign.
void appendShare(std::string& out, const ResultRow& row) {
    if (row.phase == RowPhase::Finished && numberSeparators().decimal < 0x10000) {
        // The same made straight: the share's one separator put back as a point.
        if (row.depth == 0)
            out += "100.00";
        else
            appendFixedWithPoint(out, row.share);
        return;
    }
    QString text = subItemText(row, 2).trimmed();  // the share, as the list and report show it
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    if (text.size() >= 3)
        text[text.size() - 3] = QLatin1Char('.');  // two decimals follow the separator
    out += text.toStdString();
}

void appendRowLine(std::string& out, const ResultRow& row, std::string_view path) {
    appendDecimal(out, row.bytes);  // exact, past 2^64 too
    out += '\t';
    appendDecimal(out, row.allocBytes);
    out += '\t';
    appendShare(out, row);
    out += '\t';
    char depth[16];
    out.append(depth, std::to_chars(depth, depth + sizeof depth, row.depth).ptr);
    out += '\t';
    appendEscaped(out, path);
    out += '\n';
}

}  // namespace

std::string tsvRowLine(const ResultRow& row, std::string_view path) {
    std::string line;
    appendRowLine(line, row, path);
    return line;
}

bool writeReportTsv(const ResultTable& table, const std::vector<std::uint32_t>& order,
                    const std::function<bool(std::string_view piece)>& write) {
    std::string piece;
    piece.reserve(kPieceBytes + 1024);
    PathCursor path(table.paths());  // one whole path at a time
    for (std::uint32_t index : order) {
        const ResultRow& row = table.row(index);
        appendRowLine(piece, row, path.moveTo(row.path));
        if (piece.size() >= kPieceBytes) {
            if (!write(piece))
                return false;
            piece.clear();
        }
    }
    return piece.empty() || write(piece);
}
