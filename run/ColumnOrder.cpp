#include "run/ColumnOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "scan/PathTreeOrder.h"
#include "scan/ResultTable.h"

void DigitsOnly(const QString& text, QString& digits) {
    digits.clear();
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
}

namespace {

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

struct SizeEntry {
    double size;
    std::uint32_t index;
    RowSortKey key() const { return {{}, size}; }
};

// Ranks names as the name column compares whole paths: bytes with a to z
// folded, a text that begins another first. The folded copies are held for a
// few thousand names at a time (a folder of a million children would hold
// them all).
void rankFoldedNames(const PathKeys& keys, std::vector<std::uint32_t>& ranks) {
    const auto foldedKey = [&](std::size_t index) {
        const PathKey key = keys[index];
        std::string text(key.name);
        foldCase(text);
        if (key.slash)
            text += '/';
        return text;
    };
    rankByKeys(
        keys.size(), foldedKey, [](const std::string& a, const std::string& b) { return a.compare(b); }, ranks);
}

// Sorts the entries by the column's comparison; the former position breaks
// ties, so equal rows keep their order.
template <class Entry>
std::vector<std::uint32_t> orderOf(std::vector<Entry>& entries, int column, int sign) {
    std::sort(entries.begin(), entries.end(), [column, sign](const Entry& a, const Entry& b) {
        const int order = compareRows(a.key(), b.key(), column, sign);
        return order != 0 ? order < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

}  // namespace

double sizeKey(const ResultRow& row) {
    // The size text's digits are exactly the whole kilobytes once the row is
    // done ("1,234 KB" and "1234" alike); "---- KB" has none.
    return row.phase == RowPhase::Entered ? 0 : row.kilobytes;
}

void foldCase(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(folded(c));
}

int compareRows(const RowSortKey& a, const RowSortKey& b, int column, int sign) {
    if (column == NameColumn) {
        const int order = a.foldedCaption.compare(b.foldedCaption);  // unsigned bytes, shorter first
        return order == 0 ? 0 : (order < 0 ? -1 : 1) * sign;
    }
    return a.size == b.size ? 0 : a.size > b.size ? sign : -sign;
}

std::vector<std::uint32_t> sortedOrder(const ResultTable& table, int column, int sign) {
    std::vector<std::uint32_t> all(table.size());
    std::iota(all.begin(), all.end(), std::uint32_t{0});
    return sortedOrder(table, column, sign, all);
}

std::vector<std::uint32_t> sortedOrder(const ResultTable& table, int column, int sign,
                                       const std::vector<std::uint32_t>& from) {
    // Sorted by place in `from`, then each place turned back into its row.
    const std::size_t count = from.size();
    const auto rowsOf = [&](std::vector<std::uint32_t> places) {
        for (std::uint32_t& place : places)
            place = from[place];
        return places;
    };
    if (column == NameColumn) {
        // Through the path tree: whole paths are never built.
        std::vector<PathStore::Node> paths(count);
        for (std::size_t i = 0; i < count; ++i)
            paths[i] = table.row(from[i]).path;
        const PathOrder order = pathTreeOrder(table.paths(), std::move(paths), rankFoldedNames);
        return rowsOf(sign > 0 ? order.rows : descendingRows(order));
    }
    std::vector<SizeEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {sizeKey(table.row(from[i])), static_cast<std::uint32_t>(i)};
    // The size columns' comparison written out: this sort runs on a million
    // rows, and the general one costs twice as much per pair.
    if (sign == 0)  // no direction yet: every pair compares equal
        return rowsOf(orderOf(entries, column, sign));
    const bool ascending = sign > 0;
    std::sort(entries.begin(), entries.end(), [ascending](const SizeEntry& a, const SizeEntry& b) {
        if (a.size != b.size)
            return ascending ? a.size < b.size : a.size > b.size;
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = from[entries[i].index];
    return order;
}
