#pragma once
// The fixed-layout text report of a finished run.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ResultTable;

// The texts on display that close the report.
struct ReportTrailer {
    std::string folder;   // the scanned folder, raw bytes
    QString information;  // the information line
    QString diskSize;     // the disk-size line
    QString allocation;   // the allocation line of the status bar
};

// One row line: a blank, the size text right-justified to 16 columns (cut at
// 16), the share text right-justified to 8 and a blank (cut at 9), and the path
// without leading or trailing blanks, its control characters (0x00 to 0x1F and
// 0x7F) written as "\n", "\r", "\t" or "\xHH" (two upper-case hex digits);
// a backslash stays as it is.
std::string reportRowLine(const QString& sizeText, const QString& shareText, std::string_view path);

// The report's own row order: by path in the user locale's collation, case
// ignored, a folder before the folders below it (row i of the result is row
// order[i] of the table).
std::vector<std::uint32_t> reportPathOrder(const ResultTable& table);

// The whole report, UTF-8, every line ending with CR LF: the row lines in the
// user locale's case-insensitive order of their paths, then the trailer (its
// folder line escaped as the paths are).
std::string reportText(const ResultTable& table, const ReportTrailer& trailer);

// About the report's size in bytes (more where paths hold control
// characters, whose escapes are longer): room to make the text in one piece.
std::size_t reportSizeEstimate(const ResultTable& table);

// The same text handed to `write` in pieces of about a megabyte, so a report
// of very long paths is never held whole. Every piece ends at a line's end,
// so no piece cuts a character. Stops, returning false, as soon as
// `write` does.
bool writeReportText(const ResultTable& table, const ReportTrailer& trailer,
                     const std::function<bool(std::string_view piece)>& write);

// The same with the row lines in `order` (row numbers of the table, as
// reportPathOrder gives them) instead of path order.
bool writeReportText(const ResultTable& table, const ReportTrailer& trailer, const std::vector<std::uint32_t>& order,
                     const std::function<bool(std::string_view piece)>& write);
