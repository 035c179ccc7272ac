#include "report/ReportText.h"

#include <utility>
#include <vector>

#include "platform/Collation.h"
#include "report/DisplayWidth.h"
#include "scan/PathCursor.h"
#include "scan/PathEscape.h"
#include "scan/PathTreeOrder.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

constexpr int kSizeColumns = 16;
constexpr int kShareColumns = 8;
constexpr int kSummaryColumns = 100;
constexpr int kRuleLength = 80;
constexpr char kLineEnd[] = "\r\n";
constexpr char kProgramLine[] = "tevlani v1.2";

void appendLine(std::string& text, const QString& line) {
    text += line.toStdString();
    text += kLineEnd;
}

// Blanks at both ends go.
std::string_view trimmed(std::string_view path) {
    while (!path.empty() && path.front() == ' ')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    return path;
}

// Ranks names by the user locale's collation with case ignored. Collation
// keys cost about a hundred bytes each: a folder of a million children
// holds only some of them at a time.
void rankCollated(const platform::CollationKeys& collation, const PathKeys& keys, std::vector<std::uint32_t>& ranks) {
    const auto keyOf = [&](std::size_t index) {
        const PathKey key = keys[index];
        QString text = QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size()));
        if (key.slash)
            text += QLatin1Char('/');
        return collation.key(std::move(text));
    };
    rankByKeys(
        keys.size(), keyOf, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); }, ranks);
}

}  // namespace

// "/" sorts after a blank, so a folder goes before the folders below it, as a
// path padded with blanks would sort.
std::vector<std::uint32_t> reportPathOrder(const ResultTable& table) {
    std::vector<PathStore::Node> paths(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        paths[i] = table.row(i).path;
    const platform::CollationKeys collation;
    return pathTreeOrder(
               table.paths(), std::move(paths),
               [&](const PathKeys& keys, std::vector<std::uint32_t>& ranks) { rankCollated(collation, keys, ranks); })
        .rows;
}

namespace {

// One row line appended to `out` (see reportRowLine).
void appendRowLine(std::string& out, std::string_view sizeText, std::string_view shareText, std::string_view path) {
    out += ' ';
    appendRightAligned(out, sizeText, kSizeColumns, false);
    appendRightAligned(out, shareText, kShareColumns, true);
    appendEscaped(out, trimmed(path));
}

// About the size of the report's row lines, so the text is made in one piece:
// the length of every row's path, from its parent's, plus the fields.
std::size_t rowLinesSize(const ResultTable& table) {
    const PathStore& store = table.paths();
    std::vector<std::size_t> lengths(store.nodeCount());
    for (PathStore::Node node = 0; node < lengths.size(); ++node) {
        const PathStore::Node parent = store.parent(node);
        lengths[node] = store.name(node).size() + (parent == PathStore::kNoNode ? 0 : lengths[parent] + 1);
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        size += (table.row(i).path < lengths.size() ? lengths[table.row(i).path] : 0) + 32;
    return size;
}

}  // namespace

std::string reportRowLine(const QString& sizeText, const QString& shareText, std::string_view path) {
    std::string line;
    appendRowLine(line, sizeText.toStdString(), shareText.toStdString(), path);
    return line;
}

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

// The report into `text`; whenever it holds a piece's worth, `flush` may take
// it (and empty it).
template <class Flush>
bool buildReport(const ResultTable& table, const ReportTrailer& trailer, const std::vector<std::uint32_t>& order,
                 std::string& text, Flush flush) {
    PathCursor path(table.paths());   // one whole path at a time
    std::string sizeText, shareText;  // reused: no allocation a row
    for (std::uint32_t index : order) {
        const ResultRow& row = table.row(index);
        sizeText.clear();
        shareText.clear();
        appendSubItemText(sizeText, row, 0);
        appendSubItemText(shareText, row, 2);
        appendRowLine(text, sizeText, shareText, path.moveTo(row.path));
        text += kLineEnd;
        if (text.size() >= kPieceBytes && !flush())
            return false;
    }
    text.append(kRuleLength, '-');
    text += kLineEnd;
    appendEscaped(text, trailer.folder);
    text += kLineEnd;
    appendLine(text, cutToWidth(padLeftToWidth(trailer.information, kSummaryColumns), kSummaryColumns));
    appendLine(text, cutToWidth(padLeftToWidth(trailer.diskSize, kSummaryColumns), kSummaryColumns));
    appendLine(text, trailer.allocation);
    text += std::string(kProgramLine) + kLineEnd;
    return flush();
}

}  // namespace

std::size_t reportSizeEstimate(const ResultTable& table) {
    return rowLinesSize(table) + 1024;
}

std::string reportText(const ResultTable& table, const ReportTrailer& trailer) {
    std::string text;
    text.reserve(reportSizeEstimate(table));
    buildReport(table, trailer, reportPathOrder(table), text, [] { return true; });
    return text;
}

bool writeReportText(const ResultTable& table, const ReportTrailer& trailer,
                     const std::function<bool(std::string_view piece)>& write) {
    return writeReportText(table, trailer, reportPathOrder(table), write);
}

bool writeReportText(const ResultTable& table, const ReportTrailer& trailer, const std::vector<std::uint32_t>& order,
                     const std::function<bool(std::string_view piece)>& write) {
    std::string piece;
    piece.reserve(kPieceBytes + 1024);
    return buildReport(table, trailer, order, piece, [&] {
        const bool written = write(piece);
        piece.clear();
        return written;
    });
}
