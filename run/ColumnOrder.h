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

// Every row's key for `column`, made once for a whole sort, so that a pair of
// rows compares in constant time: its size (the size, bar and share columns),
// or the place of its path in the name column's order (rows of equal paths
// share one). Keys compare as the rows do under compareRows.
std::vector<double> columnKeys(const ResultTable& table, int column);

// Two rows' keys compared as compareRows compares the rows.
inline int compareKeys(double a, double b, int sign) {
    return a == b ? 0 : a > b ? sign : -sign;
}
