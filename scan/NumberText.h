#pragma once
// The number texts of the window and the report.

#include <QString>
#include <cstdint>

#include "platform/LocaleSeparators.h"

// Separators used by formatNumber and formatFixed; read once at program start.
void setNumberSeparators(platform::NumberSeparators separators);
platform::NumberSeparators numberSeparators();

// Digits only, a minus sign for negatives, no separators.
QString plainDecimal(std::int64_t value);

// The integer part grouped by three digits, then `decimals` (0 to 9) decimals;
// rounded to the shown count with exact halves away from zero.
QString formatNumber(double value, int decimals);

// "%3.2f": two decimals, no grouping, the locale's decimal separator, at least
// three characters; rounded like formatNumber.
QString formatFixed(double value);

// Nearest whole number, exact halves to the even neighbour.
std::int64_t Round(double value);
