#include "run/ColumnOrder.h"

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

}  // namespace

int compareText(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = folded(a[i]) - folded(b[i]);
        if (difference != 0)
            return difference;
    }
    // One text begins the other: the difference of the lengths, kept in range.
    const auto difference = static_cast<long long>(a.size()) - static_cast<long long>(b.size());
    return difference > 0xFFFF ? 0xFFFF : difference < -0xFFFF ? -0xFFFF : static_cast<int>(difference);
}

std::int64_t sizeKey(const ResultRow& row) {
    // The size text's digits are exactly the whole kilobytes once the row is
    // done ("1,234 KB" and "1234" alike); "---- KB" has none.
    return row.phase == RowPhase::Entered ? 0 : row.kilobytes;
}

int compareRows(const ResultRow& a, const ResultRow& b, int column, int sign) {
    if (column == NameColumn) {
        const int order = compareText(a.caption(), b.caption());
        return order == 0 ? 0 : (order < 0 ? -1 : 1) * sign;
    }
    const std::int64_t x = sizeKey(a);
    const std::int64_t y = sizeKey(b);
    return x == y ? 0 : x > y ? sign : -sign;
}
