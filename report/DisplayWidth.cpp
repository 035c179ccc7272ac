#include "report/DisplayWidth.h"

#include <array>
#include <utility>

namespace {

// East Asian Wide and Fullwidth ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 22> kWideRanges = {{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1B000, 0x1B2FF},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    {0x1F680, 0x1F6FF}, {0x16FE0, 0x18CFF},
}};

// Calls `visit(character, width, position, length)` for each character,
// where position and length are in UTF-16 units; stops when it returns false.
template <class Visit>
void forEachCharacter(const QString& text, Visit visit) {
    qsizetype at = 0;
    while (at < text.size()) {
        char32_t character = text[at].unicode();
        qsizetype length = 1;
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[at], text[at + 1]);
            length = 2;
        }
        if (!visit(character, characterWidth(character), at, length))
            return;
        at += length;
    }
}

}  // namespace

int characterWidth(char32_t character) {
    if (character < 0x1100)
        return 1;
    for (const auto& [first, last] : kWideRanges)
        if (character >= first && character <= last)
            return 2;
    return 1;
}

int displayWidth(const QString& text) {
    int width = 0;
    forEachCharacter(text, [&width](char32_t, int columns, qsizetype, qsizetype) {
        width += columns;
        return true;
    });
    return width;
}

QString cutToWidth(const QString& text, int columns) {
    int width = 0;
    qsizetype end = 0;
    forEachCharacter(text, [&](char32_t, int characterColumns, qsizetype at, qsizetype length) {
        if (width + characterColumns > columns)
            return false;
        width += characterColumns;
        end = at + length;
        return true;
    });
    if (end == text.size())
        return text;
    QString cut = text.left(end);
    if (width < columns)
        cut += QString(columns - width, QLatin1Char(' '));
    return cut;
}

QString padLeftToWidth(const QString& text, int columns) {
    const int width = displayWidth(text);
    return width >= columns ? text : QString(columns - width, QLatin1Char(' ')) + text;
}
