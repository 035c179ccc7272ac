#include "scan/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

platform::NumberSeparators separators;

QString characterText(char32_t character) {
    return QString::fromUcs4(&character, 1);
}

// The decimal digits of |value| rounded to `decimals` places, halves away from
// zero, split into the integer digits and the decimals. Whole numbers take a
// short way. Otherwise the value is written with 25 more places, enough for
// every value this program formats to tell an exact tie (0.125 gives 0.13)
// from a value near one. std::to_chars, unlike the printf family, ignores the
// C library's locale, which the application object sets from the user's.
void roundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
    const double magnitude = std::fabs(value);
    if (magnitude < 9e15 && magnitude == std::floor(magnitude)) {
        whole = std::to_string(static_cast<long long>(magnitude));
        fraction.assign(static_cast<std::size_t>(decimals), '0');
        return;
    }
    char buffer[400];  // DBL_MAX has 309 integer digits
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + 25);
    const std::string digits(buffer, written.ptr);
    const std::size_t point = digits.find('.');
    whole = digits.substr(0, point);
    fraction = digits.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool roundUp = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (!roundUp)
        return;
    std::string all = whole + fraction;
    int at = static_cast<int>(all.size()) - 1;
    while (at >= 0 && all[static_cast<std::size_t>(at)] == '9')
        all[static_cast<std::size_t>(at--)] = '0';
    if (at < 0)
        all.insert(all.begin(), '1');
    else
        ++all[static_cast<std::size_t>(at)];
    whole = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
}

bool allZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

QString numberText(double value, int decimals, bool grouped) {
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
    std::string whole, fraction;
    roundedDigits(value, decimals, whole, fraction);

    QString text;
    if (value < 0 && !(allZero(whole) && allZero(fraction)))
        text += QLatin1Char('-');
    const QString thousands = characterText(separators.thousands);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            text += thousands;
        text += QLatin1Char(whole[i]);
    }
    if (decimals > 0) {
        text += characterText(separators.decimal);
        text += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return text;
}

}  // namespace

void setNumberSeparators(platform::NumberSeparators chosen) {
    separators = chosen;
}

platform::NumberSeparators numberSeparators() {
    return separators;
}

QString plainDecimal(std::int64_t value) {
    return QString::number(value);
}

QString plainWholeNumber(double value) {
    return numberText(roundToWhole(value), 0, false);
}

QString formatNumber(double value, int decimals) {
    return numberText(value, decimals, true);
}

QString formatFixed(double value) {
    return numberText(value, 2, false).rightJustified(3, QLatin1Char(' '));
}

double roundToWhole(double value) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::nearbyint(value);
}

std::int64_t Round(double value) {
    // Converting a double outside the int64 range is undefined: clamp first.
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63
    const double whole = roundToWhole(value);
    if (std::isnan(whole))
        return 0;
    if (whole >= kBeyond)
        return std::numeric_limits<std::int64_t>::max();
    if (whole < -kBeyond)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}
