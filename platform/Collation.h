#pragma once
// The user locale's case-insensitive ordering of texts.

#include <QCollator>
#include <QString>

namespace platform {

// Sort keys that compare as the user locale's collation of texts with case
// ignored; one collator serves every key.
class CollationKeys {
public:
    CollationKeys();
    // `text` is folded in place when it is handed over (no copy made).
    QCollatorSortKey key(QString text) const;

private:
    QCollator collator_;
};

}  // namespace platform
