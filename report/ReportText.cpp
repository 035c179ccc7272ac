#include "report/ReportText.h"

#include <vector>

#include "platform/Collation.h"
#include "report/DisplayWidth.h"
#include "scan/ResultTable.h"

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

// Blanks and control characters (every byte up to the blank) at both ends go.
std::string_view trimmed(std::string_view path) {
    while (!path.empty() && static_cast<unsigned char>(path.front()) <= ' ')
        path.remove_prefix(1);
    while (!path.empty() && static_cast<unsigned char>(path.back()) <= ' ')
        path.remove_suffix(1);
    return path;
}

QString decoded(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The order of the lines: by their name fields, every path padded with blanks
// to the length of the longest, so that a folder goes before the folders below it.
std::vector<std::size_t> pathOrder(const CaptionList& paths) {
    qsizetype longest = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
        longest = std::max(longest, decoded(paths.at(i)).size());
    return platform::collationOrder(paths.size(), [&](std::size_t i) {
        QString field = decoded(paths.at(i));
        field.reserve(longest);
        field.append(QString(longest - field.size(), QLatin1Char(' ')));
        return field;
    });
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// `text` right-justified in a field of `columns` columns and cut to them,
// then `after` (a blank or nothing) inside the same cut.
void appendField(std::string& out, const QString& text, int columns, bool blankAfter) {
    const int width = columns + (blankAfter ? 1 : 0);
    if (!isAscii(text)) {  // wide characters: count columns
        QString field = padLeftToWidth(text, columns);
        if (blankAfter)
            field += QLatin1Char(' ');
        out += cutToWidth(field, width).toStdString();
        return;
    }
    const auto length = static_cast<int>(text.size());
    int written = 0;
    for (; written < columns - length; ++written)
        out += ' ';
    for (int i = 0; i < length && written < width; ++i, ++written)
        out += static_cast<char>(text[i].unicode());
    if (blankAfter && written < width)
        out += ' ';
}

// One row line appended to `out` (see reportRowLine).
void appendRowLine(std::string& out, const QString& sizeText, const QString& shareText, std::string_view path) {
    out += ' ';
    appendField(out, sizeText, kSizeColumns, false);
    appendField(out, shareText, kShareColumns, true);
    out.append(trimmed(path));
}

}  // namespace

std::string reportRowLine(const QString& sizeText, const QString& shareText, std::string_view path) {
    std::string line;
    appendRowLine(line, sizeText, shareText, path);
    return line;
}

std::string reportText(const ResultTable& table, const ReportTrailer& trailer) {
    const CaptionList paths = table.captions();
    std::string text;
    text.reserve(paths.bytes.size() + paths.size() * 32 + 1024);
    for (std::size_t index : pathOrder(paths)) {
        const ResultRow& row = table.row(index);
        appendRowLine(text, ResultTable::subItemText(row, 0), ResultTable::subItemText(row, 2), paths.at(index));
        text += kLineEnd;
    }
    text += std::string(kRuleLength, '-') + kLineEnd;
    text += trailer.folder + kLineEnd;
    appendLine(text, cutToWidth(padLeftToWidth(trailer.information, kSummaryColumns), kSummaryColumns));
    appendLine(text, cutToWidth(padLeftToWidth(trailer.diskSize, kSummaryColumns), kSummaryColumns));
    appendLine(text, trailer.allocation);
    text += std::string(kProgramLine) + kLineEnd;
    return text;
}
