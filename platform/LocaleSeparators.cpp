#include "platform/LocaleSeparators.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <cuchar>
#include <cwchar>

namespace platform {

namespace {

// The locale the environment names for numbers, as setlocale's "" takes it.
const char* numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

// The first character of `text`, which is in the character set of `locale`
// (UTF-8, or an 8-bit one such as ISO-8859-1, where the French thousands
// separator is the single byte 0xA0); `fallback` for an empty or broken one.
char32_t firstCharacter(const char* text, locale_t locale, char32_t fallback) {
    if (!text || *text == '\0')
        return fallback;
    const locale_t previous = uselocale(locale);
    if (previous == static_cast<locale_t>(0))
        return fallback;
    std::mbstate_t state{};
    char32_t first = 0;
    const std::size_t length = std::strlen(text);
    const std::size_t used = std::mbrtoc32(&first, text, length, &state);
    uselocale(previous);
    return used == 0 || used > length ? fallback : first;
}

}  // namespace

// The numeric strings are in the character set of the locale they come from,
// so that locale's character type decodes them, whatever LC_CTYPE says.
NumberSeparators userNumberSeparators() {
    NumberSeparators separators;
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, numericLocaleName(), static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return separators;
    separators.thousands = firstCharacter(nl_langinfo_l(THOUSEP, user), user, separators.thousands);
    separators.decimal = firstCharacter(nl_langinfo_l(RADIXCHAR, user), user, separators.decimal);
    freelocale(user);
    return separators;
}

}  // namespace platform
