/*
 * Measures, cuts and pads text by the terminal columns it fills. Every width comes from
 * characterWidth, which searches a sorted table of two-column ranges. The QString functions reach
 * it through forEachCharacter, which walks UTF-16 and joins surrogate pairs; appendRightAligned
 * takes UTF-8 and decodes it itself, skipping both decoding and lookup when the text is plain
 * ASCII. Both cutting routines drop a wide character that would straddle the edge and fill its
 * place with a blank, so that columns stay aligned.
 */
#include "report/DisplayWidth.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// East Asian Wide and Fullwidth ranges, sorted.
constexpr std::pair<char32_t, char32_t> kWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x16FF0, 0x16FF1}, {0x17000, 0x187F7}, {0x18800, 0x18CD5},
    {0x18D00, 0x18D08}, {0x1AFF0, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F260, 0x1F265}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C}, {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5},
    {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8}, {0x1FAF0, 0x1FAF8}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Calls `visit(character, width, position, length)` for each character,
// where position and length are in UTF-16 units; stops when it returns false.
template <class Visit>
void forEachCharacter(const QString& text, Visit visit) {
    qsizetype at = 0;
    while (at < text.size()) {
        char32_t character = text[at].unicode();
        qsizetype length = 1;
        // A pair counts as one character: D83D DE00 joins to 0x1F600, two columns. A surrogate
        // without its partner goes through alone, and as no range covers D800 to DFFF it takes one
        // column.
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
    // The table starts at 0x1100, so Latin, Greek and Cyrillic text skips the search.
    if (character < 0x1100)
        return 1;
    // The first range that ends at or after the character holds it, if any does.
    const auto* range = std::lower_bound(std::begin(kWideRanges), std::end(kWideRanges), character,
                                         [](const auto& wide, char32_t c) { return wide.second < c; });
    // The range found may still begin beyond the character: 0x303F lands on 0x3041 to 0x33FF,
    // whose start is greater, so it is one column wide.
    return range != std::end(kWideRanges) && range->first <= character ? 2 : 1;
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
    // A text that fits comes back as it is, without padding, even when narrower than the columns
    // asked for.
    if (end == text.size())
        return text;
    QString cut = text.left(end);
    // Two wide characters cut to 3 columns: the first brings the width to 2, the second would make
    // 4 and stops the walk, so one blank fills the third column.
    if (width < columns)
        cut += QString(columns - width, QLatin1Char(' '));
    return cut;
}

QString padLeftToWidth(const QString& text, int columns) {
    const int width = displayWidth(text);
    return width >= columns ? text : QString(columns - width, QLatin1Char(' ')) + text;
}

namespace {

// The character at `at` of valid UTF-8 and its length in bytes.
char32_t utf8CharacterAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence broken off at the end of the text is shortened, so the loop below stays inside
    // it. At least one byte remains, so callers that step by this length always advance.
    length = std::min(length, text.size() - at);
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        character = (character << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return character;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void appendRightAligned(std::string& out, std::string_view text, int columns, bool blankAfter) {
    const int width = columns + (blankAfter ? 1 : 0);
    const auto blanks = [&](int count) {
        if (count > 0)
            out.append(static_cast<std::size_t>(count), ' ');
    };
    if (isAscii(text)) {  // a column a byte
        // The minimum is taken before narrowing to int, so a very long text cannot overflow the
        // cast.
        const int length = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
        const int pad = std::max(0, columns - length);
        blanks(pad);
        const int kept = std::min(length, width - pad);
        out.append(text.substr(0, static_cast<std::size_t>(kept)));
        // Text one column too long takes the blank's place: "abcde" in 4 columns with a blank
        // after is written whole, with no blank, while "ab" gets two blanks before and one after.
        if (blankAfter && pad + kept < width)
            out += ' ';
        return;
    }
    // The width has to be known before anything is written, since the padding goes in front; hence
    // two passes over the text.
    int textWidth = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        textWidth += characterWidth(utf8CharacterAt(text, at, length));
    const int pad = std::max(0, columns - textWidth);
    blanks(pad);
    int written = pad;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const int characterColumns = characterWidth(utf8CharacterAt(text, at, length));
        // The limit includes the trailing blank's column, so a text may run into it, and the fill
        // here ends the field exactly at its width.
        if (written + characterColumns > width) {  // cut here: blanks keep the width
            blanks(width - written);
            return;
        }
        out.append(text.substr(at, length));
        written += characterColumns;
    }
    if (blankAfter && written < width)
        out += ' ';
}
