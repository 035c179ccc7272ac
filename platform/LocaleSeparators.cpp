/*
 * Opens the locale named by the environment and reduces its two separator strings to one code
 * point each, keeping the struct's defaults when the locale cannot be opened.
 */
#include "platform/LocaleSeparators.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace platform {

namespace {

// First character of a UTF-8 text; `fallback` for an empty or broken one.
char32_t firstCharacter(std::string_view text, char32_t fallback) {
    if (text.empty())
        return fallback;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return lead;
    // A stray continuation byte (0x80 to 0xBF) gives -1, which leads to the fallback.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || text.size() < static_cast<std::size_t>(extra) + 1)
        return fallback;
    // Drops the length bits: E2 80 AF has extra 2, so 0x0F leaves 2, and the loop makes 0x80, then
    // 0x202F.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return fallback;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

}  // namespace

NumberSeparators userNumberSeparators() {
    NumberSeparators separators;
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return separators;
    separators.thousands = firstCharacter(nl_langinfo_l(THOUSEP, user), U',');
    separators.decimal = firstCharacter(nl_langinfo_l(RADIXCHAR, user), U'.');
    // Freed only now, because the nl_langinfo_l texts belong to the locale.
    freelocale(user);
    return separators;
}

}  // namespace platform
