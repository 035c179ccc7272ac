#include "run/ColumnOrder.h"

#include <algorithm>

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

// A row in the sort: only the key its column needs, to keep entries small.
struct NameEntry {
    std::string_view foldedCaption;
    std::uint32_t index;
    RowSortKey key() const { return {foldedCaption, 0}; }
};

struct SizeEntry {
    double size;
    std::uint32_t index;
    RowSortKey key() const { return {{}, size}; }
};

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
    const std::size_t count = table.size();
    // Each key is made once: the captions into one buffer, the sizes from the rows.
    if (column == NameColumn) {
        CaptionList captions = table.captions();
        foldCase(captions.bytes);
        std::vector<NameEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i)
            entries[i] = {captions.at(i), static_cast<std::uint32_t>(i)};
        return orderOf(entries, column, sign);
    }
    std::vector<SizeEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {sizeKey(table.row(i)), static_cast<std::uint32_t>(i)};
    return orderOf(entries, column, sign);
}
