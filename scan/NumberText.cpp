#include "scan/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

platform::NumberSeparators separators;
// The separators as UTF-8, for the texts made straight into bytes.
std::string thousandsUtf8 = ",";
std::string decimalUtf8 = ".";

QString characterText(char32_t character) {
    return QString::fromUcs4(&character, 1);
}

// The decimal digits of a magnitude rounded to some places, without the point.
struct RoundedDigits {
    char digits[400];   // DBL_MAX has 309 integer digits
    std::size_t count;  // all the digits
    std::size_t whole;  // those before the point
};

// The digits of a magnitude from 2^-10 up to 2^52 rounded to at most two
// places, halves away from zero, in integers: the magnitude is m / 2^s
// exactly (m below 2^53, s from 1 to 63), so m * 10^places / 2^s splits
// exactly into the digits and a remainder, and the remainder is a half or
// more exactly when the 25 further places below would round up too (a
// remainder below a half lies at least 2^-63 below it, far more than those
// places can carry). What the shares of a report's million rows take, at a
// tenth of the cost of the long way. False, nothing written, outside that range.
bool exactFewPlaces(double magnitude, std::size_t places, RoundedDigits& out) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const int shift = 53 - exponent;
    if (shift < 1 || shift > 63)
        return false;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));          // exact
    const std::uint64_t scaled = mantissa * (places == 0 ? 1 : places == 1 ? 10 : 100);  // below 2^60
    const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t rounded = (scaled >> shift) + (remainder >= std::uint64_t{1} << (shift - 1) ? 1 : 0);
    char digits[24];
    std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, rounded).ptr - digits);
    const std::size_t zeros = count < places + 1 ? places + 1 - count : 0;  // 0.05 has the digits "5"
    std::fill(out.digits, out.digits + zeros, '0');
    std::copy(digits, digits + count, out.digits + zeros);
    count += zeros;
    out.count = count;
    out.whole = count - places;
    return true;
}

// The decimal digits of |value| rounded to `decimals` places, halves away from
// zero. Whole numbers take a short way. Otherwise the value is written with 25
// more places, enough for every value this program formats to tell an exact
// tie (0.125 gives 0.13) from a value near one. std::to_chars, unlike the
// printf family, ignores the C library's locale, which the application object
// sets from the user's. No allocation: a report makes two of these a row.
void roundDigits(double value, int decimals, RoundedDigits& out) {
    const double magnitude = std::fabs(value);
    const auto places = static_cast<std::size_t>(decimals);
    char* const digits = out.digits;
    if (magnitude < 9e15 && magnitude == std::floor(magnitude)) {
        out.whole = static_cast<std::size_t>(std::to_chars(digits, digits + 20, static_cast<long long>(magnitude)).ptr -
                                             digits);
        std::fill(digits + out.whole, digits + out.whole + places, '0');
        out.count = out.whole + places;
        return;
    }
    if (places <= 2 && exactFewPlaces(magnitude, places, out))
        return;
    char buffer[400];
    const char* const written = buffer;
    const char* const writtenEnd =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + 25).ptr;
    const char* const point = std::find(written, writtenEnd, '.');
    out.whole = static_cast<std::size_t>(point - written);
    std::copy(written, point, digits);
    std::copy(point + 1, point + 1 + places, digits + out.whole);
    out.count = out.whole + places;
    if (point[1 + places] < '5')
        return;
    std::size_t at = out.count;
    while (at > 0 && digits[at - 1] == '9')
        digits[--at] = '0';
    if (at > 0) {
        ++digits[at - 1];
        return;
    }
    std::copy_backward(digits, digits + out.count, digits + out.count + 1);  // 9.99 up to 10.00
    digits[0] = '1';
    ++out.count;
    ++out.whole;
}

bool allZero(const RoundedDigits& rounded) {
    return std::all_of(rounded.digits, rounded.digits + rounded.count, [](char digit) { return digit == '0'; });
}

// The number as numberText makes it, appended through `add(piece)` in pieces:
// the sign, the digits and the separators, given as `thousands` and `decimal`.
template <class Text, class Add>
void numberPieces(double value, int decimals, bool grouped, const Text& thousands, const Text& decimal, Add add) {
    decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
    RoundedDigits rounded;
    roundDigits(value, decimals, rounded);
    const std::string_view digits(rounded.digits, rounded.count);
    if (value < 0 && !allZero(rounded))
        add(std::string_view("-"));
    std::size_t at = 0;
    if (grouped) {
        const std::size_t first = rounded.whole % 3 == 0 ? 3 : rounded.whole % 3;
        for (std::size_t end = std::min(first, rounded.whole); at < rounded.whole; end = at + 3) {
            if (at > 0)
                add(thousands);
            add(digits.substr(at, end - at));
            at = end;
        }
    } else {
        add(digits.substr(0, rounded.whole));
        at = rounded.whole;
    }
    if (decimals > 0) {
        add(decimal);
        add(digits.substr(at));
    }
}

QString numberText(double value, int decimals, bool grouped) {
    if (!std::isfinite(value))
        return QString::number(value);
    QString text;
    const QString thousands = characterText(separators.thousands);
    const QString decimal = characterText(separators.decimal);
    numberPieces(value, decimals, grouped, thousands, decimal, [&](const auto& piece) {
        if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, QString>)
            text += piece;
        else
            text += QLatin1String(piece.data(), static_cast<qsizetype>(piece.size()));
    });
    return text;
}

// The same as UTF-8, appended to `out`, with `decimal` for the decimal separator.
void appendNumberText(std::string& out, double value, int decimals, bool grouped, std::string_view decimal) {
    if (!std::isfinite(value)) {
        out += QString::number(value).toStdString();
        return;
    }
    numberPieces(value, decimals, grouped, std::string_view(thousandsUtf8), decimal,
                 [&](std::string_view piece) { out += piece; });
}

}  // namespace

void setNumberSeparators(platform::NumberSeparators chosen) {
    separators = chosen;
    thousandsUtf8 = characterText(chosen.thousands).toStdString();
    decimalUtf8 = characterText(chosen.decimal).toStdString();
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

void appendFormattedNumber(std::string& out, double value, int decimals) {
    appendNumberText(out, value, decimals, true, decimalUtf8);
}

void appendFormattedFixed(std::string& out, double value) {
    const std::size_t start = out.size();
    appendNumberText(out, value, 2, false, decimalUtf8);
    // Never short in fact ("0.00" at the least): padded to formatFixed's three anyway.
    if (out.size() - start < 3)
        out.insert(start, 3 - (out.size() - start), ' ');
}

void appendFixedWithPoint(std::string& out, double value) {
    appendNumberText(out, value, 2, false, ".");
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
