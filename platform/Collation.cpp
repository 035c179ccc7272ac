#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace platform {

std::vector<std::size_t> collationOrder(std::size_t count, const std::function<QString(std::size_t)>& textAt) {
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);

    // One key per text, so each comparison is a plain byte comparison. The text
    // is case-folded first: under the C locale the collator's keys are the
    // plain bytes and would keep case apart.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        keys.push_back(collator.sortKey(textAt(i).toCaseFolded()));

    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

}  // namespace platform
