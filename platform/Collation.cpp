#include "platform/Collation.h"

#include <QLocale>

namespace platform {

CollationKeys::CollationKeys() : collator_(QLocale::system()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setIgnorePunctuation(false);
    collator_.setNumericMode(false);
}

QCollatorSortKey CollationKeys::key(const QString& text) const {
    // The text is case-folded first: under the C locale the collator's keys
    // are the plain bytes and would keep case apart.
    return collator_.sortKey(text.toCaseFolded());
}

}  // namespace platform
