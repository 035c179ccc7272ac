#pragma once
// The user locale's number separators.

namespace platform {

struct NumberSeparators {
    char32_t thousands = U',';
    char32_t decimal = U'.';
};

// The first character of the user locale's thousands and decimal separators;
// "," and "." where the locale gives none.
NumberSeparators userNumberSeparators();

}  // namespace platform
