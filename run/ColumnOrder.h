#pragma once
// How two rows of the result table compare for a column click.

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

struct ResultRow;
class ResultTable;

// The characters "0" to "9" of `text`, in their order.
void DigitsOnly(const QString& text, QString& digits);

// The row's size as the digits of its size text spell it (0 when it has none).
double sizeKey(const ResultRow& row);

// `text` with a to z turned to A to Z, no other byte changed. Folded texts in
// plain byte order compare byte by byte with only ASCII letters folded, and a
// text that begins another comes first: the name column's order.
void foldCase(std::string& text);

// What a row is sorted by.
struct RowSortKey {
    std::string_view foldedCaption;  // for the name column only, after foldCase
    double size = 0.0;
};

// Negative when `a` goes before `b` in column `column` sorted with `sign`
// (+1 ascending, -1 descending), positive when after, 0 for equal.
int compareRows(const RowSortKey& a, const RowSortKey& b, int column, int sign);

// The order of the table's rows sorted by `column` with `sign` (row i of the
// result is row order[i] of the table); equal rows keep their order.
std::vector<std::uint32_t> sortedOrder(const ResultTable& table, int column, int sign);

// The rows `from` lists (row numbers of the table) sorted the same way, equal
// rows keeping their order in `from`: the order the table would get if put in
// the order `from` first, without moving its rows.
std::vector<std::uint32_t> sortedOrder(const ResultTable& table, int column, int sign,
                                       const std::vector<std::uint32_t>& from);
