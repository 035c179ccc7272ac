#pragma once
// Text widths in display columns: a wide or full-width character takes two,
// every other character one.

#include <QString>
#include <string>
#include <string_view>

int characterWidth(char32_t character);
int displayWidth(const QString& text);

// The first `columns` columns of `text`. A wide character that would stand
// across the cut is left out and a blank keeps the width.
QString cutToWidth(const QString& text, int columns);

// `text` with blanks in front up to `columns` columns (none when it is as wide
// or wider).
QString padLeftToWidth(const QString& text, int columns);

// `text` (UTF-8) made as padLeftToWidth(text, columns), a blank after it when
// `blankAfter`, the whole cut to columns (+ 1 with the blank) as cutToWidth
// cuts, appended to `out` as UTF-8: a report's field, made without decoding
// a text of plain ASCII.
void appendRightAligned(std::string& out, std::string_view text, int columns, bool blankAfter);
