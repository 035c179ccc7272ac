#pragma once
// The texts of a result row, by the phase it is in: what the list shows and
// what the report writes.

#include <QString>
#include <string>

struct ResultRow;

// Sub-item `item` of `row`: 0 the size, 1 the bar or state, 2 the share or depth.
QString subItemText(const ResultRow& row, int item);

// The same text as UTF-8, appended to `out`; a finished row's without a
// QString on the way.
void appendSubItemText(std::string& out, const ResultRow& row, int item);

// The bar for a share in per cent: Round(share) div 2 characters "|".
QString barText(double share);
