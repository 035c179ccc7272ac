#pragma once
// The number texts of the window and the report.

#include <QString>
#include <cstdint>
#include <string>

#include "platform/LocaleSeparators.h"

// Separators used by formatNumber and formatFixed; read once at program start.
void setNumberSeparators(platform::NumberSeparators separators);
platform::NumberSeparators numberSeparators();

// Digits only, a minus sign for negatives, no separators.
QString plainDecimal(std::int64_t value);

// A whole number held in a double (kilobytes past 2^63 included), digits only
// like plainDecimal; a fraction is rounded off first, halves to even.
QString plainWholeNumber(double value);

// The integer part grouped by three digits, then `decimals` (0 to 9) decimals;
// rounded to the shown count with exact halves away from zero.
QString formatNumber(double value, int decimals);

// "%3.2f": two decimals, no grouping, the locale's decimal separator, at least
// three characters; rounded like formatNumber.
QString formatFixed(double value);

// The same texts as UTF-8 appended to `out`, made without allocating, for the
// report's million rows: formatNumber's, formatFixed's, and formatFixed's
// digits with a point whatever the locale (and no padding).
void appendFormattedNumber(std::string& out, double value, int decimals);
void appendFormattedFixed(std::string& out, double value);
void appendFixedWithPoint(std::string& out, double value);

// Nearest whole number, exact halves to the even neighbour.
double roundToWhole(double value);
// The same as an integer, clamped to the int64 range (NaN gives 0).
std::int64_t Round(double value);
