#pragma once
// The report as tab-separated values, for scripts: one line per listed folder
// and nothing else, the same figures as the text report without the locale's
// separators or rounding to kilobytes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ResultTable;
struct ResultRow;

// One line of a finished row, ending with a line feed: the bytes below the
// folder and their allocation on disk as whole numbers, the share in per cent
// with two decimals and a point (the text report's figure), the depth, then
// the path, its control characters escaped as the text report escapes them
// (so a tab or line feed in a name never splits a field or a line).
std::string tsvRowLine(const ResultRow& row, std::string_view path);

// The lines of the rows in `order` (row numbers of the table), handed to
// `write` in pieces of about a megabyte. Stops, returning false, as soon as
// `write` does.
bool writeReportTsv(const ResultTable& table, const std::vector<std::uint32_t>& order,
                    const std::function<bool(std::string_view piece)>& write);
