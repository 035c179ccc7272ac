#include "platform/Collation.h"

#include <QLocale>
#include <utility>

namespace platform {

CollationKeys::CollationKeys() : collator_(QLocale::system()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setIgnorePunctuation(false);
    collator_.setNumericMode(false);
}

QCollatorSortKey CollationKeys::key(QString text) const {
    // The text is case-folded first: under the C locale the collator's keys
    // are the plain bytes and would keep case apart.
    return collator_.sortKey(std::move(text).toCaseFolded());
}

}  // namespace platform
